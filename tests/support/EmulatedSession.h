#pragma once
// A session without a window on the in-process amplifier, connected and holding the working
// block the amplifier runs: the base of tests of what is built on the session.
#include "link/SocketHidBackend.h"
#include "session/Session.h"
#include "session/test_sync_harness.h"
#include "support/InProcessAmplifier.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace veltra::test {

struct EmulatedSession
{
    // Call with ASSERT_NO_FATAL_FAILURE.
    void ConnectAndRetrieve()
    {
        ASSERT_TRUE(session.Connect());
        QSignalSpy applied(&session, &Session::workingBlockApplied);
        session.RetrieveWorkingBlock();
        ASSERT_TRUE(applied.wait(20000));
    }

    InProcessAmplifier amp;
    TempFolder folder;
    ScriptedDialogs dialogs;
    Session session{dialogs,
                    std::make_unique<SocketHidBackend>(std::vector<std::string>{amp.socketPath()}),
                    folder.path(), [] {}, FastTimings()};
};

} // namespace veltra::test
