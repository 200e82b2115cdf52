#pragma once
// The control application's processing of the monitor log (every 10 ms): frame
// display, reply texts and their messages, the command log, and the block
// transfers that the synchronisation hooks in.
#include "platform/Dialogs.h"
#include "protocol/CommandLogFile.h"
#include "protocol/ControlChannel.h"
#include "protocol/MonitorState.h"

#include <QTimer>
#include <functional>

namespace veltra {

class LogProcessor : public QObject
{
    Q_OBJECT
public:
    // A block handler gets the record's log line; true when it ended a transfer,
    // which ends this tick with the record left in place.
    using BlockHandler = std::function<bool(const std::string& logLine)>;

    LogProcessor(ControlChannel& channel, MonitorState& monitor, Dialogs& dialogs,
                 QString commandLogPath, std::function<void()> endProgram,
                 QObject* parent = nullptr);

    void setImageBlockHandler(BlockHandler handler) { imageBlocks_ = std::move(handler); }
    void setWorkingBlockHandler(std::function<bool()> active, BlockHandler handler)
    {
        workingActive_ = std::move(active);
        workingBlocks_ = std::move(handler);
    }

    void start() { timer_.start(); }
    void Tick();

private:
    void ProcessRecord(bool& stop);

    ControlChannel& channel_;
    MonitorState& monitor_;
    Dialogs& dialogs_;
    std::function<void()> endProgram_;
    BlockHandler imageBlocks_, workingBlocks_;
    std::function<bool()> workingActive_;
    QTimer timer_;
    CommandLogFile commandLog_;
    bool busy_ = false;
};

} // namespace veltra
