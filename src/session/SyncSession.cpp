#include "session/SyncSession.h"

#include "protocol/CommandPayloads.h"
#include "session/AppContext.h"
#include "session/BannerAnimation.h"
#include "session/SyncTexts.h"

#include <QPointer>
#include <QTimer>

namespace veltra {

namespace {

QTimer* MakeTimer(QObject* owner, const char* name, int intervalMs)
{
    auto* timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

SyncSession::SyncSession(AppContext& ctx, BannerAnimation& banner, SyncTimings timings,
                         QObject* parent)
    : QObject(parent), ctx_(ctx), banner_(banner), timings_(timings), imageDump_(ctx, progress_),
      upload_(ctx, progress_, banner, timings_), working_(ctx, progress_, banner),
      downLoadTimer_(MakeTimer(this, "DownLoadTimer", 20)),
      effectsTimer_(MakeTimer(this, "EffectsTimer", 200))
{
    connect(downLoadTimer_, &QTimer::timeout, this, &SyncSession::DownLoadTimerTick);
    connect(effectsTimer_, &QTimer::timeout, this, &SyncSession::EffectsTimerTick);
    connect(&progress_, &TransferProgress::changed, this, &SyncSession::progressChanged);

    connect(&imageDump_, &ImageDump::imageStored, this, &SyncSession::AfterImageDump);
    connect(&upload_, &VerifiedUpload::blocksSent, this,
            [this] { BeginImageDump(ImageDump::Into::ReadBackFile); });
    connect(&imageDump_, &ImageDump::readBackStored, &upload_, &VerifiedUpload::Verify);
    connect(&upload_, &VerifiedUpload::verified, this, &SyncSession::AfterVerification);
    connect(&upload_, &VerifiedUpload::failed, this, [this] {
        ShowImageAfterUpload();
        emit uploadFailed();
    });
    // The amplifier's values replace everything: what was edited before cannot be undone.
    connect(&working_, &WorkingBlockRetrieval::imageUpdated, this,
            [this] { ctx_.editor().StartNewHistory(); });
    connect(&working_, &WorkingBlockRetrieval::imageUpdated, this,
            &SyncSession::workingBlockApplied);
    connect(&working_, &WorkingBlockRetrieval::finished, this, &SyncSession::workingBlockRetrieved);

    for (BlockTransfer* transfer : std::initializer_list<BlockTransfer*>{&imageDump_, &working_}) {
        transfer->setStallLimit(timings_.stallLimitMs);
        connect(transfer, &BlockTransfer::stalled, this, &SyncSession::OnStalled);
    }

    connect(&ctx_.logProcessor(), &LogProcessor::programEnding, this, &SyncSession::Halt);
    ctx_.logProcessor().setImageBlocks(&imageDump_);
    ctx_.logProcessor().setWorkingBlocks(&working_);
}

SyncSession::~SyncSession()
{
    ctx_.logProcessor().setImageBlocks(nullptr);
    ctx_.logProcessor().setWorkingBlocks(nullptr);
}

void SyncSession::OnMainWindowLoad()
{
    effectsCountdown_ = 2;
    effectsTimer_->start();
    versionRequestPending_ = true;
}

void SyncSession::RequestWorkingBlockRetrieval()
{
    RetrieveWorkingBlockAfter(0);
}

void SyncSession::RetrieveWorkingBlockAfter(int ticks)
{
    retrievalRequested_ = true;
    effectsCountdown_ = ticks;
    effectsTimer_->start();
}

void SyncSession::MenuRead()
{
    const auto answer =
        ctx_.dialogs().message(Dialogs::Icon::Question, kProgramTitle + sync_text::kCaptionSuffix,
                               sync_text::kSyncQuestion, Dialogs::Buttons::YesNo);
    if (answer != Dialogs::Answer::Yes)
        return;
    // Without an amplifier no block would ever come: say so rather than wait for them.
    if (!StartImageRetrieval())
        ctx_.dialogs().message(Dialogs::Icon::Warning, kProgramTitle + sync_text::kCaptionSuffix,
                               sync_text::kNotConnected);
}

bool SyncSession::StartImageRetrieval()
{
    if (!ctx_.connected())
        return false;
    downloadCountdown_ = 0;
    downLoadTimer_->start();
    mode_ = Mode::Retrieval;
    ctx_.locks().begin();
    return true;
}

void SyncSession::ScheduleUpload()
{
    // Without an amplifier nothing would acknowledge the blocks.
    if (!ctx_.connected())
        return;
    // A working-block retrieval under way or asked for is given up: the upload ends
    // with one of its own, and one finishing meanwhile would apply the amplifier's old
    // values, send them all again inside the upload's waits (taking its acknowledgements)
    // and unlock the controls.
    retrievalRequested_ = false;
    working_.Cancel();
    banner_.Start(); // stays up until a later countdown hides it
    downloadCountdown_ = 0;
    downLoadTimer_->start();
    mode_ = Mode::Upload;
    ctx_.locks().begin();
    // The file is the image from now on, whatever becomes of the upload: memory follows it
    // at once, so that no exit save writes the former settings into the new file.
    FileResult taken = ctx_.image().LoadImage();
    if (taken)
        taken = ctx_.image().RecallSlot(0);
    if (!taken)
        ctx_.diagnostics().append(QString::fromStdString(taken.error()));
    ctx_.editor().StartNewHistory();
    uploading_ = true;
}

void SyncSession::ShowImageAfterUpload()
{
    // The amplifier's working block will not follow: the window shows what the image holds.
    uploading_ = false;
    emit workingBlockApplied();
}

void SyncSession::Reconnected()
{
    CancelTransfers();
    RequestWorkingBlockRetrieval();
}

void SyncSession::Halt()
{
    downLoadTimer_->stop();
    effectsTimer_->stop();
    retrievalRequested_ = false;
    versionRequestPending_ = false;
    CancelTransfers();
}

void SyncSession::CancelTransfers()
{
    uploading_ = false; // a working-block retrieval follows, or nothing at all
    imageDump_.Cancel();
    working_.Cancel();
    progress_.hide();
}

void SyncSession::OnStalled()
{
    const bool uploading = uploading_;
    CancelTransfers();
    banner_.Hide();
    ctx_.locks().finish();
    ctx_.dialogs().message(Dialogs::Icon::Warning, kProgramTitle + sync_text::kCaptionSuffix,
                           sync_text::kTransferStalled);
    if (uploading)
        ShowImageAfterUpload();
    emit transferStalled();
}

void SyncSession::DownLoadTimerTick()
{
    if (--downloadCountdown_ >= 0)
        return;
    downLoadTimer_->stop();
    downloadCountdown_ = 0;
    if (mode_ == Mode::Retrieval)
        BeginImageDump(ImageDump::Into::ImageFile);
    else
        upload_.SendBlocks();
}

void SyncSession::BeginImageDump(ImageDump::Into into)
{
    imageDump_.Begin(into);
    // A working-block retrieval still under way is given up: the read ends with
    // one of its own, and a working block still in flight would look out of
    // order to it and end the program.
    working_.Cancel();
}

void SyncSession::AfterImageDump(bool saved)
{
    RetrieveWorkingBlockAfter(0);
    working_.AcceptBlocks();
    emit imageRetrieved(saved);
}

void SyncSession::AfterVerification(bool equal)
{
    if (equal) {
        uploading_ = false; // the amplifier's working block follows
        RetrieveWorkingBlockAfter(20);
        working_.AcceptBlocks();
    } else {
        ShowImageAfterUpload();
    }
    emit verificationFinished(equal);
}

void SyncSession::EffectsTimerTick()
{
    --effectsCountdown_;
    emit windowEnabledChanged(false);
    if (ctx_.connected())
        ctx_.locks().lockAll();
    if (effectsCountdown_ >= 0)
        return;
    effectsCountdown_ = 0;
    effectsTimer_->stop();
    emit windowEnabledChanged(true);
    if (retrievalRequested_) {
        retrievalRequested_ = false;
        working_.Start();
        // The blocks are handled by the log processing meanwhile; the pause
        // only keeps the version request behind them.
        QPointer<SyncSession> self(this);
        ctx_.channel().Pause(timings_.retrievalPauseMs);
        if (!self)
            return;
    }
    if (versionRequestPending_) {
        versionRequestPending_ = false;
        ctx_.SendAndWait(payload::ReadVersion());
    }
}

} // namespace veltra
