// A plugged-in amplifier that Linux does not let the program open: the start
// window's not-found path says why and how to fix it; Retry and Demo stay.
#include "app/shell/ControlApplication.h"
#include "support/RefusingHidBackend.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "ui/StartWindow.h"

#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>

using namespace veltra;

// The backend lists one device with the amplifier's product id but refuses to open it with EACCES.
// The start window therefore still shows its usual not-found message, then adds a second dialog
// that explains the missing rights.
TEST(ControlApplication, AmplifierWithoutRightsIsExplainedAfterTheNotFoundMessage)
{
    TempFolder folder;
    ScriptedDialogs dialogs;
    int endCalls = 0;
    ControlApplication app(
        dialogs,
        std::make_unique<test::RefusingHidBackend>(
            std::vector{test::RefusingHidBackend::Listed("/dev/hidraw7", DeviceLink::kProductId)},
            EACCES),
        folder.path(), [&] { ++endCalls; });
    app.Start(false);
    StartWindow* start = app.startWindow();
    ASSERT_NE(start, nullptr);
    // The Demo button becoming enabled marks the end of the search. The wait gives up after 5000
    // ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->demoButton()->isEnabled(); }, 5000));

    // There must be exactly two dialogs, in this order: the unchanged not-found text, then a
    // warning that names the device node and mentions udevadm.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("VELTRA was not found.")); // unchanged
    EXPECT_EQ(dialogs.shown[1].caption, "VELTRAMKII-Found Infomation");
    EXPECT_EQ(dialogs.shown[1].icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(dialogs.shown[1].text.contains("/dev/hidraw7"));
    EXPECT_TRUE(dialogs.shown[1].text.contains("udevadm"));
    EXPECT_TRUE(start->retryButton()->isEnabled());
    // The same explanation goes into the diagnostics lines, built from the link's record of the
    // refused device.
    EXPECT_TRUE(app.context().diagnostics().lines().contains(
        InaccessibleDiagnosticsLine(*app.context().link().inaccessible())));
    // The end callback is never invoked, so the application stays at the start window instead of
    // quitting.
    EXPECT_EQ(endCalls, 0);
}

// The same listed device refused with EBUSY takes another path: one dialog only, and its text says
// the device is in use rather than missing.
TEST(ControlApplication, AnAmplifierInUseIsSaidToBeInUseNotMissing)
{
    TempFolder folder;
    ScriptedDialogs dialogs;
    ControlApplication app(
        dialogs,
        std::make_unique<test::RefusingHidBackend>(
            std::vector{test::RefusingHidBackend::Listed("/dev/hidraw7", DeviceLink::kProductId)},
            EBUSY),
        folder.path(), [] {});
    app.Start(false);
    StartWindow* start = app.startWindow();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->demoButton()->isEnabled(); }, 5000));

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "VELTRA is connected (/dev/hidraw7) but in use by another program.\r\nClose that "
              "program, then press [Retry].");
    EXPECT_TRUE(start->retryButton()->isEnabled());
}
