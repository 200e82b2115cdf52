// The band editor and the filters inside the started program: after the
// start-up retrieval they show the amplifier's CH1 values, their buttons go
// through the window's dispatch, and switching to CH2 loads CH2's filters.
#include "app/shell/ControlApplication.h"
#include "app/shell/MainWindow.h"
#include "app/widgets/Lamp.h"
#include "device/ImageLayout.h"
#include "emulator/FactoryFlash.h"
#include "link/SocketHidBackend.h"
#include "session/SyncSession.h"
#include "support/InProcessAmplifier.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

TEST(EqualizerWindow, ShowsRetrievedValuesAndSendsThroughTheWindow)
{
    // Starts from the factory image and patches known values into the working area, so the
    // retrieved values can be told apart from the defaults.
    std::vector<uint8_t> flash = emulator::FactoryFlash();
    // Copies the bytes to the working-area address of a slot offset.
    const auto put = [&](layout::Address slotOffset, std::vector<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), flash.begin() + layout::Working(slotOffset));
    };
    // These high-pass bytes for the two channels give the captions 1025(Hz) for CH1 and 55(Hz) for
    // CH2 that are checked below.
    put(layout::slot::HighPass(0), {19, 1, 0, 3});
    put(layout::slot::HighPass(1), {5, 2, 0, 3});
    put(layout::slot::EqBand(0, 0), {0, 145, 20});
    // Group 0 selected and the link flag cleared, so the program starts on CH1 alone.
    flash[layout::sys::kSelectedGroup] = 0;
    flash[layout::sys::kLinkFlag] = 0;
    InProcessAmplifier amp({}, flash);

    TempFolder folder;
    ScriptedDialogs dialogs;
    SyncTimings timings;
    timings.retrievalPauseMs = 300;
    ControlApplication app(
        dialogs, std::make_unique<SocketHidBackend>(std::vector<std::string>{amp.socketPath()}),
        folder.path(), [] {}, timings, [](const QString&) { return true; });
    app.Start(false);
    // Waits up to 20 s for the main window, a single receipt of that message at the amplifier, and
    // idle locks. Only then has the start-up retrieval settled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return app.mainWindow() && amp.count({0x05, 0x2F, 0x02}) == 1 &&
                   !app.context().locks().busy();
        },
        20000));
    MainWindow* main = app.mainWindow();
    main->show();
    auto* hpCaption = main->findChild<QLabel*>("HPFCornerFrequencyLabel");
    ASSERT_TRUE(hpCaption);
    EXPECT_EQ(hpCaption->text(), QStringLiteral("1025(Hz)"));
    EXPECT_EQ(main->findChild<QLabel*>("Label5")->text(), QStringLiteral("PEQ1"));

    // Clears what the amplifier has recorded, so the count below sees only the message caused by
    // the click.
    ASSERT_TRUE(amp.clearAfter(app.context().channel()));
    main->findChild<QPushButton*>("Command3_5")->click(); // high-pass Bypass
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Exactly one such message must arrive within 2 s, which shows the button went through
            // the window's dispatch.
            return amp.count({0x01, 0x26, 0x00, 0x13, 0x01, 0x01, 0x03}) == 1;
        },
        2000));
    // After the bypass, the lamp for the bypass state is lit and the one for the filter being on
    // is dark.
    EXPECT_TRUE(main->findChild<Lamp*>("Shape1_7")->lit());
    EXPECT_FALSE(main->findChild<Lamp*>("Shape1_8")->lit());

    main->findChild<QPushButton*>("Command1_1")->click(); // CH2
    // The caption switches to CH2's high-pass value from the second patched slot.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hpCaption->text() == "55(Hz)"; }, 5000));
    EXPECT_TRUE(main->findChild<Lamp*>("Shape1_8")->lit()); // CH2's filter is on
}

} // namespace
} // namespace veltra::test
