#pragma once
// A line of text shaped once, whose digits may then change without shaping it again:
// each digit's glyph is swapped in its place. That holds only where every digit has one
// advance and no neighbour moves with the digit beside it; valid() says whether it does.
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <array>

class QFont;
class QPaintDevice;
class QPainter;
class QPointF;

namespace veltra {

class SwappableDigitsText
{
public:
    // Shapes `text` in `font` at the resolution of `device`.
    SwappableDigitsText(const QString& text, const QFont& font, QPaintDevice* device);

    bool valid() const { return shape_.valid; }
    // From the line's top to its baseline.
    qreal ascent() const { return shape_.ascent; }
    // Draws `text`, which differs from the shaped one in ASCII digits alone, with the
    // line's top left at `origin`, in the painter's pen.
    void Draw(QPainter& painter, const QPointF& origin, const QString& text) const;

private:
    // The digits drawn in one font.
    struct DigitRun
    {
        QGlyphRun run; // font and places; the glyphs are those of the text drawn
        QList<qsizetype> characters;
        std::array<quint32, 10> glyphs{}; // of '0' to '9'
    };
    struct Shape
    {
        QList<QGlyphRun> fixed; // all but the digits
        QList<DigitRun> digits;
        qreal ascent = 0;
        bool valid = false;
    };
    static Shape ShapeOf(const QString& text, const QFont& font, QPaintDevice* device);

    Shape shape_; // invalid unless every digit can change in place
};

// Whether `c` is one of the digits '0' to '9'.
bool IsAsciiDigit(QChar c);

} // namespace veltra
