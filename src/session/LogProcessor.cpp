#include "session/LogProcessor.h"

#include "protocol/MonitorText.h"
#include "session/ReplyTexts.h"

#include <QCoreApplication>

namespace veltra {

LogProcessor::LogProcessor(ControlChannel& channel, MonitorState& monitor, Dialogs& dialogs,
                           QString commandLogPath, std::function<void()> endProgram,
                           QObject* parent)
    : QObject(parent), channel_(channel), monitor_(monitor), dialogs_(dialogs),
      endProgram_(std::move(endProgram)),
      commandLog_(std::move(commandLogPath),
                  [this](const QString& error) { channel_.link().diagnostics().append(error); })
{
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &LogProcessor::Tick);
    connect(&channel_, &ControlChannel::recordsLogged, this, &LogProcessor::RecordsLogged,
            Qt::QueuedConnection);
}

void LogProcessor::start()
{
    started_ = true;
    RecordsLogged();
}

void LogProcessor::RecordsLogged()
{
    if (!started_ || channel_.log().empty())
        return;
    // The timer stays as the fallback for records a tick leaves behind.
    if (!timer_.isActive())
        timer_.start();
    // During a fixed pause no handler runs: the held-back timer takes the records
    // right after it.
    if (!channel_.holdingStill())
        Tick();
}

void LogProcessor::Tick()
{
    // Events run between records; a tick never runs inside a record's processing.
    if (busy_)
        return;
    if (channel_.log().empty()) {
        timer_.stop();
        return;
    }
    busy_ = true;
    bool stop = false;
    while (!channel_.log().empty() && !stop)
        ProcessRecord(stop);
    commandLog_.close();
    busy_ = false;
    if (channel_.log().empty())
        timer_.stop();
    else if (started_ && !timer_.isActive())
        timer_.start();
}

void LogProcessor::ProcessRecord(bool& stop)
{
    MonitorLog& log = channel_.log();
    const MonitorRecord record = log.front();
    const ReplyText reply = ControlReplyText(record);
    if (reply.action == ReplyText::Action::ObsoleteFirmware)
        dialogs_.message(Dialogs::Icon::Information, "OK", kObsoleteFirmwareText);
    if (reply.action == ReplyText::Action::FadeIn) {
        emit programEnding();
        dialogs_.message(Dialogs::Icon::Information, "OK", kFadeInText);
        stop = true;
        endProgram_();
        return;
    }
    if (record.payload[1] == 3)
        monitor_.replaceLast(DisplayText(record));
    else
        monitor_.addLine(DisplayLine(record, reply.text));

    const bool working = workingBlocks_ && workingBlocks_->active();
    if (monitor_.saveComm() || monitor_.saveBin() || working) {
        std::string line = LogLine(record);
        if (monitor_.saveComm())
            commandLog_.append(line);
        line += reply.text;
        if (imageBlocks_ && imageBlocks_->active() && imageBlocks_->HandleBlock(line)) {
            stop = true;
            return;
        }
        if (working && workingBlocks_->HandleBlock(line)) {
            stop = true;
            return;
        }
    }
    log.removeFirst();
    // Between records no record is in hand: a wait that one of these events starts (a request
    // of the network service waiting for the amplifier) takes the next records itself, in
    // order, instead of waiting for this tick to end first.
    busy_ = false;
    QCoreApplication::processEvents();
    busy_ = true;
}

} // namespace veltra
