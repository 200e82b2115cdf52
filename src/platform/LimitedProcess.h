#pragma once
// Runs a helper program in a child process with a ceiling on its memory and
// its time, so that a parser of outside files that crashes, loops or swells
// takes only the child down, never the program that asked.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#if defined(__SANITIZE_ADDRESS__)
#define VELTRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRA_ADDRESS_SANITIZER 1
#endif
#endif

namespace veltra {

// An address sanitizer's shadow memory needs the whole address space, so a
// build with one leaves the child's memory unlimited.
#ifdef VELTRA_ADDRESS_SANITIZER
inline constexpr bool kChildMemoryIsLimited = false;
#else
inline constexpr bool kChildMemoryIsLimited = true;
#endif

struct ProcessLimits
{
    qint64 memoryBytes = 512LL * 1024 * 1024; // the child's address space
    int timeoutMs = 30000;                    // from the start to the end of the child
};

struct ProcessOutcome
{
    enum class Status
    {
        Exited,    // ended by itself, with exitCode
        Crashed,   // ended by a fault signal (exitCode), or an allocation over the memory limit
        Killed,    // ended from outside (exitCode: SIGKILL, SIGTERM, SIGINT, SIGHUP)
        TimedOut,  // still running at the time limit: killed
        Cancelled, // killed because the caller cancelled
        NotStarted
    };
    Status status = Status::NotStarted;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QString startError; // NotStarted: why

    bool succeeded() const { return status == Status::Exited && exitCode == 0; }
};

// One run of a child under limits. Where kChildMemoryIsLimited the child's
// address space is limited; it never writes a core file. finished() comes once per start(),
// through the event loop, or before waitForFinished() returns.
class LimitedProcess : public QObject
{
    Q_OBJECT
public:
    explicit LimitedProcess(ProcessLimits limits = {}, QObject* parent = nullptr);
    ~LimitedProcess() override;

    void start(const QString& program, const QStringList& arguments);
    // Kills a running child; its outcome is Cancelled.
    void cancel();
    // Blocks until the child ends or the time limit passes, for programs
    // without an event loop. The outcome is also in outcome().
    void waitForFinished();

    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 processId() const { return process_.processId(); }
    const ProcessLimits& limits() const { return limits_; }
    const ProcessOutcome& outcome() const { return outcome_; }

signals:
    void finished(const veltra::ProcessOutcome& outcome);

private:
    void stopFor(ProcessOutcome::Status why);
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onError(QProcess::ProcessError error);

    ProcessLimits limits_;
    QProcess process_;
    QTimer deadline_;             // the time limit while the event loop runs
    QDeadlineTimer waitDeadline_; // the same limit for waitForFinished
    ProcessOutcome outcome_;
    ProcessOutcome::Status stoppedFor_ = ProcessOutcome::Status::Exited;
    bool reported_ = true;
};

// Runs the child and blocks until it ends or the time limit passes.
ProcessOutcome RunLimited(const QString& program, const QStringList& arguments,
                          const ProcessLimits& limits = {});

} // namespace veltra
