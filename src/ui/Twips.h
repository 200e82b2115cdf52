#pragma once
// The windows are laid out in twips (1/1440 inch), converted at the screen's
// logical resolution: 15 twips a pixel at 96 dpi.
#include <QRect>
#include <QWidget>

namespace veltra {

int TwipsToPixels(int twips);
QRect TwipsRect(int left, int top, int width, int height);
// Places a widget at a twips position; width/height 0 keep its size hint.
void PlaceAt(QWidget* widget, int left, int top, int width = 0, int height = 0);

} // namespace veltra
