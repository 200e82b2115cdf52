/*
 * Keeps the text, lock and editing state of every output box and turns confirmed typing, arrow
 * releases and master-arrow drags into changes of the parameter image. Each accepted change ends
 * in GainSlider_ValueChanged, DelaySlider_ValueChanged or VolGainSlider_ValueChanged. The first
 * two redraw the affected boxes, ask ParameterEditor::Store which channels changed, emit changed()
 * and then Send; the master volume goes to EditMasterVolume instead. The panel reads the state
 * only through box(), arrowPairShown() and the caption queries. Until RefreshFromImage is called
 * with a selection, every box is locked and every arrow pair hidden, because the box states start
 * locked and selection_ starts empty.
 */
#include "app/outputs/OutputController.h"

#include "scales/ValueFormats.h"
#include "session/AppContext.h"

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
} // namespace output::text

using namespace output;

// A lock outranks editing: a locked box is drawn locked, or mirrored in CH1+CH2, whatever its
// editing flag says.
BoxLook OutputBoxState::look() const
{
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

// A CH2 selection makes channel 1 current; any other selection, CH1+CH2 included, makes channel 0
// current.
void OutputController::RefreshFromImage(std::optional<ChannelSelection> selection)
{
    if (selection) {
        ApplySelection(*selection);
        SetCurrentChannel(*selection == ChannelSelection::CH2 ? 1 : 0);
    }
    // Whatever was typed and not confirmed is replaced by the stored values.
    for (auto& box : boxes_)
        box.editing = false;
    const auto& params = ctx_.image().parameters();
    // Master volume text straight from the image; the channel boxes are filled by the Show helpers
    // below.
    boxes_[kMasterBox].text = QString::fromStdString(WholeNumberText(params.system.masterVolume));
    for (int ch = 0; ch < 2; ++ch) {
        ShowVolume(ch);
        ShowDelay(ch);
        ShowPhase(ch);
    }
    // One changed() after all seven boxes are set, so the panel redraws once.
    emit changed();
}

// Lock and mirror flags come from OutputRules for each box; editing flags are left alone here, and
// RefreshFromImage clears them itself.
void OutputController::ApplySelection(ChannelSelection selection)
{
    selection_ = selection;
    for (int i = 0; i < kBoxCount; ++i) {
        boxes_[i].locked = !BoxEditable(selection, i);
        boxes_[i].mirror = BoxMirrorsCh1(selection, i);
    }
}

// False before the first selection arrives, so all arrow pairs start hidden.
bool OutputController::arrowPairShown(int index) const
{
    return selection_ && ArrowPairShown(*selection_, index);
}

bool OutputController::masterCaptionActive() const
{
    return selection_ && MasterCaptionActive(*selection_);
}

bool OutputController::rowCaptionActive(OutputColumn column, int channel) const
{
    return selection_ && RowCaptionActive(*selection_, column, channel);
}

// The signal fires only on a real change; confirming a second value in the same channel emits
// nothing.
void OutputController::SetCurrentChannel(int channel)
{
    if (channel == currentChannel_)
        return;
    currentChannel_ = channel;
    emit currentChannelChanged(channel);
}

// Identical text returns early. This matters because the panel's event filter reports the box's
// text on every key press, and that must not flip a box into editing when nothing changed.
void OutputController::SetBoxText(int box, const QString& text)
{
    if (box < 0 || box >= kBoxCount || boxes_[box].text == text)
        return;
    boxes_[box].text = text;
    // A text changed without a key (cut, delete, paste, set by a screen reader) is being
    // edited as much as a typed one: Enter judges it.
    if (!boxes_[box].locked)
        boxes_[box].editing = true;
    emit changed();
}

// Enter confirms only a box that is being edited and always returns false. Any other key the box
// takes either raises the locked-box message, returning false, or marks the box as editing and
// returns true. Keys the box does not take return false and change nothing.
bool OutputController::KeyPress(int box, EntryKey key)
{
    if (box < 0 || box >= kBoxCount)
        return false;
    bool goesOn = false;
    if (key == EntryKey::Enter) {
        if (boxes_[box].editing)
            ConfirmEntry(box);
    } else if (BoxTakesKey(box, key)) {
        if (boxes_[box].locked) {
            ctx_.dialogs().message(Dialogs::Icon::Information, kProgramTitle, text::kLockedBox);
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
    return goesOn;
}

void OutputController::Refuse(const QString& text)
{
    ctx_.dialogs().message(Dialogs::Icon::Warning, text::kWarningCaption, text);
}

// A box with no target does nothing. The master volume does not change the current channel,
// because it belongs to neither channel.
void OutputController::ConfirmEntry(int box)
{
    const auto target = BoxTarget(box);
    if (!target)
        return;
    const int channel = target->channel;
    if (target->quantity != Quantity::MasterVolume)
        SetCurrentChannel(channel);
    const std::string typed = boxes_[box].text.toStdString();
    auto& params = ctx_.image().parameters();

    // A refused phase character leaves the box marked as editing with its text in place, so the
    // user can correct it and press Enter again.
    if (target->quantity == Quantity::Phase) {
        const auto phase = TypedPhase(typed);
        if (!phase) {
            Refuse(text::kPhaseChar);
            return;
        }
        // The other phase box always shows its stored value, so only this
        // box's flag can differ from the image.
        params.groups[channel].phase = *phase;
        // Cleared here by hand because GainSlider_ValueChanged's ShowPhase rewrites only the text.
        boxes_[box].editing = false;
        GainSlider_ValueChanged(channel);
        return;
    }

    // No value means AcceptTypedNumber refused the text. Each case then shows its range warning
    // and returns with the box still editing.
    const auto value = AcceptTypedNumber(target->quantity, typed);
    switch (target->quantity) {
    case Quantity::MasterVolume:
        if (!value)
            return Refuse(text::kMasterRange);
        // The typed number passes through TypedMasterVolume together with the image's
        // masterVolumeLimit before it is stored.
        params.system.masterVolume = TypedMasterVolume(*value, params.system.masterVolumeLimit);
        // Index 0 is the box's entry path into the master-volume procedure.
        VolGainSlider_ValueChanged(0);
        break;
    case Quantity::Volume:
        if (!value)
            return Refuse(text::kVolumeRange);
        params.groups[channel].volume = static_cast<float>(*value);
        GainSlider_ValueChanged(channel);
        break;
    case Quantity::Delay:
        if (!value)
            return Refuse(text::kDelayRange);
        params.groups[channel].delay = static_cast<float>(*value);
        DelaySlider_ValueChanged(channel);
        break;
    default: // the phase, taken above
        break;
    }
}

// Copies CH1's delay into CH2 in the image. Store for channel 1 gives the channels to send, CH2's
// box is redrawn, and changed() goes out before Send.
void OutputController::MirrorDelayToChannel2()
{
    auto& groups = ctx_.image().parameters().groups;
    groups[1].delay = groups[0].delay;
    const std::vector<int> targets = editor_.Store(ChannelField::Delay, 1);
    ShowDelay(1);
    emit changed();
    editor_.Send(ChannelField::Delay, targets);
}

// Nothing steps when the arrow has no target, when it is the master arrow (which steps in
// ArrowDragged), when its pair is hidden, or while a transfer holds the locks.
void OutputController::ArrowReleased(int index, ArrowSide side)
{
    const auto target = ArrowTarget(index);
    // The master volume's arrows step while the pointer moves, not on release.
    if (!target || target->quantity == Quantity::MasterVolume || !arrowPairShown(index) ||
        ctx_.locks().locked())
        return;
    const bool right = side == ArrowSide::Right;
    const int channel = target->channel;
    SetCurrentChannel(channel);
    auto& group = ctx_.image().parameters().groups[channel];
    switch (target->quantity) {
    case Quantity::Volume:
        group.volume = VolumeArrowStep(group.volume, right);
        GainSlider_ValueChanged(channel);
        break;
    case Quantity::Delay:
        group.delay = DelayArrowStep(group.delay, right);
        DelaySlider_ValueChanged(channel);
        break;
    case Quantity::Phase:
        // The right arrow stores 0 and the left stores 1; the panel's accessible names call these
        // phase + and phase -.
        group.phase = right ? 0 : 1;
        GainSlider_ValueChanged(channel);
        break;
    default: // the master volume, which steps while dragged
        break;
    }
}

// Only the master arrow steps while the pointer moves, and only when its pair is shown and no
// transfer holds the locks.
void OutputController::ArrowDragged(int index, ArrowSide side)
{
    if (index != kMasterArrow || !arrowPairShown(index) || ctx_.locks().locked())
        return;
    auto& master = ctx_.image().parameters().system.masterVolume;
    const int next = MasterArrowStep(master, side == ArrowSide::Right);
    // At 0 or 80 further moves change nothing and send nothing.
    if (next == master)
        return;
    // Stored as the image's 8-bit master volume before the procedure shows and sends it.
    master = static_cast<std::uint8_t>(next);
    VolGainSlider_ValueChanged(kMasterArrow);
}

// Rewriting the text also ends editing, so a value set by an arrow or by the image replaces any
// unconfirmed typing and its red colour.
void OutputController::ShowVolume(int channel)
{
    auto& box = boxes_[VolumeBox(channel)];
    box.text =
        QString::fromStdString(WholeNumberText(ctx_.image().parameters().groups[channel].volume));
    box.editing = false;
}

void OutputController::ShowDelay(int channel)
{
    auto& box = boxes_[DelayBox(channel)];
    box.text =
        QString::fromStdString(WholeNumberText(ctx_.image().parameters().groups[channel].delay));
    box.editing = false;
}

void OutputController::ShowPhase(int channel)
{
    // Only the text: a phase box being typed in keeps its colour.
    boxes_[PhaseBox(channel)].text = ctx_.image().parameters().groups[channel].phaseInverted()
                                         ? QStringLiteral("-")
                                         : QStringLiteral("+");
}

// Channels other than 0 and 1 are ignored. The own channel is shown first, then every channel
// Store reports, which in CH1+CH2 includes the mirrored CH2. changed() is emitted before Send, so
// the panel already shows the new values while Send runs.
void OutputController::GainSlider_ValueChanged(int channel)
{
    if (channel < 0 || channel > 1)
        return;
    ShowVolume(channel);
    ShowPhase(channel);
    const std::vector<int> targets = editor_.Store(ChannelField::OutputVolume, channel);
    for (int target : targets) {
        ShowVolume(target);
        ShowPhase(target);
    }
    emit changed();
    editor_.Send(ChannelField::OutputVolume, targets);
}

// Same order as the volume procedure, for the delay only.
void OutputController::DelaySlider_ValueChanged(int channel)
{
    if (channel < 0 || channel > 1)
        return;
    ShowDelay(channel);
    const std::vector<int> targets = editor_.Store(ChannelField::Delay, channel);
    for (int target : targets)
        ShowDelay(target);
    emit changed();
    editor_.Send(ChannelField::Delay, targets);
}

// Takes only index 0 (box) or kMasterArrow. It shows the image's value and ends editing of the
// master box, then emits changed() and hands the sending to EditMasterVolume.
void OutputController::VolGainSlider_ValueChanged(int index)
{
    if (index != 0 && index != kMasterArrow)
        return;
    const std::uint8_t master = ctx_.image().parameters().system.masterVolume;
    boxes_[kMasterBox].text = QString::fromStdString(WholeNumberText(master));
    boxes_[kMasterBox].editing = false;
    emit changed();
    editor_.EditMasterVolume();
}

} // namespace veltra
