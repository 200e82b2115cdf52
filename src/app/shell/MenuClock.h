#pragma once
// The menu-bar clock m_TimeDisplay: the date, time, weekday and the effect file
// last recorded, renewed just after each turn of the second (CoolTimer) since the
// text shows whole seconds. No widgets: the menu item follows textChanged().
#include "app/shell/ClockText.h"

#include <QObject>
#include <QString>

class QTimer;

namespace veltra {

class AppContext;

class MenuClock : public QObject
{
    Q_OBJECT
public:
    explicit MenuClock(const AppContext& ctx, QObject* parent = nullptr);

    // Shows the time now and keeps it up to date.
    void Start();
    QString text() const { return text_; }

signals:
    void textChanged(const QString& text);

private:
    void CoolTimerTick();

    const AppContext& ctx_;
    QTimer* coolTimer_;
    LocalClock localClock_;
    QString text_;
};

} // namespace veltra
