// Filters of measurement programs in the running program: the preview before anything changes,
// Apply as one band block per channel through the editing path, Cancel and refused files
// changing nothing, export read back exactly, and Ctrl+Z / Ctrl+Shift+Z / Ctrl+Y over the
// edits.
#include "app/equaliser/FilterPreviewWindow.h"
#include "app/shell/RunningApplication.h"
#include "device/ImageLayout.h"
#include "device/ValueCodec.h"
#include "support/SpecialFiles.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <fstream>

namespace veltra::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Runs the whole program against the emulated amplifier. The helpers write input files into the
// temporary folder, queue dialog answers, trigger menu actions or keys, and read back what the
// amplifier received and what the image holds.
class FilterImportWindow : public RunningApplication
{
protected:
    QString WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = folder.file(name);
        // Binary mode writes the text byte for byte. The temporary stream closes at the end of the
        // statement, so the file is complete before an import reads it.
        std::ofstream(path, std::ios::binary) << text;
        return QString::fromStdString(path);
    }

    void Trigger(const char* action)
    {
        // Requires the action to exist and be enabled, so a disabled action fails the test instead
        // of quietly doing nothing.
        QAction* a = main->findChild<QAction*>(action);
        ASSERT_TRUE(a) << action;
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }

    FilterPreviewWindow* Preview() { return main->findChild<FilterPreviewWindow*>(); }

    // The band blocks the amplifier received for a channel, oldest first.
    std::vector<Bytes> Blocks(uint8_t channel)
    {
        // Expects everything the application's channel sent to have reached the emulator before
        // the payloads are read.
        EXPECT_TRUE(amp.hasAllSentBy(app->context().channel()));
        std::vector<Bytes> blocks;
        // A band block is 36 bytes: a three-byte header of 0x01, 0x1A and the channel, followed by
        // 33 band bytes. Only those 33 bytes are kept.
        for (const Bytes& p : amp.emu->state().receivedPayloads())
            if (p.size() == 36 && p[0] == 0x01 && p[1] == 0x1A && p[2] == channel)
                blocks.emplace_back(p.begin() + 3, p.end());
        return blocks;
    }

    // The channel's 33 bytes as the image holds them.
    Bytes ImageBlock(int channel)
    {
        const auto memory = app->context().image().memory();
        // The channel's equaliser slot in the working area, and kEqGroupSize bytes from there.
        const auto at = layout::Working(layout::slot::Eq(channel));
        return Bytes(memory.begin() + at, memory.begin() + at + layout::slot::kEqGroupSize);
    }

    // A key as the operator types it into the main window, shortcuts included.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // Activates the window and waits until it is active, so the key click reaches the main
        // window's shortcuts.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main->windowHandle(), key, modifiers);
    }

    void Import(const QString& path)
    {
        // The path is queued before the trigger, so the open dialog answers with it.
        dialogs.texts.push_back(path);
        Trigger("m_ImportFilters");
    }

    // Presses a button of the open preview and waits until the preview is gone.
    void Close(const char* button)
    {
        FilterPreviewWindow* preview = Preview();
        ASSERT_TRUE(preview);
        preview->findChild<QPushButton*>(button)->click();
        // Waits up to 5 s for the preview to close.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Preview(); }, 5000));
    }
};

// A room measurement: two peaking filters out of order and a shelf between them.
const std::string kRoomFile = "Filter Settings file\n"
                              "\n"
                              "Filter  1: ON  PK       Fc  2470.0 Hz  Gain   3.14 dB  Q  1.070\n"
                              "Filter  2: ON  LS 12dB  Fc    80.0 Hz  Gain   4.00 dB\n"
                              "Filter  3: ON  PK       Fc    63.0 Hz  Gain  -7.35 dB  Q  4.330\n";

// Bands 1 and 2 as the amplifier must get them: 63 Hz (index 43), -7.4 dB (step -37), Q 4.35
// (index 41); 2438 Hz (index 178), +3.2 dB (step 16), Q 1.05 (index 8).
Bytes ExpectedBlock(const Bytes& before)
{
    // The first six bytes become bands 1 and 2 as gain step, frequency index and Q index: -37, 43,
    // 41 for 63 Hz and 16, 178, 8 for 2438 Hz. The 63 Hz filter is third in the file but goes
    // first.
    Bytes block = before;
    const Bytes first = {uint8_t(-37), 43, 41, 16, 178, 8};
    std::copy(first.begin(), first.end(), block.begin());
    // Bands are three bytes each, with the gain at byte 3*b. For b from 2 to 10 (bands 3 to 11)
    // only the gain is zeroed, for example byte 6 for b = 2, giving 11 bands and 33 bytes in all.
    for (int b = 2; b < 11; ++b)
        block[std::size_t(3 * b)] = 0; // the bands left over: 0 dB, frequency and Q kept
    return block;
}

