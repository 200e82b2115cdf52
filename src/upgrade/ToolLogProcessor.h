#pragma once
// The tool's processing of the monitor log (every 5 ms while records wait, and as soon as
// the channel logs one): the console display line of each
// logged frame, the optional command log, the version answers that steer the automatic flow
// and the frames of a read-back.
#include "protocol/CommandLogFile.h"
#include "protocol/ControlChannel.h"
#include "protocol/MonitorState.h"
#include "upgrade/ToolLogText.h"

#include <QTimer>
#include <functional>

namespace veltra::upgrade {

class ToolLogProcessor : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 5;

    ToolLogProcessor(ControlChannel& channel, MonitorState& monitor, QString commandLogPath,
                     QObject* parent = nullptr);

    void setFirmwareBusy(std::function<bool()> busy) { firmwareBusy_ = std::move(busy); }
    void setVersionHandler(std::function<void(VersionAnswer)> handler)
    {
        onVersion_ = std::move(handler);
    }
    void setRecordHandler(std::function<void(const MonitorRecord&)> handler)
    {
        onRecord_ = std::move(handler);
    }

    QTimer& timer() { return timer_; } // Timer3
    // Records are processed from start() until stop(). Timer3 runs only while records
    // wait: every record the channel logs says so (recordsLogged) and is taken at once.
    void start();
    void stop();
    bool running() const { return running_; }
    void Tick();

private:
    void Process(const MonitorRecord& record);

    ControlChannel& channel_;
    MonitorState& monitor_;
    std::function<bool()> firmwareBusy_;
    std::function<void(VersionAnswer)> onVersion_;
    std::function<void(const MonitorRecord&)> onRecord_;
    QTimer timer_;
    CommandLogFile commandLog_;
    bool busy_ = false;
    bool running_ = false;
};

} // namespace veltra::upgrade
