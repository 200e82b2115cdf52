/*
 * Builds the database image from a Workbook. A buffer filled with 0xFF receives the header bytes
 * from sheet 1. Each slot is converted from sheets 2 to 12 and copied to both its sector-0 address
 * and its second-copy address, and then the factory names and the stamp are written. SheetReader
 * reads each cell through one Rule; for every cell that gives no value it appends a RefusedCell
 * instead of stopping, so one pass collects every problem. Put and PutFloat skip the writes of
 * refused cells. The image is kept only when there are enough sheets and nothing was refused.
 */
#include "store/WorkbookConversion.h"

#include "device/ChannelParameters.h"
#include "device/ValueCodec.h"
#include "scales/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>

namespace veltra {
namespace {

namespace L = layout;

constexpr int kHeaderSheet = 1;
constexpr int kHeaderColumn = 2;
constexpr int kHeaderFirstRow = 13;
constexpr int kBandRow = 3;   // + group
constexpr int kGroupRow = 21; // + group
constexpr int kBypassColumn = 24;
constexpr int kLimiterColumn = 27;
constexpr std::size_t kMessageCells = 8;

// The frequency rule's step: three decades over 256 indices.
constexpr double kFrequencyStep = 0.01171875;

enum class Rule
{
    Value,     // the value itself
    Gain,      // dB -> signed step of 0.2 dB, two's complement
    Frequency, // Hz -> index log10(f / 20) / step
    Q,         // 10 x value
    Slope,     // dB/Oct -> -6 = 0 .. -24 = 3
};

std::string NumberText(double value)
{
    char text[32];
    // %.15g keeps up to 15 significant digits, so 2.5 shows as 2.5 and 1e20 as 1e+20; a value with
    // more digits shows rounded.
    std::snprintf(text, sizeof(text), "%.15g", value);
    return text;
}

std::string CellText(const WorkbookCell& cell)
{
    switch (cell.kind) {
    case WorkbookCell::Kind::Empty:
        return "(empty)";
    case WorkbookCell::Kind::Number:
        return NumberText(cell.number);
    case WorkbookCell::Kind::Text:
        break;
    }
    // Texts are quoted so that a text "12" can be told apart from the number 12 in the message.
    return "\"" + cell.text + "\"";
}

// Reads cells of one sheet into bytes, collecting every cell that gives none.
class SheetReader
{
public:
    SheetReader(const WorkbookSheet& sheet, int number, std::vector<RefusedCell>& refused)
        : sheet_(sheet), number_(number), refused_(refused)
    {
    }

    std::optional<std::uint8_t> Byte(int row, int column, Rule rule)
    {
        const std::optional<double> value = Number(row, column);
        if (!value)
            return std::nullopt;
        const double x = *value;
        double result = 0;
        switch (rule) {
        case Rule::Value:
            result = RoundHalfEven(x);
            break;
        case Rule::Q:
            // For example, a Q of 0.7 gives 7.
            result = RoundHalfEven(10 * x);
            break;
        case Rule::Slope:
            // -6 dB/Oct gives 0, -12 gives 1 and -24 gives 3. A slope of 0 gives -1, which the
            // range check below refuses.
            result = RoundHalfEven(x / -6 - 1);
            break;
        case Rule::Frequency:
            // The negated test also catches NaN. Only positive frequencies have a logarithm.
            if (!(x > 0)) {
                Refuse(row, column, "a frequency must be above 0 Hz");
                return std::nullopt;
            }
            // For example, 1000 Hz gives log10(50) / 0.01171875 ≈ 144.98, which rounds to 145.
            // Above about 19.7 kHz the index rounds past 255, and well below 20 Hz it turns
            // negative; both are refused below.
            result = RoundHalfEven(std::log10(x / 20) / kFrequencyStep);
            break;
        case Rule::Gain: {
            // The sign of the rounded step decides the encoding, so a gain that
            // rounds to 0 from below (-0.1 dB) is stored as 0, not as 256.
            const double step = RoundHalfEven(5 * x);
            // For example, +3 dB gives step 15. -26 dB gives -130 and is refused.
            if (step < -128 || step > 127) {
                Refuse(row, column,
                       "gives the step " + NumberText(step) + ", outside -128..127 (0.2 dB steps)");
                return std::nullopt;
            }
            // The byte encoding is left to codec::EncodeGainStep, so the 0..255 check below never
            // applies to gains.
            return codec::EncodeGainStep(int(step));
        }
        }
        // Applies to the Value, Q, Slope and Frequency results.
        if (result < 0 || result > 255) {
            Refuse(row, column, "gives " + NumberText(result) + ", outside 0..255");
            return std::nullopt;
        }
        return std::uint8_t(result);
    }

