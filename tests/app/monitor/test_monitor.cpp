// The transmission monitor: command lines kept in the settings store, the send
// path with its refusals (checked on the amplifier's side of the socket), and
// the window's controls bound to the monitor state, the link and the console.
#include "app/monitor/MonitorWindow.h"
#include "emulator/EmulatorThread.h"
#include "link/SocketHidBackend.h"
#include "protocol/CommandConsole.h"
#include "protocol/ConsoleLine.h"
#include "session/AppContext.h"
#include "support/CaptionChecks.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace veltra;
using Bytes = std::vector<uint8_t>;

namespace {

class MonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings live under the test's private XDG_CONFIG_HOME; start each test empty.
        for (const ConsoleSettings& s : {MonitorConsoleSettings(), UpgradeConsoleSettings()}) {
            QSettings store(s.organisation, s.application);
            store.clear();
            store.sync();
        }
        emulator::EmulatorSettings settings;
        settings.socketPath = folder.file("amp.sock");
        settings.flashPath = folder.file("flash.bin");
        amp = std::make_unique<emulator::EmulatorThread>(settings);
        ASSERT_TRUE(amp->start());
        ctx = std::make_unique<AppContext>(
            dialogs, std::make_unique<SocketHidBackend>(std::vector{amp->socketPath()}),
            folder.path(), [] {});
        ASSERT_TRUE(ctx->link().FindTheHid());
        ctx->link().setConnected(true);
        console =
            std::make_unique<CommandConsole>(MonitorConsoleSettings(), dialogs, ctx->channel());
    }

    // The payloads the amplifier has received, once `count` have arrived.
    std::vector<Bytes> Received(std::size_t count)
    {
        EXPECT_TRUE(amp->waitFor(emulator::ReceivedAtLeast(count), 5000));
        return amp->state().receivedPayloads();
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<emulator::EmulatorThread> amp;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<CommandConsole> console;
};

const Bytes kKeepAlive{0x01, 0x33, 0x01};

} // namespace

TEST_F(MonitorTest, CommandLinesSurviveInTheSettingsStore)
{
    EXPECT_EQ(console->lineCount(), 6);
    EXPECT_TRUE(console->setLine(4, "05 0B"));
    EXPECT_TRUE(console->setLine(0, R"(05"读")"));

    const CommandConsole again(MonitorConsoleSettings(), dialogs, ctx->channel());
    EXPECT_EQ(again.lines(), QStringList({R"(05"读")", "", "", "", "05 0B", ""}));

    // On disk under the private config folder, application VELTRA-Debug, section Debug.
    QSettings store("VELTRA", "VELTRA-Debug");
    EXPECT_TRUE(store.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    QFile file(store.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[Debug]"));
    EXPECT_TRUE(text.contains("Text_Command4=05 0B"));

    // The upgrade tool's console keeps four lines of its own.
    const CommandConsole tool(UpgradeConsoleSettings(), dialogs, ctx->channel());
    EXPECT_EQ(tool.lines(), QStringList({"", "", "", ""}));
}

TEST_F(MonitorTest, SendsTheParsedBytes)
{
    QSignalSpy shown(console.get(), &CommandConsole::localAddressShown);
    using R = CommandConsole::SendResult;
    EXPECT_EQ(console->SendEnterCommand("01 33 01", "10", "2"), R::Sent);
    EXPECT_EQ(console->SendEnterCommand(R"(05"AB\n")", "0", "A"), R::Sent);
    EXPECT_EQ(console->SendEnterCommand("   ", "F", "2"), R::Sent);
    EXPECT_EQ(console->SendEnterCommand(QString("77").repeated(58), "1", "2"), R::Sent);

    const std::vector<Bytes> received = Received(4);
    EXPECT_EQ(received,
              (std::vector<Bytes>{kKeepAlive, {0x05, 0x41, 0x42, 0x0A}, {}, Bytes(58, 0x77)}));
    // Whatever the addresses, frames go out as A2 with sequence 0.
    for (const auto& frame : amp->state().received) {
        EXPECT_EQ(frame.type, 0xA2);
        EXPECT_EQ(frame.sequence, 0);
    }
    EXPECT_TRUE(dialogs.shown.empty());
    // The local-address box ends up as a decimal number ("A" is 10).
    ASSERT_EQ(shown.count(), 4);
    EXPECT_EQ(shown[1][0].toString(), "10");
    // The empty payload went out but was not logged.
    EXPECT_EQ(ctx->channel().log().count(), 3u);
}

TEST_F(MonitorTest, RefusesAndSendsNothing)
{
    using R = CommandConsole::SendResult;
    struct Case
    {
        QString line, destination, local;
        R result;
        QString message; // empty: no message box
    };
    const QString tooLong = QString(59 * 2, 'A');
    const Case cases[] = {
        {"01", "", "2", R::BadDestination, "请输入目的地址"},
        {"", "", "2", R::BadDestination, "请输入目的地址"},
        {"01", "G", "2", R::BadDestination, "地址输入错误"},
        {"01", "/", "2", R::BadDestination, "地址输入错误"},
        {"01", "16", "2", R::BadDestination, "地址输入错误"},
        {"01 0G", "10", "2", R::BadLine, "输入数据错误"},
        {tooLong, "10", "2", R::TooLong, QString::fromUtf8(kCommandTooLongText)},
        {"01", "10", "ZZ", R::BadLocalAddress, "地址输入错误"},
        {"01", "10", "", R::BadLocalAddress, "地址输入错误"},
        {"", "10", "2", R::EmptyLine, ""},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        EXPECT_EQ(console->SendEnterCommand(c.line, c.destination, c.local), c.result)
            << c.line.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.shown.empty());
            continue;
        }
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.line.toStdString();
        EXPECT_EQ(dialogs.shown[0].caption, "输入错误");
        EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::None);
        EXPECT_EQ(dialogs.shown[0].text, c.message) << c.line.toStdString();
    }
    // Only the marker sent afterwards reaches the amplifier.
    console->SendEnterCommand("01 33 01", "10", "2");
    EXPECT_EQ(Received(1), std::vector<Bytes>{kKeepAlive});
}

