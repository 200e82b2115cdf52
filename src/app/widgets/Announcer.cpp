/*
 * Gives each Announcer the notification role through an accessibility factory. Say renames the
 * widget and hides and shows it again so screen readers pick up the change. Announce looks for the
 * Announcer that belongs to a widget's window or to one of its owner windows.
 */
#include "app/widgets/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace veltra {

namespace {

QAccessibleInterface* NotificationFactory(const QString&, QObject* object)
{
    // Only Announcer objects get the notification interface; returning null lets other factories
    // or Qt's defaults handle everything else.
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* window) : QWidget(window)
{
    // The static initialiser runs only once, so the factory is installed a single time however
    // many Announcers are made.
    static const bool installed = (QAccessible::installFactory(NotificationFactory), true);
    (void)installed;
    setObjectName(QStringLiteral("Announcements"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing to see: screen readers hear it, the window's look stays as it is.
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::Say(const QString& text)
{
    setAccessibleName(text);
    // Hiding and then showing the widget forces a fresh "showing" change even when it is already
    // visible.
    setVisible(false);
    setVisible(true);
    emit said(text);
}

void Announce(const QWidget* from, const QString& text)
{
    // Each step moves to the window that owns the current one. The walk stops at the first window
    // that has a direct Announcer child, and it says nothing when from is null.
    for (const QWidget* w = from ? from->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (auto* announcer = w->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly)) {
            announcer->Say(text);
            return;
        }
}

QString SpokenValue(QWidget* control)
{
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
    if (!spoken)
        return control->accessibleName();
    const QString name = spoken->text(QAccessible::Name);
    const QString value = spoken->text(QAccessible::Value);
    // For example, a name "Gain" with an empty value gives "Gain", and with the value "2.0" gives
    // "Gain: 2.0".
    return value.isEmpty() ? name : name + QStringLiteral(": ") + value;
}

} // namespace veltra
