// The block transfers of SyncSession: image read and upload, read-back check
// and working-block retrieval.
#include "app/AppContext.h"
#include "app/BlockLine.h"
#include "app/SyncSession.h"
#include "app/SyncTexts.h"
#include "device/ReplyKind.h"
#include "protocol/CommandPayloads.h"
#include "store/SafeFile.h"

#include <QPointer>
#include <QTimer>

namespace veltra {

namespace {

constexpr int kBlockSize = int(layout::kTransferBlockSize);
constexpr int kLastImageBlock = 216;   // the image read ends with the first block above 215
constexpr int kLastWorkingBlock = 128; // the working-block read ends with the first above 127
constexpr int kWorkingProgressMax = 128;

bool IsUploadAck(const ReplyBuffer& reply)
{
    return reply.length >= 3 && cmd::ClassifyReply(reply.payload) == cmd::ReplyKind::UploadAck;
}

} // namespace

void SyncSession::BeginImageRead(bool verify)
{
    // The received blocks are gathered and put into the file in one piece when
    // the last one is in, so an interrupted read never leaves a half-written file.
    capture_.Begin((verify ? verifyFilePath() : imageFilePath()).toStdString());
    Send(payload::RequestImageDump());
    ctx_.monitor.setSaveBin(true);
    SetProgress(true, 0, 100);
    blockCounter_ = 0;
    verifying_ = verify;
    // A working-block retrieval still under way is given up: the read ends with
    // one of its own, and the two would share the block count (a working block
    // still in flight would then look out of order and end the program).
    workingRetrievalActive_ = false;
}

void SyncSession::RunUpload()
{
    std::vector<std::uint8_t> image;
    const FileResult read = ReadFileBytes(ctx_.image.filePath(), 0, kImageBytes, image);
    if (!read.ok()) {
        ReportFileError(read);
        ctx_.syncBusy = false;
        SetBanner({});
        processTimer_->stop();
        emit uploadFailed();
        return;
    }
    const int total = (kImageBytes + kBlockSize - 1) / kBlockSize; // 217
    SetProgress(true, 0, 100);
    QPointer<SyncSession> self(this);
    // One block more than total: the amplifier expects number 218 as well.
    for (int i = 0; i <= total; ++i) {
        std::array<std::uint8_t, kBlockSize> data{};
        for (int j = 0; j < kBlockSize; ++j) {
            const std::size_t address = std::size_t(kBlockSize * i + j);
            data[std::size_t(j)] = address < image.size() ? image[address] : 0;
        }
        Send(payload::WriteImageBlock(std::uint32_t(total), std::uint32_t(i + 1), data));
        const bool acknowledged = ctx_.channel.AwaitReply(timings_.uploadAckLimitMs, IsUploadAck);
        if (!self)
            return;
        if (!acknowledged) {
            // The progress bar and syncBusy stay: the amplifier needs a new connection.
            ctx_.dialogs.message(Dialogs::Icon::Information, QStringLiteral("OK"),
                                 sync_text::kLoadError);
            emit uploadFailed();
            return;
        }
        SetProgress(true, i * 100 / total, 100);
    }
    BeginImageRead(/*verify=*/true);
}

bool SyncSession::HandleImageBlock(const std::string& logLine)
{
    const auto block = ParseBlockLine(logLine, kImageBlockCommand);
    if (!block)
        return false;
    currentBlock_ = block->index;
    // Blocks can also come from a read the service console asked for.
    if (!capture_.active())
        capture_.Begin((verifying_ ? verifyFilePath() : imageFilePath()).toStdString());
    capture_.Write(std::size_t(currentBlock_) * kBlockSize, block->data);
    Send(payload::AckImageBlock());
    SetProgress(progress_.visible, currentBlock_ * 100 / kLastImageBlock, 100);
    if (currentBlock_ < kLastImageBlock)
        return false;
    QPointer<SyncSession> self(this);
    if (verifying_ ? !FinishVerification() : !FinishImageRead())
        return true;
    if (!self)
        return true;
    SetProgress(false, progress_.value, progress_.maximum);
    ctx_.monitor.setSaveBin(false);
    return true;
}

bool SyncSession::FinishImageRead()
{
    std::vector<std::uint8_t> content;
    const FileResult saved = capture_.Commit(content);
    if (!saved.ok())
        ReportFileError(saved);
    effectsCountdown_ = 0;
    effectsTimer_->start();
    retrievalRequested_ = true;
    workingRetrievalActive_ = true;
    emit imageRetrieved(saved.ok());
    return true;
}

bool SyncSession::FinishVerification()
{
    std::vector<std::uint8_t> readBack;
    const FileResult saved = capture_.Commit(readBack);
    if (!saved.ok())
        ReportFileError(saved); // the comparison below still uses what arrived
    readBack.resize(std::max<std::size_t>(readBack.size(), kImageBytes), 0);

    std::vector<std::uint8_t> image;
    const FileResult read = ReadFileBytes(ctx_.image.filePath(), 0, kImageBytes, image);
    if (!read.ok())
        ReportFileError(read);
    const bool equal = read.ok() && std::equal(image.begin(), image.end(), readBack.begin());
    if (!equal) {
        if (read.ok())
            ctx_.dialogs.message(Dialogs::Icon::Information, QStringLiteral("OK"),
                                 sync_text::kVerifyFailed);
        ctx_.syncBusy = false;
        ctx_.locks.unlockAll();
        emit verificationFinished(false);
        return true;
    }
    QPointer<SyncSession> self(this);
    ctx_.channel.Pause(timings_.verifiedPauseMs);
    if (!self)
        return false;
    ShowBanner(4);
    Send(payload::ConfirmImageVerified());
    effectsCountdown_ = 20;
    effectsTimer_->start();
    retrievalRequested_ = true;
    workingRetrievalActive_ = true;
    emit verificationFinished(true);
    return true;
}

bool SyncSession::HandleWorkingBlock(const std::string& logLine)
{
    const auto block = ParseBlockLine(logLine, kWorkingBlockCommand);
    if (!block)
        return false;
    currentBlock_ = block->index;
    if (currentBlock_ != blockCounter_) {
        ctx_.dialogs.message(Dialogs::Icon::Warning, QStringLiteral("Warning"),
                             sync_text::kOutOfOrder);
        // Ending the program should not return; if it does, nothing more of
        // this retrieval is taken.
        workingRetrievalActive_ = false;
        ctx_.EndProgram();
        return true;
    }
    // blockCounter never passes the last block, so the block fits the buffer.
    std::copy(block->data.begin(), block->data.end(),
              assembly_.begin() + std::ptrdiff_t(currentBlock_) * kBlockSize);
    Send(payload::AckWorkingBlock());
    if (currentBlock_ < kLastWorkingBlock) {
        SetProgress(progress_.visible, currentBlock_, kWorkingProgressMax);
        ++blockCounter_;
        return false;
    }
    FinishWorkingBlockRetrieval();
    return true;
}

void SyncSession::FinishWorkingBlockRetrieval()
{
    SetProgress(false, progress_.value, progress_.maximum);
    workingRetrievalActive_ = false;
    ctx_.image.CopyIntoMemory(0, std::span(assembly_).first(kWorkingCopyBytes));
    ctx_.image.LoadSystemValues();
    const FileResult recalled = ctx_.image.RecallSlot(0);
    if (!recalled.ok()) // slot 0 is the working slot itself; the file is not read
        ReportFileError(recalled);
    ShowBanner(5);
    QPointer<SyncSession> self(this);
    if (refreshFromImage)
        refreshFromImage(); // sends every refreshed value, pumping events
    if (!self)
        return;
    ctx_.syncBusy = false;
    ctx_.locks.unlockAll();
    emit workingBlockRetrieved();
}

} // namespace veltra
