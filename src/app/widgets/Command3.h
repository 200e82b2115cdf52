#pragma once
// The main window's Command3 buttons, by what each one does. The number is the
// button's index in its control array (objectName "Command3_<index>").
#include <QString>

namespace veltra {

enum class Command3
{
    EqualiserOn = 0,
    EqualiserBypass = 1,
    LimiterOn = 2,
    LimiterBypass = 3,
    HighPassOn = 4,
    HighPassBypass = 5,
    LowPassOn = 6,
    LowPassBypass = 7,
    LoadEffectFile = 8,
    SaveEffectFile = 9,
    RecallPreset = 10,
    StorePreset = 11,
};

inline int IndexOf(Command3 button)
{
    return static_cast<int>(button);
}

inline QString ObjectNameOf(Command3 button)
{
    return QStringLiteral("Command3_%1").arg(IndexOf(button));
}

} // namespace veltra
