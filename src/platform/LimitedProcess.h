#pragma once
// Runs a helper program in a child process with a ceiling on its memory and
// its time, so that a parser of outside files that crashes, loops or swells
// takes only the child down, never the window that asked.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace veltra {

struct ProcessLimits
{
    qint64 memoryBytes = 512LL * 1024 * 1024; // the child's address space
    int timeoutMs = 30000;                    // from the start to the end of the child
};

struct ProcessOutcome
{
    enum class Status
    {
        Exited,   // ended by itself, with exitCode
        Crashed,  // ended by a signal (a fault, or an allocation over the memory limit)
        TimedOut, // still running at the time limit: killed
        NotStarted
    };
    Status status = Status::NotStarted;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QString startError; // NotStarted: why

    bool succeeded() const { return status == Status::Exited && exitCode == 0; }
};

// Blocks until the child ends or the time limit passes. Without an address
// sanitizer (whose shadow memory needs the whole address space) the child's
// address space is limited; it never writes a core file.
ProcessOutcome RunLimited(const QString& program, const QStringList& arguments,
                          const ProcessLimits& limits = {});

} // namespace veltra
