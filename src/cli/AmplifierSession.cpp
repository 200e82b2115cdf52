#include "cli/AmplifierSession.h"

#include "device/ReplyKind.h"
#include "link/LockingHidBackend.h"
#include "protocol/CommandPayloads.h"

#include <QDir>
#include <QFileInfo>

namespace veltra::cli {
namespace {

// The amplifier answers the version request at once.
constexpr int kVersionAnswerLimitMs = 1000;
// What the window allows the amplifier for most acknowledgements; commands with a longer
// wait of their own keep it.
constexpr int kAcknowledgementLimitMs = 1000;
constexpr std::size_t kVersionNameBytes = 14;

} // namespace

SyncTimings AmplifierSession::CommandLineTimings()
{
    SyncTimings timings;
    timings.retrievalPauseMs = 0;
    // An upload block the amplifier does not acknowledge within the stall limit of every
    // other transfer has failed: nobody waits at a prompt for the window's 40 s.
    timings.uploadAckLimitMs = timings.stallLimitMs;
    return timings;
}

AmplifierSession::AmplifierSession(std::unique_ptr<HidBackend> backend, std::string path,
                                   QString dataFolder, SyncTimings timings)
    : path_(std::move(path)), dataFolder_(dataFolder)
{
    createdFolder_ = !QDir(dataFolder).exists() && QDir().mkpath(dataFolder);
    session_ = std::make_unique<Session>(
        dialogs_, std::move(backend), dataFolder, [this] { Ended(); }, timings);
    session_->context().ConfirmEveryCommand(kAcknowledgementLimitMs);
    // Keys name their channels: there is no window whose CH1+CH2 link they would follow.
    session_->values().setLinkRule(ValueModel::LinkRule::None);
    // People type x.veltra as often as x.VELTRA.
    session_->AcceptEffectSuffixInAnyCase();
}

bool AmplifierSession::Confirmed(int unconfirmedBefore) const
{
    return session_->context().unconfirmedCommands() == unconfirmedBefore;
}

Outcome AmplifierSession::NotConfirmed(const std::vector<std::string>& keys) const
{
    std::string list;
    for (const std::string& key : keys)
        list += (list.empty() ? "" : ", ") + key;
    return {1, "the amplifier " + path_ + " did not confirm " + list};
}

AmplifierSession::~AmplifierSession()
{
    session_->Halt();
    session_->context().link().Release();
    session_.reset();
    // A folder made for an amplifier that was never reached holds nothing: it goes again
    // (rmdir leaves a folder that holds anything).
    if (createdFolder_)
        QDir().rmdir(dataFolder_);
}

void AmplifierSession::Ended()
{
    // The window would end here (a block out of order, the fade-in notice):
    // nothing more goes to the amplifier and the command stops.
    ended_ = true;
    session_->Halt();
    Wake();
}

void AmplifierSession::Wake()
{
    if (waiting_)
        waiting_->quit();
}

void AmplifierSession::Wait(const std::function<bool()>& done)
{
    while (!done() && !ended_) {
        QEventLoop loop;
        waiting_ = &loop;
        loop.exec();
    }
    waiting_ = nullptr;
}

bool AmplifierSession::HasOwnCopy() const
{
    return QFileInfo::exists(dataFolder_ + "/" + layout::kImageFileName);
}

Outcome AmplifierSession::AmplifierFailure(const std::string& what) const
{
    const std::string said = dialogs_.lastMessage();
    return {1, said.empty() ? what : what + ": " + said};
}

Outcome AmplifierSession::Open()
{
    const auto inUse = [this](const QString& holder) {
        return Outcome{
            1, "the amplifier " + path_ + " is in use by " +
                   (holder.isEmpty() ? std::string("another program") : holder.toStdString()) +
                   "; veltra does not share it (close the other program first)"};
    };
    if (const QString holder = DeviceLockHolder(path_); !holder.isEmpty())
        return inUse(holder);
    // The image as the window loads it; the amplifier's working block replaces
    // its live part.
    // A missing or unreadable file is noted as the window notes it; the working
    // block read next supplies the values that matter here.
    for (const FileResult& r : {session_->image().LoadImage(), session_->image().RecallSlot(0)})
        if (!r.ok())
            session_->context().diagnostics().append(QString::fromStdString(r.error()));
    if (!session_->Connect()) {
        // Taken by another program since the look above: still busy, not missing.
        if (const auto& refused = session_->context().link().inaccessible();
            refused && refused->busy())
            return inUse(refused->holder);
        if (const auto& refused = session_->context().link().inaccessible())
            return {1, InaccessibleDeviceText(*refused).replace("\r\n", "\n").toStdString()};
        // A list written with commas names one socket that is not there.
        if (path_.find(',') != std::string::npos &&
            qEnvironmentVariable("VELTRA_HID_SOCKETS").contains(','))
            return {1, "no amplifier at " + path_ +
                           " (VELTRA_HID_SOCKETS separates socket paths with ':', not ',')"};
        return {1, "no amplifier at " + path_};
    }
    return {};
}

Outcome AmplifierSession::RetrievalAfter(const std::function<void()>& ask)
{
    bool retrieved = false, stalled = false;
    QObject guard;
    QObject::connect(&session_->sync(), &SyncSession::workingBlockRetrieved, &guard, [&] {
        retrieved = true;
        Wake();
    });
    QObject::connect(&session_->sync(), &SyncSession::transferStalled, &guard, [&] {
        stalled = true;
        Wake();
    });
    ask();
    Wait([&] { return retrieved || stalled; });
    if (!retrieved)
        return AmplifierFailure("no answer from the amplifier " + path_);
    return {};
}

Outcome AmplifierSession::RetrieveWorkingBlock()
{
    return RetrievalAfter([this] { session_->RetrieveWorkingBlockNow(); });
}

AmplifierStatus AmplifierSession::Status() const
{
    return StatusOf(session_->image());
}

Outcome AmplifierSession::Apply(const std::vector<Setting>& settings,
                                std::vector<std::string>& said)
{
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const int unconfirmed = session_->context().unconfirmedCommands();
        const SetOutcome set =
            session_->values().Set(settings[i].key.name, settings[i].given, Origin::CommandLine);
        if (!set.taken)
            return {2, set.said};
        if (ended_)
            return AmplifierFailure("the amplifier " + path_ + " ended the session");
        if (!Confirmed(unconfirmed)) {
            // An amplifier that did not answer this one is not sent the rest either.
            std::vector<std::string> keys;
            for (std::size_t j = i; j < settings.size(); ++j)
                keys.push_back(settings[j].key.name);
            return NotConfirmed(keys);
        }
        said.push_back(set.said);
    }
    return {};
}

