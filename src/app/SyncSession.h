#pragma once
// Synchronisation of the parameter flash between the amplifier and this
// program: the working-block retrieval after connecting and after a preset
// recall, the image retrieval of the menu ("Retrieve DSP Data from Device"),
// the image upload after an effect file was loaded with its read-back check,
// and the main window's timers that drive them (DownLoadTimer, EffectsTimer),
// the processing banner (ProcessTimer, Timer2) and the menu-bar clock
// (CoolTimer). No widgets: the main window shows the progress bar, the banner
// and the clock from the signals and getters below, and lends two hooks.
//
// Wiring in the main window:
//   sync.refreshFromImage = [this] { RefreshFromImage(); };
//   sync.setWindowEnabled = [this](bool on) { setEnabled(on); };
//   CreateRead24C512Progress(this, sync);                   // or progressChanged
//   (new ProcessingBanner(this))->bind(sync);               // Frame1, or bannerChanged
//   connect(&sync, &SyncSession::timeDisplayChanged, ...)   // m_TimeDisplay
//   at the end of the window's load: sync.OnMainWindowLoad();
//   m_read -> MenuRead(); effect file loaded while connected -> StartUpload();
//   preset recalled while connected -> RequestWorkingBlockRetrieval();
//   start window, amplifier found -> SetRetrievalRequested() before opening the window.
#include "app/BlockCapture.h"
#include "device/ImageLayout.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

class QTimer;

namespace veltra {

class AppContext;

// The fixed waits of the transfers; the defaults are the program's.
struct SyncTimings
{
    int uploadAckLimitMs = 40000; // per upload block, for 05 2F FF
    int retrievalPauseMs = 8000;  // after the working-block request, before the version request
    int verifiedPauseMs = 2000;   // after a successful read-back comparison
};

class SyncSession : public QObject
{
    Q_OBJECT
public:
    struct ProgressState
    {
        bool visible = false;
        int value = 0;
        int maximum = 100;
        bool operator==(const ProgressState&) const = default;
    };
    struct BannerState
    {
        bool visible = false;
        int barValue = 0;         // ProgressBar1
        int shapeBorderStyle = 0; // the hidden Shape4
        bool operator==(const BannerState&) const = default;
    };

    static constexpr int kImageBytes = int(layout::kUploadSize);
    static constexpr int kAssemblyBytes = int(layout::kWorkingAssemblySize);
    static constexpr int kWorkingCopyBytes = int(layout::kWorkingCopySize);

    // Hooks the block handlers into ctx.logProcessor; ctx must outlive the session.
    explicit SyncSession(AppContext& ctx, SyncTimings timings = {}, QObject* parent = nullptr);
    ~SyncSession() override;

    // Main-window hooks: refresh every control from the image (after a
    // working-block retrieval), and enable or disable the whole window (the
    // EffectsTimer countdown runs with the window disabled).
    std::function<void()> refreshFromImage;
    std::function<void(bool enabled)> setWindowEnabled;

    // End of the main window's load: EffectsTimer counts 3 ticks, then the
    // requested retrieval and the version request follow. Starts the clock.
    void OnMainWindowLoad();
    // The start window found the amplifier: the load's countdown retrieves the
    // working block.
    void SetRetrievalRequested() { retrievalRequested_ = true; }
    // After a preset recall: a working-block retrieval on the next EffectsTimer tick.
    void RequestWorkingBlockRetrieval();
    // Menu "Retrieve DSP Data from Device(&R)": asks, then reads the image into
    // SST25VF04.bin and afterwards the working block.
    void MenuRead();
    // The effect file is in SST25VF04.bin: upload it, read it back into
    // SST25VF04Buff.bin and compare. Does nothing when not connected.
    void StartUpload();
    // Shows the processing banner for ticks × 1.5 s.
    void ShowBanner(int ticks);

    ProgressState progress() const { return progress_; }
    BannerState banner() const { return banner_; }
    QString timeDisplayText() const { return timeDisplay_; }

    bool retrievalRequested() const { return retrievalRequested_; }
    bool workingRetrievalActive() const { return workingRetrievalActive_; }
    bool versionRequestPending() const { return versionRequestPending_; }
    bool verifying() const { return verifying_; }
    int blockCounter() const { return blockCounter_; }
    std::span<const std::uint8_t> assembly() const { return assembly_; }

    QString imageFilePath() const;
    QString verifyFilePath() const;

    // Block handling, called by the log processing with a record's log line;
    // true when the line ended a transfer.
    bool HandleImageBlock(const std::string& logLine);
    bool HandleWorkingBlock(const std::string& logLine);

signals:
    void progressChanged(bool visible, int value, int maximum); // Read24C512Progress
    void bannerChanged(bool visible, int barValue);             // Frame1 and ProgressBar1
    void timeDisplayChanged(const QString& text);               // m_TimeDisplay
    // Transfer outcomes, for whoever wants to follow them.
    void imageRetrieved(bool saved);
    void verificationFinished(bool equal);
    void uploadFailed();
    void workingBlockRetrieved();

private:
    enum class Mode
    {
        Retrieval,
        Upload
    };

    void DownLoadTimerTick();
    void EffectsTimerTick();
    void ProcessTimerTick();
    void Timer2Tick();
    void CoolTimerTick();

    void BeginImageRead(bool verify);
    void RunUpload();
    void StartWorkingBlockRetrieval();
    bool FinishImageRead();
    bool FinishVerification();
    void FinishWorkingBlockRetrieval();

    void StartBannerAnimation();
    void SetProgress(bool visible, int value, int maximum);
    void SetBanner(BannerState state);
    void ReportFileError(const FileResult& result);
    void Send(const std::vector<std::uint8_t>& payload);

    AppContext& ctx_;
    SyncTimings timings_;
    QTimer* downLoadTimer_;
    QTimer* processTimer_;
    QTimer* coolTimer_;
    QTimer* effectsTimer_;
    QTimer* timer2_;

    Mode mode_ = Mode::Retrieval;
    bool verifying_ = false;
    int blockCounter_ = 0;
    int currentBlock_ = 0;
    bool retrievalRequested_ = false;
    bool workingRetrievalActive_ = false;
    bool versionRequestPending_ = false;
    int downloadCountdown_ = 0;
    int effectsCountdown_ = 0;
    int bannerCountdown_ = 0;
    int processCounter_ = 0;
    std::array<std::uint8_t, kAssemblyBytes> assembly_{};
    BlockCapture capture_; // image file or verify copy, while an image read runs

    ProgressState progress_;
    BannerState banner_;
    QString timeDisplay_;
};

} // namespace veltra
