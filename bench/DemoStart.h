#pragma once
// The control application in demonstration mode, for the benchmarks that measure it so: no
// amplifier is searched, no other program may start, and its data folder is a temporary
// one of its own. Its main window is up once the load's countdown has run.
#include "BenchAmplifier.h"
#include "app/shell/ControlApplication.h"
#include "link/SocketHidBackend.h"
#include "session/SyncSession.h"

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace veltra::bench {

class Demonstration
{
public:
    explicit Demonstration(Dialogs& dialogs)
        : program_(
              dialogs, std::make_unique<SocketHidBackend>(std::vector<std::string>{}),
              folder_.path(), [] {}, SyncTimings{}, [](const QString&) { return false; })
    {
        program_.Demo();
        RunFor(2000); // the load's countdown
    }
    ControlApplication& program() { return program_; }

private:
    QTemporaryDir folder_;
    ControlApplication program_;
};

} // namespace veltra::bench
