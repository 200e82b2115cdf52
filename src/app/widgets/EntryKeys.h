#pragma once
// How a key pressed in a typed-entry box is routed: cursor keys stay with the
// box, keys without a character are dropped, the rest go to the controller as
// an EntryKey.
#include "session/OutputRules.h"

#include <functional>

class QKeyEvent;

namespace veltra {

enum class KeyRoute
{
    PassOn,  // moves the cursor only: the box handles it
    Discard, // no character: dropped without asking the controller
    Forward
};

// Sets key when the route is Forward.
KeyRoute ClassifyKey(const QKeyEvent& event, EntryKey& key);

// A key pressed in a box, routed: true when the box must not see it, either dropped or refused
// by `take`, which gets every forwarded key and says whether the box may have it.
bool KeyStopsAtBox(const QKeyEvent& event, const std::function<bool(EntryKey)>& take);

} // namespace veltra
