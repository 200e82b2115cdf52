/*
 * Lays out a line of text once so its digits can later be redrawn with other values without laying
 * out the line again. ShapeOf splits the line into glyph runs for the non-digit stretches. For
 * each raw font it also builds one run that collects every digit's glyph position and character
 * index, along with the font's glyph ids for 0 to 9. The constructor keeps the shape only if the
 * ten texts with every digit replaced by one value give the same fixed runs and digit positions.
 * Draw then paints the fixed runs and swaps in the glyphs for the given text's digits.
 */
#include "app/shell/SwappableDigitsText.h"

#include <QFont>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>

namespace veltra {

bool IsAsciiDigit(QChar c)
{
    // Only 0 to 9 count; other Unicode digits are treated as fixed text.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

namespace {

QString WithEveryDigit(QString text, QChar digit)
{
    for (QChar& c : text) {
        if (IsAsciiDigit(c))
            c = digit;
    }
    return text;
}

bool SamePlaces(const QGlyphRun& a, const QGlyphRun& b)
{
    return a.rawFont() == b.rawFont() && a.positions() == b.positions();
}

} // namespace

SwappableDigitsText::Shape SwappableDigitsText::ShapeOf(const QString& text, const QFont& font,
                                                        QPaintDevice* device)
{
    Shape shape;
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // The whole text must fall on this single line; otherwise the shape is returned not valid.
    if (!line.isValid() || line.textLength() != text.size())
        return shape;
    shape.ascent = line.ascent();
    const int size = int(text.size());
    for (int from = 0; from < size;) {
        int end = from;
        if (!IsAsciiDigit(text[from])) {
            while (end < size && !IsAsciiDigit(text[end]))
                ++end;
            shape.fixed += layout.glyphRuns(from, end - from);
            from = end;
            continue;
        }
        // A digit: one glyph of its own, the one its font gives it.
        const QList<QGlyphRun> runs = layout.glyphRuns(from, 1);
        // Each digit must map to exactly one glyph of its own to be swappable alone.
        if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1)
            return shape;
        const QGlyphRun& glyph = runs[0];
        auto digits = std::find_if(shape.digits.begin(), shape.digits.end(), [&](const auto& d) {
            return d.run.rawFont() == glyph.rawFont();
        });
        if (digits == shape.digits.end()) {
            DigitRun run;
            run.run.setRawFont(glyph.rawFont());
            run.run.setFlags(glyph.flags());
            const QList<quint32> indexes =
                glyph.rawFont().glyphIndexesForString(QStringLiteral("0123456789"));
            // Glyph index 0 is the missing glyph, so a font that lacks any of the ten digits is
            // refused.
            if (indexes.size() != 10 || indexes.contains(0))
                return shape;
            std::copy(indexes.begin(), indexes.end(), run.glyphs.begin());
            const QList<QPointF> advances = glyph.rawFont().advancesForGlyphIndexes(indexes);
            // All ten advances must be equal (tabular digits); otherwise swapping a 1 for an 8
            // would shift what follows.
            if (std::adjacent_find(advances.begin(), advances.end(), std::not_equal_to<>()) !=
                advances.end())
                return shape;
            shape.digits.append(run);
            digits = shape.digits.end() - 1;
        }
        // The shaped glyph must be the font's plain glyph for that digit; a contextual or
        // alternate form would be lost on swapping.
        if (glyph.glyphIndexes()[0] != digits->glyphs[std::size_t(text[from].digitValue())])
            return shape;
        QList<QPointF> places = digits->run.positions();
        places.append(glyph.positions()[0]);
        digits->run.setPositions(places);
        QList<quint32> indexes = digits->run.glyphIndexes();
        indexes.append(glyph.glyphIndexes()[0]);
        digits->run.setGlyphIndexes(indexes);
        digits->characters.append(from);
        ++from;
    }
    shape.valid = true;
    return shape;
}

SwappableDigitsText::SwappableDigitsText(const QString& text, const QFont& font,
                                         QPaintDevice* device)
{
    Shape shape = ShapeOf(text, font, device);
    if (!shape.valid)
        return;
    // Whatever the digits, the rest keeps its glyphs and every glyph its place.
    for (char digit = '0'; digit <= '9'; ++digit) {
        const Shape other = ShapeOf(WithEveryDigit(text, QLatin1Char(digit)), font, device);
        if (!other.valid || other.fixed != shape.fixed ||
            other.digits.size() != shape.digits.size())
            return;
        // Digit runs are compared in order, by raw font and positions.
        for (qsizetype i = 0; i < other.digits.size(); ++i) {
            if (!SamePlaces(other.digits[i].run, shape.digits[i].run))
                return;
        }
    }
    shape_ = std::move(shape);
}

void SwappableDigitsText::Draw(QPainter& painter, const QPointF& origin, const QString& text) const
{
    for (const QGlyphRun& run : shape_.fixed)
        painter.drawGlyphRun(origin, run);
    for (const DigitRun& digits : shape_.digits) {
        QList<quint32> indexes;
        indexes.reserve(digits.characters.size());
        for (const qsizetype c : digits.characters)
            indexes.append(digits.glyphs[std::size_t(text[c].digitValue())]);
        QGlyphRun run = digits.run;
        run.setGlyphIndexes(indexes);
        painter.drawGlyphRun(origin, run);
    }
}

} // namespace veltra
