#pragma once
// The windows are laid out in twips (1/1440 inch), converted at the screen's
// logical resolution: 15 twips a pixel at 96 dpi.
#include <QRect>
#include <QWidget>
#include <initializer_list>

namespace veltra {

int TwipsToPixels(int twips);
QRect TwipsRect(int left, int top, int width, int height);
// Places a widget at a twips position; width/height 0 keep its size hint.
void PlaceAt(QWidget* widget, int left, int top, int width = 0, int height = 0);

// One widget of a row laid out with PlaceRow; width/height 0 take its size hint.
struct RowPlace
{
    QWidget* widget;
    int left;
    int width = 0;
    int height = 0;
};
// Places a row of widgets at `top`, each at its place and at least as wide as its caption
// needs in the font in use; one whose place would cover the end of the widget before it
// follows that widget instead, so no caption is cut.
void PlaceRow(std::initializer_list<RowPlace> row, int top);

} // namespace veltra
