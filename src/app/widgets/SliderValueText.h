#pragma once
// Sliders move over table indices (corner 19, attack 6); a screen reader should hear the value
// the window shows for them ("1025(Hz)", "1.3(ms)"). A slider given its units here reports,
// through the accessibility interfaces, the shown value as its value and its text, and takes a
// value set by an assistive tool in those units (the nearest index).
#include <QSlider>
#include <functional>

namespace veltra {

struct SliderUnits
{
    std::function<double(int index)> value; // in the unit shown
    std::function<QString(int index)> text; // as shown, unit included
};

void SpeakSliderInUnits(QSlider* slider, SliderUnits units);

} // namespace veltra
