/*
 * Edits the selected group's equaliser bands one at a time. A SliderBank of three sliders holds
 * the current band's frequency index, gain step and Q index. Each slider change rewrites the box
 * text, writes the band into the image, refreshes its list row, designs its response section and
 * hands the band block to the editor. The eq helpers give each slider's range and check a typed
 * box text on Enter. ListRefresh reloads every band, then the sliders from band 0, and finally the
 * CrossoverController; RefreshFromImage also sets the On/Bypass state.
 */
#include "app/equaliser/EqualizerController.h"

#include "app/equaliser/CrossoverController.h"
#include "app/equaliser/ResponseState.h"
#include "device/ImageLayout.h"
#include "device/ValueCodec.h"
#include "scales/ValueConversions.h"
#include "scales/ValueFormats.h"
#include "scales/ValueTables.h"
#include "session/AppContext.h"
#include "session/ChannelSelection.h"

#include <algorithm>

namespace veltra {

namespace eq {

namespace {

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// Q has no return of its own; it falls through to the range after the switch.
SliderRange RangeOf(Slider slider)
{
    switch (slider) {
    case Slider::Frequency:
        return {EqFrequencyIndexMin, EqFrequencyIndexMax};
    case Slider::Gain:
        return {EqGainStepMin, EqGainStepMax};
    case Slider::Q:
        break;
    }
    return {EqQIndexMin, EqQIndexMax};
}

// Enter is handled by KeyPress before this check; letters and every other key are refused, and
// Minus is taken only in the gain box.
bool BoxTakesKey(Slider box, EntryKey key)
{
    switch (key) {
    case EntryKey::Digit:
    case EntryKey::Point:
    case EntryKey::Backspace:
        return true;
    case EntryKey::Minus:
        return box == Slider::Gain;
    default:
        return false;
    }
}

TypedResult AcceptTypedValue(Slider box, const QString& text)
{
    const std::string typed = text.toStdString();
    std::optional<double> value;
    // Only the gain may be negative: one leading minus sign.
    if (box == Slider::Gain && !typed.empty() && typed.front() == '-') {
        if (const auto magnitude = output::ParseTypedNumber(std::string_view(typed).substr(1)))
            value = -*magnitude;
    } else {
        value = output::ParseTypedNumber(typed);
    }
    // A text that is no number is refused like one out of range.
    switch (box) {
    case Slider::Frequency:
        // Both ends are inclusive: 31.5 and 20000 are accepted and mapped to a slider index by
        // BandFrequencyIndex.
        if (value && *value >= 31.5 && *value <= 20000)
            return {BandFrequencyIndex(*value), {}};
        return {std::nullopt,
                QStringLiteral("The input number is beyound，Please type in number form 31.5 to "
                               "20000！")};
    case Slider::Gain:
        if (value && *value >= -10 && *value <= 10)
            return {GainStepFromDb(*value), {}};
        return {
            std::nullopt,
            QStringLiteral("The input number is beyound，Please type in number form -10 to 10！")};
    case Slider::Q:
        break;
    }
    // Q is checked here after leaving the switch, against 0.25..10.25 inclusive.
    if (value && *value >= 0.25 && *value <= 10.25)
        return {BandQIndex(*value), {}};
    return {
        std::nullopt,
        QStringLiteral("The input number is beyound，Please type in number form 0.25 to 10.25！")};
}

} // namespace eq

using namespace eq;

// The SliderBank gets each slider's range and a handler that runs SliderChanged. The switch gets a
// callback that emits changed and one that runs ActiveClicked.
EqualizerController::EqualizerController(AppContext& ctx, ResponseState& response,
                                         CrossoverController& filters, QObject* parent)
    : QObject(parent), ctx_(ctx), response_(response), filters_(filters),
      sliders_(
          kSliderCount, [](int i) { return RangeOf(Slider(i)); },
          [this](int slider) { SliderChanged(Slider(slider)); }),
      status_([this] { emit changed(); }, [this](bool on) { ActiveClicked(on); })
{
    // Box texts start from the sliders' initial values so the boxes are never empty.
    boxes_[0] = Text(EqFrequencyText(value(Slider::Frequency)));
    boxes_[1] = Text(EqGainText(value(Slider::Gain)));
    boxes_[2] = Text(EqQText(value(Slider::Q)));
    // Rows are numbered from PEQ1, one per band.
    for (int b = 0; b < layout::kBandCount; ++b)
        rows_[std::size_t(b)].number = QStringLiteral("PEQ%1").arg(b + 1);
}

int EqualizerController::CurrentGroup() const
{
    return SelectedGroup(ctx_.image());
}

GroupParameters* EqualizerController::CurrentValues()
{
    return GroupValues(ctx_.image(), CurrentGroup());
}

BoxLook EqualizerController::boxLook(Slider box) const
{
    // The locked look takes precedence over the editing flag.
    if (!editable())
        return BoxLook::Locked;
    return editing_[std::size_t(box)] ? BoxLook::Editing : BoxLook::Editable;
}

QString EqualizerController::caption(Slider slider) const
{
    static const char* const kUnits[kSliderCount] = {"(Hz)", "(dB)", "(Q)"};
    // Units are indexed in Slider order: frequency, gain, Q.
    return boxes_[std::size_t(slider)] + QLatin1String(kUnits[int(slider)]);
}

QString EqualizerController::bandTitle() const
{
    return QStringLiteral("PEQ%1").arg(currentBand_ + 1);
}

void EqualizerController::SetSliderValue(Slider slider, int value)
{
    sliders_.Set(int(slider), value);
}

void EqualizerController::ArrowReleased(int index, ArrowSide side)
{
    const bool right = side == ArrowSide::Right;
    if (index == kBandArrow) {
        const int count = layout::kBandCount;
        // Adding count - 1 and taking the remainder steps back with wraparound. With 11 bands,
        // band 0 and Left give (0 + 10) % 11 = 10.
        SelectBand((currentBand_ + (right ? 1 : count - 1)) % count);
        return;
    }
    // Slider arrows do nothing while the equaliser is not editable; the band arrow always works.
    if (editable())
        sliders_.Step(index, right);
}

void EqualizerController::SliderChanged(Slider slider)
{
    // The box text is rebuilt from the index, so an accepted typed value is shown in the slider's
    // own format.
    const int v = value(slider);
    switch (slider) {
    case Slider::Frequency:
        boxes_[0] = Text(EqFrequencyText(v));
        break;
    case Slider::Gain:
        boxes_[1] = Text(EqGainText(v));
        break;
    case Slider::Q:
        boxes_[2] = Text(EqQText(v));
        break;
    }
    GroupParameters* values = CurrentValues();
    // With no group selected the box still updates, but nothing is stored, drawn or sent.
    if (!values) {
        emit changed();
        return;
    }
    const int group = CurrentGroup();
    EqBandValues& band = values->bands[std::size_t(currentBand_)];
    switch (slider) {
    case Slider::Frequency:
        band.frequency = std::uint8_t(v);
        break;
    case Slider::Gain:
        // Gain steps are stored through the codec's byte encoding, and the row and the curve
        // decode them back the same way.
        band.gain = codec::GainByte(v);
        break;
    case Slider::Q:
        band.q = std::uint8_t(v);
        break;
    }
    UpdateRow(group, currentBand_);
    emit changed();
    emit bandChanged(currentBand_);
    // The Q is passed as stored, which DesignBand uses in place of reading it.
    DesignBand(group, currentBand_, band.q);
    StoreAndSend(group);
}

void EqualizerController::StoreAndSend(int group)
{
    // The whole block of the channel goes out, whatever single value changed;
    // in CH1+CH2 the editor copies it to CH2 and sends it a second time.
    ctx_.editor().Edit(ChannelField::EqBands, group);
}

void EqualizerController::UpdateRow(int group, int band)
{
    // Rows are built from the image, not from the sliders, so they show exactly what was stored.
    const EqBandValues& values =
        ctx_.image().parameters().groups[std::size_t(group)].bands[std::size_t(band)];
    BandRow& row = rows_[std::size_t(band)];
    row.frequency = Text(EqFrequencyCaption(values.frequency));
    row.gain = Text(EqGainCaption(codec::GainStep(values.gain)));
    row.q = Text(EqQText(values.q));
}

void EqualizerController::DesignBand(int group, int band, int qIndex)
{
    const EqBandValues& values =
        ctx_.image().parameters().groups[std::size_t(group)].bands[std::size_t(band)];
    StoreSection(response_.sections(), EqSlotFirst + band,
                 EqBandSection(values.frequency, codec::GainStep(values.gain), qIndex));
    response_.Redraw();
}

void EqualizerController::SelectBand(int band)
{
    if (band < 0 || band >= layout::kBandCount)
        return;
    currentBand_ = band;
    emit bandSelected(band);
    emit changed();
    if (CurrentValues())
        LoadSliders(CurrentGroup());
}

void EqualizerController::LoadSliders(int group)
{
    EqBandValues& band =
        ctx_.image().parameters().groups[std::size_t(group)].bands[std::size_t(currentBand_)];
    // Gain is capped and Q mapped to an index the editor can show, written back before the values
    // are read.
    band.gain = std::min(band.gain, codec::GainByte(EqGainStepMax));
    band.q = std::uint8_t(EditorQIndex(band.q));
    // Read every value first: each slider's handler stores and may send.
    const int frequency = std::max<int>(band.frequency, EqFrequencyIndexMin);
    const int gain = codec::GainStep(band.gain);
    const int q = band.q;
    // Each Set may run SliderChanged, which writes the whole band. Because gain and Q were read
    // beforehand, the later sliders still get the stored values.
    SetSliderValue(Slider::Frequency, frequency);
    SetSliderValue(Slider::Gain, gain);
    SetSliderValue(Slider::Q, q);
}

void EqualizerController::ListRefresh(int group)
{
    auto& bands = ctx_.image().parameters().groups[std::size_t(group)].bands;
    for (int b = 0; b < layout::kBandCount; ++b) {
        // A gain or Q beyond its range (a file from elsewhere) is taken as the
        // nearest end, like a stored volume, so it is neither shown nor sent on.
        EqBandValues& band = bands[std::size_t(b)];
        // Gain is held between the byte encodings of the lowest and highest steps.
        band.gain =
            std::clamp(band.gain, codec::GainByte(EqGainStepMin), codec::GainByte(EqGainStepMax));
        band.q = std::uint8_t(std::min<int>(band.q, EqQIndexMax));
        UpdateRow(group, b);
        // Drawn with the Q as stored; a Q the editor cannot show becomes 4
        // afterwards and goes out with the channel's next block.
        DesignBand(group, b, bands[std::size_t(b)].q);
        if (bands[std::size_t(b)].q < EqEditorQIndexMin)
            bands[std::size_t(b)].q = std::uint8_t(EqEditorQIndexMin);
    }
    emit changed();
    // After a refresh band 0 becomes the edited band again, whichever band was selected before.
    currentBand_ = 0;
    emit bandSelected(0);
    LoadSliders(group);
    // The filters load last, after every band has been drawn and the sliders are set.
    filters_.LoadFromImage(group);
}

void EqualizerController::On()
{
    status_.Press(true);
}

void EqualizerController::Bypass()
{
    status_.Press(false);
}

void EqualizerController::ActiveClicked(bool on)
{
    GroupParameters* values = CurrentValues();
    if (!values)
        return;
    const int group = CurrentGroup();
    // 0 marks the equaliser active and 1 bypassed; RefreshFromImage reads any byte other than 1 as
    // on.
    values->eqBypass = on ? 0 : 1;
    if (on) {
        // Turning on redraws every band's section from the image, and ListRefresh also reloads the
        // sliders and filters.
        ListRefresh(group);
    } else {
        // One redraw per band, as each band's section goes flat.
        for (int b = 0; b < layout::kBandCount; ++b) {
            // Each call flattens just one slot, the first-to-last pair being the same band.
            FlattenSlots(response_.sections(), EqSlotFirst + b, EqSlotFirst + b);
            response_.Redraw();
        }
    }
    emit changed();
    // The bypass flag is sent through its own editor call, separately from the band block.
    ctx_.editor().EditEqBypass(group);
}

void EqualizerController::RefreshFromImage(int group)
{
    const GroupParameters* values = GroupValues(ctx_.image(), group);
    if (!values)
        return;
    ListRefresh(group);
    status_.Press(values->eqBypass != 1);
    filters_.ShowLamps(group);
}

void EqualizerController::SetBoxText(Slider box, const QString& text)
{
    const std::size_t i = std::size_t(box);
    // Setting the same text again leaves the editing flag alone.
    if (boxes_[i] == text)
        return;
    boxes_[i] = text;
    // A text changed without a key (cut, delete, paste, set by a screen reader) is being
    // edited as much as a typed one: Enter judges it.
    if (!editing_[i]) {
        editing_[i] = true;
        emit changed();
    }
}

bool EqualizerController::KeyPress(Slider box, EntryKey key)
{
    const std::size_t i = std::size_t(box);
    if (key == EntryKey::Enter) {
        // Enter with no pending edit does nothing and does not go into the box.
        if (!editing_[i])
            return false;
        const TypedResult typed = AcceptTypedValue(box, boxes_[i]);
        // A refused value shows the warning and keeps the box in editing state, so the text stays
        // as typed.
        if (!typed.sliderValue) {
            ctx_.dialogs().message(Dialogs::Icon::Warning, QStringLiteral("warning"),
                                   typed.message);
            return false;
        }
        // The editing flag is cleared before the slider is set, so SliderChanged's box text is
        // then shown as final.
        editing_[i] = false;
        emit changed();
        // Runs the slider's handler only when the index changes (or is 0); a
        // frequency typed that maps to the shown index keeps the typed text.
        SetSliderValue(box, *typed.sliderValue);
        return false;
    }
    // Refused keys neither go into the box nor start an edit.
    if (!BoxTakesKey(box, key))
        return false;
    if (!editing_[i]) {
        editing_[i] = true;
        emit changed();
    }
    return true;
}

} // namespace veltra
