#pragma once
// Effect files and the factory default: loading a file as the new image
// (uploaded to the amplifier when one is connected), saving the image under a
// chosen name, and taking the factory file with the default preset names.
// Files are replaced in one step through the FeedBack folder; a failure is
// reported and leaves the previous files whole.
#include "files/FileResult.h"
#include "session/PresetWindowHooks.h"
#include "store/EffectFile.h"

#include <QObject>

namespace veltra {

class AppContext;
class SyncSession;

class EffectFileController : public QObject
{
    Q_OBJECT
public:
    EffectFileController(AppContext& ctx, SyncSession& sync, PresetWindowHooks window,
                         QObject* parent = nullptr);

    // The window takes ".VELTRA" in exactly these letters; the command line any case.
    void setSuffixCase(SuffixCase letters) { suffixCase_ = letters; }

    void LoadEffectFile();
    // The file at path taken without asking (as LoadEffectFile does once the operator chose
    // it); why not, when it is not.
    FileResult LoadEffectFile(const QString& path);
    void SaveEffectFile();
    void FactoryDefault();
    // The factory file at path taken without asking; why not, when it is not.
    FileResult FactoryDefault(const QString& path);
    // The file-taking part of the factory default; true when a file was taken.
    bool TakeFactoryFile();

    // The image file written to file in one step through the staging folder; a
    // failure leaves file as it was.
    FileResult WriteImageFileTo(const QString& file) const;
    QString stagingFolder() const;

private:
    // Name and size checks of a chosen file; false after telling the operator.
    bool Acceptable(const std::optional<QString>& chosen, const QString& formatWarning);
    // Replaces the image file with the chosen one and takes it: upload when
    // connected, else into memory. A failure says why, in two parts (a line for the
    // operator, then the cause).
    FileResult TakeIntoImage(const QString& chosen, bool refillLists);
    // The same, a failure shown to the operator; false when the image file could not be
    // replaced.
    bool TakeAndReport(const QString& chosen, bool refillLists);
    bool StoreWorkingSlotAsCurrent(const QString& caption);
    void ReportFailure(const QString& caption, const QString& what, const std::string& error);

    AppContext& ctx_;
    SyncSession& sync_;
    PresetWindowHooks window_;
    SuffixCase suffixCase_ = SuffixCase::Exact;
};

} // namespace veltra
