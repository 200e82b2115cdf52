// The control application as a whole: start-up reactions, demonstration mode,
// channel selection, the exit save, the upgrade launch, fade-in and version replies.
#include "app/outputs/OutputController.h"
#include "app/shell/ControlApplication.h"
#include "app/shell/MainWindow.h"
#include "app/widgets/ArrowButton.h"
#include "app/widgets/Lamp.h"
#include "app/widgets/Layout.h"
#include "device/ImageLayout.h"
#include "emulator/FactoryFlash.h"
#include "link/FakeSocketDevice.h"
#include "link/SocketHidBackend.h"
#include "platform/SingleInstance.h"
#include "protocol/CommandPayloads.h"
#include "session/ReplyTexts.h"
#include "session/SyncSession.h"
#include "support/InProcessAmplifier.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "ui/QtDialogs.h"
#include "ui/StartWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace veltra;
using Bytes = std::vector<uint8_t>;

namespace {

SyncTimings QuickTimings()
{
    SyncTimings t;
    t.retrievalPauseMs = 300; // the program waits 8 s here
    t.linkSearchMs = 200;
    return t;
}

struct AppFixture
{
    explicit AppFixture(std::vector<std::string> sockets, SyncTimings timings = QuickTimings())
        : app(
              dialogs, std::make_unique<SocketHidBackend>(std::move(sockets)), folder.path(),
              [this] { ++endCalls; }, timings,
              [this](const QString& program) {
                  started << program;
                  return toolStarts;
              })
    {
    }
    TempFolder folder;
    ScriptedDialogs dialogs;
    int endCalls = 0;
    // The upgrade tool is never really started: the programs asked for, and
    // whether starting them succeeds.
    QStringList started;
    bool toolStarts = true;
    ControlApplication app;
};

using WithEmulator = test::InProcessAmplifier;

} // namespace

TEST(ControlApplication, ConnectedStartGreetsLoadsThenRetrievesAndAsksTheVersion)
{
    WithEmulator amp;
    AppFixture f({amp.emu->socketPath()});
    bool connectedDuringLoad = true;
    // Long lines are split over two display lines: look at them joined.
    bool versionAnswered = false;
    MonitorState& monitor = f.app.context().monitor();
    const auto versionLine = QObject::connect(&monitor, &MonitorState::displayChanged, [&] {
        std::string shown;
        for (const std::string& line : monitor.display().lines())
            shown += line;
        versionAnswered = versionAnswered || shown.find(kExpectedVersionText) != std::string::npos;
    });
    f.app.Start(false);
    // Found: the welcome message comes first; the main window loads with the
    // connected flag still false, and the flag is set after it.
    f.dialogs.onShown = [&](const ScriptedDialogs::Shown& s) {
        if (s.text.startsWith("VELTRA is"))
            connectedDuringLoad = f.app.context().connected();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.app.mainWindow() != nullptr; }, 5000));
    EXPECT_FALSE(connectedDuringLoad);
    ASSERT_FALSE(f.dialogs.shown.empty());
    EXPECT_EQ(f.dialogs.shown[0].caption, "VELTRAMKII-Found Succeed");
    EXPECT_EQ(f.dialogs.shown[0].text, "VELTRA is  found，Welcome！");
    EXPECT_TRUE(f.app.context().connected());
    EXPECT_TRUE(f.app.context().diagnostics().lines().contains("设备联接成功"));
    EXPECT_EQ(f.app.startWindow(), nullptr);

    // The locked start, the 129 acknowledged working blocks, and the version request
    // after the pause (shortened here, so a slow machine may still be acknowledging).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return amp.count({0x05, 0x0B}) == 1 && amp.count({0x05, 0x2F, 0xFE}) == 129 &&
                   !f.app.context().locks().busy();
        },
        20000));
    EXPECT_EQ(amp.count({0x05, 0x2F, 0x02}), 1u);
    // The working block now holds the amplifier's flash bytes 0..767.
    const Bytes flash = amp.emu->flash();
    const auto memory = f.app.context().image().memory();
    EXPECT_TRUE(std::equal(flash.begin(), flash.begin() + 768, memory.begin()));
    // The version answer is the expected firmware: once its line is in the
    // monitor, its reply was processed, without an obsolete-version message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return versionAnswered; }, 5000));
    QObject::disconnect(versionLine);
    EXPECT_FALSE(f.dialogs.messageTexts().join("|").contains("obsolete"));
}

