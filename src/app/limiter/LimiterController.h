#pragma once
// The limiter of the current channel: five sliders (threshold, attack, release,
// ratio, knee) with their captions and up/down arrows, and the On/Bypass pair
// with its two lamps. Every change stores the channel's whole limiter record
// and, when connected, sends it; in CH1+CH2 the record is copied to CH2 first,
// also without an amplifier, so the linked channels never diverge. The panel
// only renders the state kept here and forwards slider moves and clicks.
#include "app/widgets/OnBypassSwitch.h"
#include "app/widgets/SliderBank.h"

#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace veltra {

class AppContext;
struct LimiterValues;

namespace limiter {

// The sliders from left to right; also the index of their MainUp/MainDown arrows.
enum class Slider
{
    Threshold,
    Attack,
    Release,
    Ratio,
    Knee
};
inline constexpr int kSliderCount = 5;

SliderRange RangeOf(Slider slider);
// What the caption label under the heading shows for a slider value.
QString CaptionOf(Slider slider, int value);

} // namespace limiter

class LimiterController : public QObject
{
    Q_OBJECT
public:
    explicit LimiterController(AppContext& ctx, QObject* parent = nullptr);

    // A slider's value set by the operator or by code. The handler runs when the
    // value differs from the last one or is 0 (a refresh re-stores zeros too).
    // Values outside the slider's range are taken to its nearest end.
    void SetSliderValue(limiter::Slider slider, int value);
    // Button released on MainUp n / MainDown n: one step, not past the range.
    void ArrowReleased(int index, bool up);

    // "On" / "Bypass" (Command3 2 / 3): light the lamp and select the option;
    // the option's handler runs when the selection changes.
    void On();
    void Bypass();

    // Sets the sliders and the status from the group's record; each control whose
    // value changes runs its handler as an operator's edit would.
    void RefreshFromImage(int group);

    int value(limiter::Slider slider) const { return sliders_.value(int(slider)); }
    QString caption(limiter::Slider slider) const { return captions_[std::size_t(slider)]; }
    bool onLit() const { return status_.onLit(); }
    bool bypassLit() const { return !status_.onLit(); }
    // The hidden option pair: true = "on", false = "off", none before the first refresh.
    std::optional<bool> option() const { return status_.option(); }

signals:
    void changed();

private:
    void SliderChanged(limiter::Slider slider);
    // The hidden option pair changed: true = "on" (off flag 0), false = "off".
    void OptionClicked(bool on);
    // The limiter record of the channel edits apply to.
    LimiterValues* CurrentRecord();

    AppContext& ctx_;
    SliderBank sliders_;
    std::array<QString, limiter::kSliderCount> captions_;
    OnBypassSwitch status_;
};

} // namespace veltra
