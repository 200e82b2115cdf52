#pragma once
// The zoom of a fixed-layout window: a few set sizes, or as large as the window allows.
#include <QSize>
#include <QString>
#include <array>

namespace veltra {

enum class Zoom
{
    Percent100,
    Percent125,
    Percent150,
    Percent200,
    FitToWindow
};

inline constexpr std::array<Zoom, 4> kZoomSteps = {Zoom::Percent100, Zoom::Percent125,
                                                   Zoom::Percent150, Zoom::Percent200};

// 1.0 .. 2.0 for the set sizes; 0 for FitToWindow, whose factor follows the window.
double ZoomFactor(Zoom zoom);
// What the View menu calls it: "100 %" .. "200 %", "Fit to window".
QString ZoomText(Zoom zoom);

// The next set size larger (Ctrl++) or smaller (Ctrl+-) than `factor`, which is where the
// layout stands now (for FitToWindow, the factor it came to); the largest and smallest stay.
Zoom ZoomIn(double factor);
Zoom ZoomOut(double factor);

// The smallest factor "Fit to window" goes down to.
inline constexpr double kSmallestFit = 0.5;

// The largest factor at which `base` fits into `room` with its aspect kept, never below
// kSmallestFit: a window smaller than the layout at 100 % (a 1024 x 768 screen) takes it
// smaller, without scroll bars.
double FitFactor(QSize room, QSize base);

// How the zoom is kept in the settings ("100" .. "200", "fit"); anything else is 100 %.
QString ZoomKey(Zoom zoom);
Zoom ZoomFromKey(const QString& key);

} // namespace veltra
