#include "app/shell/MainWindow.h"

#include "app/graph/GraphView.h"
#include "app/shell/AboutWindow.h"
#include "app/shell/ClockMenuBar.h"
#include "app/shell/UserSettings.h"
#include "app/widgets/Announcer.h"
#include "app/widgets/ApplicationZoom.h"
#include "app/widgets/Lamp.h"
#include "app/widgets/Layout.h"
#include "app/widgets/StateButton.h"
#include "app/widgets/ValueLabel.h"
#include "app/widgets/WidgetScaler.h"
#include "session/PresetNames.h"
#include "ui/Twips.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QTreeWidget>
#include <cmath>
#include <stdexcept>

namespace veltra {

namespace {

// The zoom is the user's, kept beside the program's other per-user settings.
const QString kZoomKey = QStringLiteral("View/Zoom");

const QString kOfflineText = QStringLiteral("Offline: looking for the device…");
const QString kDemonstrationText = QStringLiteral("Demonstration — not connected");
const QString kBackText = QStringLiteral("Connected to the amplifier again");

// The window as designed, menu bar included.
QSize DesignedSize()
{
    return {TwipsToPixels(15780), TwipsToPixels(10740)};
}

QSize Times(QSize size, double factor)
{
    return {int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor))};
}

// 15 twips a pixel at 96 dpi, the other way round.
int PixelsToTwips(int pixels)
{
    const int unit = TwipsToPixels(1440);
    return unit > 0 ? pixels * 1440 / unit : pixels * 15;
}

} // namespace

MainWindow::MainWindow(AppContext& ctx, MainController& controller, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), controller_(controller)
{
    setObjectName("Form1");
    setWindowTitle(Caption());

    area_ = new QWidget(this);
    area_->setObjectName("Form1Area");
    area_->setAutoFillBackground(true);
    QPalette pal = area_->palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    area_->setPalette(pal);
    // Zoomed larger than the screen, the layout scrolls; at its own size no scroll bar shows.
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName("Form1Scroller");
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus); // not a stop for Tab: the controls inside are
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(area_);
    setCentralWidget(scroller_);
    zoom_ = ZoomFromKey(
        QSettings(kSettingsOrganisation, kSettingsApplication).value(kZoomKey).toString());
    BuildMenus();
    BuildRegions();
    new Announcer(this);
    scaler_ = new WidgetScaler(area_);
    resize(DesignedSize());
    SetMinimumForZoom();
    FitWindowToZoom();

    // Ends the program as closing the window does.
    auto* quit = new QShortcut(QKeySequence("Ctrl+Q"), this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);

    // Service staff open the transmission monitor from here; no menu shows it.
    auto* monitorKey = new QShortcut(QKeySequence("Ctrl+Shift+M"), this);
    connect(monitorKey, &QShortcut::activated, this, &MainWindow::monitorRequested);

    // Connected first, so the lamps are lit before any panel hears of the selection.
    connect(&controller_, &MainController::selectionShown, this, &MainWindow::ShowSelection);
    connect(&controller_, &MainController::presetLabelChanged, presetLabel_, &ValueLabel::setValue);
}

MainWindow::~MainWindow()
{
    // The program's zoom is the main window's: without it, 100 %.
    ApplicationZoom::instance().SetFactor(1.0);
}