TEST_F(FilterImportWindow, PreviewThenApplySendsOneBlockAndUndoRedoSendTheBlocksAgain)
{
    // Captured before the import, so Undo can be compared with it.
    const Bytes before = ImageBlock(0);
    ClearReceived();
    Import(WriteFile("room.txt", kRoomFile));
    FilterPreviewWindow* preview = Preview();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->findChild<QLabel*>("FilterPreviewNotTaken")->text(),
              "Not taken: line 4 (LS 12dB).");
    auto* table = preview->findChild<QTableWidget*>("FilterPreviewBands");
    const int last = table->rowCount() - 1;
    // Eleven rows, one for each band.
    EXPECT_EQ(last, 10);
    // The bottom of the last row must lie inside the viewport, with no scrolling needed.
    EXPECT_LE(table->rowViewportPosition(last) + table->rowHeight(last),
              table->viewport()->height())
        << "every band in view when the preview opens";
    // Column 1 holds the file's values and column 2 the rounded values that will be sent.
    EXPECT_EQ(table->item(0, 1)->text(), "63 Hz  -7.35 dB  Q 4.33");
    EXPECT_EQ(table->item(0, 2)->text(), "63 Hz  -7.4 dB  Q 4.35");
    EXPECT_TRUE(preview->findChild<QLabel*>("FilterPreviewDifference")
                    ->text()
                    .startsWith("Largest difference from the file: "));
    EXPECT_TRUE(Blocks(0).empty()) << "nothing changes before Apply";
    EXPECT_EQ(ImageBlock(0), before);

    Close("FilterPreviewApply");
    const Bytes imported = ExpectedBlock(before);
    // Apply sends one block, equal to ExpectedBlock of the earlier bytes, and the image holds the
    // same bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 1; }, 5000));
    EXPECT_EQ(Blocks(0)[0], imported);
    EXPECT_TRUE(Blocks(1).empty());
    EXPECT_EQ(ImageBlock(0), imported);
    QAction* undo = main->findChild<QAction*>("m_Undo");
    // The undo text names the edit.
    EXPECT_EQ(undo->text(), "Undo Import Filters");

    // Ctrl+Z sends the earlier block again as the second block.
    Press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 2; }, 5000));
    EXPECT_EQ(Blocks(0)[1], before);
    EXPECT_EQ(ImageBlock(0), before);
    EXPECT_EQ(main->findChild<QAction*>("m_Redo")->text(), "Redo Import Filters");

    // Ctrl+Shift+Z redoes, sending the imported block as the third block.
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 3; }, 5000));
    EXPECT_EQ(Blocks(0)[2], imported);

    // Undo and then Ctrl+Y each send a block, the earlier bytes as the fourth and the imported
    // bytes as the fifth.
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 5; }, 5000));
    EXPECT_EQ(Blocks(0)[3], before);
    EXPECT_EQ(Blocks(0)[4], imported);
    // CH2 gets nothing throughout, because the channels are not linked.
    EXPECT_TRUE(Blocks(1).empty());
}

