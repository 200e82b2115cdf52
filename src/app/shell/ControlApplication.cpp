#include "app/shell/ControlApplication.h"
#include "app/shell/UndoBindings.h"

#include "app/equaliser/CrossoverController.h"
#include "app/equaliser/EqualizerController.h"
#include "app/equaliser/FilterFileController.h"
#include "app/limiter/LimiterController.h"
#include "app/limiter/LimiterPanel.h"
#include "app/monitor/MonitorWindow.h"
#include "app/outputs/OutputController.h"
#include "app/outputs/OutputPanel.h"
#include "app/pinknoise/PinkNoiseController.h"
#include "app/pinknoise/PinkNoiseWindow.h"
#include "app/shell/EqualizerBindings.h"
#include "app/shell/GraphBindings.h"
#include "app/shell/MainWindow.h"
#include "app/shell/MenuClock.h"
#include "app/shell/PresetBindings.h"
#include "app/shell/ProcessingBanner.h"
#include "app/shell/RemoteControl.h"
#include "app/shell/RemoteControlWindow.h"
#include "app/widgets/ReturnPressesButtons.h"
#include "app/widgets/WindowPlacement.h"
#include "app/workbook/WorkbookButtons.h"
#include "app/workbook/WorkbookImport.h"
#include "protocol/CommandConsole.h"
#include "session/ChannelSelection.h"
#include "session/EffectFileController.h"
#include "session/LinkWatch.h"
#include "session/PresetController.h"
#include "session/SyncSession.h"
#include "ui/StartWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

