#pragma once
// The "On" and "Bypass" buttons, each with its lamp beside it, as the equaliser, the
// crossover filters, the limiter and the pink-noise generators have them. The widgets
// are the parent's own children, so they keep their places and object names there.
#include "app/widgets/Command3.h"

#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

namespace veltra {

class Lamp;
class StateButton;

// Where the pair stands, in twips, and what it is called.
struct OnBypassPlace
{
    // "Limiter": the buttons are "Limiter on"/"Limiter bypass", the lamps "… on lamp, lit"/"… on
    // lamp, dark" and "… bypass lamp, lit"/"… bypass lamp, dark".
    QString spoken;
    int onLamp; // Shape1 index of each lamp
    int bypassLamp;
    QRect onButton; // the bypass button has the same size and top
    int bypassLeft;
    int onLampLeft;
    int bypassLampLeft;
    int lampTop;
};

class OnBypassButtons : public QObject
{
    Q_OBJECT
public:
    // Buttons with these object names; clicks are reported as clicked().
    OnBypassButtons(QWidget* parent, const OnBypassPlace& place, const QString& onName,
                    const QString& bypassName);
    // The window's Command3 pair: named after the two buttons, clicks are also reported as
    // command3Clicked().
    OnBypassButtons(QWidget* parent, const OnBypassPlace& place, Command3 on, Command3 bypass);

    // Lights the lamps as the state says; the buttons are checked as their lamps are lit.
    void Show(bool onLit, bool bypassLit);

signals:
    // "On" (on = true) or "Bypass" was clicked.
    void clicked(bool on);
    void command3Clicked(Command3 button);

private:
    StateButton* on_;
    StateButton* bypass_;
    Lamp* onLamp_;
    Lamp* bypassLamp_;
};

} // namespace veltra
