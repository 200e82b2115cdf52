#pragma once
// A paint device that draws nothing and notes every piece of text drawn on it: where
// its baseline starts, its characters, its font and the pen. A style's drawing of an
// item onto it tells where and how the style puts the item's text.
#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <memory>

class QWidget;

namespace veltra {

class TextDrawingRecorder : public QPaintDevice
{
public:
    struct Piece
    {
        QPointF baseline; // where the piece starts, before the painter's transform
        QString text;
        QFont font;
        QPen pen;
        QTransform transform;
    };

    // Resolves fonts as `like` does, so text is laid out here as it is there.
    explicit TextDrawingRecorder(const QWidget& like);
    ~TextDrawingRecorder() override;

    const QList<Piece>& pieces() const;
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    const QWidget& like_;
    std::unique_ptr<Engine> engine_;
};

} // namespace veltra
