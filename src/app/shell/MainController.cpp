/*
 * Holds the main window's logic over the shared AppContext. Load fills the image, starts a new
 * edit history and refreshes. Refresh publishes the selection, decodes the selected group's bands,
 * announces the group so panels redraw, then updates the preset label. Channel clicks are dropped
 * while the locks report busy. Close and LaunchUpgrade both save, release the link and end the
 * program; they share the closing_ flag, so only the first of them acts.
 */
#include "app/shell/MainController.h"

#include "session/AppContext.h"
#include "session/PresetNames.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>

namespace veltra {

namespace {

// Joined with CRLF into one Yes/No confirmation before the upgrade.
const char* kUpgradeWarningLines[] = {
    "You are upgrading the firmware.If the computer control software and unit program are not "
    "compatible, it will cause unusual performance. Please contact technicians before any "
    "operations.",
    "Please follow below instructions:",
    "[Yes]:Upgrade the firmware. ",
    "[No]:Give up upgrading. Return to interface. ",
    "Note -methods to check software version:",
    "1.On the computer software: Menu-User Instruction- About. It’ll show: VELTRA Ver x.x.x",
    "2.On the unit: Menu-Setup-Utility-Version  It’ll show: VELTRAVXX.Hex ",
};

} // namespace

bool StartDetached(const QString& program)
{
    return QProcess::startDetached(program, {});
}

MainController::MainController(AppContext& ctx, ProcessStarter startProcess, QObject* parent)
    : QObject(parent), ctx_(ctx), startProcess_(std::move(startProcess))
{
}

void MainController::Load()
{
    // A load or recall failure is only logged, and loading goes on with whatever the image holds.
    if (auto r = ctx_.image().LoadImage(); !r.ok())
        ctx_.diagnostics().append(QString::fromStdString(r.error()));
    if (auto r = ctx_.image().RecallSlot(0); !r.ok())
        ctx_.diagnostics().append(QString::fromStdString(r.error()));
    ctx_.editor().StartNewHistory();
    Refresh();
}

void MainController::Refresh()
{
    ParameterImage& image = ctx_.image();
    if (auto selection = SelectionFromImage(image)) {
        shown_ = *selection;
        emit selectionShown(*selection);
    }
    // The groupRefreshed handlers pump events and may destroy this controller. The guard turns
    // null then, and the label step is skipped.
    QPointer<MainController> self(this);
    {
        // The image already holds both channels; a control's handler must not
        // copy CH1 over CH2 while it is being set.
        ParameterEditor::MirrorPause pause(ctx_.editor());
        const int group = SelectedGroup(image);
        image.DecodeEqBands(group);
        emit groupRefreshed(group); // sends every refreshed value, pumping events
    }
    if (!self)
        return;
    emit presetLabelChanged(PresetLabelText(image));
}

bool MainController::takesClicks() const
{
    return !ctx_.locks().busy();
}

void MainController::SelectChannel(int index)
{
    // Clicks while busy are dropped, and so are indexes outside 0..2; 3 or -1 does nothing.
    if (!takesClicks() || index < 0 || index > 2)
        return;
    StoreSelection(ctx_.image(), index == 0   ? ChannelSelection::CH1
                                 : index == 1 ? ChannelSelection::CH2
                                              : ChannelSelection::Both);
    Refresh();
}

bool MainController::SaveOnExit()
{
    // Returns false after telling the user. Close ignores the result and ends the program anyway.
    if (const FileResult saved = ctx_.image().SaveWorkingBlock(); !saved.ok()) {
        ctx_.dialogs().message(Dialogs::Icon::Critical, kProgramTitle,
                               "The settings could not be saved:\n" +
                                   QString::fromStdString(saved.error()));
        return false;
    }
    return true;
}

void MainController::Close()
{
    if (closing_)
        return;
    closing_ = true;
    SaveOnExit();
    ctx_.link().Release();
    ctx_.EndProgram();
}

void MainController::LaunchUpgrade()
{
    QStringList lines;
    for (const char* line : kUpgradeWarningLines)
        lines << QString::fromUtf8(line);
    // Any answer other than Yes cancels before anything is saved.
    if (ctx_.dialogs().message(Dialogs::Icon::None, kProgramTitle, lines.join("\r\n"),
                               Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return;
    const QString tool =
        QCoreApplication::applicationDirPath() + "/FirmwareUpgrade/VELTRAV12upgrade";
    // Saved before the tool starts, so the settings are stored even if the launch fails and the
    // program keeps running.
    SaveOnExit();
    if (!startProcess_(tool)) {
        // The link stays open: the program goes on talking to the amplifier.
        ctx_.dialogs().message(Dialogs::Icon::Critical, kProgramTitle,
                               "The firmware upgrade tool could not be started:\n" + tool);
        return;
    }
    // Released only after a successful start. Setting closing_ makes a later Close call return
    // without saving or releasing again.
    ctx_.link().Release();
    closing_ = true;
    ctx_.EndProgram();
}

} // namespace veltra
