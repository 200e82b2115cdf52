#pragma once
// The one path every control's change takes. The panel has already put the new
// value into the decoded parameters; the editor then
//   1. stores it in the parameter image (the working slot or the system block),
//   2. in CH1+CH2 copies CH1's value to CH2, in the decoded values and the image,
//   3. when connected, sends it for each target, waiting as the command table says.
// Panels only turn user actions into values and values into what they show.
#include "device/ChannelFields.h"
#include "device/CommandTable.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace veltra {

class AppContext;
struct EditTarget;
struct GroupParameters;
struct ChannelParameters;
struct UndoStep;
class UndoHistory;

class ParameterEditor
{
public:
    explicit ParameterEditor(AppContext& ctx);
    ~ParameterEditor();

    // Store, copy and send in one go.
    void Edit(ChannelField field, int channel);

    // Steps 1 and 2: the channels whose value is now in the image, in the order
    // they are sent (CH1 then CH2 when the edit was mirrored).
    std::vector<int> Store(ChannelField field, int channel);
    // Step 3 for the given channels. The payload is built from the values as
    // they are at the moment of each send: a nested handler may have changed
    // them during an earlier wait. wait overrides the command table's wait.
    void Send(ChannelField field, const std::vector<int>& channels,
              std::optional<cmd::AckWait> wait = std::nullopt);

    // The equaliser bypass flag of channel 0/1: stores it, in CH1+CH2 gives CH2
    // CH1's flag, and sends both channels' flags in one command.
    void EditEqBypass(int channel);
    // The master volume (system block, one global command).
    void EditMasterVolume();
    // Both pink-noise generator states and the level (system block, one
    // global command carrying all three).
    void EditPinkNoise();

    // CH1+CH2 is in effect: edits of CH1 are mirrored into CH2.
    bool linked() const;

    // While the window refreshes its controls from the image, their change
    // handlers run but must not mirror into CH2 (the image already holds both).
    class MirrorPause
    {
    public:
        explicit MirrorPause(ParameterEditor& editor) : editor_(editor) { ++editor_.paused_; }
        ~MirrorPause() { --editor_.paused_; }
        MirrorPause(const MirrorPause&) = delete;
        MirrorPause& operator=(const MirrorPause&) = delete;

    private:
        ParameterEditor& editor_;
    };

    // While it lives CH1's edits are mirrored into CH2 (true) or not (false), whatever the
    // window's channel buttons say: a key that names its channels decides for itself.
    class LinkAs
    {
    public:
        LinkAs(ParameterEditor& editor, bool linked)
            : editor_(editor), previous_(editor.forcedLink_)
        {
            editor_.forcedLink_ = linked;
        }
        ~LinkAs() { editor_.forcedLink_ = previous_; }
        LinkAs(const LinkAs&) = delete;
        LinkAs& operator=(const LinkAs&) = delete;

    private:
        ParameterEditor& editor_;
        std::optional<bool> previous_;
    };

    // Called once an edit has been stored and sent (not for what DisplayOnly shows).
    void setEditedHook(std::function<void()> hook) { edited_ = std::move(hook); }

    // While it lives nothing is stored, sent or recorded: controls are only set to show the
    // values the image already holds (after an import or an undo that stored and sent them).
    class DisplayOnly
    {
    public:
        explicit DisplayOnly(ParameterEditor& editor) : editor_(editor) { ++editor_.displayOnly_; }
        ~DisplayOnly() { --editor_.displayOnly_; }
        DisplayOnly(const DisplayOnly&) = delete;
        DisplayOnly& operator=(const DisplayOnly&) = delete;

    private:
        ParameterEditor& editor_;
    };

    // --- undo ---
    // Every edit is recorded in the history (refreshes and replays are not edits).
    UndoHistory& history() { return *history_; }
    // The edits made while it lives are one step of their own with this name.
    class NamedStep
    {
    public:
        NamedStep(ParameterEditor& editor, const QString& name);
        ~NamedStep();
        NamedStep(const NamedStep&) = delete;
        NamedStep& operator=(const NamedStep&) = delete;

    private:
        ParameterEditor& editor_;
    };
    // A retrieval, a recall, a file load or the factory default replaced everything.
    void StartNewHistory();
    // Takes back the last step, or makes the last one taken back again: its values go
    // through this editing path as if typed, mirrored into CH2 when the edit was. False when
    // there is nothing to do (or a replay is still waiting for its acknowledgement).
    bool Undo();
    bool Redo();

private:
    void StoreField(ChannelField field, int channel);
    void CopyToChannel2(ChannelField field);
    void SendOne(ChannelField field, int channel, cmd::AckWait wait);
    void Record(const EditTarget& target, bool mirrored);
    void Replay(const UndoStep& step, const ChannelParameters& values);

    AppContext& ctx_;
    int paused_ = 0;
    int displayOnly_ = 0;
    int replaying_ = 0;
    std::optional<bool> replayLinked_; // CH1+CH2 as it was at the edit being replayed
    std::optional<bool> forcedLink_;   // set by LinkAs
    std::function<void()> edited_;
    void Edited()
    {
        if (edited_)
            edited_();
    }
    QString stepName_;
    std::unique_ptr<UndoHistory> history_;
};

} // namespace veltra
