#include "app/widgets/StateButton.h"

#include <QStyleOptionButton>

namespace veltra {

StateButton::StateButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setCheckable(true);
}

void StateButton::initStyleOption(QStyleOptionButton* option) const
{
    QPushButton::initStyleOption(option);
    // Drawn as a plain button whatever its state: sunken only while it is being pressed.
    option->state &= ~QStyle::State_On;
}

} // namespace veltra
