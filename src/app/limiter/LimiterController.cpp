/*
 * Gives each limiter slider its range, its caption text and the byte of LimiterValues it writes.
 * LimiterController owns a SliderBank and an OnBypassSwitch and reacts through their callbacks. A
 * slider change updates the caption, emits changed and then writes the current group's record and
 * has the editor store it. The option switch writes the off flag and sends the record with a short
 * wait. RefreshFromImage clamps the stored record into the sliders' ranges and then replays it
 * through the same setters.
 */
#include "app/limiter/LimiterController.h"

#include "scales/ValueFormats.h"
#include "scales/ValueTables.h"
#include "session/AppContext.h"
#include "session/ChannelSelection.h"

#include <algorithm>

namespace veltra {

namespace limiter {

SliderRange RangeOf(Slider slider)
{
    switch (slider) {
    case Slider::Threshold:
        return {0, ThresholdMax};
    case Slider::Attack:
        // Attack stops at the last index of its table; its lowest index is AttackIndexMin, not 0.
        return {AttackIndexMin, int(AttackTable.size()) - 1};
    case Slider::Release:
        return {0, int(ReleaseTable.size()) - 1};
    case Slider::Ratio:
        return {0, RatioIndexMax};
    case Slider::Knee:
        return {0, KneeMax};
    }
    // Only a value outside the enum gets here; it gets an empty range.
    return {0, 0};
}

QString CaptionOf(Slider slider, int value)
{
    std::string text;
    switch (slider) {
    case Slider::Threshold:
        text = ThresholdCaption(value);
        break;
    case Slider::Attack:
        text = AttackCaption(value);
        break;
    case Slider::Release:
        text = ReleaseCaption(value);
        break;
    case Slider::Ratio:
        text = RatioCaption(value);
        break;
    case Slider::Knee:
        text = KneeCaption(value);
        break;
    }
    return QString::fromStdString(text);
}

namespace {

std::uint8_t& Field(LimiterValues& record, Slider slider)
{
    switch (slider) {
    case Slider::Threshold:
        return record.threshold;
    case Slider::Attack:
        return record.attack;
    case Slider::Release:
        return record.release;
    case Slider::Ratio:
        return record.ratio;
    case Slider::Knee:
        break;
    }
    // Knee, and any value outside the enum, use the knee byte.
    return record.knee;
}

} // namespace

} // namespace limiter

using namespace limiter;

LimiterController::LimiterController(AppContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), sliders_(
                                      kSliderCount, [](int i) { return RangeOf(Slider(i)); },
                                      [this](int slider) { SliderChanged(Slider(slider)); }),
      status_([this] { emit changed(); }, [this](bool on) { OptionClicked(on); })
{
    // The captions start from the bank's initial values, so they can be read before any refresh.
    for (int i = 0; i < kSliderCount; ++i)
        captions_[std::size_t(i)] = CaptionOf(Slider(i), sliders_.value(i));
}

LimiterValues* LimiterController::CurrentRecord()
{
    // Null when the selected group has no values in the image; callers then change only what is
    // shown.
    GroupParameters* values = GroupValues(ctx_.image(), SelectedGroup(ctx_.image()));
    return values ? &values->limiter : nullptr;
}

void LimiterController::SetSliderValue(Slider slider, int value)
{
    sliders_.Set(int(slider), value);
}

void LimiterController::ArrowReleased(int index, bool up)
{
    sliders_.Step(index, up);
}

void LimiterController::SliderChanged(Slider slider)
{
    const int v = value(slider);
    captions_[std::size_t(slider)] = CaptionOf(slider, v);
    // The caption and the signal come before the record check, so the panel shows the new value
    // even when no record exists.
    emit changed();
    LimiterValues* record = CurrentRecord();
    if (!record)
        return;
    // The slider range keeps every value small enough for the byte field.
    Field(*record, slider) = std::uint8_t(v);
    ctx_.editor().Edit(ChannelField::Limiter, SelectedGroup(ctx_.image()));
}

void LimiterController::On()
{
    status_.Press(true);
}

void LimiterController::Bypass()
{
    status_.Press(false);
}

void LimiterController::OptionClicked(bool on)
{
    LimiterValues* record = CurrentRecord();
    if (!record)
        return;
    // The off flag is the inverse of the option: on gives 0, off gives 1.
    record->off = on ? 0 : 1;
    const int group = SelectedGroup(ctx_.image());
    ParameterEditor& editor = ctx_.editor();
    // The switch waits a short fixed time per target instead of the sliders' long wait.
    editor.Send(ChannelField::Limiter, editor.Store(ChannelField::Limiter, group),
                cmd::kLimiterSwitchWait);
}

void LimiterController::RefreshFromImage(int group)
{
    GroupParameters* values = GroupValues(ctx_.image(), group);
    if (!values)
        return;
    // What the sliders cannot show is taken to their range first (an attack below
    // 5 becomes 5), so any handler the refresh sets off stores what is shown.
    LimiterValues& stored = values->limiter;
    for (int i = 0; i < kSliderCount; ++i) {
        const SliderRange range = RangeOf(Slider(i));
        std::uint8_t& field = Field(stored, Slider(i));
        // Clamping writes back into the image: an attack of 3, with a lowest index of 5, is stored
        // as 5.
        field = std::uint8_t(std::clamp<int>(field, range.min, range.max));
    }
    // Each step may store and send; read every value before the first one runs.
    const LimiterValues record = stored;
    SetSliderValue(Slider::Threshold, record.threshold);
    SetSliderValue(Slider::Attack, record.attack);
    SetSliderValue(Slider::Release, record.release);
    SetSliderValue(Slider::Ratio, record.ratio);
    SetSliderValue(Slider::Knee, record.knee);
    // Any off value other than 1 is treated as on.
    status_.Press(record.off != 1);
}

} // namespace veltra