// The amplifier's flash holds no number as CH1's delay. After the start-up
// retrieval the box shows 0, and one click on the right arrow sends 1 ms, not
// the full 100 ms.
TEST(ControlApplication, RetrievedDelayThatIsNoNumberShowsZeroAndStepsFromThere)
{
    std::vector<uint8_t> flash = emulator::FactoryFlash();
    const Bytes noNumber = {0x00, 0x00, 0xC0, 0x7F};
    const auto delay = layout::Working(layout::slot::Delay(0));
    std::copy(noNumber.begin(), noNumber.end(), flash.begin() + delay);
    flash[layout::sys::kSelectedGroup] = 0; // CH1
    flash[layout::sys::kLinkFlag] = 0;
    WithEmulator amp({}, flash);
    AppFixture f({amp.socketPath()});
    f.app.Start(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return f.app.mainWindow() != nullptr && amp.count({0x05, 0x2F, 0xFE}) == 129 &&
                   amp.count({0x05, 0x2F, 0x02}) == 1 && !f.app.context().locks().busy();
        },
        20000));
    MainWindow* main = f.app.mainWindow();
    main->show();
    const auto memory = f.app.context().image().memory();
    ASSERT_EQ(Bytes(memory.begin() + delay, memory.begin() + delay + 4), noNumber);

    auto* box = main->findChild<QLineEdit*>("Text1_3");
    auto* right = main->findChild<ArrowButton*>("MainRight_5");
    ASSERT_TRUE(box && right);
    EXPECT_EQ(box->text(), "0");
    ASSERT_TRUE(right->isVisible());
    ASSERT_TRUE(amp.clearAfter(f.app.context().channel()));
    QTest::mouseClick(right, Qt::LeftButton);
    ASSERT_TRUE(amp.hasAllSentBy(f.app.context().channel()));
    std::vector<Bytes> delays;
    for (const auto& p : amp.emu->state().receivedPayloads())
        if (p.size() >= 2 && p[0] == 0x01 && p[1] == 0x2C)
            delays.push_back(p);
    EXPECT_EQ(delays, (std::vector<Bytes>{{0x01, 0x2C, 0x00, 0x00, 0x00, 0x80, 0x3F}}));
    EXPECT_EQ(box->text(), "1");

    // The channel switches and their lamps are there for screen readers too.
    const char* const channels[] = {"CH1", "CH2", "CH1+CH2"};
    for (int i = 0; i < 3; ++i) {
        auto* button = main->findChild<QPushButton*>(QString("Command1_%1").arg(i));
        auto* lamp = main->findChild<Lamp*>(QString("Shape1_%1").arg(i));
        ASSERT_TRUE(button && lamp);
        EXPECT_EQ(button->accessibleName(), QString("Select %1").arg(channels[i]));
        EXPECT_EQ(lamp->accessibleName(),
                  QString(i == 0 ? "%1 selected" : "%1 not selected").arg(channels[i]));
    }
}

