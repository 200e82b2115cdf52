/*
 * Holds one clamped integer per slider, with ranges fixed at construction. Set is the only place
 * the change handler is called, and Step moves a slider through Set.
 */
#include "app/widgets/SliderBank.h"

#include <algorithm>

namespace veltra {

SliderBank::SliderBank(int count, const std::function<SliderRange(int)>& rangeOf,
                       std::function<void(int)> changed)
    : changed_(std::move(changed))
{
    for (int i = 0; i < count; ++i) {
        ranges_.push_back(rangeOf(i));
        // Each slider starts at its minimum without a call to changed.
        values_.push_back(ranges_.back().min);
    }
}

void SliderBank::Set(int slider, int value)
{
    const SliderRange r = range(slider);
    value = std::clamp(value, r.min, r.max);
    int& held = values_[std::size_t(slider)];
    // Set(2, 0) twice calls changed(2) both times, while Set(2, 5) twice calls it only once.
    if (value == held && value != 0)
        return;
    held = value;
    changed_(slider);
}

void SliderBank::Step(int slider, bool up)
{
    if (slider < 0 || slider >= size())
        return;
    const SliderRange r = range(slider);
    const int now = value(slider);
    if (up && now < r.max)
        Set(slider, now + 1);
    else if (!up && now > r.min)
        Set(slider, now - 1);
}

} // namespace veltra