TEST_F(MonitorTest, WindowShowsItsControlsAndDefaults)
{
    ctx->diagnostics().append("written before the window");
    MonitorWindow window(*console, ctx->monitor(), ctx->channel());
    EXPECT_EQ(window.objectName(), "Form27");
    EXPECT_EQ(window.windowTitle(), "Transmission Data Monitoring");
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    // Taller than designed, so that the diagnostics list shows.
    EXPECT_EQ(window.size(), QSize(TwipsToPixels(14700), TwipsToPixels(7320)));
    EXPECT_FALSE(window.isVisible());

    struct Place
    {
        const char* name;
        int left, top;
        QString caption;
    };
    const Place places[] = {
        {"Com_SendCommand", 4320, 120, "send"},
        {"Com_SendCommand4", 9240, 1080, "send"},
        {"Com_SendCommand5", 9240, 600, "send"},
        {"Label24", 10080, 240, "上位机地址:"},
        {"Label15", 12240, 240, "下位机地址:"},
        {"Comm_Clr", 120, 1560, "清空显示"},
        {"Check_DispOut", 1080, 1560, "显示输出命令"},
        {"Check1", 120, 4200, "演示输出命令"},
        {"Clear", 120, 4560, "清除信息"},
    };
    for (const Place& p : places) {
        auto* widget = window.findChild<QWidget*>(p.name);
        ASSERT_NE(widget, nullptr) << p.name;
        EXPECT_EQ(widget->pos(), QPoint(TwipsToPixels(p.left), TwipsToPixels(p.top))) << p.name;
        const QString caption = widget->property("text").toString();
        EXPECT_EQ(caption, p.caption) << p.name;
    }
    // The switches sit at their places, or right after a caption that needs more room in
    // the font in use; each shows its caption whole, inside the window.
    const Place row[] = {
        {"Check_DispOtAddComm", 2520, 1560, "显示非本地命令"},
        {"Check_SaveComm", 4080, 1560, R"(将命令记录到文件(C:\Taluna_Comm.TXT))"},
        {"Check_SaveBIN", 7680, 1560, R"(保存D:\SST25VF04.BIN)"},
    };
    for (const Place& p : row) {
        auto* box = window.findChild<QCheckBox*>(p.name);
        ASSERT_NE(box, nullptr) << p.name;
        EXPECT_EQ(box->text(), p.caption) << p.name;
        EXPECT_GE(box->x(), TwipsToPixels(p.left)) << p.name;
        EXPECT_EQ(box->y(), TwipsToPixels(p.top)) << p.name;
        EXPECT_LE(box->geometry().right(), window.width()) << p.name;
    }
    ExpectCaptionsReadable(
        window, {"Check_DispOut", "Check_DispOtAddComm", "Check_SaveComm", "Check_SaveBIN"});
    for (const char* name : {"Text_Command", "Text_Command1", "Text_Command2", "Text_Command3",
                             "Text_Command4", "Text_Command5"})
        EXPECT_NE(window.findChild<QLineEdit*>(name), nullptr) << name;
    EXPECT_FALSE(window.findChild<QLabel*>("Label17")->isEnabled());
    EXPECT_EQ(window.findChild<QLabel*>("Label17")->text().left(10), "ABC 00 01 ");

    EXPECT_EQ(window.findChild<QLineEdit*>("Text_CommAddr")->text(), "2");
    EXPECT_EQ(window.findChild<QLineEdit*>("Text_Addr1")->text(), "10");
    EXPECT_TRUE(window.findChild<QCheckBox*>("Check_DispOut")->isChecked());
    EXPECT_TRUE(window.findChild<QCheckBox*>("Check_DispOtAddComm")->isChecked());
    EXPECT_FALSE(window.findChild<QCheckBox*>("Check_SaveComm")->isChecked());
    EXPECT_FALSE(window.findChild<QCheckBox*>("Check_SaveBIN")->isChecked());
    EXPECT_FALSE(window.findChild<QCheckBox*>("Check1")->isChecked());

    auto* results = window.findChild<QListWidget*>("lstResults");
    const int before = results->count();
    ASSERT_GT(before, 1);
    EXPECT_TRUE(ctx->diagnostics().lines().contains("written before the window"));
    EXPECT_EQ(before, ctx->diagnostics().lines().size());
    window.show();
    ctx->diagnostics().append("after");
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->count() == before + 1; }));
    EXPECT_EQ(results->item(before)->text(), "after");
    EXPECT_EQ(results->currentRow(), before);
    window.findChild<QPushButton*>("Clear")->click();
    EXPECT_EQ(results->count(), 0);
    EXPECT_TRUE(ctx->diagnostics().lines().isEmpty());

    // Days of searching while offline keep only the newest lines, in the list as in the record.
    const int kept = DiagnosticsList::kMaxLines;
    for (int i = 0; i < kept + 3; ++i)
        ctx->diagnostics().append(QString("line %1").arg(i));
    EXPECT_EQ(ctx->diagnostics().lines().size(), kept);
    EXPECT_EQ(ctx->diagnostics().lines().front(), "line 3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->count() == kept; }));
    EXPECT_EQ(results->item(0)->text(), "line 3");
    EXPECT_EQ(results->item(kept - 1)->text(), QString("line %1").arg(kept + 2));
    EXPECT_EQ(results->currentRow(), kept - 1);
}

