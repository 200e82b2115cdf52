/*
 * Runs the preset recall and store steps on the parameter image and, with an amplifier connected,
 * sends the matching commands. A recall switches a bypassed equaliser on, reads the slot, marks it
 * current, restarts the undo history and refreshes the window; connected, it sends the recall and
 * announces only once the retrieved working block is applied. A store writes the slot, takes or
 * asks for a name, writes its code-page bytes to the file, refreshes label and lists, then sends
 * the store command. Window actions go through PresetWindowHooks, each checked before use.
 */
#include "session/PresetController.h"

#include "device/ImageLayout.h"
#include "protocol/CommandPayloads.h"
#include "session/AppContext.h"
#include "session/BannerAnimation.h"
#include "session/ChannelSelection.h"
#include "session/DefaultPresetNames.h"
#include "session/PresetNames.h"
#include "session/SyncSession.h"
#include "store/AnsiText.h"

#include <filesystem>
#include <memory>

namespace veltra {

namespace L = layout;

namespace {

constexpr int kRecallBannerTicks = 10;
constexpr int kStoreBannerTicks = 1;

// The answer as stored: one Windows-1252 byte per character, the first 16
// characters, 0-filled. replaced counts characters without a code ('?' now).
std::string NameBytes(const QString& answer, std::size_t& replaced)
{
    // The cut counts Unicode code points, not UTF-16 units, so a character outside the basic plane
    // is never split: a 20-character answer keeps its first 16. resize then pads a shorter
    // converted name with zero bytes.
    QList<uint> characters = answer.toUcs4();
    if (characters.size() > qsizetype(L::kPresetNameSize))
        characters.resize(qsizetype(L::kPresetNameSize));
    const QByteArray kept =
        QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                          characters.size())
            .toUtf8();
    std::string bytes =
        Utf8ToAnsi(std::string_view(kept.constData(), std::size_t(kept.size())), &replaced);
    bytes.resize(L::kPresetNameSize, '\0');
    return bytes;
}

} // namespace

PresetController::PresetController(AppContext& ctx, SyncSession& sync, PresetWindowHooks window,
                                   QObject* parent)
    : QObject(parent), ctx_(ctx), sync_(sync), window_(std::move(window))
{
}

FileResult PresetController::Report(const QString& what, const std::string& error)
{
    // The dialog shows the text and error on two lines; the returned failure joins them with a
    // space.
    ctx_.dialogs().message(Dialogs::Icon::Critical, kProgramTitle,
                           what + "\n" + QString::fromStdString(error));
    return FileResult::Failure(what.toStdString() + " " + error);
}

void PresetController::MakeEqualiserActive()
{
    // As the equaliser's "On" does: only a bypassed equaliser is switched and sent.
    ParameterImage& image = ctx_.image();
    const int group = SelectedGroup(image);
    auto& groups = image.parameters().groups;
    if (groups[std::size_t(group)].eqBypass == 0)
        return;
    const bool linked = IsLinked(image);
    // Group 1 is switched too only when linked. Example: group 0 selected and linked sets both
    // flags to 0; group 1 selected sets only group 1's, visiting it twice.
    for (int g : {group, 1}) {
        if (g != group && !linked)
            continue;
        groups[std::size_t(g)].eqBypass = 0;
        image.SetByte(L::Working(L::slot::EqBypass(g)), 0);
    }
    const cmd::AckWait wait = cmd::AckWaitFor(cmd::Command::SetEqBypass);
    ctx_.SendAndWait(payload::SetEqBypass(groups[0].eqBypass, groups[1].eqBypass), wait.limitMs,
                     wait.pumpEvents);
}

void PresetController::Recall(int preset)
{
    // Out-of-range presets are ignored without a message.
    if (preset < 1 || preset > L::kPresetCount)
        return;
    MakeEqualiserActive();
    sync_.banner().Show(kRecallBannerTicks);
    // A failed read is reported and stops before the current preset, history or window change.
    if (FileResult r = ctx_.image().RecallSlot(preset); !r) {
        static_cast<void>(Report(QStringLiteral("The preset could not be read."), r.error()));
        return;
    }
    ctx_.image().parameters().system.currentPreset = preset;
    ctx_.image().SetByte(L::sys::kCurrentPreset, std::uint8_t(preset));
    ctx_.editor().StartNewHistory();
    if (window_.refreshFromImage)
        window_.refreshFromImage();
    const QString done = QStringLiteral("Preset %1 recalled: %2")
                             .arg(preset)
                             .arg(PresetNameText(ctx_.image(), preset).trimmed());
    if (!ctx_.connected()) {
        Announce(done);
        return;
    }
    const cmd::AckWait wait = cmd::AckWaitFor(cmd::Command::RecallPreset);
    ctx_.SendAndWait(payload::RecallPreset(std::uint8_t(preset)), wait.limitMs, wait.pumpEvents);
    // What the amplifier now runs replaces the working block; the recall is done when that is
    // in the window.
    auto applied = std::make_shared<QMetaObject::Connection>();
    // Shared pointers let each lambda disconnect both connections; whichever signal comes first
    // ends the wait, and a stall ends it without an announcement.
    auto stalled = std::make_shared<QMetaObject::Connection>();
    *applied = connect(&sync_, &SyncSession::workingBlockApplied, this, [=, this] {
        disconnect(*applied);
        disconnect(*stalled);
        Announce(done);
    });
    *stalled = connect(&sync_, &SyncSession::transferStalled, this, [=, this] {
        disconnect(*applied);
        disconnect(*stalled);
    });
    // Both connections exist before the retrieval is requested, so its outcome finds them in place
    // even if it comes during the request.
    sync_.RequestWorkingBlockRetrieval();
}

