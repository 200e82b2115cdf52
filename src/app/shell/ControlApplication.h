#pragma once
// The control application as a whole: the start window's search and its found
// and not-found reactions, the main window with its panels and controllers, the
// synchronisation and the transmission monitor, all over one AppContext.
#include "app/shell/MainController.h"
#include "session/EqCompare.h"
#include "session/Session.h"

#include <QObject>
#include <memory>

namespace veltra {

class BannerAnimation;
struct EqualizerBindings;
class LinkWatch;
class CommandConsole;
class MainWindow;
class MenuClock;
class MonitorWindow;
class OutputController;
class OutputPanel;
class RemoteControl;
class StartWindow;
class SyncSession;
struct SyncTimings;

class ControlApplication : public QObject
{
    Q_OBJECT
public:
    ControlApplication(Dialogs& dialogs, std::unique_ptr<HidBackend> backend, QString dataFolder,
                       std::function<void()> endProgram, QObject* parent = nullptr);
    // startProcess starts the upgrade tool (tests pass a recorder).
    ControlApplication(Dialogs& dialogs, std::unique_ptr<HidBackend> backend, QString dataFolder,
                       std::function<void()> endProgram, const SyncTimings& timings,
                       ProcessStarter startProcess = StartDetached, QObject* parent = nullptr);
    ~ControlApplication() override;

    // Shows the start window; its count ends in the first search.
    void Start(bool showWindows = true);

    Session& session() { return *session_; }
    AppContext& context() { return *ctx_; }
    StartWindow* startWindow() const { return start_; }
    MainWindow* mainWindow() const { return main_; }
    MainController& mainController() { return *controller_; }
    MonitorWindow* monitorWindow() const { return monitorWindow_.get(); }
    SyncSession& sync() { return *sync_; }
    OutputController& outputs() { return *outputs_; }
    CommandConsole& console() { return *console_; }
    LinkWatch& linkWatch() { return *linkWatch_; }
    RemoteControl& remote() { return *remote_; }

    // The start window's reactions to the end of a search.
    void Found();
    void NotFound();
    // Demo: the main window without a device.
    void Demo();

private:
    void OpenMainWindow();
    void CloseStartWindow();
    // Edits made elsewhere (the network) show in the window's controls.
    void FollowEditsMadeElsewhere();
    void BindCompare(const EqualizerBindings& eq);

    std::unique_ptr<Session> session_;
    // The session's parts the composition uses most.
    AppContext* ctx_;
    BannerAnimation* banner_;
    SyncSession* sync_;
    LinkWatch* linkWatch_;
    std::unique_ptr<MenuClock> clock_;
    std::unique_ptr<MainController> controller_;
    std::unique_ptr<OutputController> outputs_;
    std::unique_ptr<CommandConsole> console_;
    std::unique_ptr<MonitorWindow> monitorWindow_;
    // Serves the session: it goes before the session does.
    std::unique_ptr<RemoteControl> remote_;
    StartWindow* start_ = nullptr;
    MainWindow* main_ = nullptr;
    bool showWindows_ = true;
    bool refreshQueued_ = false;
};

} // namespace veltra
