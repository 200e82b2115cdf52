// The tool's log processing and console, the search reactions with the unseen start window,
// and the command log file.
#include "UpgradeFixture.h"
#include "support/CaptionChecks.h"
#include "upgrade/DebugForm.h"
#include "upgrade/HiddenFinder.h"
#include "upgrade/ToolLogText.h"
#include "upgrade/UpgradeTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace upgrade_test;
using namespace veltra;
using namespace veltra::upgrade;

namespace {

// Builds a record as the tool's log stores it: length is the payload size cut to eight bits, and
// the payload is copied unchecked into the record's fixed buffer, so a payload must fit that
// buffer. Sequence defaults to 3.
MonitorRecord Record(std::uint8_t type, const Bytes& payload, std::uint8_t sequence = 3)
{
    MonitorRecord r;
    r.type = type;
    r.length = std::uint8_t(payload.size());
    r.sequence = sequence;
    std::copy(payload.begin(), payload.end(), r.payload.begin());
    return r;
}

// Appends the bytes of text after the head bytes, e.g. {05 0C} plus "2024-05-06 12:34:56" gives a
// 21-byte payload.
Bytes WithText(Bytes head, const std::string& text)
{
    head.insert(head.end(), text.begin(), text.end());
    return head;
}

// Appends straight to the channel's log, without a link or an amplifier, so a test chooses exactly
// what the log processor sees on its next Tick().
void Log(UpgradeFlow& tool, const MonitorRecord& r)
{
    tool.channel().log().append(r.type, r.length, r.sequence, r.payload.data());
}

} // namespace