void MainWindow::BuildMenus()
{
    auto* bar = new ClockMenuBar(this);
    setMenuBar(bar);
    auto item = [this](QMenu* menu, const QString& name, const QString& text, bool visible = true) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        a->setVisible(visible);
        connect(a, &QAction::triggered, this, [this, name] {
            if (auto it = menuActions_.find(name); it != menuActions_.end() && it->second)
                it->second();
        });
        return a;
    };
    QMenu* system = bar->addMenu("System Setting(&S)");
    system->setObjectName("m_System");
    item(system, "m_PinkNoise", "Pink Noise(&P)");
    item(system, "m_RemoteControl", QString::fromUtf8("Remote control…"));
    item(system, "m_PanelControl", "机器面板手动控制(&M)", false);
    item(system, "m_Reconnect", "通信中断重新联机(&C)", false);
    item(system, "m_SendMode", "发送模式到机器(&W)", false);
    system->addSeparator();
    item(system, "m_FactoryDefault", "Factory Default(&R)");
    system->addSeparator();
    item(system, "m_FirmwareUpgrade", "FirmwareUpgrade(&U)");
    item(system, "m_SystemSetting", "System Setting(&E)", false);
    item(system, "m_Lock", "Lock(&E)", false);

    QMenu* background = bar->addMenu("背景切换(&B)");
    background->setObjectName("m_Background");
    background->menuAction()->setVisible(false);
    for (const char* name : {"宁·静", "简·约", "回·忆", "高·雅", "2011默认"})
        background->addAction(QString::fromUtf8(name));

    QMenu* file = bar->addMenu("File Management(&M)");
    file->setObjectName("m_File");
    item(file, "m_FileLoad", "File Load(&L)");
    item(file, "m_FileSave", "File Save(&S)");
    file->addSeparator();
    item(file, "m_read", "Retrieve DSP Data from Device(&R)");
    file->addSeparator();
    item(file, "m_ImportFilters", QString::fromUtf8("Import Filters…"));
    item(file, "m_ExportFilters", QString::fromUtf8("Export Filters…"));

    // Undo and redo of the edits made here; their texts name the step ("Undo Equaliser CH1").
    QMenu* edit = bar->addMenu("Edit(&E)");
    edit->setObjectName("m_Edit");
    QAction* undo = item(edit, "m_Undo", "Undo");
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setEnabled(false);
    QAction* redo = item(edit, "m_Redo", "Redo");
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setEnabled(false);
    // A/B compare of the shown channel's equaliser: an import holds the bands before it as A
    // and after it as B; the switch sends the other setting at once.
    edit->addSeparator();
    item(edit, "m_HoldEqA", "Hold Equaliser as A");
    item(edit, "m_HoldEqB", "Hold Equaliser as B");
    QAction* compare = item(edit, "m_SwitchEqAB", "Switch Equaliser A/B");
    compare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));

    QMenu* manual = bar->addMenu("User_manual(&I)");
    manual->setObjectName("m_Manual");
    item(manual, "m_Help", "Help(&H)");
    manual->addSeparator();
    item(manual, "m_About", "About(&A)");

    BuildViewMenu();

    // The clock is an item of the bar whose text follows the time: the bar draws its items'
    // texts itself (a widget action is never shown there), and screen readers read them.
    clock_ = new QAction(bar);
    clock_->setObjectName("m_TimeDisplay");
    clock_->setEnabled(false);
    bar->addClock(clock_);

    setMenuAction("m_About", [this] {
        AboutWindow about(this);
        about.exec();
    });
    setMenuAction("m_FirmwareUpgrade", [this] { controller_.LaunchUpgrade(); });
}

void MainWindow::BuildViewMenu()
{
    QMenu* view = menuBar()->addMenu("View(&V)");
    view->setObjectName("m_View");
    zoomChoices_ = new QActionGroup(this);
    for (Zoom zoom : {Zoom::Percent100, Zoom::Percent125, Zoom::Percent150, Zoom::Percent200,
                      Zoom::FitToWindow}) {
        QAction* choice = view->addAction(ZoomText(zoom));
        choice->setObjectName("m_Zoom_" + ZoomKey(zoom));
        choice->setCheckable(true);
        choice->setChecked(zoom == zoom_);
        choice->setData(int(zoom));
        zoomChoices_->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, zoom] { SetZoom(zoom); });
    }
    view->addSeparator();
    QAction* in = view->addAction("Zoom in");
    in->setObjectName("m_ZoomIn");
    // "+" is a shifted key on many keyboards: Ctrl+= does the same.
    in->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(in, &QAction::triggered, this, [this] { SetZoom(ZoomIn(zoomFactor())); });
    QAction* out = view->addAction("Zoom out");
    out->setObjectName("m_ZoomOut");
    out->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(out, &QAction::triggered, this, [this] { SetZoom(ZoomOut(zoomFactor())); });
    QAction* actual = view->addAction("Actual size");
    actual->setObjectName("m_ZoomReset");
    actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(actual, &QAction::triggered, this, [this] { SetZoom(Zoom::Percent100); });
}

