/*
 * Sorts key presses in a typed-entry box into three routes and turns each forwarded key into an
 * EntryKey. KeyStopsAtBox runs ClassifyKey. For a forwarded key it also asks the caller's take
 * callback whether the box may still handle the key.
 */
#include "app/widgets/EntryKeys.h"

#include <QKeyEvent>

namespace veltra {

KeyRoute ClassifyKey(const QKeyEvent& event, EntryKey& key)
{
    // Selecting changes no text: the box does it as any box does.
    if (event.matches(QKeySequence::SelectAll))
        return KeyRoute::PassOn;
    // Named keys are decided here by key code, before the event's text is looked at.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = EntryKey::Enter;
        return KeyRoute::Forward;
    case Qt::Key_Backspace:
        key = EntryKey::Backspace;
        return KeyRoute::Forward;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KeyRoute::PassOn;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return KeyRoute::Discard;
    // Only one-character text can be a digit: "7" gives Digit, while a two-character text such as
    // "12" gives Other.
    const QChar c = text.at(0);
    if (text.size() == 1 && c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        key = EntryKey::Digit;
    else if (text == QLatin1String("."))
        key = EntryKey::Point;
    else if (text == QLatin1String("+"))
        key = EntryKey::Plus;
    else if (text == QLatin1String("-"))
        key = EntryKey::Minus;
    else
        key = EntryKey::Other;
    return KeyRoute::Forward;
}

bool KeyStopsAtBox(const QKeyEvent& event, const std::function<bool(EntryKey)>& take)
{
    // key is read only on the Forward route, the one route on which ClassifyKey sets it.
    EntryKey key{};
    switch (ClassifyKey(event, key)) {
    case KeyRoute::PassOn:
        return false;
    case KeyRoute::Discard:
        return true;
    case KeyRoute::Forward:
        break;
    }
    // take answers whether the box may have the key, so the box is stopped exactly when take
    // refuses it.
    return !take(key);
}

} // namespace veltra
