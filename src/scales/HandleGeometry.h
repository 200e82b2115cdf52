#pragma once

// Where the draggable handles sit on the response graph, in twips from the top left of the
// graph's inner area. Frequency runs along the same index scale as the equaliser table (35.294
// twips per index from 440); band gain uses 14.6 twips per 0.2 dB step, which is not the
// curve's 100 twips per dB: the handles have their own vertical scale.

namespace veltra {

inline constexpr double HandleIndexOrigin = 440;
inline constexpr double HandleTwipsPerIndex = 35.294;
inline constexpr double HandleTwipsPerGainStep = 14.6;
inline constexpr double FilterHandleTop = 2400;
inline constexpr double HandleCaptionRise = 240; // number label above its mid handle
inline constexpr double HandleMaxLeft = 9675;
inline constexpr double HandleMaxTop = 3315;
inline constexpr int MidHandleWidth = 75;
inline constexpr int MidHandleHeight = 90;
inline constexpr int SideHandleWidth = 75;
inline constexpr int SideHandleHeight = 135;

struct HandlePosition
{
    double left = 0;
    double top = 0;

    friend bool operator==(const HandlePosition&, const HandlePosition&) = default;
};

// index x 35.294 + 440, for an equaliser frequency index or a crossover corner byte.
double HandleLeftForIndex(double index);
// (left - 440) / 35.294, unrounded.
double HandleIndexForLeft(double left);

// (150 - step) x 14.6: 1460 at +10 dB, 2920 at -10 dB.
double BandMidTop(int gainStep);

// Mid handle of a band from its frequency index (may have a fraction) and gain step.
HandlePosition BandMidHandle(double frequencyIndex, int gainStep);
// Mid handle of a crossover filter from its corner byte; its top never changes.
HandlePosition FilterMidHandle(int cornerByte);
// Number label ("1".."11", "High Pass", "Low Pass"): same left, 240 twips higher.
HandlePosition HandleCaption(HandlePosition mid);

// Side-handle offsets of a band, in whole twips: a = mid left - right-handle left,
// b = mid left - left-handle left. 0 means not recorded yet.
struct SideOffsets
{
    int a = 0;
    int b = 0;

    friend bool operator==(const SideOffsets&, const SideOffsets&) = default;
};

struct SideHandles
{
    HandlePosition left;
    HandlePosition right;
};

// After a Q change: left at mid + (q - 4) / 0.096 - 1100, right at mid + 1100 - 10 q, both at
// the mid handle's top. The two rules are not mirror images (1100 and 1060 twips out at q = 4).
SideHandles SideHandlesForQ(HandlePosition mid, int qIndex);

// The offsets to record after placing side handles (rounded to whole twips, ties to even).
SideOffsets RecordSideOffsets(HandlePosition mid, const SideHandles& sides);

// After the mid handle moves: left at mid + a, right at mid + b (240 twips either side when
// not recorded). Each side thus takes the distance the other had when the offsets were
// recorded, so the handles swap sides' distances after a Q change; the graph has always
// behaved this way.
SideHandles SideHandlesAfterMove(HandlePosition mid, SideOffsets offsets);

} // namespace veltra
