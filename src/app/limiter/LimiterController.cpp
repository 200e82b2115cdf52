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
        return {AttackIndexMin, int(AttackTable.size()) - 1};
    case Slider::Release:
        return {0, int(ReleaseTable.size()) - 1};
    case Slider::Ratio:
        return {0, RatioIndexMax};
    case Slider::Knee:
        return {0, KneeMax};
    }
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
    return record.knee;
}

} // namespace

} // namespace limiter

using namespace limiter;

LimiterController::LimiterController(AppContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx),
      status_([this] { emit changed(); }, [this](bool on) { OptionClicked(on); })
{
    // Before the first refresh each slider rests at its minimum.
    for (int i = 0; i < kSliderCount; ++i) {
        values_[std::size_t(i)] = RangeOf(Slider(i)).min;
        captions_[std::size_t(i)] = CaptionOf(Slider(i), values_[std::size_t(i)]);
    }
}

int LimiterController::CurrentGroup() const
{
    return SelectedGroup(ctx_.image);
}

void LimiterController::SetSliderValue(Slider slider, int value)
{
    const SliderRange range = RangeOf(slider);
    // A slider cannot hold a value outside its range; a stored byte beyond it
    // (the firmware accepts a threshold up to 83) is shown at the nearest end.
    value = std::clamp(value, range.min, range.max);
    int& held = values_[std::size_t(slider)];
    if (value == held && value != 0)
        return;
    held = value;
    SliderChanged(slider);
}

void LimiterController::ArrowReleased(int index, bool up)
{
    if (index < 0 || index >= kSliderCount)
        return;
    const auto slider = Slider(index);
    const SliderRange range = RangeOf(slider);
    const int now = value(slider);
    if (up && now < range.max)
        SetSliderValue(slider, now + 1);
    else if (!up && now > range.min)
        SetSliderValue(slider, now - 1);
}

void LimiterController::SliderChanged(Slider slider)
{
    const int v = value(slider);
    captions_[std::size_t(slider)] = CaptionOf(slider, v);
    emit changed();
    const int group = CurrentGroup();
    auto& groups = ctx_.image.parameters().groups;
    if (group < 0 || group >= int(groups.size()))
        return;
    Field(groups[std::size_t(group)].limiter, slider) = std::uint8_t(v);
    ctx_.editor.Edit(ChannelField::Limiter, group);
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
    const int group = CurrentGroup();
    auto& groups = ctx_.image.parameters().groups;
    if (group < 0 || group >= int(groups.size()))
        return;
    groups[std::size_t(group)].limiter.off = on ? 0 : 1;
    ParameterEditor& editor = ctx_.editor;
    // The switch waits a short fixed time per target instead of the sliders' long wait.
    editor.Send(ChannelField::Limiter, editor.Store(ChannelField::Limiter, group),
                cmd::kLimiterSwitchWait);
}

void LimiterController::RefreshFromImage(int group)
{
    auto& groups = ctx_.image.parameters().groups;
    if (group < 0 || group >= int(groups.size()))
        return;
    // What the sliders cannot show is taken to their range first (an attack below
    // 5 becomes 5), so any handler the refresh sets off stores what is shown.
    LimiterValues& stored = groups[std::size_t(group)].limiter;
    for (int i = 0; i < kSliderCount; ++i) {
        const SliderRange range = RangeOf(Slider(i));
        std::uint8_t& field = Field(stored, Slider(i));
        field = std::uint8_t(std::clamp<int>(field, range.min, range.max));
    }
    // Each step may store and send; read every value before the first one runs.
    const LimiterValues record = stored;
    SetSliderValue(Slider::Threshold, record.threshold);
    SetSliderValue(Slider::Attack, record.attack);
    SetSliderValue(Slider::Release, record.release);
    SetSliderValue(Slider::Ratio, record.ratio);
    SetSliderValue(Slider::Knee, record.knee);
    status_.Press(record.off != 1);
}

} // namespace veltra