TEST_F(FilterImportWindow, PreviewTableIsOneTabStopBeforeApplyAndCancel)
{
    Import(WriteFile("room.txt", kRoomFile));
    FilterPreviewWindow* preview = Preview();
    ASSERT_TRUE(preview);
    auto* table = preview->findChild<QTableWidget*>("FilterPreviewBands");
    preview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    // Gives the table focus with the Tab reason and waits until the application reports it.
    table->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == table; }, 2000));
    table->setCurrentCell(0, 0);
    // Down and then Right from cell (0,0) lead to (1,1). The arrows move inside the table and do
    // not leave it.
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_EQ(table->currentRow(), 1) << "the arrows move inside the table";
    EXPECT_EQ(table->currentColumn(), 1);

    // Tab round the window until the table has the focus again.
    QStringList stops;
    // At most 60 presses, so the test ends even if focus never comes back to the table.
    for (int presses = 0; presses < 60; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now);
        if (now == table)
            break;
        // Records the name of each stop other than the table.
        stops << now->objectName();
    }
    EXPECT_EQ(QApplication::focusWidget(), table) << stops.join(' ').toStdString();
    EXPECT_EQ(table->currentRow(), 1) << "Tab left the cells alone";
    // The choice between copy and fit is one stop: the arrows move between its two buttons.
    EXPECT_EQ(stops.filter("FilterPreview").join(' '),
              "FilterPreviewChooseCopied FilterPreviewApply FilterPreviewCancel");
    // At most five stops in the whole round.
    EXPECT_LE(stops.size(), 5) << stops.join(' ').toStdString();
    Close("FilterPreviewCancel");
}

TEST_F(FilterImportWindow, ScreenReadersReadThePreviewsSentencesAndItsTitle)
{
    // The Preamp line comes first, so the preamp sentence has text to show.
    Import(WriteFile("room.txt", "Preamp: -6.5 dB\n" + kRoomFile));
    FilterPreviewWindow* preview = Preview();
    ASSERT_TRUE(preview);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(preview);
    // The accessible title names CH1, the channel the import overwrites.
    EXPECT_EQ(window->text(QAccessible::Name), "Import Filters - CH1") << "the channel overwritten";
    for (const char* name : {"FilterPreviewPlacement", "FilterPreviewNotTaken",
                             "FilterPreviewPreamp", "FilterPreviewDifference"}) {
        SCOPED_TRACE(name);
        auto* sentence = preview->findChild<QLabel*>(name);
        ASSERT_TRUE(sentence);
        // Each sentence must be visible within the preview and carry text. Its accessible name
        // must equal that text, and its description must not be empty.
        EXPECT_TRUE(sentence->isVisibleTo(preview));
        ASSERT_FALSE(sentence->text().isEmpty());
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(sentence);
        EXPECT_EQ(spoken->text(QAccessible::Name), sentence->text());
        EXPECT_FALSE(spoken->text(QAccessible::Description).isEmpty()) << "what it is about";
    }
    Close("FilterPreviewCancel");
}

TEST_F(FilterImportWindow, LinkedChannelsGetTheBlockEachAndUndoKeepsTheLinkOfTheEdit)
{
    // Links CH1 and CH2 and waits until the link has settled.
    main->findChild<QPushButton*>("Command1_2")->click(); // CH1+CH2
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->context().locks().busy(); }, 5000));
    const Bytes before1 = ImageBlock(0);
    ClearReceived();
    Import(WriteFile("room.txt", kRoomFile));
    Close("FilterPreviewApply");
    const Bytes imported = ExpectedBlock(before1);
    // Both channels receive one block each, equal to the block computed from CH1's earlier bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(1).size() == 1; }, 5000));
    EXPECT_EQ(Blocks(0), std::vector<Bytes>{imported});
    EXPECT_EQ(Blocks(1), std::vector<Bytes>{imported});

    // Back to CH1 alone: undoing the linked import still sends both channels' old blocks
    // the way the edit went, CH1's block copied to CH2.
    main->findChild<QPushButton*>("Command1_0")->click();
    // Back on CH1 alone, with the record cleared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->context().locks().busy(); }, 5000));
    ClearReceived();
    // The undo sends CH1's earlier bytes to both channels, as the linked edit did.
    main->findChild<QAction*>("m_Undo")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(1).size() == 1; }, 5000));
    EXPECT_EQ(Blocks(0), std::vector<Bytes>{before1});
    EXPECT_EQ(Blocks(1), std::vector<Bytes>{before1});
}

