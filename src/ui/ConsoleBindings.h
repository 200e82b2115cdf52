#pragma once
// Ties the widgets of a monitor console to the objects behind them. Both
// programs' consoles lay their controls out differently and share these.
// Every binding keeps the widget up to date for as long as the widget lives.
#include <QList>

class QAbstractButton;
class QCheckBox;
class QFont;
class QLineEdit;
class QListWidget;
class QString;

namespace veltra {

class CommandConsole;
class DiagnosticsList;
class MonitorState;
class Transmitter;

// The consoles' font: fixed-pitch, so that byte columns line up with the column
// header, and small, so that a display line of 104 characters fits the list.
QFont ConsoleFont();

// The ten display lines of `monitor`, oldest first, in the console font. Both lists show
// changes once a display frame, and only while they can be seen (LazyRefresh).
void BindFrameDisplay(QListWidget* list, MonitorState& monitor);

// The link's diagnostics, those written before the list existed included; the
// last line is selected after each batch of appends.
void BindDiagnostics(QListWidget* list, DiagnosticsList& diagnostics);

// Check boxes and the switches they stand for, kept equal both ways: a click
// sets the switch, a switch set by the program (the synchronisation sets and
// clears SaveBIN) shows in the box.
struct MonitorSwitchBoxes
{
    QCheckBox* dispOut = nullptr;       // sent frames are logged
    QCheckBox* dispOtAddComm = nullptr; // kept, read by nothing
    QCheckBox* saveComm = nullptr;      // the command log is written
    QCheckBox* saveBin = nullptr;       // incoming image blocks are stored
};
void BindMonitorSwitches(const MonitorSwitchBoxes& boxes, MonitorState& monitor,
                         Transmitter& transmitter);

// The captions of the two file switches, the same in both consoles. They read as they always
// have, naming files other than the ones the programs write.
inline constexpr const char* kSaveCommCaption = "将命令记录到文件(C:\\Taluna_Comm.TXT)";
inline constexpr const char* kSaveBinCaption = "保存D:\\SST25VF04.BIN";

// The command-line boxes, in the order of the console's keys, with their send
// buttons: restored from the console, stored on every change, sent with the
// address boxes' texts.
struct CommandLineBoxes
{
    QList<QLineEdit*> lines;
    QList<QAbstractButton*> sendButtons;
    QLineEdit* destination = nullptr; // Text_Addr1
    QLineEdit* local = nullptr;       // Text_CommAddr
};
void BindCommandLines(const CommandLineBoxes& boxes, CommandConsole& console);

// Limits what can be typed into a box to `maxChars` characters, while text the
// program puts there with SetBoxText may be longer (the destination box starts
// as "10" and takes one typed character).
void LimitTyping(QLineEdit* box, int maxChars);
void SetBoxText(QLineEdit* box, const QString& text);

} // namespace veltra
