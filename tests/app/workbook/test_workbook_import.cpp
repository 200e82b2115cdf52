// The developer's workbook conversion behind the hidden "openExcel" and
// "ChangeBIN" buttons.
#include "app/workbook/WorkbookButtons.h"
#include "app/workbook/WorkbookImport.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

using namespace veltra;

namespace {

// This gives an empty array when the file cannot be opened, so a missing output compares unequal
// instead of failing here.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kFactoryWorkbook = QStringLiteral(VELTRA_FACTORY_WORKBOOK);
const QString kRefusedWorkbook = QStringLiteral(VELTRA_WORKBOOK_FIXTURES "/refused.xls");

struct WorkbookImportTest : ::testing::Test
{
    TempFolder folder;
    ScriptedDialogs dialogs;
    // folder is declared first so its path exists when image and import are built from it. import
    // keeps dialogs and image, which are destroyed after it because members are destroyed in
    // reverse order.
    ParameterImage image{folder.path().toStdString()};
    WorkbookImport import{dialogs, image, folder.path()};

    // ChangeBIN returns at once; the result comes through the event loop.
    void Convert()
    {
        // The spy exists before ChangeBIN so a finished signal sent during the call is not missed.
        // When ChangeBIN starts nothing, for example because the open dialog was cancelled,
        // converting() is already false and there is nothing to wait for.
        QSignalSpy done(&import, &WorkbookImport::finished);
        import.ChangeBIN();
        if (import.converting()) {
            ASSERT_TRUE(done.wait(20000));
        }
        EXPECT_FALSE(import.converting());
    }
};

TEST_F(WorkbookImportTest, ConvertsTheOpenedWorkbookIntoTheDatabaseFiles)
{
    // texts queues the answers the scripted file dialogs give, in order.
    dialogs.texts = {kFactoryWorkbook};
    ASSERT_TRUE(import.OpenExcel());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "open");
    EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8("Excel 文件 (Effect.xls)"));

    Convert();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].icon, Dialogs::Icon::Information);
    EXPECT_EQ(dialogs.shown[1].caption, QString::fromUtf8("提示"));
    EXPECT_EQ(dialogs.shown[1].text, QString::fromUtf8("转换完成！"));

    const QByteArray converted = ReadFile(folder.path() + "/SST25VF04.bin");
    // The database image is 6912 bytes, and each of the other copies must match it byte for byte.
    ASSERT_EQ(converted.size(), 6912);
    EXPECT_EQ(ReadFile(folder.path() + "/Factory.VELTRA"), converted);
    const QString package = folder.path() + "/VELTRAFullSystem(PackageFiles)1.0.0-en/";
    EXPECT_EQ(ReadFile(package + "SST25VF04.bin"), converted);
    EXPECT_EQ(ReadFile(package + "Factory.VELTRA"), converted);
    // The working block now holds the converted system block and slot 0.
    const auto memory = image.memory();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(memory.data()), 768), converted.left(768));
    EXPECT_FALSE(import.workbookOpen()); // closed after the conversion
}

TEST_F(WorkbookImportTest, RefusedWorkbookListsItsCellsAndChangesNoFile)
{
    // The old file is filled with 0x42 so the test can tell that the refused conversion left it
    // exactly as it was.
    QFile old(folder.path() + "/SST25VF04.bin");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(6912, '\x42'));
    old.close();

    dialogs.texts = {kRefusedWorkbook};
    // The one queued answer goes to the open dialog that ChangeBIN shows first. The warning that
    // follows must name each refused cell by sheet, row and column.
    Convert(); // no workbook open yet: asks for one first
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, "open");
    EXPECT_EQ(dialogs.shown[1].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(dialogs.shown[1].caption, "VELTRAMKII");
    for (const char* cell : {"sheet 3, row 21, column 12", "sheet 4, row 5, column 6",
                             "sheet 7, row 3, column 3", "sheet 12, row 4, column 6"})
        EXPECT_TRUE(dialogs.shown[1].text.contains(cell)) << cell;

    EXPECT_EQ(ReadFile(folder.path() + "/SST25VF04.bin"), QByteArray(6912, '\x42'));
    EXPECT_FALSE(QFile::exists(folder.path() + "/Factory.VELTRA"));
    EXPECT_EQ(image.memory()[9], 0);    // the working block is untouched too
    EXPECT_TRUE(import.workbookOpen()); // stays open to be fixed and converted again
}

