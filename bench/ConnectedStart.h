#pragma once
// The control application's start against the emulated amplifier, for the benchmarks that
// measure it connected: the found reaction opens the main window, then the start-up
// transfers run (working block, version request) before anything is measured.
#include "BenchAmplifier.h"
#include "BenchDisplay.h"
#include "app/shell/ControlApplication.h"
#include "session/SyncSession.h"

#include <QElapsedTimer>
#include <cstdio>

namespace veltra::bench {

// False when the amplifier was not found.
inline bool ConnectAndSettle(ControlApplication& program)
{
    if (!program.context().link().FindTheHid()) {
        std::fprintf(stderr, "emulator not found\n");
        return false;
    }
    QElapsedTimer startUp;
    startUp.start();
    // With the retrieval's pause shortened the version request can go out before the
    // working block is in: wait for both.
    const SyncSession& sync = program.sync();
    while ((sync.versionRequestPending() || sync.retrievalRequested() ||
            sync.workingRetrievalActive()) &&
           startUp.elapsed() < 30000)
        RunFor(100);
    return true;
}

} // namespace veltra::bench
