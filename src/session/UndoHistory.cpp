/*
 * Keeps a bounded undo list and a redo list of before/after snapshots of the parameters, and
 * decides for each recorded edit whether it extends the top step or opens a new one. shadow_ holds
 * the values as last seen: Record compares the edit's target against it to tell whether anything
 * changed, and a new step's before is the shadow at that moment. Restart and Follow move the
 * shadow without making a step. TakeUndo and TakeRedo move whole steps between the two lists and
 * close the top, so the next edit never extends a step that was just taken back or made again.
 * Each change goes through Changed, which calls the optional handler.
 */
#include "session/UndoHistory.h"

#include <QElapsedTimer>
#include <memory>

namespace veltra {

namespace {

using Kind = EditTarget::Kind;

// Compares only the target's part of one channel's group: the bypass flag for EqBypass, otherwise
// the field comparison that Describe gives. The channel is used as an index unchecked; SameValues
// checks it first or passes 1 itself.
bool SameInChannel(const EditTarget& target, int channel, const ChannelParameters& a,
                   const ChannelParameters& b)
{
    const GroupParameters& ga = a.groups[std::size_t(channel)];
    const GroupParameters& gb = b.groups[std::size_t(channel)];
    return target.kind == Kind::EqBypass ? ga.eqBypass == gb.eqBypass
                                         : Describe(target.field).same(ga, gb);
}

// The one band of the channel that differs between a and b, or -1.
int OnlyChangedBand(int channel, const ChannelParameters& a, const ChannelParameters& b)
{
    const auto& from = a.groups[std::size_t(channel)].bands;
    const auto& to = b.groups[std::size_t(channel)].bands;
    // Starting at -1 means that bands which are all equal give -1. A second differing band returns
    // -1 at once: if indexes 2 and 5 differ the answer is -1, and if only index 2 differs it is 2.
    int changed = -1;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i] == to[i])
            continue;
        if (changed >= 0)
            return -1;
        changed = int(i);
    }
    return changed;
}

// The timer is held by a shared pointer captured in the lambda, so every copy of the clock keeps
// it alive. It reads milliseconds since the clock was made.
std::function<std::int64_t()> SteadyClock()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

} // namespace

// A channel outside 0..1 counts as unchanged, so Record stores no step for it. When linked,
// channel 1 is compared as well: a linked edit of CH1 is a change if either CH1 or CH2 differs.
bool SameValues(const EditTarget& target, bool linked, const ChannelParameters& a,
                const ChannelParameters& b)
{
    switch (target.kind) {
    case Kind::MasterVolume:
        return a.system.masterVolume == b.system.masterVolume;
    case Kind::PinkNoise:
        return a.system.pinkNoise1 == b.system.pinkNoise1 &&
               a.system.pinkNoise2 == b.system.pinkNoise2 &&
               a.system.pinkNoiseLevel == b.system.pinkNoiseLevel;
    case Kind::Channel:
    case Kind::EqBypass:
        if (target.channel < 0 || target.channel > 1)
            return true;
        return SameInChannel(target, target.channel, a, b) &&
               (!linked || SameInChannel(target, 1, a, b));
    }
    // Reached only for a Kind outside the enumerators; calling it unchanged means nothing is
    // recorded.
    return true;
}

// Copies only the target's values and leaves the rest of `to` as it was. It ignores linking and
// copies a single channel, and nothing at all for a channel outside 0..1.
void CopyValues(const EditTarget& target, const ChannelParameters& from, ChannelParameters& to)
{
    if (target.kind == Kind::MasterVolume) {
        to.system.masterVolume = from.system.masterVolume;
        return;
    }
    if (target.kind == Kind::PinkNoise) {
        to.system.pinkNoise1 = from.system.pinkNoise1;
        to.system.pinkNoise2 = from.system.pinkNoise2;
        to.system.pinkNoiseLevel = from.system.pinkNoiseLevel;
        return;
    }
    if (target.channel < 0 || target.channel > 1)
        return;
    const auto c = std::size_t(target.channel);
    if (target.kind == Kind::EqBypass)
        to.groups[c].eqBypass = from.groups[c].eqBypass;
    else
        CopyChannelField(target.field, from.groups[c], to.groups[c]);
}

