// The workbook conversion: cell rules, the complete image, refused workbooks,
// the .xls reader, and putting a converted database in place.
#include "StoreFixture.h"
#include "store/ConvertedDatabase.h"
#include "store/WorkbookConversion.h"
#include "store/XlsWorkbook.h"
#include "support/SpecialFiles.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace veltra;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The values of slot n, group g (band b): stored bytes chosen first, the cells
// derived from them, so the expected image needs no conversion rule.
int GainStep(int n, int g, int b)
{
    // Gain step from -5 to 5. Its cell is the step times 0.2 dB, and the image stores the step as
    // a signed byte.
    return (n + g + b) % 11 - 5;
}
int FrequencyIndex(int n, int g, int b)
{
    // Frequency byte from 17 to 255; Valid() turns it into the Hz value the cell holds.
    return 17 + (n * 7 + g * 3 + b * 19) % 239;
}
int QByte(int n, int g, int b)
{
    // Q byte from 0 to 100; its cell is the byte divided by 10.
    return (n + 3 * g + 5 * b) % 101;
}
int Slope(int n, int g)
{
    // Slope byte from 0 to 3. The cell holds -6 times one more than it, so 2 is -18 dB/Oct.
    return (n + g) % 4;
}
float Delay(int n, int g)
{
    // Delay and volume go into the image as 4-byte floats, so they are built as float to match
    // those bytes exactly.
    return 0.5f * float(n) + float(g);
}
float Volume(int n, int g)
{
    return 80.0f - float(n) - float(g) / 2;
}
Bytes Limiter(int n, int g)
{
    // Six limiter bytes per slot and group, all within 0..255 for the slots and groups used.
    return {Bytes::value_type(70 - n), Bytes::value_type(5 * g),  Bytes::value_type(5 + n),
            Bytes::value_type(n + g),  Bytes::value_type(10 * g), Bytes::value_type((n + g) % 2)};
}

// A workbook with different values in every sheet, group and band.
Workbook Valid()
{
    // Sheet 1 holds the 18 header numbers in rows 13 to 30 of column 2, and sheets 2 to 12 are
    // slots 0 to 10. In a slot sheet, rows 3 to 6 hold the four groups' bands, three columns per
    // band from column 2. Rows 21 to 24 hold the groups' other settings, and column 24 of rows 21
    // to 25 holds five more values.
    Workbook book;
    book.sheets.resize(12);
    for (int a = 0; a < 18; ++a)
        book.sheets[0].set(13 + a, 2, a * 10 + 3);
    for (int n = 0; n < 11; ++n) {
        WorkbookSheet& s = book.sheets[std::size_t(n) + 1];
        // A text cell no rule reads, showing that unused cells are ignored.
        s.set(1, 1, WorkbookCell::OfText("labels are not read"));
        for (int g = 0; g < 4; ++g) {
            for (int b = 0; b < 11; ++b) {
                s.set(3 + g, 2 + 3 * b, GainStep(n, g, b) * 0.2);
                // Inverts the frequency byte, so rounding in the conversion must give
                // FrequencyIndex back.
                s.set(3 + g, 3 + 3 * b, 20 * std::pow(10.0, FrequencyIndex(n, g, b) * 0.01171875));
                s.set(3 + g, 4 + 3 * b, QByte(n, g, b) / 10.0);
            }
            const int row = 21 + g;
            s.set(row, 2, (n + g) % 30);
            // Columns 2 to 5 and 7 to 10 of a group row become the two 4-byte runs at 132 and 148
            // in the slot.
            s.set(row, 3, -6 * (Slope(n, g) + 1));
            s.set(row, 4, (n + g) % 2);
            s.set(row, 5, 3);
            s.set(row, 7, 29 - (n + g) % 30);
            s.set(row, 8, -6 * (Slope(n, g + 1) + 1));
            s.set(row, 9, (n + g + 1) % 2);
            s.set(row, 10, n % 5);
            s.set(row, 12, Delay(n, g));
            s.set(row, 15, Volume(n, g));
            s.set(row, 18, g % 2);
            s.set(row, 21, n + g);
            const Bytes limiter = Limiter(n, g);
            for (int i = 0; i < 6; ++i)
                s.set(row, 27 + i, limiter[std::size_t(i)]);
        }
        for (int i = 0; i < 5; ++i)
            s.set(21 + i, 24, (n + i) % 2);
    }
    return book;
}

