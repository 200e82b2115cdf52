/*
 * Records text drawing instead of drawing pixels. A painter opened on the recorder gets the nested
 * Engine, which tracks the current pen and transform through updateState and turns each
 * drawTextItem call into a Piece. metric answers every size and resolution question with the
 * widget given at construction, so fonts resolve and text is laid out as they would be on that
 * widget.
 */
#include "app/shell/TextDrawingRecorder.h"

#include <QPaintEngine>
#include <QWidget>

namespace veltra {

class TextDrawingRecorder::Engine : public QPaintEngine
{
public:
    // Every feature, so the painter hands each call here as it is.
    Engine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice*) override
    {
        // Each painter starts from a default pen and the identity transform. Pieces from earlier
        // painters are kept, so they accumulate across begin calls.
        pen_ = {};
        transform_ = {};
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            pen_ = state.pen();
        if (state.state() & DirtyTransform)
            transform_ = state.transform();
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        // Pen and transform are the last ones updateState saw, so state changes must reach here
        // before the text call for a piece to carry them.
        pieces.append({at, item.text(), item.font(), pen_, transform_});
    }
    // Nothing but text is of interest.
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return User; }

    QList<Piece> pieces;

private:
    QPen pen_;
    QTransform transform_;
};

TextDrawingRecorder::TextDrawingRecorder(const QWidget& like)
    : like_(like), engine_(std::make_unique<Engine>())
{
}

TextDrawingRecorder::~TextDrawingRecorder() = default;

const QList<TextDrawingRecorder::Piece>& TextDrawingRecorder::pieces() const
{
    return engine_->pieces;
}

QPaintEngine* TextDrawingRecorder::paintEngine() const
{
    return engine_.get();
}

int TextDrawingRecorder::metric(PaintDeviceMetric metric) const
{
    // Any metric not listed falls through to 0.
    switch (metric) {
    case PdmWidth:
        return like_.width();
    case PdmHeight:
        return like_.height();
    case PdmWidthMM:
        return like_.widthMM();
    case PdmHeightMM:
        return like_.heightMM();
    case PdmNumColors:
        return like_.colorCount();
    case PdmDepth:
        return like_.depth();
    case PdmDpiX:
        return like_.logicalDpiX();
    case PdmDpiY:
        return like_.logicalDpiY();
    case PdmPhysicalDpiX:
        return like_.physicalDpiX();
    case PdmPhysicalDpiY:
        return like_.physicalDpiY();
    case PdmDevicePixelRatio:
        return qRound(like_.devicePixelRatio());
    case PdmDevicePixelRatioScaled:
        // The widget's ratio is scaled by devicePixelRatioFScale before rounding, so a fractional
        // ratio such as 1.5 keeps its fraction in the scaled form.
        return qRound(like_.devicePixelRatio() * devicePixelRatioFScale());
    }
    return 0;
}

} // namespace veltra
