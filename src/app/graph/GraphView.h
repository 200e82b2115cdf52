#pragma once
// The response graph Picture1: a background of grid and axis captions drawn once per size and
// kept, the curve of the current channel and the handles. A new curve repaints only the area
// where it differs from the one on screen. Graph positions are in
// twips over the inner area (10095 x 4215) and are scaled to whatever size the window gives it.
#include "app/graph/GraphDrag.h"
#include "app/graph/GraphModel.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>
#include <tuple>

class QLabel;

namespace veltra {

class GraphHandle;

class GraphView : public QWidget
{
    Q_OBJECT
public:
    GraphView(GraphModel& model, GraphDrag& drag, QWidget* parent = nullptr);

    // Twips of the inner area to pixels of this widget and back.
    QPointF ToPixels(double x, double y) const;
    QPointF ToTwips(QPointF pixels) const;
    // The window's zoom: the handles' smallest size grows with it, so they stay easy to grab.
    void SetZoom(double factor);
    // How many times the background grid has been drawn (once per size).
    int backgroundDraws() const { return backgroundDraws_; }
    // How many times the graph itself has been painted.
    int paints() const { return paints_; }
    // What screen readers hear after a key has stepped the edited band (its values).
    void setSpokenStep(std::function<QString()> spoken) { spokenStep_ = std::move(spoken); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<QString()> spokenStep_;
    QRectF Inner() const;
    void DrawBackground();
    // A curve segment as painted: in pixels, on a grid of an eighth of a pixel, so that a
    // change too small to alter the picture is not a change.
    struct DrawnSegment
    {
        QPointF from;
        QPointF to;
        QColor colour;
        QRectF bounds; // what painting it may touch
        bool operator==(const DrawnSegment& o) const
        {
            return from == o.from && to == o.to && colour == o.colour;
        }
    };
    using DrawnCurve = std::array<DrawnSegment, std::tuple_size_v<GraphModel::Segments>>;
    DrawnCurve LayOutCurve() const;
    void CurveChanged();
    void PlaceHandles();
    void PlaceHandle(GraphHandle* handle, const HandleState& state, int width, int height);
    void ShowReadout();
    GraphHandle* AddHandle(int shape, int code, const QString& name, const QString& spoken);

    GraphModel& model_;
    GraphDrag& drag_;
    QPixmap background_;
    int backgroundDraws_ = 0;
    int paints_ = 0;
    DrawnCurve drawn_{}; // the curve as last asked to be painted
    std::array<GraphHandle*, kMidHandleCount> mids_{};
    std::array<GraphHandle*, kBandHandleCount> lefts_{};
    std::array<GraphHandle*, kBandHandleCount> rights_{};
    std::array<QLabel*, kMidHandleCount> numbers_{};
    QLabel* readout_ = nullptr;
    int minHandlePixels_;
};

} // namespace veltra
