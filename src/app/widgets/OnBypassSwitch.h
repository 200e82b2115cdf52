#pragma once
// An On/Bypass button pair over a hidden option pair, as the equaliser and the limiter have
// it: a button lights its lamp at once, then selects the option; the option's handler runs
// only when the selection changes. No option is selected before the first refresh.
#include <functional>
#include <optional>
#include <utility>

namespace veltra {

class OnBypassSwitch
{
public:
    // lampsChanged: the lamps are to be shown anew; selected: the option changed to `on`.
    OnBypassSwitch(std::function<void()> lampsChanged, std::function<void(bool on)> selected)
        : lampsChanged_(std::move(lampsChanged)), selected_(std::move(selected))
    {
    }

    // A button (On: true, Bypass: false), or a refresh showing the stored state.
    void Press(bool on)
    {
        onLit_ = on;
        lampsChanged_();
        Select(on);
    }
    // The option alone, lamps left as they are.
    void Select(bool on)
    {
        if (option_ == on)
            return;
        option_ = on;
        selected_(on);
    }

    bool onLit() const { return onLit_; }
    std::optional<bool> option() const { return option_; }

private:
    std::function<void()> lampsChanged_;
    std::function<void(bool)> selected_;
    std::optional<bool> option_;
    bool onLit_ = true;
};

} // namespace veltra