TEST(ControlApplication, NotFoundOffersRetryAndDemoAndDemoSendsNothing)
{
    TempFolder dir;
    FakeSocketDevice other(dir.file("other"), 0x0483, 0x1111);
    AppFixture f({dir.file("other")});
    f.app.Start(false);
    StartWindow* start = f.app.startWindow();
    ASSERT_NE(start, nullptr);
    // The status line never shows its placeholder text.
    EXPECT_EQ(start->statusLabel()->text(), "Finding Device..please wait");
    EXPECT_FALSE(start->statusLabel()->isHidden());
    EXPECT_FALSE(start->demoButton()->isEnabled()); // only Exit before the first search
    EXPECT_TRUE(start->exitButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->demoButton()->isEnabled(); }, 5000));
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].caption, "VELTRAMKII-Found Infomation");
    EXPECT_EQ(f.dialogs.shown[0].text,
              "VELTRA was not found. Please check the USB cable or power, and [Retry].\r\n If "
              "you don't have the unit, please press [Demo].");
    EXPECT_TRUE(start->retryButton()->isEnabled());

    // Retry searches again and fails again the same way.
    QTest::mouseClick(start->retryButton(), Qt::LeftButton);
    EXPECT_FALSE(start->retryButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.dialogs.shown.size() == 2; }, 5000));
    EXPECT_TRUE(start->retryButton()->isEnabled());

    QTest::mouseClick(start->demoButton(), Qt::LeftButton);
    MainWindow* main = f.app.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(f.app.context().connected());
    const auto lampLit = [main](const QString& selected) {
        const QString channel = selected.section(' ', 0, 0);
        for (int i = 0; i < 3; ++i)
            if (main->findChild<QPushButton*>(QString("Command1_%1").arg(i))->text() == channel)
                return main->findChild<Lamp*>(QString("Shape1_%1").arg(i))->lit();
        ADD_FAILURE() << "no lamp " << selected.toStdString();
        return false;
    };
    // Channel switches store the selection at addresses 7 and 8 and light the lamp.
    main->ChannelButtonClick(1);
    EXPECT_EQ(f.app.context().image().ReadByte(7), 1);
    EXPECT_EQ(f.app.context().image().ReadByte(8), 0);
    EXPECT_TRUE(lampLit("CH2 selected"));
    EXPECT_TRUE(f.app.outputs().box(output::kMasterBox).locked);
    main->ChannelButtonClick(2);
    EXPECT_EQ(f.app.context().image().ReadByte(7), 0);
    EXPECT_EQ(f.app.context().image().ReadByte(8), 1);
    EXPECT_TRUE(lampLit("CH1+CH2 selected"));
    EXPECT_FALSE(lampLit("CH2 selected"));
    // Linked: the output row takes the CH1+CH2 locks, so the master volume opens.
    EXPECT_EQ(f.app.outputs().selection(), ChannelSelection::Both);
    EXPECT_FALSE(f.app.outputs().box(output::kMasterBox).locked);
    EXPECT_TRUE(f.app.outputs().arrowPairShown(9));
    EXPECT_TRUE(f.app.outputs().box(1).locked);
    // A busy transfer ignores the channel buttons.
    f.app.context().locks().begin();
    main->ChannelButtonClick(0);
    EXPECT_EQ(f.app.context().image().ReadByte(8), 1);
    f.app.context().locks().finish();

    // Once the window's load countdown is over (when a connected window would ask
    // for the version), nothing was written and nothing went out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.app.sync().versionRequestPending(); }, 3000));
    EXPECT_EQ(f.app.context().channel().transmitter().framesWritten(), 0u);
    EXPECT_TRUE(other.reports().empty());
}

TEST(ControlApplication, ClosingTheNotFoundMessageLeavesRetryAndDemoOpen)
{
    // Real windows and a real message box: the start window is a tool window, so
    // when the message closes no ordinary window is left open.
    TempFolder dir;
    QtDialogs dialogs;
    int endCalls = 0;
    ControlApplication app(
        dialogs, std::make_unique<SocketHidBackend>(std::vector<std::string>{}), dir.path(),
        [&] { ++endCalls; }, QuickTimings());
    app.Start(true);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    answer.start(20);
    // The test's own end: at the latest after 5 s, else 300 ms after Demo is
    // offered (time for a wrongful end to happen). Timers of this scope only, so
    // nothing is left to end another test's event loop.
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(42); });
    end.start(5000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (app.startWindow() && app.startWindow()->demoButton()->isEnabled()) {
            poll.stop();
            end.start(300);
        }
    });
    poll.start(50);
    EXPECT_EQ(QCoreApplication::exec(), 42) << "the event loop ended on its own";
    ASSERT_NE(app.startWindow(), nullptr);
    EXPECT_TRUE(app.startWindow()->demoButton()->isEnabled());
    EXPECT_TRUE(app.startWindow()->retryButton()->isEnabled());
    EXPECT_EQ(endCalls, 0);
    app.startWindow()->hide();
}

