#include "ui/LazyRefresh.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace veltra {

LazyRefresh::LazyRefresh(QWidget* widget, std::function<void()> refresh, int periodMs)
    : QObject(widget), widget_(widget), window_(widget->window()), refresh_(std::move(refresh)),
      periodMs_(periodMs)
{
    timer_.setSingleShot(true);
    // A coarse timer may fire up to a twentieth early, closer than the period allows.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &LazyRefresh::flush);
    // Shown with its window, or uncovered when the window grows (the upgrade tool's panel).
    widget_->installEventFilter(this);
    if (window_ && window_ != widget_)
        window_->installEventFilter(this);
}

void LazyRefresh::request()
{
    stale_ = true;
    if (timer_.isActive() || !seen())
        return;
    // The first change after a quiet frame shows on the loop's next turn, together with
    // the changes made in this one; later ones wait for the rest of the frame.
    const qint64 since = lastFlush_.isValid() ? lastFlush_.elapsed() : periodMs_;
    timer_.start(static_cast<int>(std::clamp<qint64>(periodMs_ - since, 0, periodMs_)));
}

bool LazyRefresh::seen() const
{
    return widget_->isVisible() && !widget_->visibleRegion().isEmpty();
}

void LazyRefresh::flush()
{
    if (!stale_ || !seen())
        return;
    stale_ = false;
    lastFlush_.start();
    refresh_();
}

bool LazyRefresh::eventFilter(QObject* watched, QEvent* event)
{
    // Brought up to date before the first paint that shows it.
    if (stale_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
        if (watched == widget_ || watched == window_)
            flush();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace veltra
