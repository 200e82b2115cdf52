/*
 * Runs the synchronisation session's timers and the state they share. Window load, the menu read,
 * an upload and a preset recall only set flags and countdowns and start a timer. A later tick then
 * starts the transfer. SetProgress and SetBanner keep the last state and emit a signal only on a
 * change, so ticks may call them on every pass.
 */
#include "app/SyncSession.h"

#include "app/AppContext.h"
#include "app/ClockText.h"
#include "app/SyncTexts.h"
#include "protocol/CommandPayloads.h"

#include <QDateTime>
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

// Intervals are in ms. A countdown loses one per tick and acts when it falls below zero. For
// example, a load countdown of 2 on the 200 ms EffectsTimer gives 1, 0 and then -1, so it acts on
// the third tick, about 600 ms after the load.
SyncSession::SyncSession(AppContext& ctx, SyncTimings timings, QObject* parent)
    : QObject(parent), ctx_(ctx), timings_(timings),
      downLoadTimer_(MakeTimer(this, "DownLoadTimer", 20)),
      processTimer_(MakeTimer(this, "ProcessTimer", 50)),
      coolTimer_(MakeTimer(this, "CoolTimer", 100)),
      effectsTimer_(MakeTimer(this, "EffectsTimer", 200)), timer2_(MakeTimer(this, "Timer2", 1500))
{
    connect(downLoadTimer_, &QTimer::timeout, this, &SyncSession::DownLoadTimerTick);
    connect(processTimer_, &QTimer::timeout, this, &SyncSession::ProcessTimerTick);
    connect(coolTimer_, &QTimer::timeout, this, &SyncSession::CoolTimerTick);
    connect(effectsTimer_, &QTimer::timeout, this, &SyncSession::EffectsTimerTick);
    connect(timer2_, &QTimer::timeout, this, &SyncSession::Timer2Tick);

    // The first working-block callback reports workingRetrievalActive_, which the transfers set
    // and clear.
    ctx_.logProcessor.setImageBlockHandler(
        [this](const std::string& line) { return HandleImageBlock(line); });
    ctx_.logProcessor.setWorkingBlockHandler(
        [this] { return workingRetrievalActive_; },
        [this](const std::string& line) { return HandleWorkingBlock(line); });
}

SyncSession::~SyncSession()
{
    // Clears the handlers so the log processor keeps no lambdas holding a pointer to a destroyed
    // session.
    ctx_.logProcessor.setImageBlockHandler({});
    ctx_.logProcessor.setWorkingBlockHandler({}, {});
}

QString SyncSession::imageFilePath() const
{
    return QString::fromStdString(ctx_.image.filePath());
}

QString SyncSession::verifyFilePath() const
{
    return ctx_.dataFolder + QStringLiteral("/SST25VF04Buff.bin");
}

void SyncSession::Send(const std::vector<std::uint8_t>& payload)
{
    ctx_.SendAndWait(payload); // nothing goes out in demonstration mode
}

void SyncSession::OnMainWindowLoad()
{
    effectsCountdown_ = 2;
    effectsTimer_->start();
    versionRequestPending_ = true;
    // Called once directly, so the clock text is set at once rather than 100 ms later.
    CoolTimerTick();
    coolTimer_->start();
}

void SyncSession::RequestWorkingBlockRetrieval()
{
    retrievalRequested_ = true;
    // With a countdown of 0, the first EffectsTimer tick, 200 ms later, already starts the
    // retrieval.
    effectsCountdown_ = 0;
    effectsTimer_->start();
}

void SyncSession::MenuRead()
{
    const auto answer =
        ctx_.dialogs.message(Dialogs::Icon::Question, kProgramTitle + sync_text::kCaptionSuffix,
                             sync_text::kSyncQuestion, Dialogs::Buttons::YesNo);
    if (answer != Dialogs::Answer::Yes)
        return;
    // With a countdown of 0, the image read begins on the first DownLoadTimer tick, 20 ms later.
    // syncBusy is only set when an amplifier is connected.
    downloadCountdown_ = 0;
    downLoadTimer_->start();
    mode_ = Mode::Retrieval;
    if (ctx_.connected())
        ctx_.syncBusy = true;
}

void SyncSession::StartUpload()
{
    // Without an amplifier nothing would acknowledge the blocks.
    if (!ctx_.connected())
        return;
    StartBannerAnimation(); // stays up until a later countdown hides it
    downloadCountdown_ = 0;
    downLoadTimer_->start();
    mode_ = Mode::Upload;
    ctx_.syncBusy = true;
}

