#pragma once
// Synchronisation of the parameter flash between the amplifier and this
// program: which transfer runs when. The working-block retrieval after
// connecting and after a preset recall, the image read of the menu ("Retrieve
// DSP Data from Device"), the upload of an effect file with its read-back, and
// the main window's timers that start them (DownLoadTimer, EffectsTimer). No
// widgets: the main window follows the signals below.
//
// Wiring in the application:
//   connect(&sync, &SyncSession::workingBlockApplied, ...)   // refresh every control
//   connect(&sync, &SyncSession::windowEnabledChanged, ...)  // the main window
//   BindProgressBar(bar, sync);                              // Read24C512Progress
//   at the end of the window's load: sync.OnMainWindowLoad();
//   m_read -> MenuRead(); effect file loaded while connected -> ScheduleUpload();
//   preset recalled while connected -> RequestWorkingBlockRetrieval();
//   start window, amplifier found -> SetRetrievalRequested() before opening the window.
#include "session/BlockTransfer.h"
#include "session/ImageDump.h"
#include "session/VerifiedUpload.h"
#include "session/WorkingBlockRetrieval.h"

#include <QObject>
#include <QString>

class QTimer;

namespace veltra {

class BannerAnimation;

class SyncSession : public QObject
{
    Q_OBJECT
public:
    using ProgressState = TransferProgress::State;

    // Registers the transfers' block streams with ctx.logProcessor(); ctx and the
    // banner must outlive the session.
    SyncSession(AppContext& ctx, BannerAnimation& banner, SyncTimings timings = {},
                QObject* parent = nullptr);

    // The processing banner the transfers show; presets show it too.
    BannerAnimation& banner() { return banner_; }
    ~SyncSession() override;

    // End of the main window's load: EffectsTimer counts 3 ticks with the
    // window disabled, then the requested retrieval and the version request follow.
    void OnMainWindowLoad();
    // The start window found the amplifier: the load's countdown retrieves the
    // working block.
    void SetRetrievalRequested() { retrievalRequested_ = true; }
    // After a preset recall: a working-block retrieval on the next EffectsTimer tick.
    void RequestWorkingBlockRetrieval();
    // Menu "Retrieve DSP Data from Device(&R)": asks, then reads the image into
    // SST25VF04.bin and afterwards the working block; without an amplifier it
    // says so instead.
    void MenuRead();
    // The same without asking: false (nothing started) when no amplifier is connected.
    bool StartImageRetrieval();
    // The effect file is in SST25VF04.bin: shows the banner, locks the controls and
    // arms the download timer, whose countdown then uploads the file, reads it back
    // into SST25VF04Buff.bin and compares. Does nothing when not connected.
    void ScheduleUpload();
    // The amplifier was found again after the link was lost: whatever transfer
    // was under way is given up and the working block is retrieved anew.
    void Reconnected();
    // The program is about to end: no timer of the session starts anything more.
    void Halt();

    ProgressState progress() const { return progress_.state(); }
    bool retrievalRequested() const { return retrievalRequested_; }
    bool workingRetrievalActive() const { return working_.active(); }
    bool versionRequestPending() const { return versionRequestPending_; }

    QString imageFilePath() const { return imageDump_.imageFilePath(); }
    QString verifyFilePath() const { return imageDump_.readBackFilePath(); }

    ImageDump& imageDump() { return imageDump_; }
    WorkingBlockRetrieval& workingRetrieval() { return working_; }

signals:
    void progressChanged(bool visible, int value, int maximum); // Read24C512Progress
    // The EffectsTimer countdown runs with the whole window disabled.
    void windowEnabledChanged(bool enabled);
    // The working block is in the image: every control is to show it now.
    void workingBlockApplied();
    // Transfer outcomes, for whoever wants to follow them.
    void imageRetrieved(bool saved);
    void verificationFinished(bool equal);
    void uploadFailed();
    void workingBlockRetrieved();
    // A transfer got no block within the stall limit and was given up.
    void transferStalled();

private:
    enum class Mode
    {
        Retrieval,
        Upload
    };

    void DownLoadTimerTick();
    void EffectsTimerTick();
    void BeginImageDump(ImageDump::Into into);
    void AfterImageDump(bool saved);
    void AfterVerification(bool equal);
    // The working-block retrieval follows after this many more EffectsTimer ticks.
    void RetrieveWorkingBlockAfter(int ticks);
    // Ends the transfers under way without changing the image or its file.
    void CancelTransfers();
    void OnStalled();
    // After an upload that failed or stopped: the image file's values are shown.
    void ShowImageAfterUpload();

    AppContext& ctx_;
    BannerAnimation& banner_;
    const SyncTimings timings_;
    TransferProgress progress_;
    ImageDump imageDump_;
    VerifiedUpload upload_;
    WorkingBlockRetrieval working_;
    QTimer* downLoadTimer_;
    QTimer* effectsTimer_;

    Mode mode_ = Mode::Retrieval;
    bool retrievalRequested_ = false;
    bool versionRequestPending_ = false;
    // From the start of an upload until its read-back was compared.
    bool uploading_ = false;
    int downloadCountdown_ = 0;
    int effectsCountdown_ = 0;
};

} // namespace veltra
