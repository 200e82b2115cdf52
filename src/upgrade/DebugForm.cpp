/*
 * Builds the upgrade tool's window. The status line and progress bar follow the flow's StatusPanel
 * through its signals. Below them sits a service panel of buttons, console command lines, monitor
 * switches, a frame display and a diagnostics list. All panel controls always exist; Ctrl+Shift+D
 * only switches the fixed window size between the client and panel sizes. Buttons forward to
 * UpgradeFlow by reference, so the flow must outlive the form. Closing the window emits
 * closeRequested.
 */
#include "upgrade/DebugForm.h"

#include "ui/ConsoleBindings.h"
#include "ui/LazyRefresh.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

namespace veltra::upgrade {

namespace {

// Column header placed above the frame display and set in the console font there.
const char* kHeader = "123  0  1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20 21 22 "
                      "23 24 25 26 27 28 29 30 31 32 33";
// The panel's controls keep the usual control face on the dark window.
const char* kPanelFace = "background-color: rgb(240, 240, 240); color: black;";

} // namespace

DebugForm::DebugForm(UpgradeFlow& flow, QWidget* parent) : QWidget(parent), flow_(flow)
{
    setObjectName("debugform");
    setWindowTitle("VELTRAUpgressV12");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(pal);

    status_ = new QLabel(this);
    status_->setObjectName("Label11");
    status_->setGeometry(TwipsRect(240, 120, 9495, 375));
    QFont font("SimSun", 15);
    status_->setFont(font);
    status_->setStyleSheet("color: rgb(255, 255, 128); background: transparent;");
    // The label starts with any status set before the form existed; statusChanged carries later
    // changes.
    status_->setText(flow_.panel().status());

    progress_ = new QProgressBar(this);
    progress_->setObjectName("ProgressBar1");
    progress_->setGeometry(TwipsRect(120, 600, 9975, 255));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    // The bar's visibility is taken from the panel the same way, and progressVisibleChanged
    // forwards later changes directly.
    progress_->setVisible(flow_.panel().progressVisible());

    StatusPanel& panel = flow_.panel();
    connect(&panel, &StatusPanel::statusChanged, status_, &QLabel::setText);
    // Shown at a progress bar's own pace, not painted at once for every block.
    auto* lazyProgress = new LazyRefresh(
        progress_, [this] { progress_->setValue(int(flow_.panel().progress())); },
        LazyRefresh::kProgressMs);
    connect(&panel, &StatusPanel::progressChanged, lazyProgress,
            [lazyProgress] { lazyProgress->request(); });
    connect(&panel, &StatusPanel::progressVisibleChanged, progress_, &QWidget::setVisible);

    BuildPanel();

    auto* reveal = new QShortcut(QKeySequence("Ctrl+Shift+D"), this);
    connect(reveal, &QShortcut::activated, this, [this] { setPanelShown(!panelShown_); });
    // This call also sets the window's first fixed size; without it the form would have no fixed
    // size until the shortcut is used.
    setPanelShown(false);
}

void DebugForm::setPanelShown(bool shown)
{
    panelShown_ = shown;
    // Fixed single border: the operator cannot resize it, only service staff reveal the panel.
    setFixedSize(shown
                     ? QSize(TwipsToPixels(kPanelWidthTwips), TwipsToPixels(kPanelHeightTwips))
                     : QSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips)));
}

