#pragma once
// A small window that repaints itself as fast as the event loop lets it and keeps
// the longest pause between two paints: how long the thread's event loop went
// without running. Timers may be held back during fixed waits; paints are not.
#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace bench {

class PaintGapProbe : public QWidget
{
public:
    void Measure()
    {
        clock_.start();
        last_ = -1;
        longestNs_ = 0;
        paints_ = 0;
    }
    double longestMs() const { return double(longestNs_) / 1e6; }
    int paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), paints_ % 2 ? Qt::darkRed : Qt::red);
        if (clock_.isValid()) {
            const qint64 now = clock_.nsecsElapsed();
            if (last_ >= 0)
                longestNs_ = std::max(longestNs_, now - last_);
            last_ = now;
            ++paints_;
        }
        // Queued, not a timer: the next frame is asked for as soon as this one is done.
        QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    }

private:
    QElapsedTimer clock_;
    qint64 last_ = -1;
    qint64 longestNs_ = 0;
    int paints_ = 0;
};

} // namespace bench
