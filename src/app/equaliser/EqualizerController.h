#pragma once
// The equaliser band editor of the current channel: one band at a time on
// three sliders (frequency index, gain step, Q index) with typed boxes, arrows
// to step them and to move between bands, the On/Bypass pair of the whole
// equaliser, and the eleven rows of the band list. Every slider change stores
// the band, designs its section of the response curve, rebuilds the channel's
// 33-byte band block in the image and sends it (CH1+CH2 copies it to CH2 and
// sends it again). The graph's handles drive the same sliders through the
// SetSelected... calls. The panel only renders the state kept here.
#include "app/widgets/BoxLook.h"
#include "session/OutputRules.h"
#include "session/ParameterEditor.h"

#include "app/widgets/OnBypassSwitch.h"
#include "app/widgets/SliderBank.h"

#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace veltra {

class AppContext;
class CrossoverController;
class ResponseState;

namespace eq {

// The band editor's sliders; also the index of their MainLeft/MainRight arrows.
enum class Slider
{
    Frequency,
    Gain,
    Q
};
inline constexpr int kSliderCount = 3;
inline constexpr int kBandArrow = 10; // MainLeft/MainRight 10: previous/next band

SliderRange RangeOf(Slider slider);

// What a band's row in the band list shows.
struct BandRow
{
    QString number;    // "PEQ1"
    QString frequency; // "1000(Hz)"
    QString gain;      // "-2.4(dB)"
    QString q;         // "0.65"
};

// The keys a box takes, and the check of a typed value on Enter: the slider
// value it sets, or the range message to show.
bool BoxTakesKey(Slider box, EntryKey key);
struct TypedResult
{
    std::optional<int> sliderValue;
    QString message; // set when sliderValue is not
};
TypedResult AcceptTypedValue(Slider box, const QString& text);

} // namespace eq

class EqualizerController : public QObject
{
    Q_OBJECT
public:
    // filters is loaded from the channel's records after each band-list refresh.
    EqualizerController(AppContext& ctx, ResponseState& response, CrossoverController& filters,
                        QObject* parent = nullptr);

    // --- sliders ---
    // A slider's value set by the operator, an arrow, a typed value, a graph drag
    // or a refresh. The handler runs when the value differs from the last one or
    // is 0. Values outside the slider's range are taken to its nearest end.
    void SetSliderValue(eq::Slider slider, int value);
    // Button released on MainLeft/MainRight 0..2 (step a slider) or 10 (band).
    void ArrowReleased(int index, ArrowSide side);

    // --- the graph's drags, on the selected band ---
    void SetSelectedFrequencyIndex(int index) { SetSliderValue(eq::Slider::Frequency, index); }
    void SetSelectedGainStep(int step) { SetSliderValue(eq::Slider::Gain, step); }
    void SetSelectedQIndex(int q) { SetSliderValue(eq::Slider::Q, q); }

    // --- typed entry ---
    // The box's text after an edit; a changed text is being edited (red) until Enter.
    void SetBoxText(eq::Slider box, const QString& text);
    // One key press in a box. True when the key should go on into the box; an
    // accepted key turns the text red, Enter checks it and never goes on.
    bool KeyPress(eq::Slider box, EntryKey key);

    // --- bands ---
    // Makes band 0..10 the edited one and loads the sliders from it.
    void SelectBand(int band);
    int currentBand() const { return currentBand_; }

    // --- On/Bypass (Command3 0 / 1) ---
    void On();
    void Bypass();

    // The band list refresh of the given group (all bands, the sliders from
    // band 0, the filters), then the lamps and the check box from its flag.
    void RefreshFromImage(int group);

    // --- what the panel and the graph show ---
    int value(eq::Slider slider) const { return sliders_.value(int(slider)); }
    QString boxText(eq::Slider box) const { return boxes_[std::size_t(box)]; }
    bool boxEditing(eq::Slider box) const { return editing_[std::size_t(box)]; }
    BoxLook boxLook(eq::Slider box) const;
    // The hidden caption beside each box: box text with its unit.
    QString caption(eq::Slider slider) const;
    QString bandTitle() const; // Label5: "PEQ" and the band number
    eq::BandRow row(int band) const { return rows_[std::size_t(band)]; }
    // The equaliser of the shown channel is active (check box checked); none
    // before the first refresh.
    std::optional<bool> active() const { return status_.option(); }
    bool onLit() const { return status_.onLit(); }
    bool bypassLit() const { return !status_.onLit(); }
    // Sliders, list and arrows 0..2 take input; band handles are shown.
    bool editable() const { return status_.option() != false; }

signals:
    // Anything the panel shows changed.
    void changed();
    // A band's stored value changed (the graph moves its handles).
    void bandChanged(int band);
    // Another band became the edited one.
    void bandSelected(int band);

private:
    int CurrentGroup() const;
    // The decoded values of the channel edits apply to.
    GroupParameters* CurrentValues();
    void SliderChanged(eq::Slider slider);
    void StoreAndSend(int group);
    void UpdateRow(int group, int band);
    void DesignBand(int group, int band, int qIndex);
    void LoadSliders(int group);
    void ActiveClicked(bool on);
    void ListRefresh(int group);

    AppContext& ctx_;
    ResponseState& response_;
    CrossoverController& filters_;
    int currentBand_ = 0;
    SliderBank sliders_;
    std::array<QString, eq::kSliderCount> boxes_;
    std::array<bool, eq::kSliderCount> editing_{};
    std::array<eq::BandRow, 11> rows_;
    OnBypassSwitch status_; // the option pair is EQActiveCheck
};

} // namespace veltra
