#pragma once
// The band editor region FrameEqualizer: the band caption Label5 between the
// band arrows MainLeft/MainRight 10, the frequency, gain and Q sliders with
// their arrows 0..2, value boxes, hidden caption labels and range captions,
// the On/Bypass pair Command3 0/1 with lamps Shape1 3/4 and the hidden check
// box EQActiveCheck; it also fills the band list ListView2. It shows what the
// EqualizerController holds and forwards moves, keys and clicks to it; the
// On/Bypass buttons report their Command3 index, so the main window's dispatch
// (and its busy guard) decides what a click does.
#include "app/equaliser/EqualizerController.h"
#include "app/widgets/Command3.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QSlider;
class QTreeWidget;

namespace veltra {

class TransferLocks;
class ArrowButton;
class OnBypassButtons;
class ValueLabel;

class EqualizerPanel : public QWidget
{
    Q_OBJECT
public:
    // Fills region; bandList is the window's band list. Registers the sliders,
    // boxes and arrows with locks.
    EqualizerPanel(EqualizerController& controller, TransferLocks& locks, QWidget* region,
                   QTreeWidget* bandList);

    QSlider* slider(eq::Slider s) const { return sliders_[std::size_t(s)]; }
    QLineEdit* box(eq::Slider s) const { return boxes_[std::size_t(s)]; }

signals:
    // Command3 index 0 ("On") or 1 ("Bypass").
    void command3Clicked(Command3 button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddRow(int index);
    // Up/Down/Home/End in the band list; true when the key was the list's.
    bool BandListKey(const QKeyEvent& key);
    // The band list's current row made the edited band's.
    void FollowEditedBand();
    void Render();
    void RenderList();

    EqualizerController& controller_;
    QTreeWidget* bandList_;
    ValueLabel* title_ = nullptr;
    std::array<QSlider*, eq::kSliderCount> sliders_{};
    std::array<QLineEdit*, eq::kSliderCount> boxes_{};
    std::array<QLabel*, eq::kSliderCount> captions_{};
    std::array<ArrowButton*, eq::kSliderCount> left_{};
    std::array<ArrowButton*, eq::kSliderCount> right_{};
    OnBypassButtons* onBypass_ = nullptr;
    QCheckBox* activeCheck_ = nullptr;
    bool locked_ = false;
};

} // namespace veltra