// Every case is sent as a 0x2A record; the failure message prints payload byte 1, the command,
// which every payload has.
TEST(ToolReplyText, TheToolsOwnWords)
{
    struct Case
    {
        Bytes payload;
        std::string text;
    };
    // A 05 0B FF answer naming the boot loader image gives the fixed boot loader text, while 05 0B
    // with no name or another marker shows only the version prefix. 05 2F 09 reads, 05 2F 0A
    // writes, and 05 2F 00 or a command other than 05 shows nothing.
    const std::vector<Case> cases = {
        {WithText({0x05, 0x0B, 0xFF}, "VELTRAISPV01.hex"), kBootLoaderVersionText},
        {{0x05, 0x0B}, "读取VELTRA控制软件版本号:"},
        {{0x05, 0x0B, 0x01, 0x41}, "读取VELTRA控制软件版本号:"},
        {WithText({0x05, 0x0C}, "2024-05-06 12:34:56"),
         "读取VELTRA控制软件软件日期：2024-05-06 12:34:56"},
        {WithText({0x05, 0x0D}, "Mode 1 Concert Hall"),
         "读取VELTRA效果模式信息数据：Mode 1 Concert Hall"},
        {{0x05, 0x2F, 0x09, 0x00}, "读取24CXXX数据"},
        {{0x05, 0x2F, 0x0A}, "写数据到24CXXX"},
        {{0x05, 0x2F, 0x00, 0x01}, ""},
        {{0x01, 0x0B, 0xFF}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolReplyText(Record(0x2A, c.payload)), c.text) << int(c.payload[1]);
}

// Record types 0x2A and 0x0A both count as answers, but 0xA2 does not. The image name decides boot
// loader against application, even with a leading space; a marker other than FF or a missing name
// gives None.
TEST(ToolReplyText, OnlyTheAmplifiersFullVersionAnswerSteersTheFlow)
{
    const Bytes boot = WithText({0x05, 0x0B, 0xFF}, "VELTRAISPV01.hex");
    EXPECT_EQ(ClassifyVersionAnswer(Record(0x2A, boot)), VersionAnswer::BootLoader);
    EXPECT_EQ(ClassifyVersionAnswer(Record(0x0A, boot)), VersionAnswer::BootLoader);
    EXPECT_EQ(ClassifyVersionAnswer(Record(0x2A, WithText({0x05, 0x0B, 0xFF}, " VELTRAV01.hex"))),
              VersionAnswer::Application);
    EXPECT_EQ(ClassifyVersionAnswer(Record(0x2A, WithText({0x05, 0x0B, 0xFE}, "VELTRAISPV01.hex"))),
              VersionAnswer::None);
    EXPECT_EQ(ClassifyVersionAnswer(Record(0xA2, boot)), VersionAnswer::None) << "a frame we sent";
    EXPECT_EQ(ClassifyVersionAnswer(Record(0x2A, {0x05, 0x0B})), VersionAnswer::None);
}

class ToolLogTest : public UpgradeFixture
{
protected:
    std::string Line(int i) { return Tool().monitor().display().lines()[std::size_t(i)]; }
};

TEST_F(ToolLogTest, DisplayLinesScrollReplaceAndCarryTheToolsReplyTexts)
{
    UpgradeFlow& tool = Tool();
    // Three records in one Tick: the date answer, then 01 03 01, then a record whose payload
    // starts 00.
    Log(tool, Record(0x2A, WithText({0x05, 0x0C}, "2024-05-06 12:34:56")));
    Log(tool, Record(0x2A, {0x01, 0x03, 0x01}));
    Log(tool, Record(0x2A, {0x00, 0x03, 0x01}));
    tool.logProcessor().Tick();
    EXPECT_EQ(Line(8), "R2A 05 0C 32 30 32 34 2D 30 35 2D 30 36 20 31 32 3A 33 34 3A 35 36 "
                       "读取VELTRA控制软件软件日期：2024-05-06 12:34:56");
    // The 00-leading record overwrites the newest line, and its line carries no "R<type>" prefix.
    EXPECT_EQ(Line(9), " 00 03 01 ") << "replaced, not scrolled in";
    // One Tick drains the whole log, not just one record.
    EXPECT_TRUE(tool.channel().log().empty());

    Log(tool, Record(0xF0, {0x11, 0x22}));
    tool.logProcessor().Tick();
    EXPECT_EQ(Line(9), "RF0 11 22 ");
    EXPECT_EQ(Line(8), "R2A 05 0C 32 30 32 34 2D 30 35 2D 30 36 20 31 32 3A 33 34 3A 35 36 "
                       "读取VELTRA控制软件软件日期：2024-05-06 12:34:56");
}

TEST_F(ToolLogTest, LogProcessingRestsWhileNothingIsLoggedYetShowsEveryFrame)
{
    StartAmplifier(Mode::Application);
    ConnectWithoutFlow();
    UpgradeFlow& tool = Tool();
    // With nothing logged the processor's timer is idle, yet running() stays true: resting is not
    // stopping.
    QTest::qWait(20); // nothing arrives: Timer3 has nothing to do and rests
    EXPECT_FALSE(tool.logProcessor().timer().isActive());
    EXPECT_TRUE(tool.logProcessor().running());

    // Frames sent and received while it rests are each shown, in order.
    const std::pair<std::uint8_t, const char*> sends[] = {
        {0x0A, "SA2 01 28 FF 0A "}, {0x0B, "SA2 01 28 FF 0B "}, {0x0C, "SA2 01 28 FF 0C "}};
    for (const auto& [value, sent] : sends) {
        ASSERT_TRUE(tool.channel().Send({0x01, 0x28, 0xFF, value}));
        ASSERT_TRUE(WaitUntil([&] { return Line(9) == "R2A FF 01 28 "; }, 2000)) << sent;
        EXPECT_EQ(Line(8), sent);
        EXPECT_TRUE(tool.channel().log().empty());
        tool.monitor().clearDisplay();
    }

    // Stopped (the end of the program), nothing is processed any more.
    tool.logProcessor().stop();
    ASSERT_TRUE(tool.channel().Send({0x01, 0x28, 0xFF, 0x0D}));
    ASSERT_TRUE(WaitUntil([&] { return tool.channel().log().count() == 2; }, 2000));
    EXPECT_EQ(Line(9), "");
}

TEST_F(ToolLogTest, FirmwareDownloadSilencesTheDisplayUntilItIsCleared)
{
    UpgradeFlow& tool = Tool();
    Log(tool, Record(0x2A, {0x01, 0x02}));
    tool.logProcessor().Tick();
    // Command3 starts a firmware download even with no file, which sets firmwareBusy.
    tool.Command3(); // no binary file: an empty image, but a firmware download all the same
    ASSERT_TRUE(tool.firmwareBusy());

    Log(tool, Record(0x2A, {0x01, 0x05}));
    Log(tool, Record(0x2A, WithText({0x05, 0x0B, 0xFF}, "VELTRAISPV01.hex")));
    // During the download the display keeps the record shown before it, but records are still
    // classified, so the boot loader answer sets bootLoaderReady.
    tool.logProcessor().Tick();
    EXPECT_EQ(Line(9), "R2A 01 02 ");
    EXPECT_TRUE(tool.bootLoaderReady()) << "records are still looked at";

    // CommClr ends the busy state and empties the display; only then are new records shown again.
    tool.CommClr();
    EXPECT_FALSE(tool.firmwareBusy());
    EXPECT_EQ(Line(9), "");
    Log(tool, Record(0x2A, {0x01, 0x06}));
    tool.logProcessor().Tick();
    EXPECT_EQ(Line(9), "R2A 01 06 ");
}

TEST_F(ToolLogTest, CommandLogIsWrittenWhileSwitchedOnAndDeletedByItsButton)
{
    UpgradeFlow& tool = Tool();
    // The file lives under the tool folder's feedback directory.
    const QString logFile = tool.folder() + "/feedback/Taluna_Comm.TXT";
    // With no log file yet, the delete button reports failure in a critical dialog.
    tool.Command11();
    ASSERT_EQ(dialogs.shown.size(), 1u) << "nothing to delete";
    EXPECT_EQ(dialogs.shown[0].text, "清除失败");
    EXPECT_EQ(dialogs.shown[0].caption, "错误");
    EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::Critical);

    tool.monitor().setSaveComm(true);
    // While saving is on, a 0x5A record with sequence 3 is written as "(03)->(5A)05 2F 00 " plus
    // CRLF. The 0x2A record logged after switching off adds nothing.
    Log(tool, Record(0x5A, {0x05, 0x2F, 0x00}, 3));
    tool.logProcessor().Tick();
    tool.monitor().setSaveComm(false);
    Log(tool, Record(0x2A, {0x01}));
    tool.logProcessor().Tick();
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "(03)->(5A)05 2F 00 \r\n");
    file.close();

    dialogs.clear();
    // Deleting an existing file succeeds silently.
    tool.Command11();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(QFile::exists(logFile));
}