TEST_F(FilterImportWindow, CancelAndRefusedFilesChangeNothing)
{
    HangGuard guard;
    const Bytes before = ImageBlock(0);
    ClearReceived();
    Import(WriteFile("room.txt", kRoomFile));
    Close("FilterPreviewCancel");

    std::string large = kRoomFile;
    // One byte over 1 MiB, padded with spaces, so size is the only reason for the refusal.
    large.resize(1024 * 1024 + 1, ' ');
    // A FIFO and the folder itself both count as not regular files.
    ASSERT_TRUE(MakeFifo(folder.file("fifo")));
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {WriteFile("binary.bin", std::string("\x7F"
                                             "ELF\x02\x01\x01\0\0\0",
                                             10)),
         "The file is not a text file."},
        {WriteFile("large.txt", large),
         "The file is larger than 1 MiB; filter files are far smaller."},
        {WriteFile("comma.txt", "Filter 1: ON PK Fc 1,5 kHz Gain -3 dB Q 1\n"),
         "Line 1: \"1,5\" is not a number."},
        {WriteFile("nan.txt", "Filter 1: ON PK Fc 100 Hz Gain nan dB Q 1\n"),
         "Line 1: \"nan\" is not a finite number."},
        {WriteFile("low.txt", "Filter 1: ON PK Fc 0.5 Hz Gain -3 dB Q 1\n"),
         "Line 1: Fc must lie between 1 Hz and 100 kHz."},
        {QString::fromStdString(folder.file("fifo")),
         QString::fromStdString("Not a regular file: " + folder.file("fifo"))},
        {folder.path(), "Not a regular file: " + folder.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Cleared for each case, so shown holds only this import's dialogs.
        dialogs.clear();
        Import(c.path);
        ASSERT_EQ(dialogs.shown.size(), 2u); // the open dialog, then the refusal
        EXPECT_EQ(dialogs.shown[1].caption, "VELTRAMKII-Import Filters");
        // The refusal begins with the file name. For the folder case, this is the last component
        // of its path.
        EXPECT_EQ(dialogs.shown[1].text, QFileInfo(c.path).fileName() + ": " + c.message)
            << "the file is named";
        EXPECT_FALSE(Preview());
    }
    // Neither Cancel nor any refusal sent a block or changed the image, and nothing went onto the
    // undo stack.
    EXPECT_TRUE(Blocks(0).empty());
    EXPECT_EQ(ImageBlock(0), before);
    EXPECT_EQ(main->findChild<QAction*>("m_Undo")->text(), "Undo");
}

TEST_F(FilterImportWindow, ExportedFiltersImportBackExactly)
{
    // Bands in no order of frequency, as an operator may have left them.
    ClearReceived();
    Import(WriteFile("room.txt", kRoomFile));
    Close("FilterPreviewApply");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 1; }, 5000));
    // The bytes after the import are the reference that the round trip must reproduce.
    const Bytes exported = ImageBlock(0);

    const QString path = QString::fromStdString(folder.file("CH1 filters.txt"));
    // The save dialog answers with this path.
    dialogs.texts.push_back(path);
    Trigger("m_ExportFilters");
    std::ifstream in(path.toStdString());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Filter Settings file");

    // Something else in between, then the exported file back.
    Import(WriteFile("other.txt", "Filter: ON PK Fc 500 Hz Gain 6 dB Q 2\n"));
    Close("FilterPreviewApply");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 2; }, 5000));
    // Cleared, so the re-import's block is the only one recorded.
    ClearReceived();
    Import(path);
    ASSERT_TRUE(Preview());
    EXPECT_TRUE(Preview()
                    ->findChild<QLabel*>("FilterPreviewDifference")
                    ->text()
                    .startsWith("Largest difference from the file: "));
    Close("FilterPreviewApply");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 1; }, 5000));
    // Byte equality shows that the export and the import lose nothing.
    EXPECT_EQ(Blocks(0)[0], exported);
}

// The 33 bytes of a band block as the amplifier gets them.
Bytes BlockOf(const filters::EqBands& bands)
{
    // Each band adds its gain step, frequency index and Q index in that order. A negative step
    // wraps in uint8_t, so -37 becomes 219.
    Bytes block;
    for (const EqBandValues& band : bands) {
        block.push_back(uint8_t(codec::GainStep(band.gain)));
        block.push_back(band.frequency);
        block.push_back(band.q);
    }
    return block;
}

