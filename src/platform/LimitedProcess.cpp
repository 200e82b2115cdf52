#include "platform/LimitedProcess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define VELTRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRA_ADDRESS_SANITIZER 1
#endif
#endif

namespace veltra {

ProcessOutcome RunLimited(const QString& program, const QStringList& arguments,
                          const ProcessLimits& limits)
{
    ProcessOutcome outcome;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    const rlim_t memory = rlim_t(limits.memoryBytes);
    // Runs in the child between fork and exec: system calls only.
    process.setChildProcessModifier([memory] {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
#ifndef VELTRA_ADDRESS_SANITIZER
        const rlimit space{memory, memory};
        ::setrlimit(RLIMIT_AS, &space);
#else
        (void)memory;
#endif
    });
    const QDeadlineTimer deadline(limits.timeoutMs);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(deadline.remainingTime()))) {
        outcome.startError = process.errorString();
        return outcome;
    }
    if (!process.waitForFinished(int(deadline.remainingTime()))) {
        process.kill();
        process.waitForFinished(-1);
        outcome.status = ProcessOutcome::Status::TimedOut;
    } else {
        outcome.status = process.exitStatus() == QProcess::NormalExit
                             ? ProcessOutcome::Status::Exited
                             : ProcessOutcome::Status::Crashed;
        outcome.exitCode = process.exitCode();
    }
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

} // namespace veltra