void Put(Bytes& image, std::size_t at, const Bytes& bytes)
{
    // Copies at a byte offset; the caller keeps at plus bytes.size() within image.
    std::copy(bytes.begin(), bytes.end(), image.begin() + std::ptrdiff_t(at));
}

Bytes FloatBytes(float value)
{
    Bytes out(4);
    std::memcpy(out.data(), &value, 4); // little-endian machine
    return out;
}

// The image Valid() must give, laid out from the address map in plain numbers.
Bytes ExpectedImage()
{
    // Bytes never written stay 0xFF; addresses 0 to 17 take the header numbers as they are.
    Bytes image(6912, 0xFF);
    for (int a = 0; a < 18; ++a)
        image[std::size_t(a)] = Bytes::value_type(a * 10 + 3);
    for (int n = 0; n < 11; ++n) {
        // One slot's 256 bytes: group g's band triples start at 33*g, group settings at 132 and
        // 148, and five bypass bytes at 164. Delays start at 192, volumes at 208, one byte per
        // group at 224, six limiter bytes per group at 228, and one more byte per group at 252,
        // ending at 255.
        Bytes slot(256, 0);
        for (int g = 0; g < 4; ++g) {
            for (int b = 0; b < 11; ++b) {
                const int step = GainStep(n, g, b);
                Put(slot, std::size_t(33 * g + 3 * b),
                    {Bytes::value_type(step < 0 ? 256 + step : step),
                     Bytes::value_type(FrequencyIndex(n, g, b)),
                     Bytes::value_type(QByte(n, g, b))});
            }
            Put(slot, std::size_t(132 + 4 * g),
                {Bytes::value_type((n + g) % 30), Bytes::value_type(Slope(n, g)),
                 Bytes::value_type((n + g) % 2), 3});
            Put(slot, std::size_t(148 + 4 * g),
                {Bytes::value_type(29 - (n + g) % 30), Bytes::value_type(Slope(n, g + 1)),
                 Bytes::value_type((n + g + 1) % 2), Bytes::value_type(n % 5)});
            Put(slot, std::size_t(192 + 4 * g), FloatBytes(Delay(n, g)));
            Put(slot, std::size_t(208 + 4 * g), FloatBytes(Volume(n, g)));
            slot[std::size_t(224 + g)] = Bytes::value_type(g % 2);
            Put(slot, std::size_t(228 + 6 * g), Limiter(n, g));
            slot[std::size_t(252 + g)] = Bytes::value_type(n + g);
        }
        for (int i = 0; i < 5; ++i)
            slot[std::size_t(164 + i)] = Bytes::value_type((n + i) % 2);
        // Each slot is written twice, at 512 + 256n and at 4096 + 256n. For n = 10 the first copy
        // ends at 3328, below the names at 3584, and the second ends at 6912, the image's end.
        Put(image, std::size_t(512 + 256 * n), slot);
        Put(image, std::size_t(4096 + 256 * n), slot);
    }
    for (int k = 1; k <= 10; ++k) {
        // Each name is 16 bytes: "DSP Preset " is 11, the two-digit number 2 more, then three
        // spaces.
        const std::string name =
            "DSP Preset " + std::string(k < 10 ? "0" : "") + std::to_string(k) + "   ";
        Put(image, std::size_t(3584 + 16 * (k - 1)), Bytes(name.begin(), name.end()));
    }
    // A 16-byte stamp at 4080 fills the space up to 4096, where the second copies begin.
    const std::string stamp = "Effect2015-08-15";
    Put(image, 4080, Bytes(stamp.begin(), stamp.end()));
    return image;
}

std::string Fixture(const std::string& name)
{
    // VELTRA_WORKBOOK_FIXTURES is a macro naming the folder of .xls fixtures.
    return std::string(VELTRA_WORKBOOK_FIXTURES) + "/" + name;
}

} // namespace

