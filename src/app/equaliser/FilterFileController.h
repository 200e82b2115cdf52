#pragma once
// "Import Filters…" and "Export Filters…" of the File Management menu: filter lists of
// measurement programs read onto the shown channel's bands, and the bands written as one.
// Reading changes nothing; the caller previews the import and calls Apply only on the user's
// word. Apply is one edit through the editing path (CH1+CH2: both channels, one band block
// each) and one undo step.
#include "filters/FilterImport.h"

#include <QObject>
#include <QString>
#include <optional>

namespace veltra {

class AppContext;
class EqualizerController;

class FilterFileController : public QObject
{
    Q_OBJECT
public:
    FilterFileController(AppContext& ctx, EqualizerController& equaliser,
                         QObject* parent = nullptr);

    // Asks for a file and reads it against the shown channel's bands. A refused file is
    // reported in a message box; nullopt then, and when the dialog is cancelled.
    std::optional<filters::FilterImport> Read();
    // Stores the import's taken bands into the shown channel and shows them.
    void Apply(const filters::FilterImport& import);
    // Asks for a file name and writes the shown channel's bands in the measurement program's
    // layout (every filter OFF when the equaliser is bypassed). A failed write is reported
    // and leaves any earlier file as it was.
    void Export();

    // "CH1", "CH2" or "CH1+CH2": where an Apply goes.
    QString channelName() const;

private:
    AppContext& ctx_;
    EqualizerController& equaliser_;
};

} // namespace veltra
