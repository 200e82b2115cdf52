#pragma once
// The developer's workbook conversion. The third-party reader of the workbook
// format runs only in a child process with limits ("veltra-image read-cells
// WORKBOOK"), which prints the cells the conversion reads: a damaged file
// then cannot take the asking program down, nor swell it with sheets that
// claim millions of cells. The cells it prints are read and converted here.
#include "platform/LimitedProcess.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace veltra {

struct ConvertedWorkbook
{
    std::vector<std::uint8_t> image; // the 6912 bytes of the database; empty when refused
    QString refusal;                 // refused: why, for the developer
    bool cancelled = false;          // stopped by the caller; refusal says so

    bool accepted() const { return !image.empty(); }
};

// The converter installed beside this program (the build puts every program
// in one folder; the package keeps them in one private program folder).
QString ConverterProgram();

// One conversion at a time, the reader's child waited for without blocking:
// finished() comes through the event loop.
class WorkbookConversionRun : public QObject
{
    Q_OBJECT
public:
    explicit WorkbookConversionRun(QString converter = ConverterProgram(),
                                   ProcessLimits limits = {}, QObject* parent = nullptr);

    void start(const QString& workbook);
    void cancel() { child_.cancel(); }
    // Blocks until the result is there, for programs without an event loop.
    ConvertedWorkbook waitForResult();

    bool running() const { return child_.running(); }
    qint64 processId() const { return child_.processId(); }

signals:
    void finished(const veltra::ConvertedWorkbook& result);

private:
    ConvertedWorkbook resultOf(const ProcessOutcome& run) const;

    QString converter_;
    LimitedProcess child_;
    QString workbook_;
    ConvertedWorkbook result_;
};

ConvertedWorkbook ConvertWorkbookApart(const QString& workbook,
                                       const QString& converter = ConverterProgram(),
                                       const ProcessLimits& limits = {});

} // namespace veltra