TEST(WorkbookConversion, BuildsTheWholeImageFromTheCells)
{
    const WorkbookConversion conversion = ConvertWorkbook(Valid());
    ASSERT_TRUE(conversion.accepted()) << conversion.RefusalMessage();
    const Bytes expected = ExpectedImage();
    ASSERT_EQ(conversion.image.size(), expected.size());
    // Compared byte by byte, so a failure names the first wrong address.
    for (std::size_t a = 0; a < expected.size(); ++a)
        ASSERT_EQ(int(conversion.image[a]), int(expected[a])) << "address " << a;
}

struct CellCase
{
    const char* name;
    int sheet, row, column;
    double value;
    std::size_t address; // in slot 0's first copy (or the header)
    Bytes stored;
};

TEST(WorkbookConversion, CellRulesRoundHalvesToEven)
{
    // Delay and volume cases list a float's four bytes lowest first, as IEEE 754 single precision
    // lays them out; 2.5 is 00 00 20 40.
    const CellCase cases[] = {
        {"gain -1.0 dB", 2, 3, 2, -1.0, 512, {251}},
        {"gain +10 dB", 2, 3, 2, 10.0, 512, {50}},
        {"gain -0.1 dB rounds to step 0", 2, 3, 2, -0.1, 512, {0}},
        {"1000 Hz", 2, 3, 3, 1000, 513, {145}},
        {"31.5 Hz", 2, 3, 3, 31.5, 513, {17}},
        {"Q 0.25 -> 2.5 -> 2", 2, 3, 4, 0.25, 514, {2}},
        {"Q 0.35 -> 3.5 -> 4", 2, 3, 4, 0.35, 514, {4}},
        {"-18 dB/Oct", 2, 21, 3, -18, 512 + 133, {2}},
        {"-6 dB/Oct", 2, 22, 8, -6, 512 + 153, {0}},
        {"delay 2.5", 2, 21, 12, 2.5, 512 + 192, {0x00, 0x00, 0x20, 0x40}},
        {"volume 80 of CH2", 2, 22, 15, 80, 512 + 212, {0x00, 0x00, 0xA0, 0x42}},
        {"delay 100, the longest", 2, 23, 12, 100, 512 + 200, {0x00, 0x00, 0xC8, 0x42}},
        {"volume 0", 2, 21, 15, 0, 512 + 208, {0x00, 0x00, 0x00, 0x00}},
        {"bypass fifth row", 2, 25, 24, 1, 512 + 168, {1}},
        {"limiter off of CH4", 2, 24, 32, 1, 512 + 228 + 18 + 5, {1}},
        {"header 12.5 -> 12", 1, 13 + 9, 2, 12.5, 9, {12}},
        {"header 255", 1, 30, 2, 255, 17, {255}},
    };
    for (const CellCase& c : cases) {
        Workbook book = Valid();
        // Case sheets count from 1, as in the messages, so the index is one less.
        book.sheets[std::size_t(c.sheet) - 1].set(c.row, c.column, c.value);
        const WorkbookConversion conversion = ConvertWorkbook(book);
        ASSERT_TRUE(conversion.accepted()) << c.name << ": " << conversion.RefusalMessage();
        const auto at = conversion.image.begin() + std::ptrdiff_t(c.address);
        EXPECT_EQ(Bytes(at, at + std::ptrdiff_t(c.stored.size())), c.stored) << c.name;
        // Only slot sheets have a second copy; sheet 1's header bytes exist once.
        if (c.sheet > 1) { // the second copy in sector 1 agrees
            const auto copy = at + 4096 - 512;
            EXPECT_EQ(Bytes(copy, copy + std::ptrdiff_t(c.stored.size())), c.stored) << c.name;
        }
    }
}

struct RefusalCase
{
    const char* name;
    int sheet, row, column;
    WorkbookCell cell;
    std::string listed; // the line the message must hold
};

