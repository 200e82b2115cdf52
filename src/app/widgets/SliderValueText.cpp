/*
 * Lets a slider be announced in display units. SpeakSliderInUnits attaches a named UnitsHolder to
 * the slider and installs an accessibility factory on its first call. The factory gives a QSlider
 * that has such a holder a UnitSliderAccessible. That interface looks the holder up through
 * UnitsOf on every query and turns indices into unit values and text. Sliders without a holder get
 * the default interface.
 */
#include "app/widgets/SliderValueText.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <cmath>
#include <limits>

namespace veltra {

namespace {

// Marks the holder among the slider's children; UnitsOf checks this name before trying the
// dynamic_cast.
const char* const kHolderName = "veltraSliderUnits";

class UnitsHolder : public QObject
{
public:
    UnitsHolder(SliderUnits units, QObject* parent) : QObject(parent), units(std::move(units))
    {
        setObjectName(kHolderName);
    }
    SliderUnits units;
};

const SliderUnits* UnitsOf(const QObject* slider)
{
    // The first matching child wins, so if units are given twice, the earlier holder stays in
    // effect.
    for (QObject* child : slider->children())
        if (child->objectName() == kHolderName)
            if (auto* holder = dynamic_cast<UnitsHolder*>(child))
                return &holder->units;
    return nullptr;
}

class UnitSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit UnitSliderAccessible(QSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            if (const SliderUnits* units = UnitsOf(slider()))
                return units->text(slider()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return At(slider()->value()); }
    QVariant minimumValue() const override
    {
        // Unit values may fall as the index rises, so the ends are ordered by value rather than by
        // index: a table running from 20 down to 1 still reports 1 to 20.
        return std::min(At(slider()->minimum()), At(slider()->maximum()));
    }
    QVariant maximumValue() const override
    {
        return std::max(At(slider()->minimum()), At(slider()->maximum()));
    }
    QVariant minimumStepSize() const override { return 0.0; } // table steps are not even

    void setCurrentValue(const QVariant& wanted) override
    {
        // Scans every index for the unit value closest to the target. On a tie the lower index is
        // kept, since only a strictly smaller distance replaces it. For values 1.0, 1.3 and 1.6, a
        // wanted 1.4 picks the index of 1.3.
        const double target = wanted.toDouble();
        int best = slider()->value();
        double distance = std::numeric_limits<double>::infinity();
        for (int i = slider()->minimum(); i <= slider()->maximum(); ++i)
            if (const double d = std::fabs(At(i) - target); d < distance) {
                distance = d;
                best = i;
            }
        slider()->setValue(best);
    }

private:
    QSlider* slider() const { return static_cast<QSlider*>(widget()); }
    double At(int index) const
    {
        const SliderUnits* units = UnitsOf(slider());
        // Without units, the index itself is the value.
        return units ? units->value(index) : index;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* slider = qobject_cast<QSlider*>(object);
    if (slider && UnitsOf(slider))
        return new UnitSliderAccessible(slider);
    return nullptr;
}

} // namespace

void SpeakSliderInUnits(QSlider* slider, SliderUnits units)
{
    // A function-local static, so the factory is installed only once however many sliders are
    // given units.
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
    new UnitsHolder(std::move(units), slider);
    // An interface made before (naming the slider makes one) would go on reporting indices.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(slider);
    // An interface of another type is deleted, so the next query goes through Factory and finds
    // the holder.
    if (made && !dynamic_cast<UnitSliderAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace veltra