void DebugForm::BuildPanel()
{
    // Buttons keep the default style and are 375 twips high unless a height is given; labels and
    // check boxes get the panel face.
    auto button = [this](const char* name, const QString& text, int left, int top, int width,
                         int height = 375) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(TwipsRect(left, top, width, height));
        return b;
    };
    auto label = [this](const char* name, const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setStyleSheet(kPanelFace);
        l->setGeometry(TwipsRect(left, top, width, 255));
        return l;
    };
    auto box = [this](const char* name, const QString& text, int left, int top, int width) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        e->setGeometry(TwipsRect(left, top, width, 375));
        return e;
    };
    auto check = [this](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(name);
        // The captions are long for their places: a smaller face keeps them near their places.
        c->setStyleSheet(QString(kPanelFace) + " font-size: 8pt;");
        return c;
    };

    // Each lambda captures this reference to the flow.
    UpgradeFlow& f = flow_;
    connect(button("Command1", "写效果数据", 120, 960, 1095), &QPushButton::clicked, this,
            [&f] { f.Command1(); });
    connect(button("Command5", "联机", 1440, 960, 975), &QPushButton::clicked, this,
            [&f] { f.FindTheHid(); });
    connect(button("Command6", "下载hex程序数据", 8280, 960, 1815), &QPushButton::clicked, this,
            [&f] { f.Command6(); });
    connect(button("Command3", "下载bin程序数据", 11880, 960, 1815), &QPushButton::clicked, this,
            [&f] { f.Command3(); });
    connect(button("Command2", "读程序数据", 12120, 1560, 1095), &QPushButton::clicked, this,
            [&f] { f.Command2(); });
    button("Command22", "恢复默认", 20400, 1560, 975); // no action
    connect(button("Command15", "打开文件", 7320, 2280, 1095), &QPushButton::clicked, this,
            [&f] { f.Command15(); });
    connect(button("Command7", "Hex转BIN", 7320, 2760, 1095), &QPushButton::clicked, this,
            [&f] { f.Command7(); });
    connect(button("Command11", "清除记录文件", 8520, 2280, 1455), &QPushButton::clicked, this,
            [&f] { f.Command11(); });

    // Console: four command lines with their send buttons, and the address boxes.
    CommandLineBoxes lines;
    const char* lineNames[] = {"Text_Command", "Text_Command1", "Text_Command2", "Text_Command3"};
    const char* sendNames[] = {"Com_SendCommand", "Com_SendCommand1", "Com_SendCommand2",
                               "Com_SendCommand3"};
    for (int i = 0; i < 4; ++i) {
        // The four lines sit 480 twips apart, from 1680 to 3120.
        const int top = 1680 + 480 * i;
        lines.lines.append(box(lineNames[i], QString(), 120, top, 3855));
        lines.sendButtons.append(button(sendNames[i], "Send", 4200, top, 615));
    }
    label("Label24", "上位机地址:", 4920, 1740, 1035);
    lines.local = box("Text_CommAddr", "A", 6000, 1680, 495);
    label("Label15", "下位机地址:", 7080, 1740, 1035);
    lines.destination = box("Text_Addr1", "2", 8160, 1680, 375);
    LimitTyping(lines.local, 2);
    LimitTyping(lines.destination, 1);
    // The address boxes are filled in before binding, so the bound struct is complete.
    BindCommandLines(lines, f.console());
    label("Label19", "起始地址", 4920, 2220, 1035);
    // The start and end address boxes are neither kept nor bound.
    box("TDAddr", "0", 6000, 2160, 975);
    label("Label16", "H", 7020, 2220, 200);
    label("Label18", "结束地址", 4920, 2700, 1035);
    box("EndAddr", "FFFF", 6000, 2640, 975);
    label("Label7", "H", 7020, 2700, 200);

    MonitorSwitchBoxes switches;
    switches.dispOut = check("Check_DispOut", "显示输出命令");
    switches.dispOtAddComm = check("Check_DispOtAddComm", "显示非本地命令");
    switches.saveComm = check("Check_SaveComm", QString::fromUtf8(kSaveCommCaption));
    switches.saveBin = check("Check_SaveBIN", QString::fromUtf8(kSaveBinCaption));
    BindMonitorSwitches(switches, f.monitor(), f.channel().transmitter());
    auto* clearDisplay = button("Comm_Clr", "清空显示", 9000, 3480, 975, 390);
    connect(clearDisplay, &QPushButton::clicked, this, [&f] { f.CommClr(); });
    // PlaceRow moves these widgets to top 3480, overriding the clear button's own geometry. If the
    // third check box's caption needs more than its 3560 twips, the fourth starts after it plus
    // the gap instead of at 6720.
    PlaceRow({{switches.dispOut, 120, 1400, 375},
              {switches.dispOtAddComm, 1560, 1520, 375},
              {switches.saveComm, 3120, 3560, 375},
              {switches.saveBin, 6720, 2240, 375},
              {clearDisplay, 9000, 975, 390}},
             3480);

    auto* header = label("Label17", kHeader, 120, 3960, 9615);
    header->setFont(ConsoleFont());
    auto* display = new QListWidget(this);
    display->setObjectName("List_CommandDidp");
    display->setGeometry(TwipsRect(120, 4200, 9795, 2040));
    BindFrameDisplay(display, f.monitor());
    // Clearing goes through the flow's diagnostics, to which the results list is then bound.
    connect(button("Clear", "清除信息", 120, 6240, 975), &QPushButton::clicked, this,
            [&f] { f.ClearDiagnostics(); });
    auto* results = new QListWidget(this);
    results->setObjectName("lstResults");
    results->setGeometry(TwipsRect(120, 6720, 9855, 1860));
    BindDiagnostics(results, f.diagnostics());
}

void DebugForm::closeEvent(QCloseEvent* event)
{
    // The close is always accepted; acting on it is left to whoever handles closeRequested.
    event->accept();
    emit closeRequested();
}

} // namespace veltra::upgrade
