/*
 * Builds the On and Bypass buttons and their lamps as children of the given parent, placed in
 * twips, and reports clicks as signals. The first constructor creates the widgets and turns each
 * button's click into clicked(true) or clicked(false). The Command3 constructor delegates to it
 * and relays clicked as command3Clicked with the matching command. Lamps and check marks change
 * only through Show.
 */
#include "app/widgets/OnBypassButtons.h"

#include "app/widgets/Lamp.h"
#include "app/widgets/StateButton.h"
#include "ui/Twips.h"

#include <QPushButton>

namespace veltra {

namespace {

// Both buttons take their top, width and height from size; only left differs between them.
StateButton* Button(QWidget* parent, const QString& text, const QString& name,
                    const QString& spoken, int left, const QRect& size)
{
    auto* button = new StateButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(spoken);
    button->setGeometry(TwipsRect(left, size.y(), size.width(), size.height()));
    return button;
}

Lamp* LampAt(QWidget* parent, int index, const QString& spoken, int left, int top)
{
    auto* lamp = new Lamp(parent);
    // Object names follow the pattern Shape1_<index>, so index 3 gives "Shape1_3".
    lamp->setObjectName(QStringLiteral("Shape1_%1").arg(index));
    // The suffix tells a screen reader the state, e.g. "Limiter on lamp, lit" or "Limiter on lamp,
    // dark".
    lamp->setSpoken(spoken + QStringLiteral(", lit"), spoken + QStringLiteral(", dark"));
    // Only the position is converted from twips; the Lamp keeps its own fixed pixel size.
    lamp->move(TwipsToPixels(left), TwipsToPixels(top));
    return lamp;
}

} // namespace

OnBypassButtons::OnBypassButtons(QWidget* parent, const OnBypassPlace& place, const QString& onName,
                                 const QString& bypassName)
    : QObject(parent)
{
    const QRect& size = place.onButton;
    on_ = Button(parent, QStringLiteral("On"), onName, place.spoken + " on", size.x(), size);
    onLamp_ =
        LampAt(parent, place.onLamp, place.spoken + " on lamp", place.onLampLeft, place.lampTop);
    bypass_ = Button(parent, QStringLiteral("Bypass"), bypassName, place.spoken + " bypass",
                     place.bypassLeft, size);
    bypassLamp_ = LampAt(parent, place.bypassLamp, place.spoken + " bypass lamp",
                         place.bypassLampLeft, place.lampTop);
    connect(on_, &QPushButton::clicked, this, [this] { emit clicked(true); });
    connect(bypass_, &QPushButton::clicked, this, [this] { emit clicked(false); });
}

OnBypassButtons::OnBypassButtons(QWidget* parent, const OnBypassPlace& place, Command3 on,
                                 Command3 bypass)
    : OnBypassButtons(parent, place, ObjectNameOf(on), ObjectNameOf(bypass))
{
    // Connected after the delegating constructor has run, so command3Clicked is emitted from
    // within the emission of clicked.
    connect(this, &OnBypassButtons::clicked, this,
            [this, on, bypass](bool isOn) { emit command3Clicked(isOn ? on : bypass); });
}

void OnBypassButtons::Show(bool onLit, bool bypassLit)
{
    // Lamps and check states come from the same two flags, so the state a screen reader hears on a
    // button matches its lamp.
    onLamp_->setLit(onLit);
    bypassLamp_->setLit(bypassLit);
    on_->setChecked(onLit);
    bypass_->setChecked(bypassLit);
}

} // namespace veltra