// One flipped byte makes the workbook reader fault: the converter's process
// ends, this one reports it and goes on.
TEST_F(WorkbookImportTest, AWorkbookThatCrashesTheReaderIsRefused)
{
    // The damaged copy is written to a second temporary folder, so the output folder can be
    // checked with isEmpty afterwards.
    QByteArray damaged = ReadFile(kFactoryWorkbook);
    ASSERT_GT(damaged.size(), 15188);
    damaged[15188] = char(0xFF);
    TempFolder elsewhere;
    const QString corrupt = elsewhere.path() + "/Effect.xls";
    QFile out(corrupt);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(damaged);
    out.close();

    dialogs.texts = {corrupt};
    Convert();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(dialogs.shown[1].text.contains("The workbook " + corrupt + " was not converted"))
        << dialogs.shown[1].text.toStdString();
    EXPECT_TRUE(dialogs.shown[1].text.contains("The reader stopped on it"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(import.workbookOpen());
}

TEST_F(WorkbookImportTest, CancelledOrUnreadableWorkbookConvertsNothing)
{
    // The first answer, nullopt, cancels the dialog that ChangeBIN opens, so only that dialog is
    // recorded. The second answer goes to OpenExcel, whose unreadable path brings a warning naming
    // the file as the third dialog shown.
    dialogs.texts = {std::nullopt, QString(folder.path() + "/missing.xls")};
    import.ChangeBIN();
    EXPECT_FALSE(import.converting());
    EXPECT_EQ(dialogs.shown.size(), 1u); // the dialog only
    EXPECT_FALSE(import.OpenExcel());
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(dialogs.shown[2].text.contains("missing.xls"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(WorkbookImportTest, HiddenButtonsAreReachedThroughShortcuts)
{
    QWidget window;
    AddWorkbookButtons(window, import);
    for (const char* name : {"openExcel", "ChangeBIN"}) {
        auto* button = window.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isHidden());
        EXPECT_FALSE(button->accessibleName().isEmpty());
    }
    // This emits activated on every shortcut whose key matches, which reaches the hidden buttons'
    // work without showing the window or giving it focus.
    auto press = [&window](const char* key) {
        for (auto* shortcut : window.findChildren<QShortcut*>())
            if (shortcut->key() == QKeySequence(key))
                emit shortcut->activated();
    };

    dialogs.texts = {kFactoryWorkbook};
    press("Ctrl+Shift+E");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "open");
    EXPECT_TRUE(import.workbookOpen());
    // Opening the workbook through Ctrl+Shift+E finishes within the press. The spy is made before
    // Ctrl+Shift+B so the finished signal of the conversion it starts is caught.
    QSignalSpy done(&import, &WorkbookImport::finished);
    press("Ctrl+Shift+B");
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QString::fromUtf8("转换完成！")});
    EXPECT_TRUE(QFile::exists(folder.path() + "/Factory.VELTRA"));
}

// A converter that takes its time: the window's events go on meanwhile, and
// the conversion ends as the developer or someone else ends it.
struct SlowConversionTest : ::testing::Test
{
    TempFolder folder;
    ScriptedDialogs dialogs;
    ParameterImage image{folder.path().toStdString()};
    // SlowConverter reads folder, which is declared and built earlier. import is given this script
    // as its converter in place of the default one.
    QString converter = SlowConverter();
    WorkbookImport import{dialogs, image, folder.path(), nullptr, converter};

    QString SlowConverter()
    {
        const QString path = folder.path() + "/slow-converter";
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        // exec makes the converter process sleep itself, which outlasts every wait in these tests.
        // Its id is therefore the process that SIGKILL reaches.
        script.write("#!/bin/sh\nexec sleep 30\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return path;
    }

    void Start()
    {
        dialogs.texts = {kFactoryWorkbook};
        import.ChangeBIN();
        ASSERT_TRUE(import.converting());
    }
};

TEST_F(SlowConversionTest, TheWindowGoesOnAndCancelStopsIt)
{
    Start();
    QTimer tick;
    QSignalSpy ticks(&tick, &QTimer::timeout);
    tick.start(20);
    // A timer firing while the child is still running shows that the event loop keeps going during
    // the conversion.
    ASSERT_TRUE(ticks.wait(5000)); // the event loop runs while the child does
    EXPECT_TRUE(import.converting());

    // The progress window shows up with its Cancel button.
    QProgressDialog* progress = nullptr;
    // The progress window may appear only after some delay, so the top-level widgets are searched
    // for a visible QProgressDialog for up to 5 s.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                    progress = p;
            return progress != nullptr;
        },
        5000));
    EXPECT_TRUE(progress->labelText().contains(kFactoryWorkbook));
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    QSignalSpy done(&import, &WorkbookImport::finished);
    cancel->click();
    // finished may already have been sent inside click(), which count() covers; otherwise the test
    // waits for it.
    ASSERT_TRUE(done.count() == 1 || done.wait(5000));
    EXPECT_FALSE(import.converting());
    EXPECT_FALSE(progress->isVisible());

    ASSERT_EQ(dialogs.shown.size(), 2u); // the open dialog, then the outcome
    EXPECT_EQ(dialogs.shown[1].icon, Dialogs::Icon::Information);
    EXPECT_TRUE(dialogs.shown[1].text.contains("The conversion was cancelled"))
        << dialogs.shown[1].text.toStdString();
    // Only the script itself is left in the folder, so a cancelled conversion writes no output
    // file.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files) == QStringList{"slow-converter"});
    EXPECT_TRUE(import.workbookOpen());
}

TEST_F(SlowConversionTest, AConverterKilledFromOutsideIsReportedAsKilled)
{
    Start();
    QSignalSpy done(&import, &WorkbookImport::finished);
    // The test waits for a positive process id, which the signal below needs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return import.converterProcessId() > 0; }, 5000));
    ::kill(pid_t(import.converterProcessId()), SIGKILL);
    ASSERT_TRUE(done.wait(5000));

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].icon, Dialogs::Icon::Warning);
    const QString said = dialogs.shown[1].text;
    // A converter ended by a signal from outside is reported by that signal number and not blamed
    // on the workbook.
    EXPECT_TRUE(said.contains("The converter was killed (signal 9)")) << said.toStdString();
    EXPECT_FALSE(said.contains("damaged")) << said.toStdString();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files) == QStringList{"slow-converter"});
}

} // namespace
