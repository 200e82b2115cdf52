#pragma once
// What a window's Announcer said while one of these lives, each time as its accessibility
// interface gave it to a screen reader then: its name, with the notification role, shown.
// (The offscreen platform has no accessibility bridge, so Qt raises no accessibility events
// in these tests; tests/e2e/a11y-probe watches the events on a real AT-SPI bus.)
#include "app/widgets/Announcer.h"

#include <QAccessible>
#include <QObject>
#include <QStringList>
#include <QWidget>

namespace veltra::test {

class HeardAnnouncements
{
public:
    explicit HeardAnnouncements(QWidget* window)
    {
        announcer_ = window->findChild<Announcer*>("Announcements");
        if (!announcer_)
            return;
        QObject::connect(announcer_, &Announcer::said, &context_, [this] {
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(announcer_);
            if (spoken->role() != QAccessible::Notification || !announcer_->isVisible())
                heard_ << QStringLiteral("(not a shown notification)");
            else
                heard_ << spoken->text(QAccessible::Name);
        });
    }

    bool found() const { return announcer_ != nullptr; }
    const QStringList& heard() const { return heard_; }
    void clear() { heard_.clear(); }

private:
    Announcer* announcer_ = nullptr;
    QObject context_;
    QStringList heard_;
};

} // namespace veltra::test
