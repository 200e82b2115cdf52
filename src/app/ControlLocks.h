#pragma once
// The controls that a transfer with the amplifier locks. Panels register a
// function that locks or unlocks their controls; the synchronisation calls
// lockAll / unlockAll without knowing the widgets.
#include <functional>
#include <vector>

namespace veltra {

class ControlLocks
{
public:
    using Setter = std::function<void(bool locked)>;
    void add(Setter setter)
    {
        setters_.push_back(std::move(setter));
        setters_.back()(locked_);
    }
    void lockAll() { apply(true); }
    void unlockAll() { apply(false); }
    bool locked() const { return locked_; }

private:
    void apply(bool locked)
    {
        locked_ = locked;
        for (auto& setter : setters_)
            setter(locked);
    }
    std::vector<Setter> setters_;
    bool locked_ = false;
};

} // namespace veltra
