/*
 * Loads, saves and resets the effect database file that backs the parameter image. A chosen file
 * is checked for its suffix and content, then copied over the image's file through a staging
 * folder. When connected, an upload is scheduled and every lock is taken. Otherwise the image is
 * read back, slot 0 is recalled and the window is refreshed. Saving first stores the working slot
 * as current preset 0, then copies the image's file out. The dialog-driven methods and the
 * path-taking ones share these checks, and the path-taking ones return failures instead of showing
 * them.
 */
#include "session/EffectFileController.h"

#include "device/ImageLayout.h"
#include "session/AppContext.h"
#include "session/DefaultPresetNames.h"
#include "session/SyncSession.h"
#include "store/EffectFile.h"
#include "store/StagedReplace.h"

#include <QFileInfo>
#include <QStringList>

namespace veltra {

namespace {

const QString kLoadSuffix = QStringLiteral("-Effect Load");
const QString kSaveSuffix = QStringLiteral("-Effect Save");
const QString kLoadCaption = QStringLiteral("VELTRA-Effect Load");
const QString kSaveCaption = QStringLiteral("VELTRA-Effect Save");
const QString kLoadFilter = QStringLiteral("Effect File(*.VELTRA)");
const QString kSaveFilter = QStringLiteral("Effect(*.VELTRA)");
const QString kAnyEffectFile = QStringLiteral("*.VELTRA");

const QString kFormatWarning =
    QStringLiteral("The format of the file you selected is not correct. Please select again.");
// The factory file's warning ends in a full-width exclamation mark.
const QString kFactoryFormatWarning =
    QStringLiteral("The format of the file you selected is not correct. Please select again\uFF01");
const QString kLoadQuestion = QStringLiteral(
    "You are recalling an effect database. Do you want it to replace the current one?");
const QString kReplaceQuestion =
    QStringLiteral("The database with the same name already exists. Do you want to replace it?");
const QString kSaveOverQuestion =
    kReplaceQuestion + QStringLiteral(". Do you want it to replace the current one?\r\n"
                                      "Remane Please Select[N]!");
const QString kNotADatabase =
    QStringLiteral("The file you selected cannot be an effect database. The current one is kept.");
const QString kNotTaken = QStringLiteral("The effect database could not be taken. The current "
                                         "one is kept and nothing was sent to the amplifier.");
const char* kFactoryLines[] = {
    "You are going to reset to defaults. It is strongly recommended that you save the current "
    "effects!",
    "Please note the following instructions:",
    "[ Yes ]\uFF1ADo not save. Set to defaults directly!",
    "[ No ]\uFF1AExit menu.Please go to [File Management]-->[Save]",
    "[Cancel]\uFF1AReturn to the interface.",
};

} // namespace

EffectFileController::EffectFileController(AppContext& ctx, SyncSession& sync,
                                           PresetWindowHooks window, QObject* parent)
    : QObject(parent), ctx_(ctx), sync_(sync), window_(std::move(window))
{
}

QString EffectFileController::stagingFolder() const
{
    // Loading and saving both stage their copies through this folder under the data folder.
    return ctx_.dataFolder() + "/" + kStagingFolderName;
}

FileResult EffectFileController::WriteImageFileTo(const QString& file) const
{
    // The image's file is copied to the chosen name through the staging folder, so the target is
    // replaced rather than rewritten in place.
    return ReplaceFileThrough(ctx_.image().filePath(), file.toStdString(),
                              stagingFolder().toStdString());
}

void EffectFileController::ReportFailure(const QString& caption, const QString& what,
                                         const std::string& error)
{
    // The caption comes first, then what failed, with the error text on its own line below it.
    ctx_.dialogs().message(Dialogs::Icon::Critical, caption,
                           what + "\n" + QString::fromStdString(error));
}

bool EffectFileController::Acceptable(const std::optional<QString>& chosen,
                                      const QString& formatWarning)
{
    const QString caption = kProgramTitle + kLoadSuffix;
    // A cancelled dialog has no name with the right ending either.
    if (!chosen || !HasEffectSuffix(chosen->toStdString(), suffixCase_)) {
        ctx_.dialogs().message(Dialogs::Icon::Warning, caption, formatWarning);
        return false;
    }
    // The content is checked only after the suffix passes; a refused file is reported as
    // kNotADatabase with the checker's reason.
    if (FileResult r = CheckEffectFile(chosen->toStdString()); !r) {
        ReportFailure(caption, kNotADatabase, r.error());
        return false;
    }
    return true;
}

FileResult EffectFileController::TakeIntoImage(const QString& chosen, bool refillLists)
{
    // A failed copy is prefixed with kNotTaken and a newline. TakeAndReport and LoadEffectFile
    // test that prefix to tell a file that was not taken from one taken but not read back.
    if (FileResult r = ReplaceFileThrough(chosen.toStdString(), ctx_.image().filePath(),
                                          stagingFolder().toStdString());
        !r)
        return FileResult::Failure(kNotTaken.toStdString() + "\n" + r.error());
    // While connected, memory is not reloaded here: the scheduled upload takes over, and success
    // is returned at once with every lock held.
    if (ctx_.connected()) {
        sync_.ScheduleUpload();
        ctx_.locks().lockAll();
        return FileResult::Success();
    }
    // A slot is recalled only when the image loaded. Either way, the history restarts and the
    // window is refreshed.
    FileResult taken = ctx_.image().LoadImage();
    if (taken)
        taken = ctx_.image().RecallSlot(0);
    ctx_.editor().StartNewHistory();
    if (window_.refreshFromImage)
        window_.refreshFromImage();
    if (refillLists && window_.fillPresetLists)
        window_.fillPresetLists();
    // The file is in place; only reading it back into memory went wrong.
    if (!taken)
        return FileResult::Failure("The image could not be read.\n" + taken.error());
    return FileResult::Success();
}

bool EffectFileController::TakeAndReport(const QString& chosen, bool refillLists)
{
    const FileResult r = TakeIntoImage(chosen, refillLists);
    if (!r) {
        const QString text = QString::fromStdString(r.error());
        // The text is split at its first newline: the first line becomes what failed and the rest
        // becomes the error text shown below it.
        const qsizetype lineEnd = text.indexOf('\n');
        ReportFailure(kProgramTitle + kLoadSuffix, text.left(lineEnd),
                      text.mid(lineEnd + 1).toStdString());
    }
    // Taken, though perhaps not read back: the file is the image now.
    return r || !r.error().starts_with(kNotTaken.toStdString());
}

FileResult EffectFileController::LoadEffectFile(const QString& path)
{
    // The path-taking load runs the same checks as the dialog but returns each failure instead of
    // showing it, and asks no question.
    if (!HasEffectSuffix(path.toStdString(), suffixCase_))
        return FileResult::Failure(kFormatWarning.toStdString());
    if (FileResult r = CheckEffectFile(path.toStdString()); !r)
        return FileResult::Failure(kNotADatabase.toStdString() + "\n" + r.error());
    FileResult r = TakeIntoImage(path, /*refillLists=*/true);
    // The path is recorded whenever the file was copied in, even if reading it back failed.
    if (r || !r.error().starts_with(kNotTaken.toStdString()))
        ctx_.setEffectFilePath(path);
    return r;
}

void EffectFileController::LoadEffectFile()
{
    const std::optional<QString> chosen =
        ctx_.dialogs().openFile(kLoadCaption, kLoadFilter, ctx_.dataFolder(), kAnyEffectFile);
    // A cancelled dialog and a wrong name both end here after the warning.
    if (!Acceptable(chosen, kFormatWarning))
        return;
    // Only Yes goes on; No leaves the image as it is.
    if (ctx_.dialogs().message(Dialogs::Icon::Question, kProgramTitle + kLoadSuffix, kLoadQuestion,
                               Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return;
    if (TakeAndReport(*chosen, /*refillLists=*/true))
        ctx_.setEffectFilePath(*chosen);
}

bool EffectFileController::StoreWorkingSlotAsCurrent(const QString& caption)
{
    // The decoded value and the image byte are both set to preset 0 before slot 0 is stored, so
    // the saved file names it as current.
    ctx_.image().parameters().system.currentPreset = 0;
    ctx_.image().SetByte(layout::sys::kCurrentPreset, 0);
    if (FileResult r = ctx_.image().StoreSlot(0); !r) {
        ReportFailure(caption, QStringLiteral("The effect database could not be saved."),
                      r.error());
        return false;
    }
    return true;
}

void EffectFileController::SaveEffectFile()
{
    const QString caption = kProgramTitle + kSaveSuffix;
    // The loop repeats only when the operator declines to overwrite an existing file.
    for (;;) {
        const std::optional<QString> chosen =
            ctx_.dialogs().saveFile(kSaveCaption, kSaveFilter, ctx_.dataFolder(), kAnyEffectFile);
        // A cancel, an empty name or the bare filter pattern "*.VELTRA" ends the save without a
        // message.
        if (!chosen || chosen->isEmpty() || QFileInfo(*chosen).fileName() == kAnyEffectFile)
            return;
        const bool exists = QFileInfo::exists(*chosen);
        if (exists && ctx_.dialogs().message(Dialogs::Icon::Question, caption, kSaveOverQuestion,
                                             Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
            continue; // the operator picks another name
        // The working slot is stored before the copy, so the file carries the current edits.
        if (!StoreWorkingSlotAsCurrent(caption))
            return;
        // The existing file is replaced in one step, never deleted first.
        FileResult r = WriteImageFileTo(*chosen);
        if (!r) {
            ReportFailure(caption,
                          QStringLiteral("The effect database could not be saved. %1")
                              .arg(exists ? QStringLiteral("The existing file is kept.")
                                          : QStringLiteral("No file was written.")),
                          r.error());
            return;
        }
        if (exists)
            ctx_.setEffectFilePath(*chosen);
        return;
    }
}

bool EffectFileController::TakeFactoryFile()
{
    const std::optional<QString> chosen = ctx_.dialogs().openFile(
        kLoadCaption, kLoadFilter, ctx_.dataFolder(), QString::fromLatin1(kFactoryFileName));
    if (!Acceptable(chosen, kFactoryFormatWarning))
        return false;
    if (ctx_.dialogs().message(Dialogs::Icon::Question, kProgramTitle + kLoadSuffix,
                               kReplaceQuestion, Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return false;
    // The preset lists keep their names until the next store or start-up.
    return TakeAndReport(*chosen, /*refillLists=*/false);
}

void EffectFileController::FactoryDefault()
{
    QStringList lines;
    for (const char* line : kFactoryLines)
        lines << QString::fromUtf8(line);
    // No and Cancel both release the locks and leave the file and the names untouched.
    if (ctx_.dialogs().message(Dialogs::Icon::Critical, kProgramTitle, lines.join("\r\n"),
                               Dialogs::Buttons::YesNoCancel) != Dialogs::Answer::Yes) {
        ctx_.locks().abandon();
        return;
    }
    // Unlocked again by the end of the next retrieval from the amplifier.
    if (ctx_.connected())
        ctx_.locks().lockAll();
    // The result is ignored, since the proposals are reset either way.
    TakeFactoryFile();
    // The proposals are reset whether or not a file was taken.
    if (FileResult r = WriteFactoryPresetNames(ctx_.dataFolder()); !r)
        ctx_.diagnostics().append(QString::fromStdString(r.error()));
}

FileResult EffectFileController::FactoryDefault(const QString& path)
{
    // Runs the same checks as the window's reset, without its question; a wrong suffix returns the
    // factory warning.
    if (!HasEffectSuffix(path.toStdString(), suffixCase_))
        return FileResult::Failure(kFactoryFormatWarning.toStdString());
    if (FileResult r = CheckEffectFile(path.toStdString()); !r)
        return FileResult::Failure(kNotADatabase.toStdString() + "\n" + r.error());
    const FileResult taken = TakeIntoImage(path, /*refillLists=*/false);
    // As the window's: the proposals are reset whether or not the file was taken.
    if (FileResult r = WriteFactoryPresetNames(ctx_.dataFolder()); !r)
        ctx_.diagnostics().append(QString::fromStdString(r.error()));
    // A failure to write the names is only logged, so the result reports only the taking of the
    // file.
    return taken;
}

} // namespace veltra
