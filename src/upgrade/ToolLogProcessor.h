#pragma once
// The tool's processing of the monitor log (every 5 ms): the console display line of each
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
    void start() { timer_.start(); }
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
};

} // namespace veltra::upgrade
