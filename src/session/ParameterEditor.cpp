/*
 * Carries control changes into the parameter image and to the amplifier. Store encodes a channel
 * field into its working-slot runs, mirroring a CH1 edit into CH2 when linked() holds, and Send
 * calls the edited hook and sends per target channel. The bypass, master-volume and pink-noise
 * edits store, record, call the hook and send one global command. Every store is recorded in the
 * undo history, and Undo and Redo replay a step's values through these same edit methods.
 */
#include "session/ParameterEditor.h"

#include "device/ImageLayout.h"
#include "protocol/CommandPayloads.h"
#include "session/AppContext.h"
#include "session/ChannelSelection.h"
#include "session/UndoHistory.h"

namespace veltra {

namespace L = layout;

ParameterEditor::ParameterEditor(AppContext& ctx)
    : ctx_(ctx), history_(std::make_unique<UndoHistory>())
{
}

ParameterEditor::~ParameterEditor() = default;

bool ParameterEditor::linked() const
{
    // Precedence: the link state saved with a step being replayed, then a LinkAs override, then
    // the window's selection, which counts only while no MirrorPause lives. A refresh thus stores
    // CH1 alone unless LinkAs says otherwise.
    if (replayLinked_)
        return *replayLinked_;
    if (forcedLink_)
        return *forcedLink_;
    return paused_ == 0 && IsLinked(ctx_.image());
}

void ParameterEditor::Edit(ChannelField field, int channel)
{
    Send(field, Store(field, channel));
}

std::vector<int> ParameterEditor::Store(ChannelField field, int channel)
{
    if (channel < 0 || channel > 1 || displayOnly_ > 0)
        return {};
    const bool mirrored = channel == 0 && linked();
    StoreField(field, channel);
    std::vector<int> targets{channel};
    if (mirrored) {
        // CH2's decoded value is copied first because StoreField encodes from groups[1]; in the
        // other order the image would get CH2's old value.
        CopyToChannel2(field);
        StoreField(field, 1);
        targets.clear();
        // The mirrored targets come from the command table for the field's command; their order is
        // the send order.
        for (std::uint8_t target : cmd::TargetsFor(CommandOf(field), 0, true))
            targets.push_back(target);
    }
    Record({EditTarget::Kind::Channel, field, channel}, mirrored);
    return targets;
}

void ParameterEditor::Send(ChannelField field, const std::vector<int>& channels,
                           std::optional<cmd::AckWait> wait)
{
    const cmd::AckWait used = wait.value_or(cmd::AckWaitFor(CommandOf(field)));
    // Told before the waits for acknowledgements, which run events: an edit that arrives
    // meanwhile is told after this one, never merged into it.
    if (!channels.empty())
        Edited();
    // SendOne reads the working slot at each send, so the second channel's payload reflects
    // changes made during the first one's wait.
    for (int channel : channels)
        SendOne(field, channel, used);
}

void ParameterEditor::StoreField(ChannelField field, int channel)
{
    // The encoder yields one byte string that the runs split across the image in order, each
    // taking its size from the front. Example: runs of sizes 4, 0 and 2 put bytes 0..3 at the
    // first run's address for the channel and bytes 4..5 at the third's.
    const FieldDescription& described = Describe(field);
    const std::vector<std::uint8_t> bytes =
        described.encode(ctx_.image().parameters().groups[std::size_t(channel)]);
    std::size_t from = 0;
    for (const SlotRun& run : described.runs) {
        if (run.size == 0)
            continue;
        ctx_.image().CopyIntoMemory(L::Working(run.at(channel)),
                                    std::span(bytes).subspan(from, run.size));
        from += run.size;
    }
}

void ParameterEditor::CopyToChannel2(ChannelField field)
{
    auto& groups = ctx_.image().parameters().groups;
    CopyChannelField(field, groups[0], groups[1]);
}

void ParameterEditor::SendOne(ChannelField field, int channel, cmd::AckWait wait)
{
    if (!ctx_.connected())
        return;
    const auto slot = ctx_.image().memory().subspan(L::kWorkingSlotBase, L::kSlotSize);
    ctx_.SendAndWait(FieldPayload(field, channel, slot), wait.limitMs, wait.pumpEvents);
}

void ParameterEditor::EditEqBypass(int channel)
{
    if (channel < 0 || channel > 1 || displayOnly_ > 0)
        return;
    auto& groups = ctx_.image().parameters().groups;
    ctx_.image().SetByte(L::Working(L::slot::EqBypass(channel)),
                         groups[std::size_t(channel)].eqBypass);
    const bool mirrored = channel == 0 && linked();
    if (mirrored) {
        groups[1].eqBypass = groups[0].eqBypass;
        ctx_.image().SetByte(L::Working(L::slot::EqBypass(1)), groups[1].eqBypass);
    }
    Record({EditTarget::Kind::EqBypass, ChannelField::EqBands, channel}, mirrored);
    Edited();
    if (ctx_.connected()) {
        const cmd::AckWait wait = cmd::AckWaitFor(cmd::Command::SetEqBypass);
        // Both channels' flags travel in one command, so even a mirrored change is sent once; the
        // edited hook runs connected or not.
        ctx_.SendAndWait(payload::SetEqBypass(groups[0].eqBypass, groups[1].eqBypass), wait.limitMs,
                         wait.pumpEvents);
    }
}

void ParameterEditor::EditMasterVolume()
{
    if (displayOnly_ > 0)
        return;
    const std::uint8_t master = ctx_.image().parameters().system.masterVolume;
    ctx_.image().SetByte(L::sys::kMasterVolume, master);
    Record({EditTarget::Kind::MasterVolume}, false);
    Edited();
    if (ctx_.connected()) {
        const cmd::AckWait wait = cmd::AckWaitFor(cmd::Command::SetMasterVolume);
        ctx_.SendAndWait(payload::SetMasterVolume(master), wait.limitMs, wait.pumpEvents);
    }
}

void ParameterEditor::EditPinkNoise()
{
    if (displayOnly_ > 0)
        return;
    const SystemValues& sys = ctx_.image().parameters().system;
    ctx_.image().SetByte(L::sys::kPinkNoise1, sys.pinkNoise1);
    ctx_.image().SetByte(L::sys::kPinkNoise2, sys.pinkNoise2);
    ctx_.image().SetByte(L::sys::kPinkNoiseLevel, sys.pinkNoiseLevel);
    Record({EditTarget::Kind::PinkNoise}, false);
    Edited();
    if (ctx_.connected()) {
        const cmd::AckWait wait = cmd::AckWaitFor(cmd::Command::SetPinkNoise);
        ctx_.SendAndWait(payload::SetPinkNoise(sys.pinkNoise1, sys.pinkNoise2, sys.pinkNoiseLevel),
                         wait.limitMs, wait.pumpEvents);
    }
}

ParameterEditor::NamedStep::NamedStep(ParameterEditor& editor, const QString& name)
    : editor_(editor)
{
    // Every Record while this lives gets the name; the destructor clears it rather than restoring
    // an earlier one, so a nested NamedStep ends the outer name too.
    editor_.stepName_ = name;
}

ParameterEditor::NamedStep::~NamedStep()
{
    editor_.stepName_.clear();
}

void ParameterEditor::StartNewHistory()
{
    history_->Restart(ctx_.image().parameters());
}

void ParameterEditor::Record(const EditTarget& target, bool mirrored)
{
    const ChannelParameters& now = ctx_.image().parameters();
    // A refresh re-stores what it loads and a replay is the history's own doing: neither is
    // an edit to take back, but the history must know the values they leave.
    if (paused_ > 0 || replaying_ > 0)
        history_->Follow(now);
    else
        history_->Record(target, mirrored, now, stepName_);
}

bool ParameterEditor::Undo()
{
    if (replaying_ > 0)
        return false;
    // The step leaves the history before its replay, whose own Record then calls Follow instead.
    const std::optional<UndoStep> step = history_->TakeUndo();
    if (!step)
        return false;
    Replay(*step, step->before);
    return true;
}

bool ParameterEditor::Redo()
{
    if (replaying_ > 0)
        return false;
    const std::optional<UndoStep> step = history_->TakeRedo();
    if (!step)
        return false;
    Replay(*step, step->after);
    return true;
}

void ParameterEditor::Replay(const UndoStep& step, const ChannelParameters& values)
{
    // replaying_ makes Record follow and Undo and Redo refuse meanwhile; replayLinked_ makes
    // linked() give the link state saved with the step, so a mirrored edit is mirrored again
    // whatever the channel buttons now show.
    ++replaying_;
    replayLinked_ = step.linked;
    CopyValues(step.target, values, ctx_.image().parameters());
    switch (step.target.kind) {
    case EditTarget::Kind::Channel:
        Edit(step.target.field, step.target.channel);
        break;
    case EditTarget::Kind::EqBypass:
        EditEqBypass(step.target.channel);
        break;
    case EditTarget::Kind::MasterVolume:
        EditMasterVolume();
        break;
    case EditTarget::Kind::PinkNoise:
        EditPinkNoise();
        break;
    }
    replayLinked_.reset();
    --replaying_;
}

} // namespace veltra