TEST_F(FilterImportWindow, TheFitRunsBesideTheWindowAndTheChosenBandsAreApplied)
{
    ClearReceived();
    Import(WriteFile("shelves.txt", "Filter 1: ON LS Fc 80 Hz Gain 3 dB\n"
                                    "Filter 2: ON HS Fc 8000 Hz Gain -2 dB\n"
                                    "Filter 3: ON PK Fc 1000 Hz Gain -3 dB Q 1.41\n"));
    FilterPreviewWindow* preview = Preview();
    ASSERT_TRUE(preview);
    auto* fitted = preview->findChild<QRadioButton*>("FilterPreviewChooseFitted");
    // The copied bands are chosen unless the user picks the fit.
    EXPECT_TRUE(preview->findChild<QRadioButton*>("FilterPreviewChooseCopied")->isChecked())
        << "the copy unless the user chooses";
    // The fit runs while the window stays responsive. Its end is polled for up to 10 s, after
    // which the fitted choice is enabled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->fitFinished(); }, 10000));
    EXPECT_TRUE(fitted->isEnabled());
    auto* table = preview->findChild<QTableWidget*>("FilterPreviewBands");
    EXPECT_EQ(table->horizontalHeaderItem(3)->text(), "Fitted");
    EXPECT_NE(table->item(0, 3)->text(), "fitting…");
    const QString copiedText = preview->findChild<QLabel*>("FilterPreviewDifference")->text();
    const QString fittedText = preview->findChild<QLabel*>("FilterPreviewFittedDifference")->text();
    EXPECT_TRUE(fittedText.startsWith("Fitted bands, largest difference from the file: "));
    const filters::FilterImport& import = preview->imports()[0];
    // The fit must at least halve the copy's largest difference.
    EXPECT_LT(import.fittedResponse.largestDifferenceDb, import.response.largestDifferenceDb / 2);
    EXPECT_TRUE(copiedText.startsWith("Largest difference from the file: 2.99 dB at 20 Hz"))
        << copiedText.toStdString();

    // The copy leaves nine bands flat: they are named; the fit uses them.
    auto* zeroed = preview->findChild<QLabel*>("FilterPreviewZeroed");
    // Only the peaking filter is copied, into band 1. The shelves are not taken, so bands 2 to 11
    // are listed.
    EXPECT_EQ(zeroed->text(), "Set to 0 dB: band 2, 3, 4, 5, 6, 7, 8, 9, 10, 11.");
    fitted->click();
    // Choosing the fit changes the list, because the fit uses those bands.
    EXPECT_NE(zeroed->text(), "Set to 0 dB: band 2, 3, 4, 5, 6, 7, 8, 9, 10, 11.");
    // The expected block is computed from the fitted bands before Apply.
    const Bytes expected = BlockOf(*import.fitted);
    Close("FilterPreviewApply");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 1; }, 5000));
    EXPECT_EQ(Blocks(0)[0], expected);
    EXPECT_EQ(ImageBlock(0), expected);
}

TEST_F(FilterImportWindow, ALongFileKeepsApplyOnTheScreen)
{
    std::string text;
    for (int n = 1; n <= 11; ++n)
        text += "Filter " + std::to_string(n) + ": ON PK Fc " + std::to_string(50 * n) +
                " Hz Gain -2 dB Q 2\n";
    for (int n = 12; n <= 80; ++n)
        text += "Filter " + std::to_string(n) + ": ON Modal Fc " + std::to_string(40 + n) +
                " Hz Gain -3 dB T60 target 300 ms\n";
    Import(WriteFile("long.txt", text));
    FilterPreviewWindow* preview = Preview();
    ASSERT_TRUE(preview);
    const QRect screen = preview->screen()->availableGeometry();
    // The preview fits the available screen height, and Apply's rectangle, mapped into preview
    // coordinates, lies inside the window.
    EXPECT_LE(preview->height(), screen.height());
    auto* apply = preview->findChild<QPushButton*>("FilterPreviewApply");
    ASSERT_TRUE(apply->isVisible());
    const QRect applyInWindow(apply->mapTo(preview, QPoint(0, 0)), apply->size());
    EXPECT_TRUE(preview->rect().contains(applyInWindow)) << "Apply can be reached";
    Close("FilterPreviewCancel");
}

