#pragma once
// The limiter region of the main window: the On/Bypass pair Command3_2/3 with
// lamps Shape1_6/5 (and the hidden option pair Option1_0/1 in Frame2), and five
// vertical sliders with headings, caption labels, end captions and the arrows
// MainUp_0..4 / MainDown_0..4. It shows what the LimiterController holds and
// forwards slider moves and arrow releases to it; the status buttons report
// their Command3 index, so the main window's dispatch (and its busy guard)
// decides what a click does.
#include "app/limiter/LimiterController.h"
#include "app/widgets/Command3.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace veltra {

class TransferLocks;
class ArrowButton;
class OnBypassButtons;
class ValueLabel;

class LimiterPanel : public QWidget
{
    Q_OBJECT
public:
    // Fills its parent (the region); registers sliders and arrows with locks.
    LimiterPanel(LimiterController& controller, TransferLocks& locks, QWidget* parent);

    QSlider* slider(limiter::Slider s) const { return sliders_[std::size_t(s)]; }

signals:
    // Command3 index 2 ("On") or 3 ("Bypass").
    void command3Clicked(Command3 button);

private:
    void AddColumn(int index);
    void Render();

    LimiterController& controller_;
    std::array<QSlider*, limiter::kSliderCount> sliders_{};
    std::array<ValueLabel*, limiter::kSliderCount> captions_{};
    std::array<ArrowButton*, limiter::kSliderCount> up_{};
    std::array<ArrowButton*, limiter::kSliderCount> down_{};
    OnBypassButtons* onBypass_ = nullptr;
    QRadioButton* optionOn_ = nullptr;
    QRadioButton* optionOff_ = nullptr;
};

} // namespace veltra
