#pragma once
// A push button that switches something on or selects it ("CH2", "On", "Bypass"), and says
// whether that is in force: checkable, and checked while its lamp is lit, so that screen readers
// hear the state on the button itself. The state is the settings', never the click's: a click
// only asks, and the window checks the button when the state it shows changes. The lamp beside
// it shows the state on the screen, so the button keeps its plain look.
#include <QPushButton>

namespace veltra {

class StateButton : public QPushButton
{
public:
    StateButton(const QString& text, QWidget* parent);

protected:
    void nextCheckState() override {}
    void initStyleOption(QStyleOptionButton* option) const override;
};

} // namespace veltra
