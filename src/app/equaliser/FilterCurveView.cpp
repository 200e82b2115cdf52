/*
 * Paints three equaliser responses on one black graph, scaled from -20 to +20 dB vertically and
 * across the curve grid horizontally. The two curves given at construction are copied in and never
 * change. setFitted adds a third curve, renames the widget for screen readers and asks for a
 * repaint. paintEvent draws the grid first, then the copied-band curve, then the fitted curve if
 * there is one.
 */
#include "app/equaliser/FilterCurveView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace veltra {

namespace {

// These are the top and bottom of the plotted range. A value of 0 dB lands midway: (20 - 0) / 40
// of the height down from the top.
constexpr double TopDb = 20;
constexpr double BottomDb = -20;

} // namespace

FilterCurveView::FilterCurveView(const filters::CurveDb& asked, const filters::CurveDb& taken,
                                 QWidget* parent)
    : QWidget(parent), asked_(asked), taken_(taken)
{
    setObjectName("FilterPreviewCurves");
    setAccessibleName("Response asked by the file (dashed) and given by the copied bands (solid)");
    setMinimumSize(320, 160);
}

void FilterCurveView::setFitted(const filters::CurveDb& fitted)
{
    fitted_ = fitted;
    setAccessibleName("Response asked by the file (dashed orange), given by the copied bands "
                      "(green) and by the fitted bands (blue)");
    update();
}

void FilterCurveView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::black);
    // Every position below is worked out inside this rectangle, 6 pixels in from each edge.
    const QRectF area = QRectF(rect()).adjusted(6, 6, -6, -6);
    // Grid point k lies at 20 x 10^(k / 100) Hz: the points are evenly spaced on a log axis.
    auto xOf = [&](double k) {
        return area.left() + area.width() * k / (filters::CurvePointCount - 1);
    };
    auto yOf = [&](double db) {
        // Values are held to -21..+21 dB. A curve beyond the range then runs just past the area's
        // edge, by 1/40 of its height, and stays clear of the widget's border.
        const double clamped = std::clamp(db, BottomDb - 1, TopDb + 1);
        return area.top() + area.height() * (TopDb - clamped) / (TopDb - BottomDb);
    };

    painter.setPen(QPen(QColor(70, 70, 70), 1));
    for (double db : {-10.0, 10.0})
        painter.drawLine(QPointF(area.left(), yOf(db)), QPointF(area.right(), yOf(db)));
    for (double hz : {100.0, 1000.0, 10000.0}) {
        // This inverts the grid formula. For example, 1000 Hz gives k = 100 x log10(50), about
        // 169.9, which falls between two grid points.
        const double x = xOf(100 * std::log10(hz / 20));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    painter.setPen(QPen(QColor(130, 130, 130), 1));
    painter.drawLine(QPointF(area.left(), yOf(0)), QPointF(area.right(), yOf(0)));

    auto curve = [&](const filters::CurveDb& sums) {
        QPainterPath path;
        for (int k = 0; k < filters::CurvePointCount; ++k) {
            const QPointF point(xOf(k), yOf(sums[std::size_t(k)]));
            if (k == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        return path;
    };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 204, 0), 2));
    painter.drawPath(curve(taken_));
    if (fitted_) {
        painter.setPen(QPen(QColor(80, 160, 255), 2));
        painter.drawPath(curve(*fitted_));
    }
    // The dashed curve is drawn last, so it stays visible where it lies on top of a solid curve.
    painter.setPen(QPen(QColor(255, 140, 40), 2, Qt::DashLine));
    painter.drawPath(curve(asked_));
}

} // namespace veltra
