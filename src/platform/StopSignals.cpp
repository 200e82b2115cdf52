/*
 * Installs handlers for SIGINT and SIGTERM that write the signal number as one byte into a
 * non-blocking pipe. A QSocketNotifier on the read end emits stopRequested for each byte from the
 * event loop. The pipe ends are shared by the whole process, so only the first live object
 * installs. Another one stays uninstalled until the first is destroyed and resets them.
 */
#include "platform/StopSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace veltra {

namespace {

int pipeFds[2] = {-1, -1};

extern "C" void OnStopSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    // Only async-signal-safe work here; a full pipe just loses a repeat.
    [[maybe_unused]] const ssize_t ignored = ::write(pipeFds[1], &byte, 1);
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent)
{
    // An open pipe means another StopSignals is installed; that case, or a failing pipe2, leaves
    // notifier_ null and installed() false.
    if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // The read end is non-blocking, so the loop drains every queued byte and stops when the
        // pipe is empty.
        while (::read(pipeFds[0], &byte, 1) == 1)
            emit stopRequested(byte);
    });
    struct sigaction action
    {
    };
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes slow system calls the signal interrupts instead of failing them with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

StopSignals::~StopSignals()
{
    if (!notifier_)
        return;
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    delete notifier_;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    // Reset so a later StopSignals can install the handlers again.
    pipeFds[0] = pipeFds[1] = -1;
}

} // namespace veltra
