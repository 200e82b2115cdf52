#pragma once
// The service console behind both programs' monitor panels: command lines kept
// in the per-user settings store, and the send path that checks the addresses,
// parses a line into payload bytes and hands them to the transmit path.
#include "platform/Dialogs.h"

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace veltra {

class ControlChannel;

// Where the command lines live: QSettings(organisation, application), group
// `section`, one key per line (the keys are also the line boxes' names).
struct ConsoleSettings
{
    QString organisation;
    QString application;
    QString section;
    QStringList keys;
};

// The control application's monitor: six lines under "VELTRA-Debug".
ConsoleSettings MonitorConsoleSettings();
// The upgrade tool's console: four lines under "VELTRA".
ConsoleSettings UpgradeConsoleSettings();

class CommandConsole : public QObject
{
    Q_OBJECT
public:
    enum class SendResult
    {
        Sent,            // handed to the transmit path (which drops it while not connected)
        EmptyLine,       // nothing to do, no message
        BadLocalAddress, // "地址输入错误"
        BadDestination,  // "请输入目的地址" or "地址输入错误"
        BadLine,         // "输入数据错误"
        TooLong,         // more than one frame can carry
    };

    // Reads the stored lines at once (the empty text where none is stored).
    CommandConsole(ConsoleSettings settings, Dialogs& dialogs, ControlChannel& channel,
                   QObject* parent = nullptr);

    int lineCount() const { return static_cast<int>(lines_.size()); }
    QString line(int index) const { return lines_.value(index); }
    const QStringList& lines() const { return lines_; }
    const ConsoleSettings& settings() const { return settings_; }
    // Stores the line at once under its key. False (and a diagnostics line) when
    // the settings store could not be written; the text is kept in memory anyway.
    bool setLine(int index, const QString& text);

    // localText is the local-address box's text: decimal, else hexadecimal ("A").
    // Every refusal shows its message (caption "输入错误") and sends nothing.
    SendResult SendEnterCommand(const QString& line, const QString& destination,
                                const QString& localText);

    // The demo switch: the connected flag follows the box, and input polling stops
    // for the rest of the run, so frames go out without replies being read.
    void SetDemoOutput(bool connected);

signals:
    // After a send the local-address box shows its value as a decimal number
    // ("A" becomes "10").
    void localAddressShown(const QString& text);

private:
    void Refuse(const QString& text);

    ConsoleSettings settings_;
    Dialogs& dialogs_;
    ControlChannel& channel_;
    QStringList lines_;
};

} // namespace veltra