TEST(ControlApplication, ClosingSavesSystemBlockAndWorkingSlot)
{
    AppFixture f({});
    f.app.Start(false);
    f.app.Demo();
    ParameterImage& image = f.app.context().image();
    image.SetByte(9, 42);   // master volume
    image.SetByte(600, 77); // inside the working slot
    image.SetByte(767, 5);
    f.app.mainWindow()->close();
    EXPECT_EQ(f.endCalls, 1);
    QFile file(f.folder.path() + "/SST25VF04.bin");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 768);
    EXPECT_EQ(uint8_t(bytes[9]), 42);
    EXPECT_EQ(uint8_t(bytes[600]), 77);
    EXPECT_EQ(uint8_t(bytes[767]), 5);
}

TEST(ControlApplication, DemonstrationSaysSoInTheWindow)
{
    AppFixture f({});
    f.app.Start(false);
    f.app.Demo();
    auto* status = f.app.mainWindow()->findChild<QLabel*>("Label_LinkStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->text(), "Demonstration — not connected");
    EXPECT_EQ(status->accessibleName(), "Link status: Demonstration — not connected");
    EXPECT_LE(status->heightForWidth(status->width()), status->height()) << "shown in full";
}

TEST(ControlApplication, UpgradeLaunchAsksFirstAndStartsTheToolDirectly)
{
    AppFixture f({});
    f.app.Start(false);
    f.app.Demo();
    MainController& main = f.app.mainController();
    f.dialogs.answers = {Dialogs::Answer::No};
    main.LaunchUpgrade();
    EXPECT_TRUE(f.started.isEmpty());
    EXPECT_EQ(f.endCalls, 0);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].caption, "VELTRAMKII");
    EXPECT_EQ(f.dialogs.shown[0].icon, Dialogs::Icon::None);
    EXPECT_TRUE(f.dialogs.shown[0].text.startsWith("You are upgrading the firmware.If"));
    EXPECT_EQ(f.dialogs.shown[0].text.count("\r\n"), 6);

    f.dialogs.answers = {Dialogs::Answer::Yes};
    main.LaunchUpgrade();
    ASSERT_EQ(f.started.size(), 1);
    EXPECT_TRUE(f.started[0].endsWith("/FirmwareUpgrade/VELTRAV12upgrade"));
    EXPECT_EQ(f.endCalls, 1);

    // A tool that cannot be started is reported and the program goes on.
    f.toolStarts = false;
    f.dialogs.answers = {Dialogs::Answer::Yes};
    main.LaunchUpgrade();
    EXPECT_EQ(f.endCalls, 1);
    EXPECT_TRUE(f.dialogs.shown.back().text.startsWith("The firmware upgrade tool could not"));
}

TEST(ControlApplication, UpgradeToolThatCannotStartLeavesTheLinkWorking)
{
    WithEmulator amp;
    AppFixture f({amp.emu->socketPath()});
    f.toolStarts = false;
    f.app.Start(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return amp.count({0x05, 0x0B}) == 1; }, 10000));
    f.dialogs.answers = {Dialogs::Answer::Yes};
    f.app.mainController().LaunchUpgrade();
    EXPECT_EQ(f.endCalls, 0);
    // The program goes on: the next command still reaches the amplifier.
    const Bytes command = payload::SetMasterVolume(33);
    f.app.context().SendAndWait(command);
    EXPECT_TRUE(QTest::qWaitFor([&] { return amp.count(command) == 1; }, 3000));
}

