#pragma once
// The state a transfer with the amplifier holds while it runs, in two steps:
// the transfer is busy from the moment it starts (the channel buttons and the
// Load/Save buttons ignore clicks), and the controls of the panels lock when its
// countdown runs. Panels register a function that locks or unlocks their
// controls; the synchronisation changes the state without knowing the widgets.
#include <functional>
#include <vector>

namespace veltra {

class TransferLocks
{
public:
    using Setter = std::function<void(bool locked)>;
    void add(Setter setter)
    {
        setters_.push_back(std::move(setter));
        setters_.back()(locked_);
    }

    bool busy() const { return busy_; }
    bool locked() const { return locked_; }

    // A transfer starts: clicks are ignored from now on.
    void begin() { busy_ = true; }
    void lockAll() { apply(true); }
    void unlockAll() { apply(false); }
    // The transfer is over: clicks are taken and the controls unlock.
    void finish()
    {
        busy_ = false;
        unlockAll();
    }
    // A transfer that never got going: clicks are taken again, while controls
    // locked by a countdown still under way stay locked until it ends.
    void abandon() { busy_ = false; }

private:
    void apply(bool locked)
    {
        locked_ = locked;
        for (auto& setter : setters_)
            setter(locked);
    }
    std::vector<Setter> setters_;
    bool busy_ = false;
    bool locked_ = false;
};

} // namespace veltra
