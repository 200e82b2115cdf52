#include "upgrade/ToolLogProcessor.h"

#include "protocol/MonitorText.h"

namespace veltra::upgrade {

ToolLogProcessor::ToolLogProcessor(ControlChannel& channel, MonitorState& monitor,
                                   QString commandLogPath, QObject* parent)
    : QObject(parent), channel_(channel), monitor_(monitor),
      commandLog_(std::move(commandLogPath),
                  [this](const QString& error) { channel_.link().diagnostics().append(error); })
{
    timer_.setObjectName("Timer3");
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &ToolLogProcessor::Tick);
    // Frames just received are taken at once rather than on the next tick: a read-back
    // acknowledges each frame from here, so its pace would otherwise be the timer's.
    connect(
        &channel_, &ControlChannel::recordsLogged, this,
        [this] {
            if (running_)
                Tick();
        },
        Qt::QueuedConnection);
}

void ToolLogProcessor::start()
{
    running_ = true;
    if (!channel_.log().empty())
        timer_.start();
}

void ToolLogProcessor::stop()
{
    running_ = false;
    timer_.stop();
}

void ToolLogProcessor::Tick()
{
    // A record's handling may wait (the restart into the boot loader, a message box); the
    // records that arrive meanwhile wait for the next tick after it.
    if (busy_)
        return;
    busy_ = true;
    MonitorLog& log = channel_.log();
    while (!log.empty()) {
        // Taken out first: a full log dropping its oldest record during a long wait must not
        // drop one that was never looked at.
        const MonitorRecord record = log.front();
        log.removeFirst();
        Process(record);
    }
    commandLog_.close();
    busy_ = false;
    // Idle until the channel logs the next record; ticking on an empty log would only
    // wake the tool 200 times a second while no amplifier is there.
    if (running_ && !log.empty())
        timer_.start();
    else
        timer_.stop();
}

void ToolLogProcessor::Process(const MonitorRecord& record)
{
    const DisplayUpdate update = ToolDisplayUpdate(record, firmwareBusy_ && firmwareBusy_());
    if (update.kind == DisplayUpdate::Kind::Scroll)
        monitor_.addLine(update.line);
    else if (update.kind == DisplayUpdate::Kind::ReplaceLast)
        monitor_.replaceLast(update.line);

    if (monitor_.saveComm())
        commandLog_.append(LogLine(record));
    else
        commandLog_.close();

    const VersionAnswer answer = ClassifyVersionAnswer(record);
    if (answer != VersionAnswer::None && onVersion_)
        onVersion_(answer);

    if (monitor_.saveBin() && onRecord_)
        onRecord_(record);
}

} // namespace veltra::upgrade
