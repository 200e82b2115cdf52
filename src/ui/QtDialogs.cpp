/*
 * Implements the dialogs with Qt boxes parented to parent_. Message and input boxes run through
 * ExecInTurn, which shows one at a time: open_ records the box executing, and a new box waits
 * until that one finishes or is destroyed. Each call puts back the previous open_ when its box
 * closes, so boxes nested in each other's loops unwind in order. File choices use the static file
 * dialogs and turn an empty path, a cancelled dialog, into no value.
 */
#include "ui/QtDialogs.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace veltra {

int QtDialogs::ExecInTurn(QDialog& box)
{
    // The open box's loop is below us on the stack: wait in a loop of our own until it is
    // answered, then show ours.
    while (open_ && open_->isVisible()) {
        // The wait quits on destruction as well as on finishing, so a box deleted without
        // answering does not leave this loop waiting.
        QEventLoop wait;
        QObject::connect(open_, &QDialog::finished, &wait, &QEventLoop::quit);
        QObject::connect(open_, &QObject::destroyed, &wait, &QEventLoop::quit);
        wait.exec();
    }
    const QPointer<QDialog> before = open_;
    open_ = &box;
    const int result = box.exec();
    // Putting back the earlier box lets a box opened inside another box's loop hand control back
    // to that one.
    open_ = before;
    return result;
}

Dialogs::Answer QtDialogs::message(Icon icon, const QString& caption, const QString& text,
                                   Buttons buttons)
{
    QMessageBox box(parent_);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (ExecInTurn(box)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // Ok, and any result that is not Yes, No or Cancel, reads as Ok.
    default:
        return Answer::Ok;
    }
}

std::optional<QString> QtDialogs::input(const QString& caption, const QString& prompt,
                                        const QString& initial)
{
    QInputDialog box(parent_);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(initial);
    box.setInputMode(QInputDialog::TextInput);
    box.setAccessibleName(caption);
    // The prompt says what the box is for; screen readers name the box by it.
    if (auto* edit = box.findChild<QLineEdit*>())
        edit->setAccessibleName(prompt);
    if (ExecInTurn(box) != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

namespace {

// The start folder with the proposed name, as the file dialogs take it.
QString StartPath(const QString& folder, const QString& fileName)
{
    if (fileName.isEmpty())
        return folder;
    // Folder "presets" with name "a.bin" gives "presets/a.bin", while "presets/" gets no second
    // slash. An empty folder gives the bare name, and an empty name gives the folder alone.
    return folder.isEmpty() || folder.endsWith('/') ? folder + fileName : folder + '/' + fileName;
}

} // namespace

std::optional<QString> QtDialogs::openFile(const QString& caption, const QString& filter,
                                           const QString& folder, const QString& fileName)
{
    const QString path =
        QFileDialog::getOpenFileName(parent_, caption, StartPath(folder, fileName), filter);
    // An empty path is how the static dialog reports a cancel.
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

std::optional<QString> QtDialogs::saveFile(const QString& caption, const QString& filter,
                                           const QString& folder, const QString& fileName)
{
    const QString path =
        QFileDialog::getSaveFileName(parent_, caption, StartPath(folder, fileName), filter);
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

} // namespace veltra