void SyncSession::DownLoadTimerTick()
{
    // Pre-decrement: a countdown of 0 becomes -1 on the first tick and ends the wait there.
    if (--downloadCountdown_ >= 0)
        return;
    downLoadTimer_->stop();
    downloadCountdown_ = 0;
    if (mode_ == Mode::Retrieval)
        BeginImageRead(/*verify=*/false);
    else
        RunUpload();
}

void SyncSession::EffectsTimerTick()
{
    --effectsCountdown_;
    // Every tick disables the window and, when connected, locks everything. Only the last tick
    // re-enables the window. The locks stay on until a transfer's end unlocks them.
    if (setWindowEnabled)
        setWindowEnabled(false);
    if (ctx_.connected())
        ctx_.locks.lockAll();
    if (effectsCountdown_ >= 0)
        return;
    effectsCountdown_ = 0;
    effectsTimer_->stop();
    if (setWindowEnabled)
        setWindowEnabled(true);
    if (retrievalRequested_) {
        StartWorkingBlockRetrieval();
        // The blocks are handled by the log processing meanwhile; the pause
        // only keeps the version request behind them.
        QPointer<SyncSession> self(this);
        ctx_.channel.Pause(timings_.retrievalPauseMs);
        // The tick stops here if the session was deleted while the channel paused, so no member is
        // touched afterwards.
        if (!self)
            return;
    }
    if (versionRequestPending_) {
        versionRequestPending_ = false;
        Send(payload::ReadVersion());
    }
}

void SyncSession::StartWorkingBlockRetrieval()
{
    Send(payload::RequestWorkingBlock());
    SetProgress(true, 0, 128);
    blockCounter_ = 0;
    retrievalRequested_ = false;
    workingRetrievalActive_ = true;
}

void SyncSession::StartBannerAnimation()
{
    processCounter_ = 0;
    processTimer_->start();
    BannerState state = banner_;
    state.visible = true;
    SetBanner(state);
}

void SyncSession::ShowBanner(int ticks)
{
    StartBannerAnimation();
    bannerCountdown_ = ticks;
    timer2_->start();
}

void SyncSession::ProcessTimerTick()
{
    ++processCounter_;
    BannerState state = banner_;
    // The border style cycles 0 to 4. The counter runs 1 to 50 and wraps from 51 to 0, so the bar
    // shows 1 to 50 and then 0.
    state.shapeBorderStyle = processCounter_ % 5;
    if (processCounter_ > 50)
        processCounter_ = 0;
    state.barValue = processCounter_;
    SetBanner(state);
}

void SyncSession::Timer2Tick()
{
    // With ShowBanner(4), the ticks leave 3, 2, 1 and then 0, so the banner hides on the fourth
    // tick, about 6 s later.
    --bannerCountdown_;
    BannerState state = banner_;
    state.visible = true;
    if (bannerCountdown_ <= 0) { // also ends a countdown started at 0
        bannerCountdown_ = 0;
        state.visible = false;
        processTimer_->stop();
        state.barValue = 0;
        timer2_->stop();
    }
    SetBanner(state);
}

void SyncSession::CoolTimerTick()
{
    const QDateTime now = QDateTime::currentDateTime();
    ClockFields fields;
    fields.year = now.date().year();
    fields.month = now.date().month();
    fields.day = now.date().day();
    fields.hour = now.time().hour();
    fields.minute = now.time().minute();
    fields.second = now.time().second();
    // The modulo maps Sunday (7) to 0 and leaves Monday to Saturday as 1 to 6.
    fields.weekday = now.date().dayOfWeek() % 7; // Qt counts Monday = 1 .. Sunday = 7
    const QString text =
        QString::fromStdString(ClockText(fields, ctx_.effectFilePath.toStdString()));
    // The text changes at most once a second, so most 100 ms ticks emit nothing.
    if (text == timeDisplay_)
        return;
    timeDisplay_ = text;
    emit timeDisplayChanged(text);
}

void SyncSession::SetProgress(bool visible, int value, int maximum)
{
    // The value is clamped to the maximum. For example, (true, 150, 100) is stored as 100.
    const ProgressState state{visible, std::min(value, maximum), maximum};
    if (state == progress_)
        return;
    progress_ = state;
    emit progressChanged(state.visible, state.value, state.maximum);
}

void SyncSession::SetBanner(BannerState state)
{
    if (state == banner_)
        return;
    // A change to shapeBorderStyle alone is stored but not signalled, because the signal carries
    // only visibility and the bar value.
    const bool shown = state.visible != banner_.visible || state.barValue != banner_.barValue;
    banner_ = state;
    if (shown)
        emit bannerChanged(state.visible, state.barValue);
}

void SyncSession::ReportFileError(const FileResult& result)
{
    ctx_.dialogs.message(Dialogs::Icon::Critical, kProgramTitle + sync_text::kCaptionSuffix,
                         QString::fromStdString(result.error()));
}

} // namespace veltra