    // A delay or volume the controls cannot hold (NaN and infinities too) is
    // refused like a byte out of range, never stored for the amplifier to play.
    std::optional<std::array<std::uint8_t, 4>> Float(int row, int column, double max,
                                                     const char* unit)
    {
        const std::optional<double> value = Number(row, column);
        if (!value)
            return std::nullopt;
        // Written negated so that NaN fails as well, since every comparison with NaN is false.
        if (!(*value >= 0 && *value <= max)) {
            Refuse(row, column, "outside 0.." + NumberText(max) + " " + unit);
            return std::nullopt;
        }
        return codec::FloatToBytes(float(*value));
    }

private:
    std::optional<double> Number(int row, int column)
    {
        const WorkbookCell& cell = sheet_.cell(row, column);
        if (cell.kind == WorkbookCell::Kind::Number)
            return cell.number;
        // Text cells, which include dates and times, all count as not a number.
        Refuse(row, column, cell.kind == WorkbookCell::Kind::Empty ? "empty cell" : "not a number");
        return std::nullopt;
    }

    void Refuse(int row, int column, std::string reason)
    {
        // The cell is looked up again so that the message shows what the cell holds.
        refused_.push_back(
            {number_, row, column, CellText(sheet_.cell(row, column)), std::move(reason)});
    }