// Each case puts one bad cell into Valid(). The message must list its sheet, row and column,
// counted from 1, with the value as shown and the reason. By the reasons, 20000 Hz gives byte 256,
// +6 dB/Oct gives slope -2 and 30 dB gives step 150. Delay must lie in 0..100 ms and volume in
// 0..80 dB, and NaN or infinity fails too.
TEST(WorkbookConversion, RefusesCellsThatGiveNoByteAndListsThem)
{
    const RefusalCase cases[] = {
        {"empty", 5, 4, 9, WorkbookCell{}, "sheet 5, row 4, column 9: (empty) (empty cell)"},
        {"text", 3, 21, 2, WorkbookCell::OfText("20 Hz"),
         "sheet 3, row 21, column 2: \"20 Hz\" (not a number)"},
        {"20000 Hz", 7, 3, 3, WorkbookCell::Of(20000),
         "sheet 7, row 3, column 3: 20000 (gives 256, outside 0..255)"},
        {"0 Hz", 12, 6, 33, WorkbookCell::Of(0),
         "sheet 12, row 6, column 33: 0 (a frequency must be above 0 Hz)"},
        {"negative value", 1, 20, 2, WorkbookCell::Of(-1),
         "sheet 1, row 20, column 2: -1 (gives -1, outside 0..255)"},
        {"slope of +6", 4, 24, 8, WorkbookCell::Of(6),
         "sheet 4, row 24, column 8: 6 (gives -2, outside 0..255)"},
        {"gain beyond a signed step", 2, 3, 2, WorkbookCell::Of(30),
         "sheet 2, row 3, column 2: 30 (gives the step 150, outside -128..127 (0.2 dB steps))"},
        {"delay NaN", 2, 21, 12, WorkbookCell::Of(std::nan("")),
         "sheet 2, row 21, column 12: nan (outside 0..100 ms)"},
        {"delay 1e39", 3, 22, 12, WorkbookCell::Of(1e39),
         "sheet 3, row 22, column 12: 1e+39 (outside 0..100 ms)"},
        {"delay -5", 4, 23, 12, WorkbookCell::Of(-5),
         "sheet 4, row 23, column 12: -5 (outside 0..100 ms)"},
        {"delay just over 100", 4, 23, 12, WorkbookCell::Of(100.01),
         "sheet 4, row 23, column 12: 100.01 (outside 0..100 ms)"},
        {"volume inf", 5, 24, 15, WorkbookCell::Of(HUGE_VAL),
         "sheet 5, row 24, column 15: inf (outside 0..80 dB)"},
        {"volume 1000", 12, 21, 15, WorkbookCell::Of(1000),
         "sheet 12, row 21, column 15: 1000 (outside 0..80 dB)"},
    };
    for (const RefusalCase& c : cases) {
        Workbook book = Valid();
        book.sheets[std::size_t(c.sheet) - 1].set(c.row, c.column, c.cell);
        const WorkbookConversion conversion = ConvertWorkbook(book);
        EXPECT_FALSE(conversion.accepted()) << c.name;
        // A refused conversion carries no image at all.
        EXPECT_TRUE(conversion.image.empty()) << c.name;
        EXPECT_NE(conversion.RefusalMessage().find(c.listed), std::string::npos)
            << c.name << ":\n"
            << conversion.RefusalMessage();
    }
}

// A missing twelfth sheet and eleven empty cells on sheet 11, row 3, columns 2 to 12, make a
// single message. The missing sheet is not counted among refused cells. The message lists the
// first eight cells, columns 2 to 9, and counts the other three.
TEST(WorkbookConversion, ShortWorkbookAndManyBadCellsMakeOneMessage)
{
    Workbook book = Valid();
    book.sheets.resize(11);
    for (int column = 2; column <= 12; ++column)
        book.sheets[10].set(3, column, WorkbookCell{});
    const WorkbookConversion conversion = ConvertWorkbook(book);
    ASSERT_FALSE(conversion.accepted());
    EXPECT_EQ(conversion.sheetCount, 11);
    EXPECT_EQ(conversion.refused.size(), 11u);
    const std::string message = conversion.RefusalMessage();
    EXPECT_NE(message.find("no file was changed"), std::string::npos);
    EXPECT_NE(message.find("It has 11 sheet(s); the conversion needs 12"), std::string::npos);
    // The first cells in order, then a count of the rest.
    EXPECT_NE(message.find("sheet 11, row 3, column 2: (empty)"), std::string::npos);
    EXPECT_NE(message.find("sheet 11, row 3, column 9: (empty)"), std::string::npos);
    EXPECT_EQ(message.find("column 10:"), std::string::npos);
    EXPECT_NE(message.find("and 3 more."), std::string::npos);

    // Twelve sheets of good cells convert; a thirteenth sheet is not read.
    book = Valid();
    book.sheets.emplace_back().set(3, 3, 0);
    EXPECT_TRUE(ConvertWorkbook(book).accepted());
}

