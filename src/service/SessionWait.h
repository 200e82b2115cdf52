#pragma once
// A request that waits for the amplifier: the event loop runs (other clients, the window) until
// the step it started reports its end, a transfer stalls, the link is lost or the time is up.
#include "session/Session.h"

#include <QEventLoop>
#include <QTimer>

namespace veltra::service {

class SessionWait : public QObject
{
public:
    explicit SessionWait(Session& session)
    {
        connect(&session.sync(), &SyncSession::transferStalled, this, [this] { End(false); });
        connect(&session.linkWatch(), &LinkWatch::offlineChanged, this, [this](bool offline) {
            if (offline)
                End(false);
        });
    }
    // The step ended, as it should or not; may come before Run.
    void End(bool succeeded)
    {
        if (ended_)
            return;
        ended_ = true;
        succeeded_ = succeeded;
        loop_.quit();
    }
    // True when the step ended as it should within limitMs.
    bool Run(int limitMs)
    {
        if (!ended_) {
            QTimer::singleShot(limitMs, &loop_, [this] { End(false); });
            loop_.exec();
        }
        return succeeded_;
    }

private:
    QEventLoop loop_;
    bool ended_ = false;
    bool succeeded_ = false;
};

} // namespace veltra::service
