#include "session/AppContext.h"

#include "device/ReplyKind.h"

#include <algorithm>

namespace veltra {

AppContext::AppContext(Dialogs& dialogs, std::unique_ptr<HidBackend> backend, QString dataFolder,
                       std::function<void()> endProgram, QObject* parent)
    : QObject(parent), dialogs_(dialogs), dataFolder_(std::move(dataFolder)),
      backend_(std::move(backend)), link_(*backend_, diagnostics_), channel_(link_),
      image_(dataFolder_.toStdString()),
      logProcessor_(channel_, monitor_, dialogs_, dataFolder_ + "/Morvik_Comm.txt",
                    [this] { EndProgram(); }),
      endProgram_(std::move(endProgram))
{
    connect(&logProcessor_, &LogProcessor::programEnding, this, &AppContext::Halt);
}

AppContext::~AppContext() = default;

void AppContext::Halt()
{
    halted_ = true;
    // Every frame, the keep-alive too, goes out only while connected.
    link_.setConnected(false);
}

void AppContext::start()
{
    // Without an amplifier (the demonstration) there is nothing to read, reply to
    // or keep alive: no link timer runs.
    if (link_.everConnected())
        channel_.start();
    logProcessor_.start();
}

void AppContext::SendAndWait(const std::vector<uint8_t>& payload, int waitMs, bool pump)
{
    // Every DSP command is answered with an acknowledgement.
    if (confirmLimitMs_ > 0 && !payload.empty() && payload[0] == cmd::kClassDsp) {
        const auto isAck = [](const ReplyBuffer& reply) {
            return cmd::ClassifyReply(reply.payload) == cmd::ReplyKind::Acknowledgement;
        };
        channel_.DiscardReplies(); // an earlier, late answer is not this command's
        if (!connected() || !link_.detected() || !channel_.Send(payload) ||
            !channel_.AwaitReply(std::max(waitMs, confirmLimitMs_), isAck))
            ++unconfirmed_;
        return;
    }
    if (!connected())
        return;
    channel_.Send(payload);
    if (waitMs > 0)
        channel_.AwaitAck(waitMs, pump);
}

} // namespace veltra