// feedback as a link to another folder: the log is neither appended there nor
// deleted from there, and the diagnostics name the folder.
TEST_F(ToolLogTest, AFeedbackFolderThatIsALinkIsNeitherWrittenNorEmptied)
{
    UpgradeFlow& tool = Tool();
    TempFolder elsewhere;
    const QString victim = elsewhere.path() + "/Taluna_Comm.TXT";
    QFile keep(victim);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("keep");
    keep.close();
    const QString feedback = tool.folder() + "/feedback";
    // The real feedback directory is replaced by a symbolic link to a folder holding a file of the
    // same name.
    QDir(feedback).removeRecursively();
    ASSERT_TRUE(QFile::link(elsewhere.path(), feedback));
    const QString refused = "The folder " + feedback + " is a symbolic link; it is not followed.";

    tool.monitor().setSaveComm(true);
    Log(tool, Record(0x5A, {0x05, 0x2F, 0x00}, 3));
    tool.logProcessor().Tick();
    // The refusal is reported in diagnostics; the failure message prints all diagnostic lines.
    EXPECT_TRUE(tool.diagnostics().lines().contains("Command log not written: " + refused))
        << tool.diagnostics().lines().join("\n").toStdString();

    dialogs.clear();
    // Deleting is refused too: the same failure dialog, the refusal text in diagnostics, and the
    // linked file keeps its "keep" contents.
    tool.Command11();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "清除失败");
    EXPECT_TRUE(tool.diagnostics().lines().contains(refused));
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), "keep");
}

