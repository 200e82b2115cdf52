/*
 * Sends the first kImageBytes bytes of the image file to the amplifier as numbered blocks, then
 * checks the amplifier's read-back against the same file. SendBlocks sends one block and waits for
 * its acknowledgement before the next, ending with blocksSent or failed. Verify rereads the file
 * and either finishes the locks with verified(false) or pauses, shows the banner, sends the
 * confirmation and emits verified(true).
 */
#include "session/VerifiedUpload.h"

#include "device/ReplyKind.h"
#include "files/SafeFile.h"
#include "protocol/CommandPayloads.h"
#include "session/AppContext.h"
#include "session/BannerAnimation.h"
#include "session/SyncTexts.h"

#include <QPointer>
#include <algorithm>

namespace veltra {

namespace {

// Only a reply of at least three bytes that classifies as an upload acknowledgement ends the wait
// for a block.
bool IsUploadAck(const ReplyBuffer& reply)
{
    return reply.length >= 3 && cmd::ClassifyReply(reply.payload) == cmd::ReplyKind::UploadAck;
}

} // namespace

VerifiedUpload::VerifiedUpload(AppContext& ctx, TransferProgress& progress, BannerAnimation& banner,
                               const SyncTimings& timings, QObject* parent)
    : BlockTransfer(ctx, progress, parent), banner_(banner), timings_(timings)
{
}

void VerifiedUpload::SendBlocks()
{
    std::vector<std::uint8_t> image;
    const FileResult read = ReadFileBytes(ctx_.image().filePath(), 0, kImageBytes, image);
    if (!read.ok()) {
        ReportFileError(read);
        ctx_.locks().abandon();
        banner_.Hide();
        emit failed();
        return;
    }
    // Rounds up so a partial last block still counts: 1000 bytes in 64-byte blocks give (1000 +
    // 63) / 64 = 16.
    const int total = (kImageBytes + kTransferBlockBytes - 1) / kTransferBlockBytes; // 217
    progress_.set(true, 0, 100);
    QPointer<VerifiedUpload> self(this);
    // One block more than total: the amplifier expects number 218 as well.
    for (int i = 0; i <= total; ++i) {
        std::array<std::uint8_t, kTransferBlockBytes> data{};
        for (int j = 0; j < kTransferBlockBytes; ++j) {
            const std::size_t address = std::size_t(kTransferBlockBytes * i + j);
            // Addresses past what the file gave are sent as 0, which pads the last partial block
            // and the extra block.
            data[std::size_t(j)] = address < image.size() ? image[address] : 0;
        }
        Send(payload::WriteImageBlock(std::uint32_t(total), std::uint32_t(i + 1), data));
        const bool acknowledged = ctx_.channel().AwaitReply(timings_.uploadAckLimitMs, IsUploadAck);
        // If this object was destroyed during the wait, the QPointer is null and no member is
        // touched.
        if (!self)
            return;
        if (!acknowledged) {
            // The upload is over: the controls take input again and the menu
            // can retry it.
            progress_.hide();
            banner_.Hide();
            ctx_.locks().finish();
            ctx_.dialogs().message(Dialogs::Icon::Information, QStringLiteral("OK"),
                                   sync_text::kLoadError);
            emit failed();
            return;
        }
        // Integer percent: after index 108 of 217 it shows 49, and the extra block's index equals
        // total, so it ends at 100.
        progress_.set(true, i * 100 / total, 100);
    }
    emit blocksSent();
}

void VerifiedUpload::Verify(std::vector<std::uint8_t> readBack)
{
    // Zero-pads a short read-back to at least kImageBytes so std::equal, which walks the file's
    // bytes, has that many read-back bytes to compare.
    readBack.resize(std::max<std::size_t>(readBack.size(), kImageBytes), 0);
    std::vector<std::uint8_t> image;
    const FileResult read = ReadFileBytes(ctx_.image().filePath(), 0, kImageBytes, image);
    if (!read.ok())
        ReportFileError(read);
    const bool equal = read.ok() && std::equal(image.begin(), image.end(), readBack.begin());
    if (!equal) {
        // A file error was already reported, so the mismatch dialog appears only when both sides
        // were read.
        if (read.ok())
            ctx_.dialogs().message(Dialogs::Icon::Information, QStringLiteral("OK"),
                                   sync_text::kVerifyFailed);
        ctx_.locks().finish();
        emit verified(false);
        return;
    }
    QPointer<VerifiedUpload> self(this);
    ctx_.channel().Pause(timings_.verifiedPauseMs);
    if (!self)
        return;
    banner_.Show(4);
    Send(payload::ConfirmImageVerified());
    emit verified(true);
}

} // namespace veltra
