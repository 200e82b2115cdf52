/*
 * Connects console widgets to the monitor, diagnostics, transmitter and command console objects.
 * The lists update through a LazyRefresh owned by the list, so bursts of changes become one update
 * while the list can be seen. Check boxes and command-line boxes are first filled from their
 * objects with signals blocked, so filling them writes nothing back; afterwards the operator's
 * edits are forwarded. LimitTyping and SetBoxText share a dynamic property holding the typing
 * limit, so program text may exceed it.
 */
#include "ui/ConsoleBindings.h"

#include "link/DiagnosticsList.h"
#include "protocol/CommandConsole.h"
#include "protocol/MonitorState.h"
#include "protocol/Transmitter.h"
#include "ui/LazyRefresh.h"
#include "ui/MeasuredOnceDelegate.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>

namespace veltra {

QFont ConsoleFont()
{
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(10);
    return fixed;
}

void BindFrameDisplay(QListWidget* list, MonitorState& monitor)
{
    list->setFont(ConsoleFont());
    list->setUniformItemSizes(true);
    list->clear();
    // The rows are created once here. refresh only rewrites their texts by index and never adds or
    // removes rows.
    for (std::size_t i = 0; i < FrameDisplay::kLines; ++i)
        list->addItem(QString());
    auto refresh = [list, &monitor] {
        const auto& lines = monitor.display().lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            list->item(static_cast<int>(i))->setText(QString::fromStdString(lines[i]));
        list->scrollToBottom(); // the newest line is the one to see
    };
    refresh();
    // The LazyRefresh is a child of the list, and the connection's receiver is lazy, so both end
    // when the list is destroyed.
    auto* lazy = new LazyRefresh(list, refresh);
    QObject::connect(&monitor, &MonitorState::displayChanged, lazy, [lazy] { lazy->request(); });
}

void BindDiagnostics(QListWidget* list, DiagnosticsList& diagnostics)
{
    // One line high each: an append then measures one row, not all of them, and
    // a text already measured is not shaped again.
    list->setUniformItemSizes(true);
    list->setItemDelegate(new MeasuredOnceDelegate(list));
    list->clear();
    list->addItems(diagnostics.lines());
    list->setCurrentRow(list->count() - 1);
    // Lines appended since the binding, and how many of them the list has taken.
    struct Counts
    {
        qint64 appended = 0;
        qint64 shown = 0;
    };
    // The counts are shared by the refresh and both signal handlers. appended counts lineAppended
    // signals; shown is how many of them the list has already taken.
    auto counts = std::make_shared<Counts>();
    auto refresh = [list, &diagnostics, counts] {
        const QStringList& lines = diagnostics.lines();
        const qint64 fresh = counts->appended - counts->shown;
        counts->shown = counts->appended;
        // The list is rebuilt when the fresh lines cover all kept lines, or when list rows plus
        // fresh lines would still fall short. Otherwise it appends and trims. For example, with
        // 100 kept lines shown and 3 fresh, it appends 3 and removes the first 3; with 150 fresh,
        // it rebuilds.
        if (fresh >= lines.size() || list->count() + fresh < lines.size()) {
            list->clear();
            list->addItems(lines);
        } else {
            list->addItems(lines.mid(lines.size() - fresh));
            // As many lines as the diagnostics keep.
            const int excess = list->count() - int(lines.size());
            if (excess > 0)
                list->model()->removeRows(0, excess);
        }
        list->setCurrentRow(list->count() - 1);
    };
    auto* lazy = new LazyRefresh(list, refresh);
    QObject::connect(&diagnostics, &DiagnosticsList::lineAppended, lazy, [lazy, counts] {
        ++counts->appended;
        lazy->request();
    });
    QObject::connect(&diagnostics, &DiagnosticsList::cleared, list, [list, counts] {
        // Marking every appended line as shown keeps a pending refresh from adding lines that the
        // clear has already discarded.
        counts->shown = counts->appended;
        list->clear();
    });
}

void BindMonitorSwitches(const MonitorSwitchBoxes& boxes, MonitorState& monitor,
                         Transmitter& transmitter)
{
    const auto show = [](QCheckBox* box, bool on) {
        // Blocking signals keeps a switch shown in its box from firing toggled and being written
        // back.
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
    // saveBin is only the connection's context: the refresh stops when that box is destroyed.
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
    // Only as many boxes as both the widget list and the console have lines are bound; any further
    // boxes are left untouched.
    for (int i = 0; i < boxes.lines.size() && i < console.lineCount(); ++i) {
        QLineEdit* box = boxes.lines[i];
        {
            const QSignalBlocker quiet(box); // restoring is no change to store
            SetBoxText(box, console.line(i));
        }
        QObject::connect(box, &QLineEdit::textChanged, &console,
                         [&console, i](const QString& text) { console.setLine(i, text); });
        // A box without a send button is still restored and stored.
        if (i < boxes.sendButtons.size())
            QObject::connect(boxes.sendButtons[i], &QAbstractButton::clicked, box,
                             [&console, box, destination, local] {
                                 // The address boxes are read at click time, so the texts current
                                 // at that moment are sent.
                                 console.SendEnterCommand(box->text(), destination->text(),
                                                          local->text());
                             });
    }
    QObject::connect(&console, &CommandConsole::localAddressShown, local,
                     [local](const QString& text) { SetBoxText(local, text); });
}

namespace {
const char* const kTypingLimit = "veltraTypingLimit";
}

void LimitTyping(QLineEdit* box, int maxChars)
{
    // The box's own limit is widened to whatever the program put there and
    // narrowed again as the operator shortens the text, so typing never makes
    // the text longer than the limit and program text is never cut.
    box->setProperty(kTypingLimit, maxChars);
    // With maxChars 1 and the program's "10", the limit is 2, so a third character is refused.
    // Once the operator erases the text down to "1", the limit falls back to 1.
    box->setMaxLength(std::max(maxChars, static_cast<int>(box->text().size())));
    QObject::connect(box, &QLineEdit::textEdited, box, [box, maxChars](const QString& text) {
        // textEdited fires only for the operator's edits, not for setText, so program text never
        // narrows the limit.
        box->setMaxLength(std::max(maxChars, static_cast<int>(text.size())));
    });
}

void SetBoxText(QLineEdit* box, const QString& text)
{
    // Only boxes passed to LimitTyping carry the property. Widening first keeps setText from
    // truncating longer program text to the current maximum length.
    const QVariant limit = box->property(kTypingLimit);
    if (limit.isValid())
        box->setMaxLength(std::max(limit.toInt(), static_cast<int>(text.size())));
    box->setText(text);
}

} // namespace veltra
