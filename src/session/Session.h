#pragma once
// The control application without a window: one amplifier link with its
// channel, keep-alive and log processing, the parameter image, the transfers
// (working-block retrieval, image read, verified upload) and the one editing
// path. The main window and the command line both drive this; neither builds a
// payload of its own.
//
// Typical use without a window (from a QCoreApplication's event loop):
//   Session s(dialogs, std::make_unique<CombinedHidBackend>(), dataFolder, [] {});
//   if (!s.Connect()) ...                       // finds and opens the amplifier
//   s.RetrieveWorkingBlock();                    // workingBlockApplied() follows
//   s.values().Set("ch1.eq.3.gain", "-2", Origin::CommandLine); // stored, sent, told
//   s.RecallPreset(3); s.StorePreset(3);        // the name comes from the dialogs
//   s.ReadImage();   // imageRetrieved(saved) follows, SST25VF04.bin
//   s.UploadImageFile(path); // verificationFinished(equal) follows
#include "files/FileResult.h"
#include "session/AppContext.h"
#include "session/BannerAnimation.h"
#include "session/EqCompare.h"
#include "session/LinkWatch.h"
#include "session/SyncSession.h"
#include "session/ValueModel.h"

#include <QObject>
#include <memory>
#include <optional>

namespace veltra {

class EffectFileController;
class PresetController;

class Session : public QObject
{
    Q_OBJECT
public:
    // endProgram ends the process at once (tests pass a recorder instead).
    Session(Dialogs& dialogs, std::unique_ptr<HidBackend> backend, QString dataFolder,
            std::function<void()> endProgram, const SyncTimings& timings = {},
            QObject* parent = nullptr);
    ~Session() override;

    // --- connection ---
    // Looks for the amplifier among the backend's interfaces and opens the first
    // one; true when it was found. The link's found/not-found reactions run.
    bool Connect();
    bool connected() const { return ctx_->connected(); }
    // Starts the channel, keep-alive and log processing (once).
    void Start();

    // --- transfers ---
    // Fetches the working block the amplifier runs into the image;
    // workingBlockApplied() follows.
    void RetrieveWorkingBlock();
    // The same at once, without the countdown before it (which only keeps a window's
    // controls still while it opens).
    void RetrieveWorkingBlockNow();
    // Reads the whole parameter flash into imageFilePath() (after asking, as the
    // menu does); imageRetrieved(saved) follows.
    void ReadImage();
    // The same for a caller that has asked already: false when no amplifier is connected.
    bool RetrieveImage();
    // The image file is to be uploaded and read back; verificationFinished(equal)
    // or uploadFailed() follows. Does nothing when not connected.
    void UploadImageFile();
    QString imageFilePath() const { return sync_->imageFilePath(); }

    // --- presets and effect files ---
    // Preset k (1..10) becomes the working block; when connected the amplifier
    // recalls it too and the working block is retrieved (workingBlockApplied()).
    void RecallPreset(int preset);
    // The working block is stored as preset k under name, or the name the dialogs give; a
    // failure to write the slot or its name is returned with why (and shown).
    FileResult StorePreset(int preset, std::optional<QString> name = std::nullopt);
    // The effect file the dialogs choose becomes the image, uploaded when
    // connected (verificationFinished(equal) or uploadFailed() follows).
    void LoadEffectFile();
    // The file at path becomes the image without asking, uploaded when connected; a file that
    // cannot be a database, or that could not be taken, is refused with why (nothing changed).
    FileResult LoadEffectFile(const QString& path);
    // The window's Factory Default: the factory file the dialogs choose
    // becomes the image, uploaded when connected, as LoadEffectFile.
    void FactoryDefault();
    // The factory file at path taken without asking, as FactoryDefault does once the operator
    // agreed and chose it; refused with why, nothing changed, when it cannot be taken.
    FileResult FactoryDefault(const QString& path);
    // Effect file names end in .VELTRA in any letter case, not only the window's.
    void AcceptEffectSuffixInAnyCase();
    // The image file written to file in one step; a failure leaves file as it was.
    FileResult WriteImageFileTo(const QString& file);

    // --- editing ---
    // Every setting as a key: read, set, and told when it changes.
    ValueModel& values() { return *values_; }
    // A/B compare of each channel's equaliser, shared by every front end of this session.
    EqCompare& compare() { return *compare_; }
    ParameterImage& image() { return ctx_->image(); }
    const ParameterImage& image() const { return ctx_->image(); }
    ParameterEditor& editor() { return ctx_->editor(); }

    // Without a window: a lost amplifier is looked for again and, once found, what it runs
    // now is retrieved (the window does this itself, with its greeting).
    void KeepLinked();

    // The parts the window composes its features over.
    AppContext& context() { return *ctx_; }
    SyncSession& sync() { return *sync_; }
    LinkWatch& linkWatch() { return *linkWatch_; }
    BannerAnimation& banner() { return *banner_; }

    // The program is ending: nothing more is sent and no transfer starts.
    void Halt();

signals:
    void workingBlockApplied();
    void imageRetrieved(bool saved);
    void verificationFinished(bool equal);
    void uploadFailed();
    void progressChanged(bool visible, int value, int maximum);

private:
    std::unique_ptr<AppContext> ctx_;
    std::unique_ptr<BannerAnimation> banner_;
    std::unique_ptr<SyncSession> sync_;
    std::unique_ptr<LinkWatch> linkWatch_;
    std::unique_ptr<PresetController> presets_;
    std::unique_ptr<EffectFileController> effectFiles_;
    std::unique_ptr<ValueModel> values_;
    std::unique_ptr<EqCompare> compare_;
    bool started_ = false;
};

} // namespace veltra
