#pragma once
// Builds a complete effect database (the 6912 bytes of sectors 0 and 1 of the
// image) from the developer's workbook:
//   sheet 1, column 2, rows 13..30      system block addresses 0..17
//   sheets 2..12                        preset slots 0..10, each written twice
//                                       (sector 0 and its second copy in sector 1)
// plus the database stamp and the ten factory preset names; every other byte
// of sector 0 is 0xFF, like erased flash.
//
// Nothing is guessed: a workbook with too few sheets, or any cell that is
// empty, not a number, or gives no byte (a byte outside 0..255, a frequency
// without a logarithm) is refused as a whole, with the cells listed.
#include "device/ImageLayout.h"
#include "store/Workbook.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veltra {

inline constexpr int kWorkbookSheetCount = 12; // system header and slots 0..10
// Every cell the conversion reads lies within the first 12 sheets, rows 1..30
// (the header's last row) and columns 1..34 (band 11's Q).
inline constexpr WorkbookExtent kConversionExtent{kWorkbookSheetCount, 30, 34};
inline constexpr char kConvertedDatabaseStamp[] = "Effect2015-08-15";

// "DSP Preset 01   " .. "DSP Preset 10   ": 16 characters, k = 1..10.
std::string FactoryPresetName(int k);

struct RefusedCell
{
    int sheet = 0;
    int row = 0;
    int column = 0;
    std::string value;  // as the cell shows it: a number, "text" in quotes, or (empty)
    std::string reason; // why it gives no byte
};

struct WorkbookConversion
{
    int sheetCount = 0;
    std::vector<RefusedCell> refused; // in sheet, row, column order
    std::vector<std::uint8_t> image;  // kTransferSize bytes; empty when refused

    bool accepted() const { return !image.empty(); }
    // One message for the developer: the sheet count when short, then the
    // first few refused cells and how many more there are.
    std::string RefusalMessage() const;
};

WorkbookConversion ConvertWorkbook(const Workbook& workbook);

} // namespace veltra