void MainWindow::SetZoom(Zoom zoom)
{
    zoom_ = zoom;
    for (QAction* choice : zoomChoices_->actions())
        choice->setChecked(choice->data().toInt() == int(zoom));
    QSettings settings(kSettingsOrganisation, kSettingsApplication);
    settings.setValue(kZoomKey, ZoomKey(zoom));
    if (zoom != Zoom::FitToWindow)
        ApplicationZoom::instance().SetFactor(ZoomFactor(zoom));
    SetMinimumForZoom();
    FitWindowToZoom();
    ArrangeControls();
}

void MainWindow::SetMinimumForZoom()
{
    // "Fit to window" follows the window down to half size. A set size keeps the design's
    // size at least, as far as the screen has room; a smaller screen scrolls instead of cutting.
    QSize minimum =
        zoom_ == Zoom::FitToWindow ? Times(DesignedSize(), kSmallestFit) : DesignedSize();
    if (const QScreen* screen = this->screen())
        minimum = minimum.boundedTo(screen->availableSize());
    setMinimumSize(minimum);
}

void MainWindow::FitWindowToZoom()
{
    if (zoom_ == Zoom::FitToWindow || isMaximized() || isFullScreen())
        return;
    // The window takes the zoomed layout's size under the zoomed menu bar, as far as the
    // screen has room.
    layout()->activate();
    const int menuHeight = height() - scroller_->height();
    const double factor = ZoomFactor(zoom_);
    const QSize base = DesignedSize() - QSize(0, int(std::lround(menuHeight / factor)));
    const QSize area = Times(base, factor);
    QSize wanted(area.width(), area.height() + menuHeight);
    if (const QScreen* screen = this->screen())
        wanted = wanted.boundedTo(screen->availableSize());
    resize(wanted.expandedTo(minimumSize()));
}

double MainWindow::zoomFactor() const
{
    return scaler_->factor();
}

void MainWindow::ShowClock(const QString& text)
{
    clock_->setText(text);
}

QWidget* MainWindow::Region(const QString& name, const QString& title, int left, int top, int width,
                            int height)
{
    auto* box = new QGroupBox(title, area_);
    box->setObjectName(name);
    box->setGeometry(TwipsRect(left, top, width, height));
    return box;
}

QPushButton* MainWindow::Command3Button(Command3 button, const QString& caption, QWidget* parent,
                                        int left, int top)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(ObjectNameOf(button));
    b->setGeometry(TwipsRect(left, top, 900, 360));
    connect(b, &QPushButton::clicked, this, [this, button] { Command3Click(button); });
    return b;
}

