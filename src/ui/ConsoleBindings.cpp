#include "ui/ConsoleBindings.h"

#include "link/DiagnosticsList.h"
#include "protocol/CommandConsole.h"
#include "protocol/MonitorState.h"
#include "protocol/Transmitter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace veltra {

void BindFrameDisplay(QListWidget* list, MonitorState& monitor)
{
    list->clear();
    for (std::size_t i = 0; i < FrameDisplay::kLines; ++i)
        list->addItem(QString());
    auto refresh = [list, &monitor] {
        const auto& lines = monitor.display().lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            list->item(static_cast<int>(i))->setText(QString::fromStdString(lines[i]));
    };
    refresh();
    QObject::connect(&monitor, &MonitorState::displayChanged, list, refresh);
}

void BindDiagnostics(QListWidget* list, DiagnosticsList& diagnostics)
{
    list->clear();
    list->addItems(diagnostics.lines());
    list->setCurrentRow(list->count() - 1);
    QObject::connect(&diagnostics, &DiagnosticsList::lineAppended, list,
                     [list](const QString& line) {
                         list->addItem(line);
                         list->setCurrentRow(list->count() - 1);
                     });
    QObject::connect(&diagnostics, &DiagnosticsList::cleared, list, &QListWidget::clear);
}

void BindMonitorSwitches(const MonitorSwitchBoxes& boxes, MonitorState& monitor,
                         Transmitter& transmitter)
{
    const auto show = [](QCheckBox* box, bool on) {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    };
    auto refresh = [=, &monitor, &transmitter] {
        show(boxes.dispOut, transmitter.logSentFrames());
        show(boxes.dispOtAddComm, monitor.dispOtAddComm());
        show(boxes.saveComm, monitor.saveComm());
        show(boxes.saveBin, monitor.saveBin());
    };
    refresh();
    QObject::connect(&monitor, &MonitorState::switchesChanged, boxes.saveBin, refresh);
    QObject::connect(boxes.dispOut, &QCheckBox::toggled, boxes.dispOut,
                     [&transmitter](bool on) { transmitter.setLogSentFrames(on); });
    QObject::connect(boxes.dispOtAddComm, &QCheckBox::toggled, boxes.dispOtAddComm,
                     [&monitor](bool on) { monitor.setDispOtAddComm(on); });
    QObject::connect(boxes.saveComm, &QCheckBox::toggled, boxes.saveComm,
                     [&monitor](bool on) { monitor.setSaveComm(on); });
    QObject::connect(boxes.saveBin, &QCheckBox::toggled, boxes.saveBin,
                     [&monitor](bool on) { monitor.setSaveBin(on); });
}

void BindCommandLines(const CommandLineBoxes& boxes, CommandConsole& console)
{
    QLineEdit* destination = boxes.destination;
    QLineEdit* local = boxes.local;
    for (int i = 0; i < boxes.lines.size() && i < console.lineCount(); ++i) {
        QLineEdit* box = boxes.lines[i];
        {
            const QSignalBlocker quiet(box); // restoring is no change to store
            box->setText(console.line(i));
        }
        QObject::connect(box, &QLineEdit::textChanged, &console,
                         [&console, i](const QString& text) { console.setLine(i, text); });
        if (i < boxes.sendButtons.size())
            QObject::connect(boxes.sendButtons[i], &QAbstractButton::clicked, box,
                             [&console, box, destination, local] {
                                 console.SendEnterCommand(box->text(), destination->text(),
                                                          local->text());
                             });
    }
    QObject::connect(&console, &CommandConsole::localAddressShown, local, &QLineEdit::setText);
}

void LimitTyping(QLineEdit* box, int maxChars)
{
    // A validator and not maxLength: maxLength would also cut text set by the program.
    const QRegularExpression pattern(QStringLiteral("^.{0,%1}$").arg(maxChars),
                                     QRegularExpression::DotMatchesEverythingOption);
    box->setValidator(new QRegularExpressionValidator(pattern, box));
}

} // namespace veltra
