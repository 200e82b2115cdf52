#pragma once
// The bottom row of the main window: the seven value boxes Text1_0..Text1_6
// with their captions, the "CH1"/"CH2" row captions and the arrow pairs
// MainLeft_3..9 / MainRight_3..9. It shows what the OutputController holds and
// forwards keys and arrow events to it; it never stores or sends anything.
#include "app/outputs/OutputController.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;

namespace veltra {

class TransferLocks;
class ArrowButton;

class OutputPanel : public QWidget
{
    Q_OBJECT
public:
    // Size of the panel in twips; the main window places it with PlaceAt.
    static constexpr int kWidthTwips = 9900;
    static constexpr int kHeightTwips = 1200;

    // Registers the arrows with locks (locked during transfers).
    OutputPanel(OutputController& controller, TransferLocks& locks, QWidget* parent = nullptr);

    QLineEdit* box(int index) const { return boxes_.at(std::size_t(index)); }
    ArrowButton* leftArrow(int index) const;
    ArrowButton* rightArrow(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Render();
    void AddUnit(int box, int arrow, int left, int top);
    QLabel* AddCaption(const QString& text, int left, int top, int width);

    OutputController& controller_;
    std::array<QLineEdit*, output::kBoxCount> boxes_{};
    std::array<ArrowButton*, output::kLastArrow + 1> left_{};
    std::array<ArrowButton*, output::kLastArrow + 1> right_{};
    QLabel* masterCaption_ = nullptr;
    // Row captions per column (volume, delay, phase) and channel.
    std::array<std::array<QLabel*, 2>, 3> rowCaptions_{};
};

} // namespace veltra