namespace veltra {

ControlApplication::ControlApplication(Dialogs& dialogs, std::unique_ptr<HidBackend> backend,
                                       QString dataFolder, std::function<void()> endProgram,
                                       QObject* parent)
    : ControlApplication(dialogs, std::move(backend), std::move(dataFolder), std::move(endProgram),
                         SyncTimings{}, StartDetached, parent)
{
}

ControlApplication::ControlApplication(Dialogs& dialogs, std::unique_ptr<HidBackend> backend,
                                       QString dataFolder, std::function<void()> endProgram,
                                       const SyncTimings& timings, ProcessStarter startProcess,
                                       QObject* parent)
    : QObject(parent),
      session_(std::make_unique<Session>(dialogs, std::move(backend), std::move(dataFolder),
                                         std::move(endProgram), timings)),
      ctx_(&session_->context()), banner_(&session_->banner()), sync_(&session_->sync()),
      linkWatch_(&session_->linkWatch())
{
    // Return presses the focused button in every window of the program, as Space does.
    new ReturnPressesButtons(this);
    clock_ = std::make_unique<MenuClock>(*ctx_);
    controller_ = std::make_unique<MainController>(*ctx_, std::move(startProcess));
    // After a working-block retrieval every control shows what the amplifier runs.
    connect(sync_, &SyncSession::workingBlockApplied, controller_.get(), &MainController::Refresh);
    outputs_ = std::make_unique<OutputController>(*ctx_, ctx_->editor());
    console_ = std::make_unique<CommandConsole>(MonitorConsoleSettings(), dialogs, ctx_->channel());
    // The monitor exists from the start so that its list collects the search's lines.
    monitorWindow_ = std::make_unique<MonitorWindow>(*console_, ctx_->monitor(), ctx_->channel());
    ctx_->link().setReactions([this] { Found(); }, [this] { NotFound(); });
    remote_ = std::make_unique<RemoteControl>(*session_);
}

ControlApplication::~ControlApplication()
{
    // No client reaches the session while the windows go.
    remote_.reset();
    delete main_;
    delete start_;
}

void ControlApplication::Start(bool showWindows)
{
    showWindows_ = showWindows;
    // The program ends only through EndProgram (after the exit save where one is
    // due), never because a window closed: the start window stays off the task bar
    // as a tool window, so closing the not-found message would otherwise count as
    // the last window closing and end the program before Retry or Demo.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    start_ = new StartWindow(StartWindowTexts{}, [this] { return ctx_->link().FindTheHid(); });
    connect(start_, &StartWindow::demoChosen, this, &ControlApplication::Demo);
    connect(start_, &StartWindow::exitChosen, this, [this] { ctx_->EndProgram(); });
    if (showWindows_)
        start_->show();
}

void ControlApplication::Found()
{
    ctx_->diagnostics().append("设备联接成功");
    // Found again while the window runs: it stops saying offline at once, not only once the
    // greeting (and a message queued behind it) is answered.
    if (main_)
        ctx_->link().setConnected(true);
    ctx_->dialogs().message(Dialogs::Icon::Information, kProgramTitle + "-Found Succeed",
                            "VELTRA is  found，Welcome！");
    if (start_)
        start_->AfterFound();
    if (!main_) {
        sync_->SetRetrievalRequested();
        // The window loads while the connected flag is still false: nothing is
        // sent during the load.
        OpenMainWindow();
    } else {
        // Found again after the link was lost: fetch what the amplifier runs now,
        // which also ends the busy state set below. A transfer the loss cut off
        // is given up first.
        sync_->Reconnected();
    }
    ctx_->link().setConnected(true);
    ctx_->locks().begin();
    CloseStartWindow();
    // From the first connection on, a lost link is looked for again.
    if (!linkWatch_->watching())
        linkWatch_->Start();
}

void ControlApplication::NotFound()
{
    ctx_->diagnostics().append(" 没有找到设备。");
    ctx_->diagnostics().append("设备联接失败");
    if (main_) {
        // The link was lost while the main window runs: it says so and the
        // amplifier is looked for again quietly; Retry and Demo belong to the
        // start window only.
        ctx_->link().setConnected(false);
        return;
    }
    const auto& refused = ctx_->link().inaccessible();
    // Held by another program: it is there, so "not found" would send the user to the cable.
    if (!refused || !refused->busy())
        ctx_->dialogs().message(Dialogs::Icon::Information, kProgramTitle + "-Found Infomation",
                                "VELTRA was not found. Please check the USB cable or power, and "
                                "[Retry].\r\n If you don't have the unit, please press [Demo].");
    // Plugged in but not ours to open: say why, and how to fix it, before Retry/Demo.
    if (refused)
        ctx_->dialogs().message(Dialogs::Icon::Warning, kProgramTitle + "-Found Infomation",
                                InaccessibleDeviceText(*refused));
    if (start_)
        start_->AfterNotFound();
    ctx_->link().setConnected(false);
}

void ControlApplication::Demo()
{
    OpenMainWindow();
    main_->ShowDemonstration();
    CloseStartWindow();
}

void ControlApplication::CloseStartWindow()
{
    if (!start_)
        return;
    start_->hide();
    start_->deleteLater();
    start_ = nullptr;
}

void ControlApplication::OpenMainWindow()
{
    if (main_)
        return;
    main_ = new MainWindow(*ctx_, *controller_);
    ctx_->start();

    // The band editor, the filters and the graph over them.
    const EqualizerBindings eq = BindEqualizerAndFilters(*main_, *ctx_);
    BindGraph(*main_, *ctx_, eq);
    BindCompare(eq);
    EqualizerController* equalizer = eq.equalizer;
    CrossoverController* filters = eq.filters;
    GraphModel& graph = main_->graphModel();
    // "On" shows every band's handles, side handles included, once its band list
    // refresh (which selects band 0) is over.
    main_->setCommand3Action(Command3::EqualiserOn, [&graph, equalizer] {
        equalizer->On();
        if (!equalizer->editable())
            return;
        graph.SetEqBypassed(false);
        graph.ShowAllSides();
    });
    main_->setCommand3Action(Command3::EqualiserBypass, [equalizer] { equalizer->Bypass(); });
    main_->setCommand3Action(Command3::HighPassOn, [filters] { filters->On(PassKind::HighPass); });
    main_->setCommand3Action(Command3::HighPassBypass,
                             [filters] { filters->Bypass(PassKind::HighPass); });
    main_->setCommand3Action(Command3::LowPassOn, [filters] { filters->On(PassKind::LowPass); });
    main_->setCommand3Action(Command3::LowPassBypass,
                             [filters] { filters->Bypass(PassKind::LowPass); });

    // The output row.
    new OutputPanel(*outputs_, ctx_->locks(), main_->outputArea());
    main_->addRefresher([this](int) { outputs_->RefreshFromImage(main_->shownSelection()); });

    // The limiter.
    auto* limiter = new LimiterController(*ctx_, main_);
    auto* limiterPanel =
        new LimiterPanel(*limiter, ctx_->locks(), main_->findChild<QWidget*>("FrameLimiter"));
    connect(limiterPanel, &LimiterPanel::command3Clicked, main_, &MainWindow::Command3Click);
    main_->setCommand3Action(Command3::LimiterOn, [limiter] { limiter->On(); });
    main_->setCommand3Action(Command3::LimiterBypass, [limiter] { limiter->Bypass(); });
    main_->addRefresher([limiter](int group) { limiter->RefreshFromImage(group); });

    // Pink noise.
    auto* pinkNoise = new PinkNoiseController(*ctx_, main_);
    main_->setMenuAction("m_PinkNoise",
                         [this, pinkNoise] { PinkNoiseWindow::Open(*pinkNoise, main_); });
    main_->addRefresher([pinkNoise](int) { pinkNoise->RefreshFromImage(); });

    // Presets, effect files and the factory default.
    const PresetSteps steps = MakePresetSteps(*main_, *ctx_, *sync_);
    PresetController* presets = steps.presets;
    EffectFileController* files = steps.files;
    main_->setPresetListActions([presets](int k) { presets->Recall(k); },
                                [presets](int k) {
                                    // A failure is shown by the store itself.
                                    static_cast<void>(presets->Store(k));
                                });
    main_->setCommand3Action(Command3::LoadEffectFile, [files] { files->LoadEffectFile(); });
    main_->setCommand3Action(Command3::SaveEffectFile, [files] { files->SaveEffectFile(); });
    main_->setMenuAction("m_FileLoad", [files] { files->LoadEffectFile(); });
    main_->setMenuAction("m_FileSave", [files] { files->SaveEffectFile(); });
    main_->setMenuAction("m_FactoryDefault", [files] { files->FactoryDefault(); });
    AddWorkbookButtons(
        *main_, *new WorkbookImport(ctx_->dialogs(), ctx_->image(), ctx_->dataFolder(), main_));

    // Synchronisation: the window follows it, the banner and the clock show it.

    connect(sync_, &SyncSession::windowEnabledChanged, main_, &MainWindow::EnableControls);
    BindProgressBar(*main_->readProgress(), *sync_);
    auto* banner = new ProcessingBanner(main_->area());
    banner->bind(*banner_);
    connect(clock_.get(), &MenuClock::textChanged, main_, &MainWindow::ShowClock);
    main_->setMenuAction("m_read", [this] { sync_->MenuRead(); });

    // The transmission monitor and the link's loss.
    connect(main_, &MainWindow::monitorRequested, monitorWindow_.get(), [this] {
        // Beside the main window where the screen has room, so that it hides none of it.
        if (const QScreen* screen = main_->screen())
            monitorWindow_->move(PlaceBeside(main_->frameGeometry(),
                                             monitorWindow_->frameGeometry().size(),
                                             screen->availableGeometry()));
        monitorWindow_->show();
        monitorWindow_->raise();
    });

    connect(linkWatch_, &LinkWatch::offlineChanged, main_, &MainWindow::ShowLinkLost);
    BindUndo(*main_, *ctx_);

    // The network service: switched in its window, back at start-up when it was on.
    main_->setMenuAction("m_RemoteControl", [this] { RemoteControlWindow::Open(*remote_, main_); });
    FollowEditsMadeElsewhere();

    main_->Load();
    sync_->OnMainWindowLoad();
    clock_->Start();
    if (showWindows_)
        main_->show();
    remote_->Resume();
}

void ControlApplication::BindCompare(const EqualizerBindings& eq)
{
    EqCompare* compare = &session_->compare();
    auto shown = [this] { return SelectedGroup(ctx_->image()); };
    main_->setMenuAction("m_HoldEqA",
                         [compare, shown] { compare->Hold(EqCompare::Slot::A, shown()); });
    main_->setMenuAction("m_HoldEqB",
                         [compare, shown] { compare->Hold(EqCompare::Slot::B, shown()); });
    main_->setMenuAction("m_SwitchEqAB", [this, compare, shown, equalizer = eq.equalizer] {
        if (ctx_->locks().busy())
            return;
        if (!compare->Switch(shown(), Origin::Window)) {
            ctx_->dialogs().message(Dialogs::Icon::Information, kProgramTitle + "-A/B",
                                    "Hold two settings of the equaliser first (Edit, Hold "
                                    "Equaliser as A and as B), or import a filter file.");
            return;
        }
        ParameterEditor::DisplayOnly quiet(ctx_->editor());
        equalizer->RefreshFromImage(shown());
    });
    connect(eq.filterFiles, &FilterFileController::imported, this,
            [compare](int group, const filters::EqBands& before, const filters::EqBands& after) {
                compare->Hold(EqCompare::Slot::A, group, before, false);
                compare->Hold(EqCompare::Slot::B, group, after, true);
            });
}

void ControlApplication::FollowEditsMadeElsewhere()
{
    connect(&session_->values(), &ValueModel::changed, main_,
            [this](const QStringList&, Origin origin, quint64) {
                // The window's own edits show already; values brought from the amplifier come
                // with a retrieval, after which the window refreshes anyway.
                if (origin == Origin::Window || origin == Origin::Amplifier || refreshQueued_)
                    return;
                // Once the edit's request is answered, and once for a burst of them: the
                // refresh runs the controls' handlers, which must not run inside the service.
                refreshQueued_ = true;
                QTimer::singleShot(0, main_, [this] {
                    refreshQueued_ = false;
                    // The values are stored and sent: the controls only show them, as after
                    // an undo.
                    ParameterEditor::DisplayOnly quiet(ctx_->editor());
                    main_->RefreshFromImage();
                });
            });
}

} // namespace veltra
