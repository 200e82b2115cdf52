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

    Dialogs& dialogs;
    const QString dataFolder;
    DiagnosticsList diagnostics;
    std::unique_ptr<HidBackend> backend;
    DeviceLink link;
    ControlChannel channel;
    MonitorState monitor;
    ParameterImage image;
    LogProcessor logProcessor;
    // Busy and locked while a transfer with the amplifier runs.
    TransferLocks locks;
    // Every control's change goes through here (image, CH1+CH2 copy, send).
    ParameterEditor editor{*this};

    bool connected() const { return link.connected(); }
    // The program is ending: nothing more goes to the amplifier and no search
    // for it starts.
    void Halt();
    bool halted() const { return halted_; }
    // Sends a payload, then waits for its acknowledgement when a limit is given
    // (pumping or as a fixed pause). Nothing happens when not connected.
    void SendAndWait(const std::vector<uint8_t>& payload, int waitMs = 0, bool pump = true);
    void EndProgram() { endProgram_(); }

    // The effect-file path the clock shows (set by loading and saving over a file).
    QString effectFilePath;
    // Starts the link's reading, replies and keep-alive (with an amplifier) and the
    // log processing.
    void start();

private:
    std::function<void()> endProgram_;
    bool halted_ = false;
};

} // namespace veltra