QString TargetName(const EditTarget& target, bool linked)
{
    // A linked target is named for both channels whatever its channel is; unlinked, channel 1
    // gives "CH2".
    const QString channel =
        linked ? QStringLiteral("CH1+CH2") : QStringLiteral("CH%1").arg(target.channel + 1);
    switch (target.kind) {
    case Kind::MasterVolume:
        return QStringLiteral("Master volume");
    case Kind::PinkNoise:
        return QStringLiteral("Pink noise");
    case Kind::EqBypass:
        return "Equaliser On/Bypass " + channel;
    case Kind::Channel:
        break;
    }
    return QString::fromLatin1(Describe(target.field).name) + " " + channel;
}

// An empty clock falls back to the steady clock, so a default-built history needs nothing
// injected.
UndoHistory::UndoHistory(std::function<std::int64_t()> clockMs)
    : clockMs_(clockMs ? std::move(clockMs) : SteadyClock())
{
}

// closed_ is set so that the first edit after a restart opens a step of its own. Changed fires
// even when both lists were already empty.
void UndoHistory::Restart(const ChannelParameters& now)
{
    shadow_ = now;
    undo_.clear();
    redo_.clear();
    closed_ = true;
    Changed();
}

bool UndoHistory::Mergeable(const UndoStep& top, const EditTarget& target, bool linked,
                            const ChannelParameters& now) const
{
    // A step can only grow while the history is open, the top is unnamed, target and link match,
    // and the last record was at most kMergeMs ago. For example, a record at 1000 ms and another
    // at 1650 ms merge (650 ≤ 700), while one at 1750 ms opens a new step.
    if (closed_ || !top.named.isEmpty() || !(top.target == target) || top.linked != linked ||
        clockMs_() - lastRecordMs_ > kMergeMs)
        return false;
    // For the equaliser bands, the step so far and the new edit must each change exactly one band,
    // and it must be the same one. Dragging band 3 and then band 4 inside the window makes two
    // steps.
    if (target.kind != Kind::Channel || target.field != ChannelField::EqBands)
        return true;
    const int before = OnlyChangedBand(target.channel, top.before, top.after);
    return before >= 0 && before == OnlyChangedBand(target.channel, top.after, now);
}

void UndoHistory::Record(const EditTarget& target, bool linked, const ChannelParameters& now,
                         const QString& what)
{
    // With no change the shadow still takes `now`, so changes to other targets are not attributed
    // to the next step's before. Nothing is recorded and redo is kept.
    if (SameValues(target, linked, shadow_, now)) {
        shadow_ = now;
        return;
    }
    if (what.isEmpty() && !undo_.empty() && Mergeable(undo_.back(), target, linked, now)) {
        // Only after moves. before stays at the values from before the run of edits began, so one
        // undo takes back a whole drag.
        undo_.back().after = now;
    } else {
        // before is the shadow, and what defaults to the target's name. named keeps the given
        // text, which stays empty for an unnamed step. Pushing step 1001 drops the oldest.
        undo_.push_back({target, linked, shadow_, now,
                         what.isEmpty() ? TargetName(target, linked) : what, what});
        if (undo_.size() > kCapacity)
            undo_.pop_front();
    }
    // A named step closes the history, so even the same target right after it starts a new step;
    // an unnamed step leaves it open for merging.
    closed_ = !what.isEmpty();
    lastRecordMs_ = clockMs_();
    redo_.clear();
    shadow_ = now;
    Changed();
}

QString UndoHistory::undoText() const
{
    return undo_.empty() ? QStringLiteral("Undo") : "Undo " + undo_.back().what;
}

QString UndoHistory::redoText() const
{
    return redo_.empty() ? QStringLiteral("Redo") : "Redo " + redo_.back().what;
}

std::optional<UndoStep> UndoHistory::TakeUndo()
{
    if (undo_.empty())
        return std::nullopt;
    // The step is copied onto the redo list, so TakeRedo returns it next. Closing keeps a later
    // edit from extending the step now on top.
    UndoStep step = undo_.back();
    undo_.pop_back();
    redo_.push_back(step);
    closed_ = true;
    Changed();
    return step;
}

std::optional<UndoStep> UndoHistory::TakeRedo()
{
    if (redo_.empty())
        return std::nullopt;
    UndoStep step = redo_.back();
    redo_.pop_back();
    undo_.push_back(step);
    closed_ = true;
    Changed();
    return step;
}

void UndoHistory::Changed()
{
    // Without a handler, a change simply goes unreported.
    if (changed_)
        changed_();
}

} // namespace veltra