void MainWindow::BuildRegions()
{
    QWidget* files = Region("FrameFile", "File Management", 120, 60, 2520, 900);
    Command3Button(Command3::LoadEffectFile, "Load", files, 240, 360)
        ->setAccessibleName("Load effect file");
    Command3Button(Command3::SaveEffectFile, "Save", files, 1320, 360)
        ->setAccessibleName("Save effect file");

    QWidget* presets = Region("FramePresets", "DSP Presets", 120, 1020, 2520, 1500);
    recallButton_ = Command3Button(Command3::RecallPreset, "Load", presets, 240, 360);
    recallButton_->setAccessibleName("Recall a preset");
    storeButton_ = Command3Button(Command3::StorePreset, "Save", presets, 1320, 360);
    storeButton_->setAccessibleName("Store into a preset");
    recallList_ = new QComboBox(presets);
    recallList_->setObjectName("MusicEQDescriptionCombo");
    recallList_->setAccessibleName("Preset to recall");
    recallList_->setGeometry(TwipsRect(240, 360, 100, 315));
    recallList_->hide();
    storeList_ = new QComboBox(presets);
    storeList_->setObjectName("MusicEQSaveDescriptionCombo");
    storeList_->setAccessibleName("Preset to store into");
    storeList_->setGeometry(TwipsRect(1320, 360, 100, 315));
    storeList_->hide();
    // Each list follows its own button for Tab: from an open list Tab goes on to what comes
    // after that button, Shift+Tab back to it.
    setTabOrder(recallButton_, recallList_);
    setTabOrder(recallList_, storeButton_);
    setTabOrder(storeButton_, storeList_);
    for (QComboBox* list : {recallList_, storeList_}) {
        list->installEventFilter(this);
        // Escape in the dropped-down part closes the whole list, not the drop-down alone.
        list->view()->installEventFilter(this);
        connect(list, &QComboBox::activated, this,
                [this, list](int index) { PresetListChosen(list, index); });
    }
    presetLabel_ = new ValueLabel("Current preset", presets);
    presetLabel_->setObjectName("Label14");
    presetLabel_->setGeometry(TwipsRect(240, 900, 2160, 360));
    presetLabel_->setStyleSheet("color: blue;");

    QWidget* channels = Region("FrameChannel", "Channel Select", 2880, 60, 7335, 960);
    const char* captions[] = {"CH1", "CH2", "CH1+CH2"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new StateButton(captions[i], channels);
        b->setObjectName(QString("Command1_%1").arg(i));
        b->setAccessibleName(QString("Select %1").arg(captions[i]));
        b->setGeometry(TwipsRect(600 + 2300 * i, 360, 1200, 420));
        connect(b, &QPushButton::clicked, this, [this, i] { ChannelButtonClick(i); });
        channelButtons_[static_cast<std::size_t>(i)] = b;
        auto* lamp = new Lamp(channels);
        lamp->setObjectName(QString("Shape1_%1").arg(i));
        lamp->setSpoken(QString("%1 selected").arg(captions[i]),
                        QString("%1 not selected").arg(captions[i]));
        lamp->move(TwipsToPixels(1860 + 2300 * i), TwipsToPixels(480));
        lamps_[static_cast<std::size_t>(i)] = lamp;
    }

    readProgress_ = new QProgressBar(area_);
    readProgress_->setObjectName("Read24C512Progress");
    readProgress_->setGeometry(TwipsRect(2880, 1080, 7335, 285));
    readProgress_->setRange(0, 100);
    readProgress_->hide();

    // The graph, the band editor, the filters and the limiter live in these
    // regions; their panels fill them.
    graph_ = new GraphView(graphModel_, graphDrag_, area_);
    graph_->setGeometry(TwipsRect(2880, 1440, 7335, 4080));
    Region("FrameLimiter", "Limiter Status", 10440, 60, 5160, 5460);

    bandList_ = new QTreeWidget(area_);
    bandList_->setObjectName("ListView2");
    bandList_->setGeometry(TwipsRect(120, 2640, 2640, 5760));
    bandList_->setRootIsDecorated(false); // headers, columns and colours: the band editor's

    Region("FrameEqualizer", "Equalizer", 2880, 5640, 7335, 2760);
    Region("FrameHighPass", "High pass", 10440, 5640, 2520, 2760);
    Region("FrameLowPass", "Low pass", 13080, 5640, 2520, 2760);

    outputArea_ = new QWidget(area_);
    outputArea_->setObjectName("FrameOutput");
    outputArea_->setGeometry(TwipsRect(120, 8520, 12600, 1560));

    auto* model = new QLabel("Model VELTRAMKII", area_);
    model->setObjectName("Label_Model");
    model->setStyleSheet("font-weight: bold;");
    model->setGeometry(TwipsRect(12960, 8760, 2640, 360));
    auto* kind = new QLabel("2-Channel Amplifer", area_);
    kind->setObjectName("Label_Kind");
    kind->setGeometry(TwipsRect(12960, 9180, 2640, 360));
    linkStatus_ = new ValueLabel("Link status", area_);
    linkStatus_->setObjectName("Label_LinkStatus");
    linkStatus_->setStyleSheet("color: red; font-weight: bold;");
    // Two lines: the texts are longer than the captions above them are wide.
    linkStatus_->setWordWrap(true);
    linkStatus_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    linkStatus_->setGeometry(TwipsRect(12960, 9600, 2640, 600));
    linkStatus_->hide();
}

void MainWindow::EnableControls(bool enabled)
{
    // A window that is disabled drops its focus, and enabled again it would start from its first
    // control: the operator goes on where they were.
    if (!enabled && isEnabled())
        keptFocus_ = focusWidget();
    setEnabled(enabled);
    if (enabled && keptFocus_ && !focusWidget() && keptFocus_->isVisibleTo(this) &&
        keptFocus_->isEnabled())
        keptFocus_->setFocus(Qt::OtherFocusReason);
    if (enabled)
        keptFocus_ = nullptr;
}