TEST_F(FilterImportWindow, ABypassedEqualiserIsToldAndSwitchedOnWithApply)
{
    // Bypasses the equaliser of group 0, so eqBypass reads 1.
    main->findChild<QPushButton*>("Command3_1")->click(); // equaliser bypass
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->context().locks().busy(); }, 5000));
    ASSERT_EQ(app->context().image().parameters().groups[0].eqBypass, 1);
    ClearReceived();
    Import(WriteFile("room.txt", kRoomFile));
    FilterPreviewWindow* preview = Preview();
    ASSERT_TRUE(preview);
    auto* said = preview->findChild<QLabel*>("FilterPreviewBypassed");
    ASSERT_TRUE(said);
    EXPECT_TRUE(said->isVisibleTo(preview));
    EXPECT_EQ(said->text(), "The equaliser is bypassed: the imported bands are not heard until "
                            "it is switched on.");
    auto* switchOn = preview->findChild<QCheckBox*>("FilterPreviewSwitchOn");
    ASSERT_TRUE(switchOn);
    // Ticked by default, so Apply also switches the equaliser on.
    EXPECT_TRUE(switchOn->isChecked());
    Close("FilterPreviewApply");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() >= 1; }, 5000)) << Blocks(0).size();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app->context().image().parameters().groups[0].eqBypass == 0; }, 5000));
    // The first byte is band 1's gain step of -37.
    EXPECT_EQ(ImageBlock(0)[0], uint8_t(-37)) << "the import is heard";
}

TEST_F(FilterImportWindow, ChannelSectionsSetEachChannelItsOwnBands)
{
    ClearReceived();
    // An L section and an R section, one filter each.
    Import(WriteFile("stereo.txt", "Channel: L\n"
                                   "Filter 1: ON PK Fc 63 Hz Gain -7.4 dB Q 4.35\n"
                                   "Channel: R\n"
                                   "Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 2.05\n"));
    FilterPreviewWindow* preview = Preview();
    ASSERT_TRUE(preview);
    // The title names both channels because the file has two sections.
    EXPECT_EQ(preview->windowTitle(), "Import Filters - CH1 and CH2");
    EXPECT_EQ(preview->findChild<QLabel*>("FilterPreviewTarget")->text(),
              "Goes to CH1 (the file's L section).");
    EXPECT_EQ(preview->findChild<QLabel*>("FilterPreviewTarget_2")->text(),
              "Goes to CH2 (the file's R section).");
    Close("FilterPreviewApply");
    // The wait is on CH2's block. CH1 must then hold exactly one block as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(1).size() == 1; }, 5000));
    const std::vector<Bytes> left = Blocks(0);
    const std::vector<Bytes> right = Blocks(1);
    ASSERT_EQ(left.size(), 1u);
    // CH1's 63 Hz, -7.4 dB, Q 4.35 gives -37, 43, 41, as in the room file. CH2's 100 Hz, -3 dB, Q
    // 2.05 gives -15, 60, 18.
    EXPECT_EQ(Bytes(left[0].begin(), left[0].begin() + 3), (Bytes{uint8_t(-37), 43, 41}));
    EXPECT_EQ(Bytes(right[0].begin(), right[0].begin() + 3), (Bytes{uint8_t(-15), 60, 18}));
}

TEST_F(FilterImportWindow, OneKeySwitchesBetweenTheBandsBeforeAndAfterAnImport)
{
    const Bytes before = ImageBlock(0);
    ClearReceived();
    Import(WriteFile("room.txt", kRoomFile));
    Close("FilterPreviewApply");
    const Bytes imported = ExpectedBlock(before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 1; }, 5000));

    // Ctrl+B and the m_SwitchEqAB action each switch between the two settings, sending the earlier
    // bytes and then the imported bytes.
    Press(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 2; }, 5000));
    EXPECT_EQ(Blocks(0)[1], before);
    EXPECT_EQ(ImageBlock(0), before);
    Trigger("m_SwitchEqAB");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 3; }, 5000));
    EXPECT_EQ(Blocks(0)[2], imported);

    // Any two settings: hold the imported one as A, change a band, hold that as B.
    Trigger("m_HoldEqA");
    // Moving the slider sends a fourth block, and the image then holds the changed setting.
    main->findChild<QSlider*>("Band1GainSlider")->setValue(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 4; }, 5000));
    const Bytes changed = ImageBlock(0);
    // With the changed setting held as B, the switch goes back to A, the imported bytes.
    Trigger("m_HoldEqB");
    Trigger("m_SwitchEqAB");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(0).size() == 5; }, 5000));
    EXPECT_EQ(Blocks(0)[4], imported);
    EXPECT_TRUE(Blocks(1).empty());
    // The changed setting differs from the import, so the last switch really changed the bands.
    EXPECT_NE(changed, imported);
}

} // namespace
} // namespace veltra::test
