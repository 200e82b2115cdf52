#pragma once
// The control application's process-wide objects: the link, the protocol
// channel, the monitor's state, the parameter image and the hooks that end the
// program. One instance lives as long as the program; windows and controllers
// get it by reference.
#include "link/DeviceLink.h"
#include "platform/Dialogs.h"
#include "protocol/ControlChannel.h"
#include "protocol/MonitorState.h"
#include "session/LogProcessor.h"
#include "session/ParameterEditor.h"
#include "session/TransferLocks.h"
#include "store/ParameterImage.h"

#include <QObject>
#include <functional>
#include <memory>

namespace veltra {

inline const QString kProgramTitle = QStringLiteral("VELTRAMKII");

class AppContext : public QObject
{
    Q_OBJECT
public:
    // endProgram ends the process at once (tests pass a recorder instead).
    AppContext(Dialogs& dialogs, std::unique_ptr<HidBackend> backend, QString dataFolder,
               std::function<void()> endProgram, QObject* parent = nullptr);
    ~AppContext() override;

    Dialogs& dialogs() { return dialogs_; }
    const QString& dataFolder() const { return dataFolder_; }
    DiagnosticsList& diagnostics() { return diagnostics_; }
    DeviceLink& link() { return link_; }
    const DeviceLink& link() const { return link_; }
    ControlChannel& channel() { return channel_; }
    MonitorState& monitor() { return monitor_; }
    ParameterImage& image() { return image_; }
    const ParameterImage& image() const { return image_; }
    LogProcessor& logProcessor() { return logProcessor_; }
    // Busy and locked while a transfer with the amplifier runs.
    TransferLocks& locks() { return locks_; }
    // Every control's change goes through here (image, CH1+CH2 copy, send).
    ParameterEditor& editor() { return editor_; }

    bool connected() const { return link_.connected(); }
    // The program is ending: nothing more goes to the amplifier and no search
    // for it starts.
    void Halt();
    bool halted() const { return halted_; }
    // Sends a payload, then waits for its acknowledgement when a limit is given
    // (pumping or as a fixed pause). Nothing happens when not connected.
    void SendAndWait(const std::vector<uint8_t>& payload, int waitMs = 0, bool pump = true);
    // From now on every DSP command waits for its acknowledgement, at least limitMs (a
    // program without a window has nobody to keep responsive and must know what arrived).
    // A command sent or not that is not acknowledged in time is counted as unconfirmed.
    void ConfirmEveryCommand(int limitMs) { confirmLimitMs_ = limitMs; }
    int confirmLimitMs() const { return confirmLimitMs_; }
    int unconfirmedCommands() const { return unconfirmed_; }
    void EndProgram() { endProgram_(); }

    // The effect-file path the clock shows (set by loading and saving over a file).
    const QString& effectFilePath() const { return effectFilePath_; }
    void setEffectFilePath(const QString& path) { effectFilePath_ = path; }
    // Starts the link's reading, replies and keep-alive (with an amplifier) and the
    // log processing.
    void start();

private:
    Dialogs& dialogs_;
    const QString dataFolder_;
    DiagnosticsList diagnostics_;
    std::unique_ptr<HidBackend> backend_;
    DeviceLink link_;
    ControlChannel channel_;
    MonitorState monitor_;
    ParameterImage image_;
    LogProcessor logProcessor_;
    TransferLocks locks_;
    ParameterEditor editor_{*this};
    QString effectFilePath_;
    std::function<void()> endProgram_;
    bool halted_ = false;
    int confirmLimitMs_ = 0;
    int unconfirmed_ = 0;
};

} // namespace veltra