TEST(XlsWorkbook, ReadsNumbersTextsAndEmptyCells)
{
    Workbook book;
    ASSERT_TRUE(ReadXlsWorkbook(Fixture("cell-kinds.xls"), book).ok());
    ASSERT_EQ(book.sheets.size(), 2u);
    const WorkbookSheet& s = book.sheets[0];
    EXPECT_EQ(s.cell(1, 1).kind, WorkbookCell::Kind::Number);
    EXPECT_EQ(s.cell(1, 1).number, 7);
    EXPECT_EQ(s.cell(1, 2).number, -2.5);
    EXPECT_EQ(s.cell(2, 1).kind, WorkbookCell::Kind::Text);
    EXPECT_EQ(s.cell(2, 1).text, "Freq Hz");
    EXPECT_EQ(s.cell(3, 3).kind, WorkbookCell::Kind::Empty); // a formula has no stored value
    // A cell beyond everything in the file reads as Empty, not as an error.
    EXPECT_EQ(s.cell(40, 40).kind, WorkbookCell::Kind::Empty);
}

TEST(XlsWorkbook, RefusesMissingAndForeignFiles)
{
    TempFolder folder;
    WriteText(folder.file("not.xls"), "Band,Gain\n1,0\n");
    // A FIFO in the workbook's place is refused at once, never waited on.
    ASSERT_TRUE(MakeFifo(folder.file("fifo.xls")));
    HangGuard guard;
    Workbook book;
    book.sheets.resize(3);
    for (const std::string& path :
         {folder.file("missing.xls"), folder.file("not.xls"), folder.file("fifo.xls")}) {
        const FileResult r = ReadXlsWorkbook(path, book);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error().find(path), std::string::npos) << r.error();
        EXPECT_EQ(book.sheets.size(), 3u); // left as it was
    }
}

TEST(XlsWorkbook, RefusedFixtureListsItsCellsThroughTheReader)
{
    Workbook book;
    // refused.xls reads without error; its bad cells only surface in the conversion's message.
    ASSERT_TRUE(ReadXlsWorkbook(Fixture("refused.xls"), book).ok());
    const std::string message = ConvertWorkbook(book).RefusalMessage();
    for (const char* line :
         {"sheet 3, row 21, column 12: (empty)", "sheet 4, row 5, column 6: \"x\" (not a number)",
          "sheet 7, row 3, column 3: 20000 (gives 256",
          "sheet 12, row 4, column 6: 0 (a frequency must be above 0 Hz)"})
        EXPECT_NE(message.find(line), std::string::npos) << line << "\n" << message;
}

TEST(XlsWorkbook, ReadsOnlyTheCellsTheConversionUses)
{
    // Each slot sheet also holds a note at row 1000, column 100; a 13th sheet
    // follows. Neither is read, the sheets are still counted.
    Workbook book;
    // With kConversionExtent, cells outside the used area are dropped while reading, yet the sheet
    // count still includes the thirteenth sheet.
    ASSERT_TRUE(ReadXlsWorkbook(Fixture("wide.xls"), book, kConversionExtent).ok());
    ASSERT_EQ(book.sheets.size(), 13u);
    EXPECT_EQ(book.sheets[1].cell(1000, 100).kind, WorkbookCell::Kind::Empty);
    EXPECT_EQ(book.sheets[12].cell(1, 1).kind, WorkbookCell::Kind::Empty);
    EXPECT_EQ(book.sheets[11].cell(6, 34).kind, WorkbookCell::Kind::Number); // last band's Q
    EXPECT_EQ(book.sheets[0].cell(30, 2).kind, WorkbookCell::Kind::Number);  // last header row
    EXPECT_TRUE(ConvertWorkbook(book).accepted()) << ConvertWorkbook(book).RefusalMessage();

    // Without an extent every cell is there.
    ASSERT_TRUE(ReadXlsWorkbook(Fixture("wide.xls"), book).ok());
    EXPECT_EQ(book.sheets[1].cell(1000, 100).text, "note");
    EXPECT_EQ(book.sheets[12].cell(1, 1).text, "not converted");
}

