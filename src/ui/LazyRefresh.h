#pragma once
// Brings a widget up to date with what it shows, at most once a display frame (or at a
// slower pace of its own) and only while it can be seen: a change after a quiet frame on the event
// loop's next turn, with whatever else that turn changed, and changes that follow closely a frame
// after. Lists fed by the link change hundreds of times a second and while their window is closed;
// redrawing them every time cost more than the transfer itself. A change made while the widget
// cannot be seen shows as soon as it can.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

namespace veltra {

class LazyRefresh : public QObject
{
public:
    // Owned by `widget`. `refresh` brings the widget up to date in full, at most once
    // every `periodMs`.
    LazyRefresh(QWidget* widget, std::function<void()> refresh, int periodMs = kFrameMs);

    // What the widget shows has changed.
    void request();

    // One screen refresh: changes within it are shown together.
    static constexpr int kFrameMs = 16;
    // A progress bar moves smoothly enough at 25 steps a second. Each step is a paint of its
    // own, which costs as much as the data of a dozen blocks.
    static constexpr int kProgressMs = 40;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool seen() const;
    void flush();

    QWidget* widget_;
    QPointer<QWidget> window_;
    std::function<void()> refresh_;
    int periodMs_;
    QTimer timer_;
    QElapsedTimer lastFlush_;
    bool stale_ = false;
};

} // namespace veltra
