/*
 * Converts twips to pixels at the primary screen's logical horizontal resolution, and uses that
 * conversion to place single widgets or rows of widgets without letting a size hint be cut.
 */
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace veltra {

int TwipsToPixels(int twips)
{
    // The fallback of 96 dpi is used when there is no primary screen.
    double dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchX();
    // The result is rounded to the nearest pixel: at 96 dpi 15 twips give 1 px and 7 twips (0.47
    // px) give 0.
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

void PlaceAt(QWidget* widget, int left, int top, int width, int height)
{
    const QSize hint = widget->sizeHint();
    // A width or height of 0 takes the size hint in that direction.
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top),
                        width ? TwipsToPixels(width) : hint.width(),
                        height ? TwipsToPixels(height) : hint.height());
}

void PlaceRow(std::initializer_list<RowPlace> row, int top)
{
    // At 96 dpi 60 twips is 4 px.
    const int gap = TwipsToPixels(60);
    int free = 0; // the first pixel after the previous widget and its gap
    for (const RowPlace& place : row) {
        place.widget->ensurePolished(); // a style sheet may change the font
        const QSize hint = place.widget->sizeHint();
        const int width = std::max(TwipsToPixels(place.width), hint.width());
        const int height = place.height ? TwipsToPixels(place.height) : hint.height();
        // A widget is pushed right when its own place would overlap the previous widget plus the
        // gap. Its height is not pushed.
        const int left = std::max(TwipsToPixels(place.left), free);
        place.widget->setGeometry(left, TwipsToPixels(top), width, height);
        free = left + width + gap;
    }
}

} // namespace veltra
