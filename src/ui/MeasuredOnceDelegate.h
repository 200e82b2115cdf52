#pragma once
// Draws the rows of a list of plain text lines as the style does, and measures
// each distinct text only once. A list that takes lines all the time (the link's
// diagnostics) is laid out again after every append, and measuring a row shapes
// its text; the lines are a few fixed texts repeated.
#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

namespace veltra {

class MeasuredOnceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Distinct texts kept at most; past it the sizes are measured afresh.
    static constexpr int kMaxTexts = 512;

private:
    mutable QHash<QString, QSize> sizes_;
    // What the sizes were measured with.
    mutable QFont font_;
    mutable const QStyle* style_ = nullptr;
};

} // namespace veltra
