#pragma once
// The edits made in the main window, to take back and to make again. The history follows the
// decoded parameters: every edit that goes through the ParameterEditor is recorded with the
// values before and after it, so every panel is covered without knowing of it. A retrieval, a
// preset recall, an effect-file load and the factory default replace everything and start a new
// history.
//
// Edits of the same value that follow each other closely (a handle dragged, an arrow held) are
// one step; for the equaliser the same band must be the one that changes.
#include "device/ChannelParameters.h"
#include "session/ParameterEditor.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace veltra {

// What one edit changed.
struct EditTarget
{
    enum class Kind
    {
        Channel,      // a channel field of `channel`
        EqBypass,     // the equaliser bypass flag of `channel`
        MasterVolume, // system values
        PinkNoise,
    };
    Kind kind = Kind::Channel;
    ChannelField field = ChannelField::EqBands;
    int channel = 0;

    friend bool operator==(const EditTarget&, const EditTarget&) = default;
};

struct UndoStep
{
    EditTarget target;
    bool linked = false; // CH1+CH2 was in effect: the edit went to both channels
    ChannelParameters before;
    ChannelParameters after;
    QString what;  // "Equaliser CH1", "Import Filters"
    QString named; // the name the edit was given; such a step is never merged
};

class UndoHistory
{
public:
    // Edits closer together than this, of the same value, are one step.
    static constexpr std::int64_t kMergeMs = 700;
    // Steps kept; the oldest go first.
    static constexpr std::size_t kCapacity = 1000;

    // clockMs: a monotonic clock in milliseconds (tests pass their own).
    explicit UndoHistory(std::function<std::int64_t()> clockMs = {});

    // A new history that starts from these values.
    void Restart(const ChannelParameters& now);

    // An edit has been put into the decoded values. Nothing is recorded when the target's
    // value did not change. `what` names the step instead of the target ("Import Filters");
    // a named step is never merged with another.
    void Record(const EditTarget& target, bool linked, const ChannelParameters& now,
                const QString& what = QString());
    // Values changed without an edit of the user's (a refresh re-storing what it loads): the
    // history takes them as they are.
    void Follow(const ChannelParameters& now) { shadow_ = now; }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // "Undo Equaliser CH1" / "Redo Import Filters"; "Undo" / "Redo" when there is none.
    QString undoText() const;
    QString redoText() const;

    // The step to take back (moved onto the redo list), or the one to make again.
    std::optional<UndoStep> TakeUndo();
    std::optional<UndoStep> TakeRedo();

    std::size_t size() const { return undo_.size(); }

    // Called whenever what can be undone or redone changes.
    void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    bool Mergeable(const UndoStep& top, const EditTarget& target, bool linked,
                   const ChannelParameters& now) const;
    void Changed();

    std::function<std::int64_t()> clockMs_;
    std::function<void()> changed_;
    ChannelParameters shadow_;
    std::deque<UndoStep> undo_;
    std::deque<UndoStep> redo_;
    std::int64_t lastRecordMs_ = 0;
    bool closed_ = true; // the next edit starts a step of its own
};

// The text a target is named with in the Edit menu: "Equaliser CH1", "Master volume".
QString TargetName(const EditTarget& target, bool linked);

// Whether the target's values are the same in a and b (both channels when linked), and copying
// them from one set of values to another.
bool SameValues(const EditTarget& target, bool linked, const ChannelParameters& a,
                const ChannelParameters& b);
void CopyValues(const EditTarget& target, const ChannelParameters& from, ChannelParameters& to);

} // namespace veltra