TEST(ConvertedDatabase, WritesImageFactoryFileAndPackageCopy)
{
    TempFolder folder;
    WriteAll(folder.file("SST25VF04.bin"), Bytes(8000, 0x11)); // a longer old image
    const Bytes image = ExpectedImage();
    // The old image is 8000 bytes, longer than the 6912 written, so equal contents show no old
    // tail is left.
    ASSERT_TRUE(WriteConvertedDatabase(folder.path().toStdString(), image, true).ok());
    const std::string package = "VELTRAFullSystem(PackageFiles)1.0.0-en/";
    for (const std::string& name :
         std::vector<std::string>{"SST25VF04.bin", "Factory.VELTRA", package + "SST25VF04.bin",
                                  package + "Factory.VELTRA"})
        EXPECT_EQ(ReadAll(folder.file(name)), image) << name;

    // Without the package copy only the two files change.
    TempFolder plain;
    ASSERT_TRUE(WriteConvertedDatabase(plain.path().toStdString(), image, false).ok());
    // Only the two files exist: no package folder and no leftover temporary file.
    EXPECT_EQ(QDir(plain.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({"Factory.VELTRA", "SST25VF04.bin"}));
}

TEST(ConvertedDatabase, AFailedWriteKeepsThePreviousFile)
{
    TempFolder folder;
    const Bytes old(6912, 0x22);
    WriteAll(folder.file("Factory.VELTRA"), old);
    // A read-only Factory.VELTRA makes the write fail; the message names the file and its old
    // bytes remain.
    MakeReadOnly(folder.file("Factory.VELTRA"));
    const FileResult r =
        WriteConvertedDatabase(folder.path().toStdString(), ExpectedImage(), false);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find("Factory.VELTRA"), std::string::npos) << r.error();
    EXPECT_EQ(ReadAll(folder.file("Factory.VELTRA")), old);
}

TEST(ConvertedDatabase, FirstStartCopiesTheFactoryFileOnlyWhereNothingIs)
{
    TempFolder shipped;
    const Bytes factory = ExpectedImage();
    WriteAll(shipped.file("Factory.VELTRA"), factory);

    TempFolder fresh;
    // In an empty folder, both the image and the factory file are written from the shipped file,
    // the image as a regular file rather than a link.
    ASSERT_TRUE(
        StartFromFactoryFile(fresh.path().toStdString(), shipped.file("Factory.VELTRA")).ok());
    EXPECT_EQ(ReadAll(fresh.file("SST25VF04.bin")), factory);
    EXPECT_EQ(ReadAll(fresh.file("Factory.VELTRA")), factory);
    EXPECT_FALSE(std::filesystem::is_symlink(fresh.file("SST25VF04.bin")));

    // An image of the operator's own is never replaced.
    TempFolder used;
    const Bytes own(6912, 0x33);
    WriteAll(used.file("SST25VF04.bin"), own);
    // Where an image exists it keeps its bytes, though the factory file is still written next to
    // it.
    ASSERT_TRUE(
        StartFromFactoryFile(used.path().toStdString(), shipped.file("Factory.VELTRA")).ok());
    EXPECT_EQ(ReadAll(used.file("SST25VF04.bin")), own);
    EXPECT_EQ(ReadAll(used.file("Factory.VELTRA")), factory);

    // Without a factory file nothing happens: the program starts empty as before.
    TempFolder none;
    // A missing shipped file is not an error and leaves the folder empty.
    ASSERT_TRUE(
        StartFromFactoryFile(none.path().toStdString(), shipped.file("missing.VELTRA")).ok());
    EXPECT_TRUE(QDir(none.path()).isEmpty());
}
