// The cells the workbook reader's child hands over: what it writes reads back
// as the same cells, and anything else is refused with the line it fails on.
#include "store/WorkbookCells.h"

#include <gtest/gtest.h>

namespace veltra {
namespace {

// The refused lines show these limits. Sheet 3 is outside when 2 sheets are declared, and sheet 13
// is outside even with 20. Row 0, row 31 and column 35 are outside too, so sheets, rows and
// columns count from 1 up to 12, 30 and 34.
const WorkbookExtent kExtent{12, 30, 34};

TEST(WorkbookCells, WhatIsWrittenReadsBackAsTheSameCells)
{
    Workbook book;
    book.sheets.resize(13);
    book.sheets[0].set(13, 2, 3.0);
    book.sheets[1].set(3, 2, -1.5);
    book.sheets[1].set(3, 3, 31.5);
    book.sheets[1].set(21, 12, 0.1);
    book.sheets[6].set(4, 6, WorkbookCell::OfText("two\nlines \\ and\r a tab\t"));
    book.sheets[11].set(30, 34, WorkbookCell::OfText(""));
    const std::string text = WriteWorkbookCells(book);
    // The first line gives the sheet count; the next begins with sheet number 1, so sheets[0] is
    // written as sheet 1.
    EXPECT_EQ(text.substr(0, 11), "sheets 13\n1");

    Workbook back;
    ASSERT_TRUE(ReadWorkbookCells(text, kExtent, back).ok());
    ASSERT_EQ(back.sheets.size(), 13u);
    EXPECT_EQ(back.sheets[0].cell(13, 2).number, 3.0);
    EXPECT_EQ(back.sheets[1].cell(3, 2).number, -1.5);
    // 0.1 has no exact binary form, so equality here shows the written number carries every bit.
    EXPECT_EQ(back.sheets[1].cell(21, 12).number, 0.1); // exactly, not rounded
    EXPECT_EQ(back.sheets[6].cell(4, 6).text, "two\nlines \\ and\r a tab\t");
    EXPECT_EQ(back.sheets[11].cell(30, 34).kind, WorkbookCell::Kind::Text);
    EXPECT_EQ(back.sheets[1].cell(3, 4).kind, WorkbookCell::Kind::Empty);
    // Writing what was read gives the same text again, the empty text cell included.
    EXPECT_EQ(WriteWorkbookCells(back), text);
}

TEST(WorkbookCells, LongTextsAreCutBetweenCharacters)
{
    Workbook book;
    book.sheets.resize(1);
    std::string text(kWorkbookCellTextLimit - 1, 'a');
    // The two bytes of é start one byte before the limit, so keeping them would pass it. The round
    // trip keeps only the a's rather than half a character.
    text += "\xC3\xA9 and more"; // é across the limit
    book.sheets[0].set(1, 1, WorkbookCell::OfText(text));
    Workbook back;
    ASSERT_TRUE(ReadWorkbookCells(WriteWorkbookCells(book), kExtent, back).ok());
    EXPECT_EQ(back.sheets[0].cell(1, 1).text, std::string(kWorkbookCellTextLimit - 1, 'a'));
}

// A column of 4294967296 is reported as no cell rather than outside, so it fails while the line is
// parsed, before the range check.
TEST(WorkbookCells, AnythingElseIsRefusedNamingTheLine)
{
    const struct
    {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "line 1 is missing"},
        {"sheets 2", "line 1 does not end"},
        {"sheet 2\n", "line 1 gives no sheet count"},
        {"sheets 99999999\n", "line 1 gives no sheet count"},
        {"sheets -1\n", "line 1 gives no sheet count"},
        {"sheets 2\n1 1 1 n 5", "line 2 does not end"},
        {"sheets 2\n1 1 1 x 5\n", "line 2 is no cell"},
        {"sheets 2\n1 1 n 5\n", "line 2 is no cell"},
        {"sheets 2\n1 1 1 n\n", "line 2 is no cell"},
        {"sheets 2\n3 1 1 n 5\n", "line 2 names a cell outside"},
        {"sheets 20\n13 1 1 n 5\n", "line 2 names a cell outside"},
        {"sheets 2\n1 0 1 n 5\n", "line 2 names a cell outside"},
        {"sheets 2\n1 31 1 n 5\n", "line 2 names a cell outside"},
        {"sheets 2\n1 1 35 n 5\n", "line 2 names a cell outside"},
        {"sheets 2\n1 1 4294967296 n 5\n", "line 2 is no cell"},
        {"sheets 2\n1 1 1 n 5x\n", "line 2 holds no number"},
        {"sheets 2\n1 1 1 n \n", "line 2 holds no number"},
        {"sheets 2\n1 1 1 t a\\qb\n", "line 2 holds no text"},
        {"sheets 2\n1 1 1 t ends\\\n", "line 2 holds no text"},
    };
    for (const auto& c : cases) {
        Workbook out;
        // Three sheets are put in first, so a failed read that touched out would show.
        out.sheets.resize(3);
        const FileResult r = ReadWorkbookCells(c.text, kExtent, out);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error().find(c.says), std::string::npos) << c.text << ": " << r.error();
        EXPECT_EQ(out.sheets.size(), 3u) << c.text; // left as it was
    }
}

} // namespace
} // namespace veltra