    // sheet_ and refused_ are references, so a reader must not outlive the sheet or the result
    // whose refused list it fills.
    const WorkbookSheet& sheet_;
    // The 1-based sheet number that refusals report.
    int number_;
    std::vector<RefusedCell>& refused_;
};

void Put(std::uint8_t* at, std::optional<std::uint8_t> value)
{
    // A refused cell writes nothing, so its byte keeps its earlier value. The image is discarded
    // anyway whenever anything was refused.
    if (value)
        *at = *value;
}

void PutFloat(std::uint8_t* at, const std::optional<std::array<std::uint8_t, 4>>& value)
{
    if (value)
        std::copy(value->begin(), value->end(), at);
}

// One preset slot from its sheet. Offsets no cell supplies (169..191) stay 0.
std::array<std::uint8_t, L::kSlotSize> ConvertSlot(SheetReader& sheet)
{
    std::array<std::uint8_t, L::kSlotSize> slot{};
    for (int g = 0; g < L::kGroupCount; ++g) {
        // Group g's bands lie on row 3 + g; its other settings lie on row 21 + g.
        const int bandRow = kBandRow + g;
        for (int b = 0; b < L::kBandCount; ++b) {
            std::uint8_t* band = slot.data() + L::slot::EqBand(g, b);
            // Band b's gain, frequency and Q lie in columns 2 + 3b to 4 + 3b; for example, b = 1
            // reads columns 5 to 7.
            const int column = 2 + 3 * b;
            Put(band + L::band::kGain, sheet.Byte(bandRow, column, Rule::Gain));
            Put(band + L::band::kFrequency, sheet.Byte(bandRow, column + 1, Rule::Frequency));
            Put(band + L::band::kQ, sheet.Byte(bandRow, column + 2, Rule::Q));
        }
        const int row = kGroupRow + g;
        // The high pass starts at column 2 and the low pass at column 7. Each takes four columns:
        // corner, slope, bypass and a fourth byte, so the low pass reads columns 7 to 10.
        const std::array<std::pair<L::Address, int>, 2> crossovers{
            {{L::slot::HighPass(g), 2}, {L::slot::LowPass(g), 7}}};
        for (const auto& [offset, column] : crossovers) {
            std::uint8_t* record = slot.data() + offset;
            Put(record + L::crossover::kCorner, sheet.Byte(row, column, Rule::Value));
            Put(record + L::crossover::kSlope, sheet.Byte(row, column + 1, Rule::Slope));
            Put(record + L::crossover::kBypass, sheet.Byte(row, column + 2, Rule::Value));
            Put(record + L::crossover::kFourth, sheet.Byte(row, column + 3, Rule::Value));
        }
        // The delay is read from column 12, the volume from column 15, the phase from column 18
        // and the extra byte from column 21.
        PutFloat(slot.data() + L::slot::Delay(g), sheet.Float(row, 12, kMaxDelay, "ms"));
        PutFloat(slot.data() + L::slot::Volume(g), sheet.Float(row, 15, kMaxOutputVolume, "dB"));
        Put(slot.data() + L::slot::Phase(g), sheet.Byte(row, 18, Rule::Value));
        Put(slot.data() + L::slot::GroupExtra(g), sheet.Byte(row, 21, Rule::Value));
        // Limiter byte i is read from column 27 + i.
        for (L::Address i = 0; i < L::slot::kLimiterSize; ++i)
            Put(slot.data() + L::slot::Limiter(g) + i,
                sheet.Byte(row, kLimiterColumn + int(i), Rule::Value));
    }
    // The bypass column has five rows: the four groups, then offset 168.
    for (int i = 0; i <= L::kGroupCount; ++i)
        Put(slot.data() + L::slot::EqBypass(0) + L::Address(i),
            sheet.Byte(kGroupRow + i, kBypassColumn, Rule::Value));
    return slot;
}

void PutText(std::vector<std::uint8_t>& image, L::Address at, const std::string& text)
{
    // Copies only the characters with no terminating zero, so a 16-character name fills exactly
    // its 16 bytes.
    std::copy(text.begin(), text.end(), image.begin() + at);
}

} // namespace

std::string FactoryPresetName(int k)
{
    // One byte more than the name, for snprintf's terminating zero. The three trailing spaces pad
    // "DSP Preset 01" out to 16 characters.
    char name[L::kPresetNameSize + 1];
    std::snprintf(name, sizeof(name), "DSP Preset %02d   ", k);
    return name;
}

WorkbookConversion ConvertWorkbook(const Workbook& workbook)
{
    WorkbookConversion result;
    result.sheetCount = int(workbook.sheets.size());
    // Every byte that no cell, name or stamp writes stays 0xFF.
    std::vector<std::uint8_t> image(L::kTransferSize, 0xFF);

    // Sheet 1 is read even when there are too few sheets, so its refused cells appear alongside
    // the sheet-count message.
    if (!workbook.sheets.empty()) {
        SheetReader header(workbook.sheets[0], kHeaderSheet, result.refused);
        // Header address a comes from row 13 + a of column 2; for example, address 17 comes from
        // row 30.
        for (L::Address a = 0; a < L::kSystemHeaderSize; ++a)
            Put(&image[a], header.Byte(kHeaderFirstRow + int(a), kHeaderColumn, Rule::Value));
    }
    // Sheets beyond 12 are ignored. With 5 sheets this gives 4 slots, still converted so that
    // their cells can be reported. With no sheets it is -1 and the loop does nothing.
    const int slotSheets = std::min(result.sheetCount, kWorkbookSheetCount) - 1;
    for (int n = 0; n < slotSheets; ++n) {
        // Sheet n + 2, counted from 1, holds slot n.
        SheetReader sheet(workbook.sheets[std::size_t(n) + 1], n + 2, result.refused);
        const auto slot = ConvertSlot(sheet);
        std::copy(slot.begin(), slot.end(), image.begin() + L::SlotBase(n));
        std::copy(slot.begin(), slot.end(), image.begin() + L::SecondCopySlotBase(n));
    }
    for (int k = 1; k <= L::kPresetCount; ++k)
        PutText(image, L::PresetNameAddress(k), FactoryPresetName(k));
    PutText(image, L::kDatabaseStampAddress, kConvertedDatabaseStamp);

    // Orders the list by sheet, then row, then column; entries at the same position keep the order
    // in which they were found.
    std::stable_sort(result.refused.begin(), result.refused.end(),
                     [](const RefusedCell& a, const RefusedCell& b) {
                         return std::tie(a.sheet, a.row, a.column) <
                                std::tie(b.sheet, b.row, b.column);
                     });
    // Both conditions are needed, because a short workbook can still have no refused cells.
    if (result.sheetCount >= kWorkbookSheetCount && result.refused.empty())
        result.image = std::move(image);
    return result;
}

std::string WorkbookConversion::RefusalMessage() const
{
    if (accepted())
        return {};
    std::string text = "The workbook was not converted; no file was changed.";
    if (sheetCount < kWorkbookSheetCount)
        text += "\nIt has " + std::to_string(sheetCount) + " sheet(s); the conversion needs " +
                std::to_string(kWorkbookSheetCount) +
                ": the system header and the preset slots 0 to 10.";
    if (!refused.empty())
        text += "\nCells that give no value:";
    // At most eight cells are listed. With 11 refused cells, eight lines appear, followed by "and
    // 3 more.".
    for (std::size_t i = 0; i < refused.size() && i < kMessageCells; ++i) {
        const RefusedCell& c = refused[i];
        text += "\nsheet " + std::to_string(c.sheet) + ", row " + std::to_string(c.row) +
                ", column " + std::to_string(c.column) + ": " + c.value + " (" + c.reason + ")";
    }
    if (refused.size() > kMessageCells)
        text += "\nand " + std::to_string(refused.size() - kMessageCells) + " more.";
    return text;
}

} // namespace veltra
