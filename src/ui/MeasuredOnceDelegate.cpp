/*
 * Caches size hints by display text. The whole cache is dropped when the font or style changes, or
 * when it holds kMaxTexts entries. The base delegate measures only texts not yet cached.
 */
#include "ui/MeasuredOnceDelegate.h"

#include <QStyle>
#include <QWidget>

namespace veltra {

QSize MeasuredOnceDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const QStyle* style = option.widget ? option.widget->style() : nullptr;
    if (option.font != font_ || style != style_ || sizes_.size() >= kMaxTexts) {
        sizes_.clear();
        font_ = option.font;
        style_ = style;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto known = sizes_.constFind(text);
    if (known != sizes_.constEnd())
        return *known;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    sizes_.insert(text, size);
    return size;
}

} // namespace veltra
