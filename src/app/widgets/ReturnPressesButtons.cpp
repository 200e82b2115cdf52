#include "app/widgets/ReturnPressesButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace veltra {

namespace {

bool IsReturn(const QKeyEvent& key)
{
    // Keypad Enter comes with the keypad modifier; any other modifier makes it another key.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

ReturnPressesButtons::ReturnPressesButtons(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool ReturnPressesButtons::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!IsReturn(key))
        return false;
    // A drop-down list takes Return while it is offered as a shortcut, closes and hands the
    // focus on: the press that follows belongs to the list, not to the button that has the
    // focus by then. The key is offered to the focused control and its parents in turn; the
    // first offer tells where the focus was.
    if (type == QEvent::ShortcutOverride) {
        if (!offered_) {
            offered_ = true;
            focusAtOffer_ = QApplication::focusWidget();
        }
        return false;
    }
    if (type == QEvent::KeyRelease) {
        offered_ = false;
        return false;
    }
    auto* button = qobject_cast<QPushButton*>(watched);
    // Buttons of dialogs do it themselves.
    if (!button || button->autoDefault() || !button->isEnabled() || !button->hasFocus() ||
        key.isAutoRepeat() || (offered_ && focusAtOffer_ != button))
        return false;
    button->click();
    return true;
}

} // namespace veltra
