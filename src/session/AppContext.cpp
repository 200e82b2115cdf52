#include "session/AppContext.h"

namespace veltra {

AppContext::AppContext(Dialogs& dialogs_, std::unique_ptr<HidBackend> backend_, QString dataFolder_,
                       std::function<void()> endProgram, QObject* parent)
    : QObject(parent), dialogs(dialogs_), dataFolder(std::move(dataFolder_)),
      backend(std::move(backend_)), link(*backend, diagnostics), channel(link),
      image(dataFolder.toStdString()),
      logProcessor(channel, monitor, dialogs, dataFolder + "/Morvik_Comm.txt",
                   [this] { EndProgram(); }),
      endProgram_(std::move(endProgram))
{
    connect(&logProcessor, &LogProcessor::programEnding, this, &AppContext::Halt);
}

AppContext::~AppContext() = default;

void AppContext::Halt()
{
    halted_ = true;
    // Every frame, the keep-alive too, goes out only while connected.
    link.setConnected(false);
}

void AppContext::start()
{
    // Without an amplifier (the demonstration) there is nothing to read, reply to
    // or keep alive: no link timer runs.
    if (link.everConnected())
        channel.start();
    logProcessor.start();
}

void AppContext::SendAndWait(const std::vector<uint8_t>& payload, int waitMs, bool pump)
{
    if (!connected())
        return;
    channel.Send(payload);
    if (waitMs > 0)
        channel.AwaitAck(waitMs, pump);
}

} // namespace veltra