TEST(ControlApplication, FadeInNoticeEndsTheProgramOnceConfirmedAndSendsNothingMore)
{
    emulator::EmulatorFaults faults;
    faults.fadeInNotice = true;
    WithEmulator amp(faults);
    AppFixture f({amp.emu->socketPath()}, SyncTimings{}); // the program's own 8 s pause
    const QString notice =
        "The volume of the unit is fading in. In order not to cause data error, please do not "
        "connect the software to the unit until fade-in is done. ";
    std::size_t receivedAtNotice = 0;
    f.dialogs.onShown = [&](const ScriptedDialogs::Shown& s) {
        if (s.text != notice)
            return;
        receivedAtNotice = amp.emu->state().receivedPayloads().size();
        // The operator reads the notice for a while; its event loop runs the
        // window's timers meanwhile (the start-up countdown ends in 600 ms).
        QTest::qWait(1500);
    };
    f.app.Start(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.dialogs.messageTexts().contains(notice); }, 8000));
    // Ends as soon as the notice is confirmed, not after the retrieval's pause.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.endCalls > 0; }, 3000));
    EXPECT_EQ(f.endCalls, 1);
    EXPECT_EQ(amp.emu->state().receivedPayloads().size(), receivedAtNotice)
        << "nothing sent after it";
    EXPECT_EQ(amp.count({0x05, 0x0B}), 0u) << "no version request";
    EXPECT_EQ(amp.count({0x05, 0x2F, 0x02}), 0u) << "no working-block request";
}

TEST(ControlApplication, StartWindowAndItsProgressBarHaveNames)
{
    TempFolder dir;
    FakeSocketDevice other(dir.file("other"), 0x0483, 0x1111);
    AppFixture f({dir.file("other")});
    f.app.Start(false);
    StartWindow* start = f.app.startWindow();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(start)->text(QAccessible::Name),
              "Start window: looking for the amplifier");
    auto* progress = start->findChild<QProgressBar*>("ProgressBar1");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(progress)->text(QAccessible::Name),
              "Start-up progress");
}

TEST(ControlApplication, ReturnPressesTheFocusedDemoButton)
{
    TempFolder dir;
    FakeSocketDevice other(dir.file("other"), 0x0483, 0x1111);
    AppFixture f({dir.file("other")});
    f.app.Start(false);
    StartWindow* start = f.app.startWindow();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->demoButton()->isEnabled(); }, 5000));
    start->show();
    start->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(start));
    start->demoButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start->windowHandle(), Qt::Key_Return);
    ASSERT_NE(f.app.mainWindow(), nullptr) << "Demo pressed";
    EXPECT_FALSE(f.app.context().connected());
}

TEST(ControlApplication, LostLinkShowsOfflineLooksQuietlyAndReconnects)
{
    WithEmulator amp;
    AppFixture f({amp.emu->socketPath()});
    AppContext& ctx = f.app.context();
    f.app.Start(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return f.app.mainWindow() && amp.count({0x05, 0x0B}) == 1 && !ctx.locks().busy();
        },
        20000));
    auto* status = f.app.mainWindow()->findChild<QLabel*>("Label_LinkStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->accessibleName(), "Link status");
    EXPECT_TRUE(status->isHidden());
    const std::size_t dialogsBefore = f.dialogs.shown.size();

    amp.emu->stop(); // unplugged
    ASSERT_TRUE(QTest::qWaitFor([&] { return !status->isHidden(); }, 5000));
    EXPECT_FALSE(ctx.connected());
    EXPECT_EQ(status->text(), "Offline: looking for the device…");
    EXPECT_EQ(status->accessibleName(), "Link status: Offline: looking for the device…");
    EXPECT_LE(status->heightForWidth(status->width()), status->height()) << "shown in full";
    // It goes on looking, without a message box.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ctx.diagnostics().lines().count("设备联接失败") >= 3; }, 5000));
    EXPECT_EQ(f.dialogs.shown.size(), dialogsBefore);

    // Found again: the window stops saying offline before the greeting is answered.
    bool offlineDuringGreeting = true;
    f.dialogs.onShown = [&](const ScriptedDialogs::Shown&) {
        offlineDuringGreeting = !status->isHidden();
    };
    ASSERT_TRUE(amp.emu->start()); // plugged in again
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return status->isHidden() && amp.count({0x05, 0x2F, 0xFE}) == 129 &&
                   !ctx.locks().busy();
        },
        20000));
    EXPECT_FALSE(offlineDuringGreeting);
    EXPECT_TRUE(ctx.connected());
    EXPECT_EQ(amp.count({0x05, 0x2F, 0x02}), 1u) << "the working block retrieved once";
    ASSERT_EQ(f.dialogs.shown.size(), dialogsBefore + 1);
    EXPECT_EQ(f.dialogs.shown.back().text, "VELTRA is  found，Welcome！");
}