Outcome AmplifierSession::ApplyBands(const filters::EqBands& bands, int channel, bool both)
{
    const int unconfirmed = session_->context().unconfirmedCommands();
    session_->values().SetBands(both ? std::vector{0, 1} : std::vector{channel}, bands,
                                Origin::CommandLine);
    if (ended_)
        return AmplifierFailure("the amplifier " + path_ + " ended the session");
    if (!Confirmed(unconfirmed))
        return NotConfirmed({both ? "both.eq" : "ch" + std::to_string(channel + 1) + ".eq"});
    return {};
}

Outcome AmplifierSession::RecallPreset(int preset)
{
    // What the amplifier runs now comes back as the working block.
    return RetrievalAfter([&] { session_->RecallPreset(preset); });
}

Outcome AmplifierSession::StorePreset(int preset, const QString& name)
{
    const int unconfirmed = session_->context().unconfirmedCommands();
    if (const FileResult stored = session_->StorePreset(preset, name); !stored)
        return {1, "preset " + std::to_string(preset) + " was not stored: " + stored.error()};
    if (!Confirmed(unconfirmed))
        return NotConfirmed({"preset " + std::to_string(preset)});
    return {};
}

Outcome AmplifierSession::SaveEffect(const QString& file)
{
    bool read = false, saved = false, stalled = false;
    QObject guard;
    QObject::connect(&session_->sync(), &SyncSession::imageRetrieved, &guard, [&](bool ok) {
        read = true;
        saved = ok;
        Wake();
    });
    QObject::connect(&session_->sync(), &SyncSession::transferStalled, &guard, [&] {
        stalled = true;
        Wake();
    });
    // The amplifier's store command carries no name: names stored here live
    // only in this program's copy of the image, which the retrieval replaces.
    // The file keeps the names every front end lists.
    ParameterImage& image = session_->image();
    const bool ownCopy = HasOwnCopy();
    const std::string names = image.PresetNameTable();
    if (!session_->RetrieveImage())
        return {1, "the amplifier " + path_ + " is not connected"};
    Wait([&] { return read || stalled; });
    if (!read)
        return AmplifierFailure("no answer from the amplifier " + path_);
    if (!saved)
        return AmplifierFailure("the database read from " + path_ + " could not be kept");
    if (ownCopy)
        if (const FileResult kept = image.RestorePresetNameTable(names); !kept)
            return {1, "the preset names could not be kept: " + kept.error()};
    const FileResult copied = session_->WriteImageFileTo(file);
    if (!copied)
        return {2, "the database could not be written to " + file.toStdString() + ": " +
                       copied.error()};
    return {};
}

