#pragma once
// The output controls of the bottom row: output volume, delay and phase of CH1
// and CH2, and the master volume. Each value has a box (Text1_0..Text1_6) for
// typed entry and a pair of arrows (MainLeft/MainRight 3..9) that step it.
// Every accepted change goes through one of three procedures that show the
// value, store it in the parameter image and, when connected, send it and wait
// for the acknowledgement. The panel only renders the state kept here and
// forwards keys and arrow events. The rules themselves (what a box or arrow
// edits, typed numbers, steps, locks) are in OutputRules.h.
#include "app/widgets/BoxLook.h"
#include "session/OutputRules.h"
#include "session/ParameterEditor.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace veltra {

class AppContext;

struct OutputBoxState
{
    QString text;
    bool locked = true;
    bool mirror = false;  // locked, drawn black (CH1+CH2: boxes 4 and 6)
    bool editing = false; // red text: Enter confirms it
    BoxLook look() const;
};

class OutputController : public QObject
{
    Q_OBJECT
public:
    OutputController(AppContext& ctx, ParameterEditor& editor, QObject* parent = nullptr);

    // Fills the boxes from the image and applies the locks, arrows and caption
    // colours of the given channel selection; sends nothing. No selection keeps
    // the locks as they were. The selection comes from the caller: while the main
    // window refreshes its controls the image's link flag is cleared, so the
    // image alone would always read as CH1 in linked mode.
    void RefreshFromImage(std::optional<ChannelSelection> selection);

    // --- typed entry ---
    // The box's text after an edit (the panel reports every change).
    void SetBoxText(int box, const QString& text);
    // One key press in a box. True when the key should go on into the box.
    // Enter is handled here and never goes on.
    bool KeyPress(int box, EntryKey key);

    // --- arrows ---
    // Button released on arrow 3..8: steps the value. Ignored for 9.
    void ArrowReleased(int index, ArrowSide side);
    // Pointer moved with the button held on arrow 9: steps the master volume.
    // Ignored for 3..8.
    void ArrowDragged(int index, ArrowSide side);

    // --- the three procedures every change goes through ---
    // Volume and phase of channel 0/1 (CH1+CH2 mirrors CH1 into CH2).
    void GainSlider_ValueChanged(int channel);
    // Delay of channel 0/1 (CH1+CH2 mirrors CH1 into CH2).
    void DelaySlider_ValueChanged(int channel);
    // Index 0 (box) or 9 (arrows): the master volume. Other indices belong
    // to other windows and are ignored here.
    void VolGainSlider_ValueChanged(int index);

    // --- state the panel renders ---
    const OutputBoxState& box(int index) const { return boxes_.at(std::size_t(index)); }
    bool arrowPairShown(int index) const;
    bool masterCaptionActive() const;
    bool rowCaptionActive(OutputColumn column, int channel) const;
    // The selection whose locks are applied (none before the first refresh).
    std::optional<ChannelSelection> selection() const { return selection_; }
    // The channel of the box or arrow used last (0 = CH1, 1 = CH2).
    int currentChannel() const { return currentChannel_; }

signals:
    void changed();
    void currentChannelChanged(int channel);

private:
    void ApplySelection(ChannelSelection selection);
    void SetCurrentChannel(int channel);
    void ConfirmEntry(int box);
    void Refuse(const QString& text);
    void MirrorDelayToChannel2();
    void ShowVolume(int channel);
    void ShowPhase(int channel);
    void ShowDelay(int channel);
    bool linked() const;

    AppContext& ctx_;
    ParameterEditor& editor_;
    std::array<OutputBoxState, output::kBoxCount> boxes_;
    std::optional<ChannelSelection> selection_;
    int currentChannel_ = 0;
};

// Message texts of the typed entry.
namespace output::text {
extern const QString kLockedBox;
extern const QString kMasterRange;
extern const QString kVolumeRange;
extern const QString kDelayRange;
extern const QString kPhaseChar;
extern const QString kWarningCaption;
} // namespace output::text

} // namespace veltra
