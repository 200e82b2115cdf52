/*
 * Builds the monitor window's widgets at fixed twip positions and hands each group to a binding
 * function that wires it to the console, the monitor state, the transmitter or the link's
 * diagnostics list. The six command lines and their send buttons are collected into
 * CommandLineBoxes together with the two address boxes, and only then is BindCommandLines called.
 * The four logging check boxes go into MonitorSwitchBoxes, while the frame display and the
 * diagnostics list are bound separately. The window keeps no state of its own: its two clear
 * buttons and the demo check box are connected straight to slots of the objects passed in.
 */
#include "app/monitor/MonitorWindow.h"

#include "protocol/CommandConsole.h"
#include "protocol/ControlChannel.h"
#include "protocol/MonitorState.h"
#include "ui/ConsoleBindings.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace veltra {

namespace {

// Where one command line goes: the object names of its line edit and send button, and the box's
// place in twips.
struct LinePlace
{
    const char* box;
    const char* button;
    // All in twips; the width is the same for every line, kLineWidth.
    int left, top, height;
};

// In the order of the console's keys; lines 5 and 6 (Text_Command5 above
// Text_Command4) sit as they always have.
constexpr LinePlace kLines[] = {
    {"Text_Command", "Com_SendCommand", 120, 120, 350},
    {"Text_Command1", "Com_SendCommand1", 120, 600, 375},
    {"Text_Command2", "Com_SendCommand2", 120, 1080, 375},
    {"Text_Command3", "Com_SendCommand3", 5040, 120, 375},
    {"Text_Command4", "Com_SendCommand4", 5040, 1080, 375},
    {"Text_Command5", "Com_SendCommand5", 5040, 600, 375},
};
constexpr int kLineWidth = 4095;
// For the first line, left 120 puts its send button at 4320; at 615 twips wide it ends at 4935,
// just short of the right-hand column at 5040.
constexpr int kSendOffset = 4200; // button left, from the box's left
// Width and height of every send button, in twips.
constexpr int kSendSize[] = {615, 375};

// Shown in a disabled label in the console font above the frame display: "ABC" followed by
// positions 00 to 33.
const char* kHeader = "ABC 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 "
                      "22 23 24 25 26 27 28 29 30 31 32 33";

// Creates a W owned by parent, so Qt deletes it with the window, and names it from Latin-1. The
// text is set only when it is non-empty, and never for QListWidget, which has no setText; the if
// constexpr drops that call at compile time.
template <typename W> W* Make(QWidget* parent, const char* name, const QString& text = {})
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    if constexpr (!std::is_same_v<W, QListWidget>)
        if (!text.isEmpty())
            widget->setText(text);
    return widget;
}

} // namespace

// The hints give a title bar with system menu, minimize and close buttons and no maximize button,
// which fits the fixed size set below.
MonitorWindow::MonitorWindow(CommandConsole& console, MonitorState& monitor,
                             ControlChannel& channel, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName("Form27");
    setWindowTitle("Transmission Data Monitoring");
    move(TwipsToPixels(15840), TwipsToPixels(435));
    // Tall enough to show the diagnostics list under the frame display: service staff
    // open this window to read it.
    setFixedSize(TwipsToPixels(14700), TwipsToPixels(7320));

    // Boxes and send buttons are appended in the same loop, in kLines order, so the same index in
    // both lists names one line and its button.
    CommandLineBoxes lines;
    for (const LinePlace& place : kLines) {
        auto* box = Make<QLineEdit>(this, place.box);
        PlaceAt(box, place.left, place.top, kLineWidth, place.height);
        auto* send = Make<QPushButton>(this, place.button, "send");
        PlaceAt(send, place.left + kSendOffset, place.top, kSendSize[0], kSendSize[1]);
        lines.lines.append(box);
        lines.sendButtons.append(send);
    }
    // Only the first command line gets a 60-character limit here; the other five are left
    // unlimited.
    LimitTyping(lines.lines.front(), 60);

    // The local and destination address boxes sit to the right of the command lines on the top
    // row, each with its own caption label.
    PlaceAt(Make<QLabel>(this, "Label24", "上位机地址:"), 10080, 240, 1200, 285);
    auto* local = Make<QLineEdit>(this, "Text_CommAddr");
    PlaceAt(local, 11280, 240, 735, 315);
    LimitTyping(local, 2);
    SetBoxText(local, "2");
    PlaceAt(Make<QLabel>(this, "Label15", "下位机地址:"), 12240, 240, 1080, 285);
    auto* destination = Make<QLineEdit>(this, "Text_Addr1");
    PlaceAt(destination, 13320, 240, 735, 315);
    LimitTyping(destination, 1);
    SetBoxText(destination, "10");
    lines.local = local;
    lines.destination = destination;
    // Called only after local and destination are filled in, so the binding sees all eight widgets
    // at once.
    BindCommandLines(lines, console);

    auto* clearDisplay = Make<QPushButton>(this, "Comm_Clr", "清空显示");
    PlaceAt(clearDisplay, 120, 1560, 915, 330);
    MonitorSwitchBoxes switches;
    switches.dispOut = Make<QCheckBox>(this, "Check_DispOut", "显示输出命令");
    switches.dispOtAddComm = Make<QCheckBox>(this, "Check_DispOtAddComm", "显示非本地命令");
    switches.saveComm =
        Make<QCheckBox>(this, "Check_SaveComm", QString::fromUtf8(kSaveCommCaption));
    switches.saveBin = Make<QCheckBox>(this, "Check_SaveBIN", QString::fromUtf8(kSaveBinCaption));
    // All four switches share top 1560 with the clear button; the numbers are their left edges in
    // twips.
    PlaceRow({{switches.dispOut, 1080},
              {switches.dispOtAddComm, 2520},
              {switches.saveComm, 4080},
              {switches.saveBin, 7680}},
             1560);
    // The switches act both on the monitor state and on the channel's transmitter.
    BindMonitorSwitches(switches, monitor, channel.transmitter());

    auto* header = Make<QLabel>(this, "Label17", QString::fromLatin1(kHeader));
    header->setFont(ConsoleFont());
    header->setEnabled(false);
    // Same width as the frame display under it, 9795 twips, so the header spans the list.
    PlaceAt(header, 120, 1920, 9795, 240);
    auto* display = Make<QListWidget>(this, "List_CommandDidp");
    PlaceAt(display, 120, 2160, 9795, 1860);
    BindFrameDisplay(display, monitor);

    auto* demo = Make<QCheckBox>(this, "Check1", "演示输出命令");
    // Only a position is given, so the check box keeps its default size.
    PlaceAt(demo, 120, 4200);
    auto* clearResults = Make<QPushButton>(this, "Clear", "清除信息");
    PlaceAt(clearResults, 120, 4560, 975, 375);
    auto* results = Make<QListWidget>(this, "lstResults");
    PlaceAt(results, 120, 5040, 9735, 2040);
    // The list shown here belongs to the channel's link; the Clear button below empties that same
    // object.
    DiagnosticsList& diagnostics = channel.link().diagnostics();
    BindDiagnostics(results, diagnostics);

    connect(clearDisplay, &QPushButton::clicked, &monitor, &MonitorState::clearDisplay);
    connect(clearResults, &QPushButton::clicked, &diagnostics, &DiagnosticsList::clear);
    connect(demo, &QCheckBox::clicked, &console, &CommandConsole::SetDemoOutput);
}

} // namespace veltra