Outcome AmplifierSession::LoadEffect(const QString& file)
{
    return Upload([this, &file] { return session_->LoadEffectFile(file); });
}

Outcome AmplifierSession::FactoryDefault(const QString& factoryFile)
{
    return Upload([this, &factoryFile] { return session_->FactoryDefault(factoryFile); });
}

Outcome AmplifierSession::Upload(const std::function<FileResult()>& take)
{
    bool finished = false, equal = false;
    QObject guard;
    auto stop = [&] {
        finished = true;
        Wake();
    };
    QObject::connect(&session_->sync(), &SyncSession::verificationFinished, &guard, [&](bool same) {
        equal = same;
        stop();
    });
    QObject::connect(&session_->sync(), &SyncSession::uploadFailed, &guard, stop);
    QObject::connect(&session_->sync(), &SyncSession::transferStalled, &guard, stop);
    if (!session_->connected())
        return {1, "the amplifier " + path_ + " is not connected"};
    // A refused file ends the load before anything is sent.
    if (const FileResult taken = take(); !taken && !finished)
        return {2, taken.error()};
    Wait([&] { return finished; });
    if (!equal)
        return AmplifierFailure("the effect database was not taken by " + path_);
    return {};
}

Outcome AmplifierSession::ReadFirmwareVersion(std::string& version)
{
    AppContext& ctx = session_->context();
    ControlChannel& channel = ctx.channel();
    channel.DiscardReplies();
    ctx.SendAndWait(payload::ReadVersion());
    const auto isAnswer = [](const ReplyBuffer& reply) {
        return cmd::ClassifyReply(std::span(reply.payload.data(), reply.length)) ==
               cmd::ReplyKind::VersionAnswer;
    };
    if (!channel.AwaitReply(kVersionAnswerLimitMs, isAnswer))
        return {1, "no version answer from the amplifier " + path_};
    const ReplyBuffer& reply = channel.replyBuffer();
    version.clear();
    for (std::size_t i = 3; i < std::size_t(reply.length) && i < 3 + kVersionNameBytes; ++i) {
        if (reply.payload[i] == 0)
            break;
        version += char(reply.payload[i]);
    }
    // The name follows a blank ("read ver: VELTRAV01.hex" in the monitor).
    version = QString::fromLatin1(version).trimmed().toStdString();
    return {};
}

} // namespace veltra::cli
