#pragma once
// The developer's workbook conversion, done by the converter program
// ("veltra-image convert WORKBOOK FOLDER") in a child process with limits:
// the third-party reader of the workbook format then cannot take the window
// down with a damaged file, nor swell it with a file whose sheets claim
// millions of cells. The database it writes into a private folder is read
// back; any failure of the child is a refusal with its message.
#include "platform/LimitedProcess.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace veltra {

struct ConvertedWorkbook
{
    std::vector<std::uint8_t> image; // the 6912 bytes of the database; empty when refused
    QString refusal;                 // refused: the converter's message, or what stopped it

    bool accepted() const { return !image.empty(); }
};

// The converter installed beside this program (the build puts every program
// in one folder; the package keeps them in one private program folder).
QString ConverterProgram();

ConvertedWorkbook ConvertWorkbookApart(const QString& workbook,
                                       const QString& converter = ConverterProgram(),
                                       const ProcessLimits& limits = {});

} // namespace veltra
