#pragma once
// The control application's processing of the monitor log: frame display, reply
// texts and their messages, the command log, and the block streams of the
// transfers that the synchronisation registers. Records are processed as soon as
// they are logged; the 10 ms timer runs only while records wait, and takes up
// those a tick left behind.
#include "platform/Dialogs.h"
#include "protocol/CommandLogFile.h"
#include "protocol/ControlChannel.h"
#include "protocol/MonitorState.h"
#include "session/BlockStream.h"

#include <QTimer>
#include <functional>

namespace veltra {

class LogProcessor : public QObject
{
    Q_OBJECT
public:
    LogProcessor(ControlChannel& channel, MonitorState& monitor, Dialogs& dialogs,
                 QString commandLogPath, std::function<void()> endProgram,
                 QObject* parent = nullptr);

    // The streams that take image blocks and working blocks (nullptr: none).
    void setImageBlocks(BlockStream* stream) { imageBlocks_ = stream; }
    void setWorkingBlocks(BlockStream* stream) { workingBlocks_ = stream; }

    void start();
    void Tick();
    bool timerActive() const { return timer_.isActive(); }

signals:
    // The amplifier is fading its volume in: the program ends once its notice
    // is confirmed. Emitted before the notice shows, so that nothing more is
    // sent or started while it is up.
    void programEnding();

private:
    void ProcessRecord(bool& stop);
    void RecordsLogged();

    ControlChannel& channel_;
    MonitorState& monitor_;
    Dialogs& dialogs_;
    std::function<void()> endProgram_;
    BlockStream* imageBlocks_ = nullptr;
    BlockStream* workingBlocks_ = nullptr;
    QTimer timer_;
    CommandLogFile commandLog_;
    bool busy_ = false;
    bool started_ = false;
};

} // namespace veltra
