/*
 * Maps each Zoom to its factor, menu text and settings key, and steps between the four set sizes
 * by comparing factors with a 1e-6 margin; FitFactor gives FitToWindow its factor from the room
 * and the 100 % size.
 */
#include "app/widgets/Zoom.h"

#include <algorithm>

namespace veltra {

double ZoomFactor(Zoom zoom)
{
    switch (zoom) {
    case Zoom::Percent100:
        return 1.0;
    case Zoom::Percent125:
        return 1.25;
    case Zoom::Percent150:
        return 1.5;
    case Zoom::Percent200:
        return 2.0;
    case Zoom::FitToWindow:
        break;
    }
    return 0;
}

QString ZoomText(Zoom zoom)
{
    if (zoom == Zoom::FitToWindow)
        return QStringLiteral("Fit to window");
    return QStringLiteral("%1 %").arg(ZoomKey(zoom));
}

// A factor a step already stands at does not count as past it: at 1.25, ZoomIn skips Percent125
// and gives Percent150; beyond 2.0 no step is larger, so it stays at Percent200.
Zoom ZoomIn(double factor)
{
    for (Zoom step : kZoomSteps)
        if (ZoomFactor(step) > factor + 1e-6)
            return step;
    return kZoomSteps.back();
}

Zoom ZoomOut(double factor)
{
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (ZoomFactor(*it) < factor - 1e-6)
            return *it;
    return kZoomSteps.front();
}

// A room of 800 x 600 for a base of 1000 x 500 gives min(0.8, 1.2) = 0.8; an empty base gives 1.0.
double FitFactor(QSize room, QSize base)
{
    if (base.width() <= 0 || base.height() <= 0)
        return 1.0;
    const double across = double(room.width()) / base.width();
    const double down = double(room.height()) / base.height();
    return std::max(kSmallestFit, std::min(across, down));
}

QString ZoomKey(Zoom zoom)
{
    switch (zoom) {
    case Zoom::Percent100:
        return QStringLiteral("100");
    case Zoom::Percent125:
        return QStringLiteral("125");
    case Zoom::Percent150:
        return QStringLiteral("150");
    case Zoom::Percent200:
        return QStringLiteral("200");
    case Zoom::FitToWindow:
        break;
    }
    return QStringLiteral("fit");
}

Zoom ZoomFromKey(const QString& key)
{
    for (Zoom zoom : {Zoom::Percent125, Zoom::Percent150, Zoom::Percent200, Zoom::FitToWindow})
        if (key == ZoomKey(zoom))
            return zoom;
    return Zoom::Percent100;
}

} // namespace veltra
