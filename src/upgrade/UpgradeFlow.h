#pragma once
// The upgrade tool without its window: the search every second, the version queries, the
// restart into the boot loader, the automatic HEX download, and the operations of the panel.
// Everything runs on the window's thread; the long operations let events run inside their
// waits, so the timers keep reading reports and processing the log meanwhile.
#include "link/DeviceLink.h"
#include "link/DiagnosticsList.h"
#include "protocol/CommandConsole.h"
#include "protocol/ControlChannel.h"
#include "protocol/MonitorState.h"
#include "upgrade/DownloadRunner.h"
#include "upgrade/ReadBackRunner.h"
#include "upgrade/StatusPanel.h"
#include "upgrade/ToolFiles.h"
#include "upgrade/ToolLogProcessor.h"

#include <QTimer>
#include <functional>
#include <memory>

namespace veltra::upgrade {

inline constexpr const char* kProgramTitle = "VELTRAV12upgrade";
inline constexpr const char* kFoundStatus = "Find VELTRA，welcome!";
inline constexpr const char* kNotFoundStatus = "VELTRA was not Found!";

struct UpgradeTimings
{
    int searchMs = 1000;       // Timer1: search while not connected
    int versionMs = 1000;      // Timer4: version queries and the automatic start
    int restartWaitMs = 8500;  // the amplifier restarts into its boot loader and re-enumerates
    int reconnectWaitMs = 500; // after the new search, before asking again
};

// Reports read every 1 ms, replies delivered every 3 ms, no keep-alive, sequence byte 01.
ChannelTimings UpgradeChannelTimings();

// The device finder's start window, which the tool loads unseen when a search ends and closes
// when one succeeds. Loading it starts its own count, which ends in one more search.
class FinderWindow
{
public:
    virtual ~FinderWindow() = default;
    virtual void AfterFound() = 0;
    virtual void AfterNotFound() = 0;
};
using FinderWindowFactory = std::function<std::unique_ptr<FinderWindow>(std::function<bool()>)>;

class UpgradeFlow : public QObject
{
    Q_OBJECT
public:
    UpgradeFlow(std::unique_ptr<HidBackend> backend, Dialogs& dialogs, QString folder,
                UpgradeTimings timings = {}, QObject* parent = nullptr);
    ~UpgradeFlow() override;

    // How the tool ends (the program exits; tests record it). Called at most once.
    void setEndProgram(std::function<void()> end) { endProgram_ = std::move(end); }
    void setBeep(std::function<void()> beep) { context_.beep = std::move(beep); }
    void setFinderWindowFactory(FinderWindowFactory factory)
    {
        finderFactory_ = std::move(factory);
    }

    // Window load: the automatic flow starts.
    void load();

    bool FindTheHid(); // also "联机"
    void Timer1Tick();
    void Timer4Tick();

    // Panel operations.
    void Command6() { downloads_.Command6(program_); }
    void Command3() { downloads_.Command3(); }
    void Command1() { downloads_.Command1(); }
    void Command2() { readBack_.Command2(); }
    void Command15() { files_.Command15(); }
    void Command7() { files_.Command7(); }
    void Command11() { files_.Command11(); }
    void CommClr(); // "清空显示": the display empties and shows frames again
    void ClearDiagnostics() { diagnostics_.clear(); }

    DiagnosticsList& diagnostics() { return diagnostics_; }
    DeviceLink& link() { return link_; }
    ControlChannel& channel() { return channel_; }
    MonitorState& monitor() { return monitor_; }
    StatusPanel& panel() { return panel_; }
    CommandConsole& console() { return console_; }
    ToolLogProcessor& logProcessor() { return log_; }
    const ReadBackRunner& readBack() const { return readBack_; }
    const QString& folder() const { return context_.folder; }

    bool versionCheckPending() const { return versionCheckPending_; }
    int versionQueryCount() const { return versionQueryCount_; }
    bool bootLoaderReady() const { return bootLoaderReady_; }
    bool firmwareBusy() const { return downloads_.firmwareBusy(); }
    bool finderWindowLoaded() const { return finder_ != nullptr; }
    // The automatic flow refused the firmware file and has stopped.
    bool firmwareRefused() const { return firmwareRefused_; }
    bool ended() const { return ended_; }

    static constexpr int kMaxVersionQueries = 5;

private:
    void Found();
    void NotFound();
    void OnVersionAnswer(VersionAnswer answer);
    void RestartIntoBootLoader();
    void StopAutomaticFlow();
    void EndProgram();

    DiagnosticsList diagnostics_;
    std::unique_ptr<HidBackend> backend_;
    DeviceLink link_;
    ControlChannel channel_;
    MonitorState monitor_;
    StatusPanel panel_;
    ToolContext context_;
    DownloadRunner downloads_;
    ReadBackRunner readBack_;
    ToolFiles files_;
    ToolLogProcessor log_;
    CommandConsole console_;
    UpgradeTimings timings_;
    QTimer timer1_, timer4_;
    FinderWindowFactory finderFactory_;
    std::unique_ptr<FinderWindow> finder_;
    std::function<void()> endProgram_;

    bool versionCheckPending_ = false;
    int versionQueryCount_ = 0;
    bool bootLoaderReady_ = false;
    bool firmwareRefused_ = false;
    AmplifierProgram program_ = AmplifierProgram::Unknown; // as its last version answer said
    bool ended_ = false;
};

} // namespace veltra::upgrade