TEST_F(MonitorTest, WindowDrivesSwitchesDisplayAndLines)
{
    MonitorWindow window(*console, ctx->monitor(), ctx->channel());
    auto* dispOut = window.findChild<QCheckBox*>("Check_DispOut");
    auto* saveComm = window.findChild<QCheckBox*>("Check_SaveComm");
    auto* saveBin = window.findChild<QCheckBox*>("Check_SaveBIN");

    // Switches both ways: clicks set them, the program's changes show.
    dispOut->click();
    EXPECT_FALSE(ctx->channel().transmitter().logSentFrames());
    saveComm->click();
    EXPECT_TRUE(ctx->monitor().saveComm());
    ctx->monitor().setSaveBin(true);
    EXPECT_TRUE(saveBin->isChecked());
    ctx->monitor().setSaveBin(false);
    EXPECT_FALSE(saveBin->isChecked());
    EXPECT_FALSE(dispOut->isChecked());

    // The frame display and its clearing.
    auto* display = window.findChild<QListWidget*>("List_CommandDidp");
    ASSERT_EQ(display->count(), 10);
    window.show();
    ctx->monitor().addLine("SA2 01 33 01 ");
    EXPECT_TRUE(QTest::qWaitFor([&] { return display->item(9)->text() == "SA2 01 33 01 "; }));
    window.findChild<QPushButton*>("Comm_Clr")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return display->item(9)->text().isEmpty(); }));

    // Typed lines are stored under their own box's key and sent by its button.
    auto* line4 = window.findChild<QLineEdit*>("Text_Command4");
    QTest::keyClicks(line4, "05 0B");
    EXPECT_EQ(CommandConsole(MonitorConsoleSettings(), dialogs, ctx->channel()).line(4), "05 0B");
    window.findChild<QPushButton*>("Com_SendCommand4")->click();
    EXPECT_EQ(Received(1), std::vector<Bytes>{Bytes({0x05, 0x0B})});

    // The local-address box ends up as a decimal number, uncut: "FF" shows 255.
    auto* local = window.findChild<QLineEdit*>("Text_CommAddr");
    local->selectAll();
    QTest::keyClicks(local, "FFF");
    EXPECT_EQ(local->text(), "FF");
    window.findChild<QPushButton*>("Com_SendCommand4")->click();
    EXPECT_EQ(local->text(), "255");
    EXPECT_EQ(Received(2).size(), 2u);

    // The destination box takes one typed character, though it starts as "10".
    auto* destination = window.findChild<QLineEdit*>("Text_Addr1");
    QTest::keyClicks(destination, "5");
    EXPECT_EQ(destination->text(), "10");
    destination->selectAll();
    QTest::keyClicks(destination, "G");
    EXPECT_EQ(destination->text(), "G");
    window.findChild<QPushButton*>("Com_SendCommand4")->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "地址输入错误");
}

