#include "protocol/CommandConsole.h"

#include "protocol/ConsoleLine.h"
#include "protocol/ControlChannel.h"
#include "protocol/ControlFrame.h"

#include <QSettings>

namespace veltra {

namespace {

// Both programs keep their lines under one organisation folder, each in a file
// named after its application.
const QString kOrganisation = QStringLiteral("VELTRA");

} // namespace

ConsoleSettings MonitorConsoleSettings()
{
    return {kOrganisation,
            QStringLiteral("VELTRA-Debug"),
            QStringLiteral("Debug"),
            {"Text_Command", "Text_Command1", "Text_Command2", "Text_Command3", "Text_Command4",
             "Text_Command5"}};
}

ConsoleSettings UpgradeConsoleSettings()
{
    return {kOrganisation,
            QStringLiteral("VELTRA"),
            QStringLiteral("Debug"),
            {"Text_Command", "Text_Command1", "Text_Command2", "Text_Command3"}};
}

CommandConsole::CommandConsole(ConsoleSettings settings, Dialogs& dialogs, ControlChannel& channel,
                               QObject* parent)
    : QObject(parent), settings_(std::move(settings)), dialogs_(dialogs), channel_(channel)
{
    QSettings store(settings_.organisation, settings_.application);
    store.beginGroup(settings_.section);
    for (const QString& key : settings_.keys)
        lines_.append(store.value(key, QString()).toString());
}

bool CommandConsole::setLine(int index, const QString& text)
{
    if (index < 0 || index >= lineCount())
        return false;
    lines_[index] = text;
    QSettings store(settings_.organisation, settings_.application);
    store.beginGroup(settings_.section);
    store.setValue(settings_.keys[index], text);
    store.endGroup();
    store.sync();
    if (store.status() == QSettings::NoError)
        return true;
    channel_.link().diagnostics().append("Command line not stored: " + store.fileName());
    return false;
}

void CommandConsole::Refuse(const QString& text)
{
    dialogs_.message(Dialogs::Icon::None, QString::fromUtf8(kInputErrorCaption), text);
}

CommandConsole::SendResult CommandConsole::SendEnterCommand(const QString& line,
                                                            const QString& destination,
                                                            const QString& localText)
{
    // The local address is converted before anything else is looked at; a box
    // that holds no number refuses the send instead of failing half-way.
    const std::optional<uint8_t> local = ParseLocalAddress(localText.trimmed().toStdString());
    if (!local) {
        Refuse(QStringLiteral("地址输入错误"));
        return SendResult::BadLocalAddress;
    }
    const AddressCheck address = ParseDestinationAddress(destination.toStdString());
    if (!address.value) {
        Refuse(QString::fromStdString(address.error));
        return SendResult::BadDestination;
    }
    if (line.isEmpty())
        return SendResult::EmptyLine;
    const ConsoleLineResult parsed = ParseConsoleLine(line.toStdString());
    if (!parsed.ok) {
        Refuse(QString::fromStdString(parsed.error));
        return SendResult::BadLine;
    }
    if (parsed.bytes.size() > kMaxSendPayload) {
        Refuse(QString::fromUtf8(kCommandTooLongText));
        return SendResult::TooLong;
    }
    // Every frame goes out as A2 whatever the addresses say; the destination
    // only has to be valid. The box shows the local address during the send and
    // its previous value, as a decimal number, afterwards: both are the same
    // number, so it is shown once.
    channel_.Send(parsed.bytes);
    emit localAddressShown(QString::number(*local));
    return SendResult::Sent;
}

void CommandConsole::SetDemoOutput(bool connected)
{
    channel_.link().setConnected(connected);
    channel_.stopPolling();
}

} // namespace veltra
