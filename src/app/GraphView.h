#pragma once
// The response graph Picture1: a background grid drawn once per size and kept, the axis
// captions over it, the curve of the current channel and the handles. Graph positions are in
// twips over the inner area (10095 x 4215) and are scaled to whatever size the window gives it.
#include "app/GraphDrag.h"
#include "app/GraphModel.h"

#include <QPixmap>
#include <QWidget>
#include <array>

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
    // How many times the background grid has been drawn (once per size).
    int backgroundDraws() const { return backgroundDraws_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF Inner() const;
    void DrawBackground();
    void PlaceCaptions();
    void PlaceHandles();
    void PlaceHandle(GraphHandle* handle, const HandleState& state, int width, int height);
    void ShowReadout();
    GraphHandle* AddHandle(int shape, int code, const QString& name, const QString& spoken);

    GraphModel& model_;
    GraphDrag& drag_;
    QPixmap background_;
    int backgroundDraws_ = 0;
    std::array<QLabel*, 20> axisCaptions_{};
    std::array<GraphHandle*, kMidHandleCount> mids_{};
    std::array<GraphHandle*, kBandHandleCount> lefts_{};
    std::array<GraphHandle*, kBandHandleCount> rights_{};
    std::array<QLabel*, kMidHandleCount> numbers_{};
    QLabel* readout_ = nullptr;
};

} // namespace veltra
