#pragma once
// Where the benchmarks' windows go, set before the application object exists.
#include "ui/DisplaySetup.h"

#include <QByteArray>
#include <QtGlobal>

namespace veltra::bench {

// Windows off screen unless the run has a display of its own, which they then reach as the
// programs' windows do.
inline void OffscreenUnlessOnDisplay()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    PrepareDisplay();
}

} // namespace veltra::bench
