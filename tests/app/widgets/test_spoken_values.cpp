// What a screen reader is told about labels and sliders that show values.
#include "app/widgets/SliderValueText.h"
#include "app/widgets/ValueLabel.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSlider>
#include <gtest/gtest.h>

namespace veltra {
namespace {

// The accessible name joins the description and the shown value with ": ". When no value is shown,
// either before the first setValue or after an empty one, the name is the description alone. The
// Description role always keeps the bare description.
TEST(ValueLabel, NameSaysWhatItIsAndWhatItShows)
{
    QWidget window;
    auto* label = new ValueLabel("High-pass corner frequency", &window);
    EXPECT_EQ(label->accessibleName(), "High-pass corner frequency"); // nothing shown yet
    label->setValue("1025(Hz)");
    EXPECT_EQ(label->text(), "1025(Hz)");
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), "High-pass corner frequency: 1025(Hz)");
    EXPECT_EQ(spoken->text(QAccessible::Description), "High-pass corner frequency");
    label->setValue("");
    EXPECT_EQ(spoken->text(QAccessible::Name), "High-pass corner frequency");
}

// A corner slider over a small table, as the crossover uses.
struct TableSlider
{
    // The slider is initialised after window and parented to it, so it is destroyed with the
    // struct. The lambdas read hz only when they are called, which is after hz has been built,
    // even though hz is declared after the slider.
    QWidget window;
    QSlider* slider = new QSlider(Qt::Horizontal, &window);
    const std::vector<double> hz{20, 25, 1025, 6000};

    TableSlider()
    {
        slider->setRange(0, 3);
        slider->setAccessibleName("High-pass corner");
        // The first callback turns an index into the number a screen reader reports and takes, and
        // the second into the text it speaks. Both capture this, so they are valid only while this
        // TableSlider lives.
        SpeakSliderInUnits(slider,
                           {[this](int i) { return hz[std::size_t(i)]; },
                            [this](int i) { return QString("%1(Hz)").arg(hz[std::size_t(i)]); }});
    }
};

TEST(SliderValueText, ReportsAndTakesTheShownValueNotTheIndex)
{
    TableSlider t;
    t.slider->setValue(2);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(t.slider);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Slider);
    EXPECT_EQ(spoken->text(QAccessible::Name), "High-pass corner");
    EXPECT_EQ(spoken->text(QAccessible::Value), "1025(Hz)");
    QAccessibleValueInterface* value = spoken->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 1025);
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), 20);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 6000);
    // Setting a value picks the index whose entry is nearest. For 5000 the distances are 3975 to
    // 1025 and 1000 to 6000, which gives index 3. For 22 they are 2 to 20 and 3 to 25, which gives
    // index 0.
    value->setCurrentValue(5000.0); // nearest entry
    EXPECT_EQ(t.slider->value(), 3);
    value->setCurrentValue(22.0);
    EXPECT_EQ(t.slider->value(), 0);
}

TEST(SliderValueText, OtherSlidersKeepTheirIndex)
{
    // The table slider is alive while the plain slider is queried, so a units mapping leaking to
    // other sliders would show up here as a value other than 40.
    TableSlider given; // units given to one slider change nothing for the others
    QWidget window;
    auto* plain = new QSlider(Qt::Horizontal, &window);
    plain->setRange(0, 100);
    plain->setValue(40);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(plain);
    ASSERT_NE(spoken, nullptr);
    EXPECT_DOUBLE_EQ(spoken->valueInterface()->currentValue().toDouble(), 40);
}

} // namespace
} // namespace veltra
