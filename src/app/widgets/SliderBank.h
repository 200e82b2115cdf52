#pragma once
// A row of sliders as the equaliser and the limiter have them. Each holds a value
// within its range; setting one runs the handler when the value differs from the
// last one or is 0 (a refresh re-stores zeros too), and an arrow steps one, never
// past the range. Before anything sets them the sliders rest at their minimum.
#include <functional>
#include <vector>

namespace veltra {

struct SliderRange
{
    int min;
    int max;
};

class SliderBank
{
public:
    // count sliders, slider i within rangeOf(i); changed(slider) runs after the slider
    // took a new value.
    SliderBank(int count, const std::function<SliderRange(int slider)>& rangeOf,
               std::function<void(int slider)> changed);

    // The value set by the operator or by code; outside the range it is taken to the
    // nearest end (a stored byte the slider cannot hold is shown at that end).
    void Set(int slider, int value);
    // One step up (or right) or down, not past the range; no slider, no step.
    void Step(int slider, bool up);

    int value(int slider) const { return values_[std::size_t(slider)]; }
    SliderRange range(int slider) const { return ranges_[std::size_t(slider)]; }
    int size() const { return int(ranges_.size()); }

private:
    std::vector<SliderRange> ranges_;
    std::vector<int> values_;
    std::function<void(int)> changed_;
};

} // namespace veltra