TEST_F(ToolLogTest, FailedSearchLoadsTheUnseenStartWindowWhichSearchesOnceMore)
{
    UpgradeFlow& tool = Tool(); // nothing listens on the socket yet
    tool.setFinderWindowFactory(HiddenFinder::Factory());
    // Counts diagnostic lines equal to the connection-failure text; each search attempt adds one.
    const auto failures = [&] { return tool.diagnostics().lines().count("设备联接失败"); };

    EXPECT_FALSE(tool.FindTheHid());
    EXPECT_EQ(tool.panel().status().toStdString(), kNotFoundStatus);
    EXPECT_EQ(tool.diagnostics().lines().count(" 没有找到设备。"), 1);
    ASSERT_TRUE(tool.finderWindowLoaded());
    // Loading the unseen start window triggers a second search on its own, failing again since
    // nothing listens.
    EXPECT_TRUE(WaitUntil([&] { return failures() == 2; }, 3000)) << "the window's own search";
    // A predicate that is never true simply waits 400 ms, to show no third search follows.
    WaitUntil([] { return false; }, 400);
    EXPECT_EQ(failures(), 2) << "and only one";
    EXPECT_FALSE(tool.link().connected());

    StartAmplifier(Mode::Application);
    // Once the amplifier listens, a successful search connects, closes the start window and logs
    // success once.
    EXPECT_TRUE(tool.FindTheHid());
    EXPECT_EQ(tool.panel().status().toStdString(), kFoundStatus);
    EXPECT_TRUE(tool.link().connected());
    EXPECT_FALSE(tool.finderWindowLoaded()) << "closed by the success";
    EXPECT_EQ(tool.diagnostics().lines().count("设备联接成功"), 1);
    EXPECT_EQ(tool.diagnostics().lines().count("  设备找到了！"), 1);
}

TEST_F(ToolLogTest, VersionQueriesStopAfterFiveWithoutAnAnswer)
{
    veltra::emulator::EmulatorFaults faults;
    // Replies are delayed far beyond the test, so no version answer ever arrives.
    faults.replyDelayMs = 60000; // the amplifier stays silent for the whole test
    StartAmplifier(Mode::Application, faults);
    UpgradeTimings fast;
    fast.searchMs = 20;
    fast.versionMs = 20;
    UpgradeFlow& tool = Tool(fast);
    tool.load();
    // With 20 ms timings the tool sends version queries until it has sent five, and the extra 200
    // ms shows no sixth follows.
    ASSERT_TRUE(WaitUntil([&] { return tool.versionQueryCount() == 5; }, 5000));
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(tool.versionQueryCount(), 5);
    EXPECT_EQ(Received({0x05, 0x0B}).size(), 5u);
    // The device counts as found even without answers, and no firmware command (05 A0) is sent.
    EXPECT_EQ(tool.panel().status().toStdString(), kFoundStatus);
    EXPECT_TRUE(Received({0x05, 0xA0}).empty());
}

