#pragma once
// Looks after the link to the amplifier while the main window runs: a lost link
// is shown as offline, and the amplifier is looked for again at an interval
// without any message box. A search that finds it runs the link's found
// reaction (greeting and working-block retrieval). No widgets: the main window
// follows offlineChanged.
#include <QObject>
#include <QTimer>

namespace veltra {

class AppContext;

class LinkWatch : public QObject
{
    Q_OBJECT
public:
    LinkWatch(AppContext& ctx, int intervalMs, QObject* parent = nullptr);

    // From now on a lost link is looked for again (the main window is open).
    void Start();
    bool watching() const { return timer_.isActive(); }
    bool offline() const { return offline_; }

signals:
    void offlineChanged(bool offline);

private:
    void Tick();
    void Update();

    AppContext& ctx_;
    QTimer timer_;
    bool offline_ = false;
    bool searching_ = false;
};

} // namespace veltra
