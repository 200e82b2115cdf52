#include "session/ImageDump.h"

#include "protocol/CommandPayloads.h"
#include "session/AppContext.h"
#include "session/BlockLine.h"

#include <QPointer>

namespace veltra {

namespace {

constexpr int kLastImageBlock = 216; // the image read ends with the first block above 215

} // namespace

ImageDump::ImageDump(AppContext& ctx, TransferProgress& progress, QObject* parent)
    : BlockTransfer(ctx, progress, parent)
{
}

QString ImageDump::imageFilePath() const
{
    return QString::fromStdString(ctx_.image().filePath());
}

QString ImageDump::readBackFilePath() const
{
    return ctx_.dataFolder() + QStringLiteral("/SST25VF04Buff.bin");
}

QString ImageDump::PathFor(Into into) const
{
    return into == Into::ReadBackFile ? readBackFilePath() : imageFilePath();
}

void ImageDump::Begin(Into into)
{
    into_ = into;
    capture_.Begin(PathFor(into).toStdString());
    Send(payload::RequestImageDump());
    ctx_.monitor().setSaveBin(true);
    progress_.set(true, 0, 100);
    Watch();
}

void ImageDump::Cancel()
{
    Unwatch();
    if (!capture_.active())
        return; // a save the monitor was asked for stays on
    capture_.Abandon();
    ctx_.monitor().setSaveBin(false);
}

bool ImageDump::active() const
{
    return ctx_.monitor().saveBin();
}

bool ImageDump::HandleBlock(const std::string& logLine)
{
    const auto block = ParseBlockLine(logLine, kImageBlockCommand);
    if (!block)
        return false;
    const int index = block->index;
    // Blocks can also come from a read the service console asked for.
    if (!capture_.active())
        capture_.Begin(PathFor(into_).toStdString());
    capture_.Write(std::size_t(index) * kTransferBlockBytes, block->data);
    Send(payload::AckImageBlock());
    // Sending can find the amplifier again after a lost link, which gives the read up.
    if (!capture_.active())
        return false;
    progress_.setValue(index * 100 / kLastImageBlock, 100);
    if (index < kLastImageBlock) {
        Watch();
        return false;
    }
    Unwatch();

    std::vector<std::uint8_t> content;
    const FileResult saved = capture_.Commit(content);
    if (!saved.ok())
        ReportFileError(saved); // a read-back is still compared with what arrived
    QPointer<ImageDump> self(this);
    if (into_ == Into::ReadBackFile)
        emit readBackStored(content);
    else
        emit imageStored(saved.ok());
    if (!self)
        return true;
    progress_.hide();
    ctx_.monitor().setSaveBin(false);
    return true;
}

} // namespace veltra