TEST_F(ToolLogTest, ConsoleLinesSurviveARestartOfTheTool)
{
    {
        // The form holds a reference to the tool, so its scope ends before flow.reset() destroys
        // the tool.
        DebugForm form(Tool());
        auto* line = form.findChild<QLineEdit*>("Text_Command2");
        ASSERT_NE(line, nullptr);
        line->setText("05 0B \"ab\"");
    }
    flow.reset();
    // The console text is stored under Debug/Text_Command2 in the VELTRA settings.
    QSettings store("VELTRA", "VELTRA");
    EXPECT_EQ(store.value("Debug/Text_Command2").toString(), "05 0B \"ab\"");

    DebugForm again(Tool());
    EXPECT_EQ(again.findChild<QLineEdit*>("Text_Command2")->text(), "05 0B \"ab\"");
    EXPECT_EQ(again.findChild<QLineEdit*>("Text_Command")->text(), "");
    // Fields never edited come back at their defaults: empty command, address "A", Addr1 "2".
    EXPECT_EQ(again.findChild<QLineEdit*>("Text_CommAddr")->text(), "A");
    EXPECT_EQ(again.findChild<QLineEdit*>("Text_Addr1")->text(), "2");
}

TEST_F(ToolLogTest, ConsoleSendsWithTheHexadecimalLocalAddress)
{
    StartAmplifier(Mode::BootLoader);
    ConnectWithoutFlow();
    DebugForm form(*flow);
    form.findChild<QLineEdit*>("Text_Command")->setText("05 0B");
    form.findChild<QPushButton*>("Com_SendCommand")->click();
    ASSERT_TRUE(emulator->waitFor(veltra::emulator::ReceivedAtLeast(1), 2000));
    // The clicked console command reaches the boot loader as exactly 05 0B, with no error dialog.
    EXPECT_EQ(emulator->state().receivedPayloads().front(), (Bytes{0x05, 0x0B}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ToolLogTest, WindowShowsOnlyStatusAndProgressUntilThePanelIsRevealed)
{
    DebugForm form(Tool());
    EXPECT_EQ(form.objectName(), "debugform");
    EXPECT_EQ(form.windowTitle(), "VELTRAUpgressV12");
    // The starting size defines the visible client area: only the status label and the progress
    // bar lie inside it.
    const QSize small = form.size();
    const QRect client(QPoint(0, 0), small);
    for (const char* name : {"Label11", "ProgressBar1"})
        EXPECT_TRUE(client.contains(form.findChild<QWidget*>(name)->geometry())) << name;
    for (const char* name : {"Command1", "Command6", "Command3", "List_CommandDidp", "lstResults",
                             "Check_SaveBIN", "Text_Command3", "Com_SendCommand3"})
        EXPECT_FALSE(client.intersects(form.findChild<QWidget*>(name)->geometry())) << name;
    EXPECT_TRUE(form.findChild<QCheckBox*>("Check_DispOut")->isChecked());
    EXPECT_FALSE(form.findChild<QCheckBox*>("Check_SaveBIN")->isChecked());

    form.show();
    form.activateWindow();
    // The key click goes to the active window, so the test waits until the form is active before
    // sending Ctrl+Shift+D.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(form.panelShown());
    const QRect panel(QPoint(0, 0), form.size());
    EXPECT_TRUE(panel.contains(form.findChild<QWidget*>("lstResults")->geometry()));
    EXPECT_TRUE(panel.contains(form.findChild<QWidget*>("Command22")->geometry()));
    // The file switches read as in the control application's monitor, and whole.
    EXPECT_EQ(form.findChild<QCheckBox*>("Check_SaveComm")->text(),
              R"(将命令记录到文件(C:\Taluna_Comm.TXT))");
    EXPECT_EQ(form.findChild<QCheckBox*>("Check_SaveBIN")->text(), R"(保存D:\SST25VF04.BIN)");
    // Checks that these captions are shown whole and readable.
    ExpectCaptionsReadable(form, {"Check_DispOut", "Check_DispOtAddComm", "Check_SaveComm",
                                  "Check_SaveBIN", "Comm_Clr"});
    EXPECT_TRUE(panel.contains(form.findChild<QWidget*>("Comm_Clr")->geometry()));

    // The status label follows the panel's status text.
    Tool().panel().setStatus(QString::fromUtf8(kNotFoundStatus));
    EXPECT_EQ(form.findChild<QLabel*>("Label11")->text().toStdString(), kNotFoundStatus);
}
