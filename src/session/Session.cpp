/*
 * Wraps one amplifier's application context, the transfer sequencing, the link watch, the preset
 * and effect-file steps and the value and compare models into one object whose methods mostly
 * forward to those parts. The constructor builds each part over the ones declared before it and
 * forwards the sync session's outcome signals as the session's own. Connect then Start bring the
 * link up; KeepLinked adds reconnection without a window; Halt stops it all.
 */
#include "session/Session.h"

#include "session/EffectFileController.h"
#include "session/PresetController.h"

namespace veltra {

Session::Session(Dialogs& dialogs, std::unique_ptr<HidBackend> backend, QString dataFolder,
                 std::function<void()> endProgram, const SyncTimings& timings, QObject* parent)
    : QObject(parent),
      ctx_(std::make_unique<AppContext>(dialogs, std::move(backend), std::move(dataFolder),
                                        std::move(endProgram))),
      banner_(std::make_unique<BannerAnimation>()),
      sync_(std::make_unique<SyncSession>(*ctx_, *banner_, timings)),
      linkWatch_(std::make_unique<LinkWatch>(*ctx_, timings.linkSearchMs)),
      presets_(std::make_unique<PresetController>(*ctx_, *sync_, PresetWindowHooks{})),
      effectFiles_(std::make_unique<EffectFileController>(*ctx_, *sync_, PresetWindowHooks{})),
      values_(std::make_unique<ValueModel>(ctx_->image(), ctx_->editor(),
                                           ValueModel::LinkRule::FollowWindow)),
      compare_(std::make_unique<EqCompare>(ctx_->image(), *values_))
{
    // What the amplifier sent replaces the working values.
    connect(sync_.get(), &SyncSession::workingBlockApplied, values_.get(),
            [this] { values_->Resync(Origin::Amplifier); });
    // Qt calls slots of one signal in connection order, so the values are resynced above before
    // this forwarded signal reaches any listener.
    connect(sync_.get(), &SyncSession::workingBlockApplied, this, &Session::workingBlockApplied);
    connect(sync_.get(), &SyncSession::imageRetrieved, this, &Session::imageRetrieved);
    connect(sync_.get(), &SyncSession::verificationFinished, this, &Session::verificationFinished);
    connect(sync_.get(), &SyncSession::uploadFailed, this, &Session::uploadFailed);
    connect(sync_.get(), &SyncSession::progressChanged, this, &Session::progressChanged);
}

// The transfers, the watch and the preset steps refer to the context: they go first.
Session::~Session()
{
    // compare_ goes before values_ because it was built over *values_, and everything goes before
    // ctx_, which they all reference.
    compare_.reset();
    values_.reset();
    effectFiles_.reset();
    presets_.reset();
    linkWatch_.reset();
    sync_.reset();
    banner_.reset();
    ctx_.reset();
}

bool Session::Connect()
{
    // When no amplifier is found nothing is marked connected and Start does not run.
    if (!ctx_->link().FindTheHid())
        return false;
    ctx_->link().setConnected(true);
    // Start is guarded, so a second Connect does not start the context again.
    Start();
    return true;
}

void Session::KeepLinked()
{
    ctx_->link().setReactions(
        [this] {
            // A transfer the loss cut off is given up; the retrieval ends the busy state.
            ctx_->link().setConnected(true);
            // Reconnected cancels any transfer and asks for a working-block retrieval; the locks
            // begun next keep the controls still until that retrieval ends.
            sync_->Reconnected();
            ctx_->locks().begin();
        },
        [] {});
    linkWatch_->Start();
}

void Session::Start()
{
    // Only the first call starts the context.
    if (started_)
        return;
    started_ = true;
    ctx_->start();
}

void Session::RetrieveWorkingBlock()
{
    sync_->RequestWorkingBlockRetrieval();
}

void Session::RetrieveWorkingBlockNow()
{
    // The locks are begun before the retrieval starts, as the EffectsTimer path does, so the
    // controls stay locked until it ends.
    ctx_->locks().begin();
    sync_->workingRetrieval().Start();
}

void Session::ReadImage()
{
    sync_->MenuRead();
}

bool Session::RetrieveImage()
{
    return sync_->StartImageRetrieval();
}

void Session::UploadImageFile()
{
    sync_->ScheduleUpload();
}

void Session::RecallPreset(int preset)
{
    presets_->Recall(preset);
}

FileResult Session::StorePreset(int preset, std::optional<QString> name)
{
    return presets_->Store(preset, std::move(name));
}

void Session::LoadEffectFile()
{
    effectFiles_->LoadEffectFile();
}

FileResult Session::LoadEffectFile(const QString& path)
{
    return effectFiles_->LoadEffectFile(path);
}

void Session::FactoryDefault()
{
    effectFiles_->FactoryDefault();
}

FileResult Session::FactoryDefault(const QString& path)
{
    return effectFiles_->FactoryDefault(path);
}

void Session::AcceptEffectSuffixInAnyCase()
{
    effectFiles_->setSuffixCase(SuffixCase::Any);
}

FileResult Session::WriteImageFileTo(const QString& file)
{
    return effectFiles_->WriteImageFileTo(file);
}

void Session::Halt()
{
    // The sync session stops its timers and transfers first, so nothing starts once the context
    // halts.
    sync_->Halt();
    ctx_->Halt();
}

} // namespace veltra