TEST_F(MonitorTest, ListsShowWhatHappenedWhileTheWindowWasClosed)
{
    MonitorWindow window(*console, ctx->monitor(), ctx->channel());
    auto* results = window.findChild<QListWidget*>("lstResults");
    auto* display = window.findChild<QListWidget*>("List_CommandDidp");
    const auto expectInStep = [&] {
        QStringList shown;
        for (int i = 0; i < results->count(); ++i)
            shown << results->item(i)->text();
        EXPECT_EQ(shown, ctx->diagnostics().lines());
        EXPECT_EQ(results->currentRow(), results->count() - 1);
        const auto& lines = ctx->monitor().display().lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(display->item(int(i))->text().toStdString(), lines[i]) << i;
    };

    // A few lines and frames while closed, then more than the lists keep: each time the
    // window opens it shows every line and frame at once, before anything is painted.
    for (const int lines : {3, DiagnosticsList::kMaxLines + 5}) {
        for (int i = 0; i < lines; ++i)
            ctx->diagnostics().append(QString("closed %1 %2").arg(lines).arg(i));
        for (int i = 0; i < 12; ++i)
            ctx->monitor().addLine("SA2 01 33 " + std::to_string(i));
        window.show();
        expectInStep();
        window.hide();
    }
    // And in step again after lines arrive in bursts while it is open.
    window.show();
    for (int burst = 0; burst < 3; ++burst) {
        for (int i = 0; i < 40; ++i)
            ctx->diagnostics().append(QString("open %1 %2").arg(burst).arg(i));
        ctx->monitor().addLine("RA2 FF " + std::to_string(burst));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return results->currentItem()->text() == ctx->diagnostics().lines().back(); }));
    }
    expectInStep();
}

TEST_F(MonitorTest, DemoSwitchSetsTheConnectedFlagAndStopsPolling)
{
    MonitorWindow window(*console, ctx->monitor(), ctx->channel());
    auto* demo = window.findChild<QCheckBox*>("Check1");
    demo->click(); // checked: connected
    EXPECT_TRUE(ctx->link().connected());
    EXPECT_TRUE(ctx->channel().pollingStopped());
    demo->click(); // unchecked: not connected, nothing goes out
    EXPECT_FALSE(ctx->link().connected());
    console->SendEnterCommand("01 33 01", "10", "2");
    demo->click();
    console->SendEnterCommand("05 0B", "10", "2");
    EXPECT_EQ(Received(1), std::vector<Bytes>{Bytes({0x05, 0x0B})});
    EXPECT_TRUE(ctx->channel().pollingStopped());
}
