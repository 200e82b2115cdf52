#pragma once
// The whole control application started against the in-process amplifier and
// shown, once the start-up retrieval and the version request are done: the
// fixture for tests that drive the real windows like an operator.
#include "app/shell/ControlApplication.h"
#include "app/shell/MainWindow.h"
#include "link/SocketHidBackend.h"
#include "session/SyncSession.h"
#include "support/InProcessAmplifier.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace veltra::test {

class RunningApplication : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SyncTimings timings;
        timings.retrievalPauseMs = 100;
        app = std::make_unique<ControlApplication>(
            dialogs, std::make_unique<SocketHidBackend>(std::vector<std::string>{amp.socketPath()}),
            folder.path(), [] {}, timings);
        app->Start(false);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return app->mainWindow() && amp.count({0x05, 0x0B}) == 1 &&
                       !app->context().locks().busy();
            },
            20000));
        main = app->mainWindow();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void TearDown() override { app.reset(); }

    // Forgets what the amplifier received, once every frame sent so far is there.
    void ClearReceived() { ASSERT_TRUE(amp.clearAfter(app->context().channel())); }

    InProcessAmplifier amp;
    TempFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<ControlApplication> app;
    MainWindow* main = nullptr;
};

} // namespace veltra::test