TEST(ControlApplication, LinkLostDuringTheRetrievalRetrievesAgainAndEnds)
{
    emulator::EmulatorFaults faults;
    faults.disconnectAfterBlocks = 50;
    WithEmulator amp(faults);
    AppFixture f({amp.emu->socketPath()});
    AppContext& ctx = f.app.context();
    QSignalSpy retrieved(&f.app.sync(), &SyncSession::workingBlockRetrieved);
    f.app.Start(false);

    ASSERT_TRUE(QTest::qWaitFor([&] { return retrieved.count() == 1; }, 20000));
    EXPECT_EQ(amp.emu->state().connections, 2);
    EXPECT_FALSE(f.app.sync().progress().visible);
    EXPECT_FALSE(ctx.locks().busy());
    EXPECT_FALSE(ctx.locks().locked());
    EXPECT_TRUE(ctx.connected());
    const auto flash = amp.emu->flash();
    const auto memory = ctx.image().memory();
    EXPECT_TRUE(std::equal(memory.begin() + 16, memory.begin() + 4097, flash.begin() + 16));
}

TEST(ControlApplication, ObsoleteFirmwareIsReported)
{
    emulator::EmulatorFaults faults;
    faults.obsoleteFirmware = true;
    WithEmulator amp(faults);
    AppFixture f({amp.emu->socketPath()});
    f.app.Start(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return f.dialogs.messageTexts().contains(
                "The software version is obsolete. Please update to VELTRAV03.hex.");
        },
        10000));
    EXPECT_EQ(f.dialogs.shown.back().caption, "OK");
    EXPECT_EQ(f.endCalls, 0);
}

TEST(ControlApplication, HiddenWorkbookButtonsConvertIntoTheDataFolder)
{
    AppFixture f({});
    f.app.Demo();
    MainWindow* main = f.app.mainWindow();
    ASSERT_NE(main, nullptr);
    auto* open = main->findChild<QPushButton*>("openExcel");
    auto* convert = main->findChild<QPushButton*>("ChangeBIN");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(convert, nullptr);
    EXPECT_TRUE(open->isHidden());
    EXPECT_TRUE(convert->isHidden());

    f.dialogs.texts = {QStringLiteral(VELTRA_FACTORY_WORKBOOK)};
    convert->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.dialogs.messageTexts().isEmpty(); }, 20000));
    EXPECT_EQ(f.dialogs.messageTexts(), QStringList{QString::fromUtf8("转换完成！")});
    EXPECT_EQ(QFileInfo(f.folder.path() + "/Factory.VELTRA").size(), 6912);
}

TEST(MainWindowLayout, WidthOffsets)
{
    struct Case
    {
        int width, previous, offset;
    };
    const Case cases[] = {{15780, 0, 0},      {15885, 0, 0},    {15886, 0, 1800},
                          {19380, 0, 1800},   {19381, 0, 2000}, {20490, 0, 2000},
                          {20491, 0, 2400},   {30000, 0, 2400}, {30001, 1800, 1800},
                          {40000, 2400, 2400}};
    for (const auto& c : cases)
        EXPECT_EQ(WidthOffset(c.width, c.previous), c.offset) << c.width;
}

TEST(SingleInstance, SecondInstanceIsRefused)
{
    TempFolder data;
    SingleInstance first("veltra-test-instance", data.path());
    ASSERT_TRUE(first.acquired());
    SingleInstance second("veltra-test-instance", data.path());
    EXPECT_FALSE(second.acquired());
}
