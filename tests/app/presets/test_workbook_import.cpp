// The developer's workbook conversion behind the hidden "openExcel" and
// "ChangeBIN" buttons.
#include "app/presets/WorkbookButtons.h"
#include "app/presets/WorkbookImport.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QPushButton>
#include <QShortcut>
#include <gtest/gtest.h>

using namespace veltra;

namespace {

// A missing or unreadable file gives an empty array, so comparisons against it fail instead of
// throwing.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kFactoryWorkbook = QStringLiteral(VELTRA_FACTORY_WORKBOOK);
const QString kRefusedWorkbook = QStringLiteral(VELTRA_WORKBOOK_FIXTURES "/refused.xls");

// Members are initialised in declaration order. The image and the importer both use the temporary
// folder, and the importer also takes the dialogs and the image, so it must stay below them.
struct WorkbookImportTest : ::testing::Test
{
    TempFolder folder;
    ScriptedDialogs dialogs;
    ParameterImage image{folder.path().toStdString()};
    WorkbookImport import{dialogs, image, folder.path()};
};

TEST_F(WorkbookImportTest, ConvertsTheOpenedWorkbookIntoTheDatabaseFiles)
{
    // The scripted answer to the open dialog: the factory workbook's path.
    dialogs.texts = {kFactoryWorkbook};
    ASSERT_TRUE(import.OpenExcel());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "open");
    EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8("Excel 文件 (Effect.xls)"));

    import.ChangeBIN();
    // The conversion adds one information message after the open dialog shown earlier.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].icon, Dialogs::Icon::Information);
    EXPECT_EQ(dialogs.shown[1].caption, QString::fromUtf8("提示"));
    EXPECT_EQ(dialogs.shown[1].text, QString::fromUtf8("转换完成！"));

    // The converted file has 6912 bytes, and the same bytes are written as Factory.VELTRA and into
    // the package folder.
    const QByteArray converted = ReadFile(folder.path() + "/SST25VF04.bin");
    ASSERT_EQ(converted.size(), 6912);
    EXPECT_EQ(ReadFile(folder.path() + "/Factory.VELTRA"), converted);
    const QString package = folder.path() + "/VELTRAFullSystem(PackageFiles)1.0.0-en/";
    EXPECT_EQ(ReadFile(package + "SST25VF04.bin"), converted);
    EXPECT_EQ(ReadFile(package + "Factory.VELTRA"), converted);
    // The working block now holds the converted system block and slot 0.
    const auto memory = image.memory();
    // Its first 768 bytes, the system block and slot 0, are also copied into the working image.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(memory.data()), 768), converted.left(768));
    EXPECT_FALSE(import.workbookOpen()); // closed after the conversion
}

TEST_F(WorkbookImportTest, RefusedWorkbookListsItsCellsAndChangesNoFile)
{
    // A previous file of 6912 bytes of 0x42 is planted, so an untouched file can be told apart
    // from a rewritten one.
    QFile old(folder.path() + "/SST25VF04.bin");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(6912, '\x42'));
    old.close();

    dialogs.texts = {kRefusedWorkbook};
    import.ChangeBIN(); // no workbook open yet: asks for one first
    // One open dialog, then one warning that names each refused cell by sheet, row and column.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, "open");
    EXPECT_EQ(dialogs.shown[1].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(dialogs.shown[1].caption, "VELTRAMKII");
    for (const char* cell : {"sheet 3, row 21, column 12", "sheet 4, row 5, column 6",
                             "sheet 7, row 3, column 3", "sheet 12, row 4, column 6"})
        EXPECT_TRUE(dialogs.shown[1].text.contains(cell)) << cell;

    // A refused workbook writes neither file, and the earlier file keeps its planted bytes.
    EXPECT_EQ(ReadFile(folder.path() + "/SST25VF04.bin"), QByteArray(6912, '\x42'));
    EXPECT_FALSE(QFile::exists(folder.path() + "/Factory.VELTRA"));
    EXPECT_EQ(image.memory()[9], 0);    // the working block is untouched too
    EXPECT_TRUE(import.workbookOpen()); // stays open to be fixed and converted again
}

TEST_F(WorkbookImportTest, CancelledOrUnreadableWorkbookConvertsNothing)
{
    // nullopt answers the first open dialog as cancelled, so ChangeBIN stops there. The second
    // answer is a path that does not exist.
    dialogs.texts = {std::nullopt, QString(folder.path() + "/missing.xls")};
    import.ChangeBIN();
    EXPECT_EQ(dialogs.shown.size(), 1u); // the dialog only
    // Opening the missing file fails and warns with its name, making three dialogs in all.
    EXPECT_FALSE(import.OpenExcel());
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(dialogs.shown[2].text.contains("missing.xls"));
    // Neither case created any file in the data folder.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(WorkbookImportTest, HiddenButtonsAreReachedThroughShortcuts)
{
    QWidget window;
    // The buttons are hidden but keep accessible names, and they are reached only through the
    // window's shortcuts.
    AddWorkbookButtons(window, import);
    for (const char* name : {"openExcel", "ChangeBIN"}) {
        auto* button = window.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isHidden());
        EXPECT_FALSE(button->accessibleName().isEmpty());
    }
    // Emits activated on every shortcut of the window bound to the key instead of sending a key
    // event, so neither focus nor a shown window is needed.
    auto press = [&window](const char* key) {
        for (auto* shortcut : window.findChildren<QShortcut*>())
            if (shortcut->key() == QKeySequence(key))
                emit shortcut->activated();
    };

    dialogs.texts = {kFactoryWorkbook};
    // Ctrl+Shift+E opens the workbook, and Ctrl+Shift+B below converts it.
    press("Ctrl+Shift+E");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "open");
    EXPECT_TRUE(import.workbookOpen());
    press("Ctrl+Shift+B");
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QString::fromUtf8("转换完成！")});
    EXPECT_TRUE(QFile::exists(folder.path() + "/Factory.VELTRA"));
}

} // namespace
