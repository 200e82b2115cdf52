/*
 * Keeps the output row's entry boxes (master volume, plus volume, delay and phase per channel) and
 * its arrow pairs, and turns their input into parameter changes. The channel selection decides
 * which boxes are locked or mirror CH1. A key puts an unlocked box into editing, Enter checks the
 * typed text, and a valid value is written into ctx.image's parameters. Each change then follows
 * one path: the boxes are refreshed, editor Store returns the channels to show, changed is
 * emitted, and editor Send gets those channels. Master volume goes through EditMasterVolume
 * instead.
 */
#include "app/OutputController.h"

#include "app/AppContext.h"
#include "scales/Rounding.h"
#include "scales/ValueFormats.h"

#include <algorithm>
#include <charconv>

namespace veltra {

namespace output::text {
const QString kLockedBox =
    QStringLiteral("Operation invalidation! Please selecct correct channel.");
const QString kMasterRange =
    QStringLiteral("The input number is beyound，Please type in number form 1 to  MusicVolMax！");
const QString kVolumeRange =
    QStringLiteral("The input number is beyound，Please type in number form 1 to 80！");
const QString kDelayRange =
    QStringLiteral("The input number is beyound，Please type in number form 1 to 100！");
const QString kPhaseChar =
    QStringLiteral("The input char is error，Please type in char form + or - ！");
const QString kWarningCaption = QStringLiteral("warning");
const QString kToolTip = QStringLiteral("Please type in the number and press Enter.");
} // namespace output::text

namespace output {

std::optional<double> ParseTypedNumber(std::string_view text)
{
    // Only digits and a single point are allowed, so signs, spaces and exponents are refused
    // before parsing: "12.5" gives 12.5, while "-3", "1e2" and "1.2.3" give nothing.
    int digits = 0, points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // A value from_chars cannot hold, or text it does not read to the end, also gives nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

float VolumeArrowStep(float volume, bool right)
{
    // The volume is first taken to a whole number (halves away from zero), so
    // a typed 12.4 steps to 13, not 13.4.
    double next;
    // At or above the maximum a right step stays at the maximum, and at or below 0 a left step
    // stays at 0. Example: 0.3 stepped left gives 0 - 1 = -1, which is clamped to 0.
    if (right)
        next = volume < kMaxVolume ? RoundHalfAway(volume) + 1 : kMaxVolume;
    else
        next = volume > 0 ? RoundHalfAway(volume) - 1 : 0.0;
    return static_cast<float>(std::clamp(next, 0.0, kMaxVolume));
}

float DelayArrowStep(float delay, bool right)
{
    double next;
    // The delay keeps its fraction: 12.4 steps to 13.4 or 11.4. A delay of 0.5 stepped left gives
    // -0.5 and is clamped to 0.
    if (right)
        next = delay < kMaxDelay ? double(delay) + 1 : kMaxDelay;
    else
        next = delay > 0 ? double(delay) - 1 : 0.0;
    return static_cast<float>(std::clamp(next, 0.0, kMaxDelay));
}

int MasterArrowStep(int master, bool right)
{
    // At either end the clamp returns the same value, which ArrowDragged uses to send nothing.
    return std::clamp(right ? master + 1 : master - 1, 0, kMaxMasterVolume);
}

} // namespace output

using namespace output;

QColor BoxTextColour(BoxLook look)
{
    // Editable boxes are yellow on black and boxes being typed in are red on black. Locked boxes
    // are grey on white, and locked mirrors fall through to black on white.
    switch (look) {
    case BoxLook::Editable:
        return QColor(255, 255, 0);
    case BoxLook::Editing:
        return QColor(255, 0, 0);
    case BoxLook::Locked:
        return QColor(182, 182, 183);
    case BoxLook::LockedMirror:
        break;
    }
    return QColor(0, 0, 0);
}

QColor BoxBackgroundColour(BoxLook look)
{
    return look == BoxLook::Editable || look == BoxLook::Editing ? QColor(0, 0, 0)
                                                                 : QColor(255, 255, 255);
}

QColor CaptionColour(bool active)
{
    return active ? QColor(0, 0, 0) : QColor(182, 182, 183);
}

BoxLook OutputBoxState::look() const
{
    // The lock wins over editing, so a locked box never shows the editing look.
    if (locked)
        return mirror ? BoxLook::LockedMirror : BoxLook::Locked;
    return editing ? BoxLook::Editing : BoxLook::Editable;
}

OutputController::OutputController(AppContext& ctx, ParameterEditor& editor, QObject* parent)
    : QObject(parent), ctx_(ctx), editor_(editor)
{
}

bool OutputController::linked() const
{
    return editor_.linked();
}

void OutputController::RefreshFromImage(std::optional<ChannelSelection> selection)
{
    // Without a selection the locks and mirrors stay as they were; with one, the current channel
    // follows it, with CH1+CH2 counting as CH1.
    if (selection) {
        ApplySelection(*selection);
        SetCurrentChannel(*selection == ChannelSelection::CH2 ? 1 : 0);
    }
    // Whatever was typed and not confirmed is replaced by the stored values.
    for (auto& box : boxes_)
        box.editing = false;
    const auto& params = ctx_.image.parameters();
    boxes_[kMasterBox].text = QString::fromStdString(WholeNumberText(params.system.masterVolume));
    for (int ch = 0; ch < 2; ++ch) {
        ShowVolume(ch);
        ShowDelay(ch);
        ShowPhase(ch);
    }
    emit changed();
}

void OutputController::ApplySelection(ChannelSelection selection)
{
    selection_ = selection;
    const bool both = selection == ChannelSelection::Both;
    const int edited = selection == ChannelSelection::CH2 ? 1 : 0;
    for (int i = 0; i < kBoxCount; ++i) {
        // Every box starts locked and unmirrored, and only the boxes of the chosen selection are
        // opened again below.
        boxes_[i].locked = true;
        boxes_[i].mirror = false;
    }
    boxes_[kMasterBox].locked = !both;
    boxes_[VolumeBox(edited)].locked = both;
    boxes_[DelayBox(edited)].locked = false;
    boxes_[PhaseBox(edited)].locked = false;
    // In CH1+CH2 the edited channel is 0. Master, CH1 delay and CH1 phase are open, both volumes
    // are locked, and CH2's delay and phase boxes are marked as mirrors.
    boxes_[DelayBox(1)].mirror = both;
    boxes_[PhaseBox(1)].mirror = both;
}

bool OutputController::arrowPairShown(int index) const
{
    if (!selection_)
        return false;
    switch (*selection_) {
    case ChannelSelection::CH1:
        // CH1 shows pairs 3, 5 and 7, and CH2 shows 4, 6 and 8. CH1+CH2 keeps 5 and 7 with 9 in
        // place of 3, and with no selection none is shown.
        return index == 3 || index == 5 || index == 7;
    case ChannelSelection::CH2:
        return index == 4 || index == 6 || index == 8;
    case ChannelSelection::Both:
        return index == 9 || index == 5 || index == 7;
    }
    return false;
}

bool OutputController::rowCaptionActive(OutputColumn column, int channel) const
{
    if (!selection_)
        return false;
    switch (*selection_) {
    case ChannelSelection::CH1:
        return channel == 0;
    case ChannelSelection::CH2:
        return channel == 1;
    case ChannelSelection::Both:
        // In CH1+CH2 only CH1's captions are active, except in the volume column, whose boxes are
        // both locked then.
        return channel == 0 && column != OutputColumn::Volume;
    }
    return false;
}

void OutputController::SetCurrentChannel(int channel)
{
    // Setting the same channel again emits nothing.
    if (channel == currentChannel_)
        return;
    currentChannel_ = channel;
    emit currentChannelChanged(channel);
}

void OutputController::SetBoxText(int box, const QString& text)
{
    // An out-of-range box or unchanged text is ignored without a signal.
    if (box < 0 || box >= kBoxCount || boxes_[box].text == text)
        return;
    boxes_[box].text = text;
    emit changed();
}

bool OutputController::KeyPress(int box, EntryKey key)
{
    if (box < 0 || box >= kBoxCount)
        return false;
    const bool phaseBox = box == PhaseBox(0) || box == PhaseBox(1);
    bool goesOn = false;
    // Enter confirms only a box already in editing. Because the CH1+CH2 mirroring below runs after
    // it, a confirmed CH1 delay is the one copied to CH2.
    if (key == EntryKey::Enter) {
        if (boxes_[box].editing)
            ConfirmEntry(box);
    } else if (key != EntryKey::Other &&
               (phaseBox || (key != EntryKey::Plus && key != EntryKey::Minus))) {
        // Plus and Minus count as entry keys only in the phase boxes. Any other recognised key
        // opens the box for typing or, if it is locked, shows the locked message and leaves the
        // box as it is.
        if (boxes_[box].locked) {
            ctx_.dialogs.message(Dialogs::Icon::Information, kProgramTitle, text::kLockedBox);
        } else {
            boxes_[box].editing = true;
            emit changed();
            goesOn = true;
        }
    }
    // In CH1+CH2 every key in CH1's delay or phase box also brings CH2's
    // delay in line with CH1's.
    if (linked() && (box == DelayBox(0) || box == PhaseBox(0)))
        MirrorDelayToChannel2();
    // True only when this key put the box into editing.
    return goesOn;
}

void OutputController::Refuse(const QString& text)
{
    ctx_.dialogs.message(Dialogs::Icon::Warning, text::kWarningCaption, text);
}

void OutputController::ConfirmEntry(int box)
{
    // The channel comes from the box number as (box - 1) % 2; the master box skips
    // SetCurrentChannel and no later step uses the channel for it.
    const int channel = (box - 1) % 2;
    if (box != kMasterBox)
        SetCurrentChannel(channel);
    const QString typed = boxes_[box].text;
    auto& params = ctx_.image.parameters();

    if (box == PhaseBox(0) || box == PhaseBox(1)) {
        if (typed != QLatin1String("+") && typed != QLatin1String("-")) {
            // Every refusal returns before anything is stored, so the box stays in editing with
            // the typed text.
            Refuse(text::kPhaseChar);
            return;
        }
        // The other phase box always shows its stored value, so only this
        // box's flag can differ from the image.
        params.groups[channel].phase = typed == QLatin1String("-") ? 1 : 0;
        boxes_[box].editing = false;
        // Phase goes through the volume path, so it is stored and sent as
        // ChannelField::OutputVolume.
        GainSlider_ValueChanged(channel);
        return;
    }

    // The limit and the refusal text are chosen by the same box ranges: the master box, then boxes
    // up to VolumeBox(1) as volumes, then the delay boxes.
    const double limit =
        box == kMasterBox ? kMaxMasterVolume : (box <= VolumeBox(1) ? kMaxVolume : kMaxDelay);
    const QString& rangeText = box == kMasterBox     ? text::kMasterRange
                               : box <= VolumeBox(1) ? text::kVolumeRange
                                                     : text::kDelayRange;
    const auto value = ParseTypedNumber(typed.toStdString());
    if (!value || *value < 0 || *value > limit) {
        Refuse(rangeText);
        return;
    }
    if (box == kMasterBox) {
        // A value above masterVolumeLimit is cut to that limit; otherwise it is rounded with
        // RoundHalfEven and clamped to 0..80 before it goes into the byte.
        const int cap = params.system.masterVolumeLimit;
        params.system.masterVolume = static_cast<std::uint8_t>(
            *value > cap ? cap : ClampToInt(RoundHalfEven(*value), 0, 80));
        VolGainSlider_ValueChanged(0);
    } else if (box <= VolumeBox(1)) {
        // Volume and delay keep what was typed, fraction included, while the boxes show them
        // through WholeNumberText.
        params.groups[channel].volume = static_cast<float>(*value);
        GainSlider_ValueChanged(channel);
    } else {
        params.groups[channel].delay = static_cast<float>(*value);
        DelaySlider_ValueChanged(channel);
    }
}

void OutputController::MirrorDelayToChannel2()
{
    auto& groups = ctx_.image.parameters().groups;
    // CH1's delay is copied straight into CH2, then stored for channel 1 and shown before the
    // targets that Store returned are sent.
    groups[1].delay = groups[0].delay;
    const std::vector<int> targets = editor_.Store(ChannelField::Delay, 1);
    ShowDelay(1);
    emit changed();
    editor_.Send(ChannelField::Delay, targets);
}

void OutputController::ArrowReleased(int index, ArrowSide side)
{
    // A release does nothing for an index outside the channel arrows, a pair hidden by the
    // selection, or while the control locks are held.
    if (index < kFirstArrow || index >= kMasterArrow || !arrowPairShown(index) ||
        ctx_.locks.locked())
        return;
    const bool right = side == ArrowSide::Right;
    // Arrows counted from kFirstArrow alternate between channel 0 and channel 1.
    const int channel = (index - kFirstArrow) % 2;
    SetCurrentChannel(channel);
    auto& group = ctx_.image.parameters().groups[channel];
    if (index == VolumeArrow(channel)) {
        group.volume = VolumeArrowStep(group.volume, right);
        GainSlider_ValueChanged(channel);
    } else if (index == DelayArrow(channel)) {
        group.delay = DelayArrowStep(group.delay, right);
        DelaySlider_ValueChanged(channel);
    } else {
        // The right arrow sets phase 0, shown as +, and the left sets 1, shown as -; the phase
        // then takes the volume path.
        group.phase = right ? 0 : 1;
        GainSlider_ValueChanged(channel);
    }
}

void OutputController::ArrowDragged(int index, ArrowSide side)
{
    // Only the master arrow reacts to dragging, with the same selection and lock checks as
    // releases.
    if (index != kMasterArrow || !arrowPairShown(index) || ctx_.locks.locked())
        return;
    auto& master = ctx_.image.parameters().system.masterVolume;
    const int next = MasterArrowStep(master, side == ArrowSide::Right);
    // At 0 or 80 further moves change nothing and send nothing.
    if (next == master)
        return;
    master = static_cast<std::uint8_t>(next);
    // kMasterArrow passes VolGainSlider_ValueChanged's index check, just like the 0 that
    // ConfirmEntry uses.
    VolGainSlider_ValueChanged(kMasterArrow);
}

void OutputController::ShowVolume(int channel)
{
    auto& box = boxes_[VolumeBox(channel)];
    box.text =
        QString::fromStdString(WholeNumberText(ctx_.image.parameters().groups[channel].volume));
    // Clearing editing here drops the editing look of a box whose text was replaced; ShowPhase
    // leaves it as it is.
    box.editing = false;
}

void OutputController::ShowDelay(int channel)
{
    auto& box = boxes_[DelayBox(channel)];
    box.text =
        QString::fromStdString(WholeNumberText(ctx_.image.parameters().groups[channel].delay));
    box.editing = false;
}

void OutputController::ShowPhase(int channel)
{
    // Only the text: a phase box being typed in keeps its colour.
    boxes_[PhaseBox(channel)].text = ctx_.image.parameters().groups[channel].phaseInverted()
                                         ? QStringLiteral("-")
                                         : QStringLiteral("+");
}

void OutputController::GainSlider_ValueChanged(int channel)
{
    // Channels outside 0 and 1 are ignored before any group or box is touched.
    if (channel < 0 || channel > 1)
        return;
    ShowVolume(channel);
    ShowPhase(channel);
    // The edited channel is shown first, then every channel Store returns, and changed is emitted
    // before Send.
    const std::vector<int> targets = editor_.Store(ChannelField::OutputVolume, channel);
    for (int target : targets) {
        ShowVolume(target);
        ShowPhase(target);
    }
    emit changed();
    editor_.Send(ChannelField::OutputVolume, targets);
}

void OutputController::DelaySlider_ValueChanged(int channel)
{
    if (channel < 0 || channel > 1)
        return;
    ShowDelay(channel);
    // Same order as the volume path: show, Store, show targets, changed, then Send.
    const std::vector<int> targets = editor_.Store(ChannelField::Delay, channel);
    for (int target : targets)
        ShowDelay(target);
    emit changed();
    editor_.Send(ChannelField::Delay, targets);
}

void OutputController::VolGainSlider_ValueChanged(int index)
{
    // Only 0 (typed entry) and kMasterArrow (drag) are accepted.
    if (index != 0 && index != kMasterArrow)
        return;
    const std::uint8_t master = ctx_.image.parameters().system.masterVolume;
    boxes_[kMasterBox].text = QString::fromStdString(WholeNumberText(master));
    boxes_[kMasterBox].editing = false;
    emit changed();
    // The master volume is handed to EditMasterVolume rather than to Store and Send.
    editor_.EditMasterVolume();
}

} // namespace veltra
