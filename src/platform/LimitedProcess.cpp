/*
 * Wraps a QProcess so each start is reported once as a ProcessOutcome. start arms a QTimer for
 * runs driven by the event loop and a QDeadlineTimer for waitForFinished. Either path kills the
 * child through stopFor, which records why, so onFinished can report TimedOut or Cancelled instead
 * of the crash status a killed child gets. reported_ makes onFinished and onError emit finished
 * only once per start; the destructor sets it, so a kill during destruction emits nothing.
 */
#include "platform/LimitedProcess.h"

#include <QDeadlineTimer>
#include <csignal>
#include <sys/resource.h>

namespace veltra {
namespace {

// Signals that only someone else sends: a fault of the child never raises them.
bool SentFromOutside(int signal)
{
    return signal == SIGKILL || signal == SIGTERM || signal == SIGINT || signal == SIGHUP;
}

} // namespace

LimitedProcess::LimitedProcess(ProcessLimits limits, QObject* parent)
    : QObject(parent), limits_(limits)
{
    // Converted here so the child modifier captures a plain value instead of this.
    const rlim_t memory = rlim_t(limits_.memoryBytes);
    // Runs in the child between fork and exec: system calls only.
    process_.setChildProcessModifier([memory] {
        // Soft and hard core-file limits of zero: the child never writes a core file.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if constexpr (kChildMemoryIsLimited) {
            // RLIMIT_AS bounds address space, not resident memory; an allocation past it fails
            // inside the child.
            const rlimit space{memory, memory};
            ::setrlimit(RLIMIT_AS, &space);
        }
    });
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this,
            [this] { stopFor(ProcessOutcome::Status::TimedOut); });
    connect(&process_, &QProcess::finished, this, &LimitedProcess::onFinished);
    connect(&process_, &QProcess::errorOccurred, this, &LimitedProcess::onError);
}

LimitedProcess::~LimitedProcess()
{
    // A child is never left running behind its owner.
    reported_ = true;
    if (running()) {
        process_.kill();
        // On Unix kill sends SIGKILL; -1 waits without a time limit so the child is reaped before
        // the QProcess goes.
        process_.waitForFinished(-1);
    }
}

void LimitedProcess::start(const QString& program, const QStringList& arguments)
{
    // Reset so the status, exit code and output of an earlier run never carry over into this one.
    outcome_ = {};
    stoppedFor_ = ProcessOutcome::Status::Exited;
    reported_ = false;
    process_.setProgram(program);
    process_.setArguments(arguments);
    deadline_.start(limits_.timeoutMs);
    waitDeadline_ = QDeadlineTimer(limits_.timeoutMs);
    process_.start(QIODevice::ReadOnly);
}

void LimitedProcess::cancel()
{
    stopFor(ProcessOutcome::Status::Cancelled);
}

void LimitedProcess::stopFor(ProcessOutcome::Status why)
{
    // Does nothing once the child has ended, so a late timer or cancel cannot change a reported
    // outcome.
    if (!running())
        return;
    stoppedFor_ = why;
    process_.kill();
}

void LimitedProcess::waitForFinished()
{
    const QDeadlineTimer& deadline = waitDeadline_;
    // Both waits use what is left of the limit set by start. A child that never starts skips the
    // kill; an already reported run skips both waits.
    if (!reported_ && process_.waitForStarted(int(deadline.remainingTime())) &&
        !process_.waitForFinished(int(deadline.remainingTime())))
        stopFor(ProcessOutcome::Status::TimedOut);
    // After a kill, this waits without a limit for the child to end, so finished is emitted before
    // the call returns.
    if (running())
        process_.waitForFinished(-1);
}

void LimitedProcess::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (reported_)
        return;
    reported_ = true;
    deadline_.stop();
    outcome_.exitCode = exitCode;
    // A child killed by stopFor also ends with a crash exit; the recorded reason takes precedence
    // over it.
    if (stoppedFor_ != ProcessOutcome::Status::Exited)
        outcome_.status = stoppedFor_;
    else if (status == QProcess::NormalExit)
        outcome_.status = ProcessOutcome::Status::Exited;
    else
        outcome_.status = SentFromOutside(exitCode) ? ProcessOutcome::Status::Killed
                                                    : ProcessOutcome::Status::Crashed;
    outcome_.out = process_.readAllStandardOutput();
    outcome_.err = process_.readAllStandardError();
    emit finished(outcome_);
}

void LimitedProcess::onError(QProcess::ProcessError error)
{
    // Other errors are followed by finished, which reports them; only FailedToStart comes without
    // finished, so only it is reported here.
    if (error != QProcess::FailedToStart || reported_)
        return;
    reported_ = true;
    deadline_.stop();
    outcome_.status = ProcessOutcome::Status::NotStarted;
    outcome_.startError = process_.errorString();
    emit finished(outcome_);
}

ProcessOutcome RunLimited(const QString& program, const QStringList& arguments,
                          const ProcessLimits& limits)
{
    // No event loop runs here, so the QTimer never fires; waitDeadline_ alone enforces the time
    // limit.
    LimitedProcess process(limits);
    process.start(program, arguments);
    process.waitForFinished();
    return process.outcome();
}

} // namespace veltra
