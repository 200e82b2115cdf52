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
#include <vector>

namespace veltra {

class AppContext;
class EqualizerController;

class FilterFileController : public QObject
{
    Q_OBJECT
public:
    FilterFileController(AppContext& ctx, EqualizerController& equaliser,
                         QObject* parent = nullptr);

    // Asks for a file and reads it against the channels' bands: one import, or one per channel
    // the file's sections name. A refused file is reported in a message box; nullopt then,
    // and when the dialog is cancelled.
    std::optional<std::vector<filters::FilterImport>> Read();
    // Stores each import's bands (the fitted ones when `fitted`) into its channels and shows
    // them; `switchOn` also switches on a bypassed equaliser of those channels.
    void Apply(const std::vector<filters::FilterImport>& imports, bool fitted, bool switchOn);
    // Whether the equaliser of a channel the imports go to is bypassed.
    bool Bypassed(const std::vector<filters::FilterImport>& imports) const;
    // Asks for a file name and writes the shown channel's bands in the measurement program's
    // layout (every filter OFF when the equaliser is bypassed). A failed write is reported
    // and leaves any earlier file as it was.
    void Export();

    // "CH1", "CH2" or "CH1+CH2": where an Apply goes.
    QString channelName() const;

signals:
    // After an Apply, per channel set: its bands before and after, for A/B compare.
    void imported(int group, const veltra::filters::EqBands& before,
                  const veltra::filters::EqBands& after);

private:
    AppContext& ctx_;
    EqualizerController& equaliser_;
};

} // namespace veltra