void MainWindow::ShowLinkLost(bool lost)
{
    const bool wasLost = linkStatus_->text() == kOfflineText;
    linkStatus_->setValue(lost ? kOfflineText : QString());
    linkStatus_->setVisible(lost);
    if (lost != wasLost)
        Announce(this, lost ? kOfflineText : kBackText);
}

void MainWindow::ShowDemonstration()
{
    linkStatus_->setValue(kDemonstrationText);
    linkStatus_->show();
    Announce(this, kDemonstrationText);
}

void MainWindow::Load()
{
    // Band rows PEQ1..PEQ11 in report view.
    bandList_->clear();
    for (int b = 1; b <= layout::kBandCount; ++b)
        new QTreeWidgetItem(bandList_, {QString("PEQ%1").arg(b)});
    FillPresetLists(false);
    PlaceLimiterInTabOrder();
    controller_.Load();
}

void MainWindow::PlaceLimiterInTabOrder()
{
    // The limiter sits at the top right, beside the graph: Tab comes to it after the graph, not
    // after the outputs at the foot of the window.
    auto* region = area_->findChild<QWidget*>("FrameLimiter", Qt::FindDirectChildrenOnly);
    QList<QWidget*> controls;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (region->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            controls << w;
    QWidget* previous = graph_;
    for (QWidget* control : controls) {
        setTabOrder(previous, control);
        previous = control;
    }
}

void MainWindow::FillPresetLists(bool clearFirst)
{
    if (clearFirst) {
        recallList_->clear();
        storeList_->clear();
    }
    const QStringList names = PresetNameList(ctx_.image());
    recallList_->addItems(names);
    storeList_->addItems(names);
}

void MainWindow::addRefresher(std::function<void(int)> refresher)
{
    connect(&controller_, &MainController::groupRefreshed, this, std::move(refresher));
}

void MainWindow::addSelectionListener(std::function<void(ChannelSelection)> listener)
{
    connect(&controller_, &MainController::selectionShown, this, std::move(listener));
}

void MainWindow::ShowSelection(ChannelSelection selection)
{
    const int lit = selection == ChannelSelection::CH1   ? 0
                    : selection == ChannelSelection::CH2 ? 1
                                                         : 2;
    for (std::size_t i = 0; i < 3; ++i) {
        lamps_[i]->setLit(int(i) == lit);
        channelButtons_[i]->setChecked(int(i) == lit);
    }
}

void MainWindow::ChannelButtonClick(int index)
{
    controller_.SelectChannel(index);
}

void MainWindow::setCommand3Action(Command3 button, std::function<void()> action)
{
    if (!command3Actions_.emplace(button, std::move(action)).second)
        throw std::logic_error("a second action for " + ObjectNameOf(button).toStdString());
}

void MainWindow::setMenuAction(const QString& objectName, std::function<void()> action)
{
    if (!menuActions_.emplace(objectName, std::move(action)).second)
        throw std::logic_error("a second action for " + objectName.toStdString());
}

void MainWindow::Command3Click(Command3 button)
{
    if (!controller_.takesClicks())
        return;
    if (button == Command3::RecallPreset || button == Command3::StorePreset) {
        QComboBox* list = button == Command3::RecallPreset ? recallList_ : storeList_;
        scaler_->ResizeBase(list, {TwipsToPixels(5000), TwipsToPixels(315)});
        list->show();
        list->raise();
        // Holding the focus, the list hides again when the operator goes elsewhere.
        list->setFocus(Qt::OtherFocusReason);
        list->showPopup();
        if (QWidget* popup = list->view()->window(); popup != window())
            popup->resize(popup->width(), scaler_->Scaled(250));
    }
    if (auto it = command3Actions_.find(button); it != command3Actions_.end() && it->second)
        it->second();
}

void MainWindow::HidePresetLists()
{
    for (QComboBox* list : {recallList_, storeList_}) {
        scaler_->ResizeBase(list, {TwipsToPixels(100), TwipsToPixels(315)});
        list->hide();
    }
}

void MainWindow::setPresetListActions(std::function<void(int)> recall,
                                      std::function<void(int)> store)
{
    recallAction_ = std::move(recall);
    storeAction_ = std::move(store);
}

void MainWindow::showPresetName(const QString& name)
{
    presetLabel_->setValue(name); // its accessible name too, not the text alone
}

void MainWindow::PresetListChosen(QComboBox* list, int index)
{
    const bool recall = list == recallList_;
    // The operator stays at the button that opened the list, not wherever Tab would go next.
    (recall ? recallButton_ : storeButton_)->setFocus(Qt::OtherFocusReason);
    if (recall)
        scaler_->ResizeBase(list, {TwipsToPixels(2500), TwipsToPixels(315)});
    if (const auto& action = recall ? recallAction_ : storeAction_; action && index >= 0)
        action(index + 1);
    HidePresetLists();
}

void MainWindow::ClosePresetList(QComboBox* list)
{
    list->hidePopup();
    HidePresetLists();
    (list == recallList_ ? recallButton_ : storeButton_)->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::PresetListKey(QComboBox* list, const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Escape:
        ClosePresetList(list);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false; // on to the next control; losing the focus hides the list
    default:
        break;
    }
    // Typing must not pick a preset to recall; the keys that drop a list down still do.
    if (list != recallList_)
        return false;
    const bool altArrow = (key.modifiers() & Qt::AltModifier) &&
                          (key.key() == Qt::Key_Down || key.key() == Qt::Key_Up);
    if (altArrow || key.key() == Qt::Key_F4 || key.key() == Qt::Key_Space ||
        key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        list->showPopup();
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool presetList = watched == recallList_ || watched == storeList_;
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (presetList)
            return PresetListKey(static_cast<QComboBox*>(watched), key);
        for (QComboBox* list : {recallList_, storeList_})
            if (watched == list->view() && key.key() == Qt::Key_Escape) {
                ClosePresetList(list);
                return true;
            }
    }
    // Dropping down moves the focus into the list's own popup; anywhere else hides it.
    if (presetList && event->type() == QEvent::FocusOut &&
        !static_cast<QComboBox*>(watched)->view()->isVisible())
        HidePresetLists();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    HidePresetLists();
    QMainWindow::mousePressEvent(event);
}

void MainWindow::ArrangeControls()
{
    // Scaling resizes the area, which may lay the window out again: once is enough.
    if (arranging_)
        return;
    arranging_ = true;
    // What the controls look like at 100 % is taken before the program's zoom changes fonts.
    scaler_->Capture();
    ApplicationZoom& program = ApplicationZoom::instance();
    // The menu bar grows and shrinks with the zoom too: for "Fit to window" the program is
    // zoomed for the whole design first, then the area is fitted under the menu bar that gives.
    if (zoom_ == Zoom::FitToWindow)
        program.SetFactor(FitFactor(size(), DesignedSize()));
    layout()->activate(); // the menu bar at its zoomed height now
    const int menuHeight = height() - scroller_->height();
    // The area as designed: the window's designed size less its menu bar at 100 %.
    const QSize base = DesignedSize() - QSize(0, int(std::lround(menuHeight / program.factor())));
    const double factor = zoom_ == Zoom::FitToWindow
                              ? FitFactor(size() - QSize(0, menuHeight), base)
                              : ZoomFactor(zoom_);
    // The menus, the dialogs and the other windows are zoomed with the controls; a set zoom
    // that changes here (the first arrangement) gives the window its size for it.
    const bool newFactor = std::abs(program.factor() - factor) > 1e-9;
    program.SetFactor(factor);
    if (newFactor && zoom_ != Zoom::FitToWindow)
        FitWindowToZoom();
    area_->setMinimumSize(Times(base, factor));
    // The width offset follows the room there is, measured at 100 %.
    const int room = int(std::lround(scroller_->width() / factor));
    widthOffset_ = WidthOffset(PixelsToTwips(room), widthOffset_);
    scaler_->Apply(factor, TwipsToPixels(widthOffset_));
    graph_->SetZoom(factor);
    arranging_ = false;
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ArrangeControls();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    controller_.Close();
    event->accept();
}

} // namespace veltra