void PresetController::Announce(const QString& text)
{
    if (window_.announce)
        window_.announce(text);
}

FileResult PresetController::Store(int preset, std::optional<QString> name)
{
    // Unlike Recall, an out-of-range preset returns a failure, with no dialog.
    if (preset < 1 || preset > L::kPresetCount)
        return FileResult::Failure("there is no preset " + std::to_string(preset));
    sync_.banner().Show(kStoreBannerTicks);
    ParameterImage& image = ctx_.image();
    // The store writes one slot and one name into the image file. Without a
    // file yet (the command line and the service start with none), the file
    // starts as what the amplifier sent with the working block, so the other
    // presets keep their names in every list.
    std::error_code noFile;
    if (!std::filesystem::exists(image.filePath(), noFile))
        if (FileResult r = image.WriteFileRange(0, L::kSectorSize, 0); !r)
            return Report(QStringLiteral("The preset could not be stored."), r.error());
    // A failed slot store stops before the current preset or the name changes.
    if (FileResult r = image.StoreSlot(preset); !r)
        return Report(QStringLiteral("The preset could not be stored."), r.error());
    image.SetByte(L::sys::kCurrentPreset, std::uint8_t(preset));
    image.parameters().system.currentPreset = preset;

    QString answer;
    if (name) {
        answer = *name;
    } else {
        QString unreadSettings;
        const QString proposal = DefaultPresetName(ctx_.dataFolder(), preset, &unreadSettings);
        if (!unreadSettings.isEmpty())
            ctx_.diagnostics().append(unreadSettings);
        // A cancelled dialog gives an empty answer, which is stored as zero bytes only.
        answer = ctx_.dialogs().input(kProgramTitle, NamePrompt(), proposal).value_or(QString());
    }
    std::size_t replaced = 0;
    const std::string bytes = NameBytes(answer, replaced);
    const L::Address at = L::PresetNameAddress(preset);
    // The name goes into the image first; only that range is then written to the file.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        image.SetByte(at + L::Address(i), std::uint8_t(bytes[i]));
    FileResult outcome = FileResult::Success();
    // A failed name write is reported, yet the label, lists, store command and announcement still
    // follow, and the failure is returned at the end.
    if (FileResult r = image.WriteFileRange(at, L::kPresetNameSize, at); !r) {
        // The slot itself is stored; only its name is missing.
        outcome = Report(QStringLiteral("The preset's name could not be saved."), r.error());
    } else if (replaced > 0) {
        // Example: in "Café ☃" the é has a Windows-1252 code and the snowman does not, so the name
        // is stored as "Café ?" and the message counts 1; zero padding is removed from the shown
        // name.
        ctx_.dialogs().message(
            Dialogs::Icon::Information, kProgramTitle,
            QStringLiteral("The name was stored as \"%1\": %2 of its characters cannot be "
                           "stored in a preset name and were replaced by \"?\".")
                .arg(QString::fromStdString(AnsiToUtf8(bytes)).remove(QChar(0)))
                .arg(replaced));
    }
    if (window_.showPresetName)
        window_.showPresetName(PresetNameText(image, preset));
    if (window_.fillPresetLists)
        window_.fillPresetLists();
    const QString done = QStringLiteral("Stored into preset %1: %2")
                             .arg(preset)
                             .arg(PresetNameText(image, preset).trimmed());
    if (ctx_.connected()) {
        const cmd::AckWait wait = cmd::AckWaitFor(cmd::Command::StorePreset);
        ctx_.SendAndWait(payload::StorePreset(std::uint8_t(preset)), wait.limitMs, wait.pumpEvents);
    }
    Announce(done);
    return outcome;
}

} // namespace veltra
