#pragma once
// Window-width rules of the main window's fixed layout.

namespace veltra {

// The horizontal shift applied to every control for a window width in twips;
// widths above 30000 keep the previous shift.
inline int WidthOffset(int widthTwips, int previousOffset)
{
    if (widthTwips <= 15885)
        return 0;
    if (widthTwips <= 19380)
        return 1800;
    if (widthTwips <= 20490)
        return 2000;
    if (widthTwips <= 30000)
        return 2400;
    return previousOffset;
}

} // namespace veltra
