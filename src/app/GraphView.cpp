/*
 * Draws the GraphModel and turns mouse work on its handles into GraphDrag calls. Model positions
 * are twips on the inner area, and ToPixels and ToTwips scale between them and the widget's
 * current size. A resize therefore redraws the cached grid pixmap and moves captions, handles and
 * band numbers. Curve changes only schedule a repaint, which paints the cached grid and then the
 * segments, while handle changes move the child handle widgets. Each press, move or release is
 * passed to GraphDrag, and then the read-out label is refreshed from it.
 */
#include "app/GraphView.h"

#include "app/GraphHandle.h"
#include "scales/GraphLayout.h"
#include "scales/HandleGeometry.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace veltra {

namespace {

// A one-pixel frame surrounds the inner area; Inner() leaves it out on each side.
constexpr int Border = 1;
// Handles stay big enough to grab however small the graph is drawn.
constexpr int MinHandlePixels = 7;
const QColor GridColour(55, 55, 55);
const QColor ZeroLineColour(110, 110, 110);
const QColor CaptionColour(200, 200, 200);

// x of a frequency on the evaluation grid's scale: 30 twips per hundredth of a decade from
// 20 Hz at 460.
double FrequencyX(double hz)
{
    // Example: 200 Hz is one decade above 20 Hz, so x = 460 + 3000 = 3460; 20000 Hz is three
    // decades up, at x = 9460.
    return 460 + 3000 * std::log10(hz / 20);
}

std::size_t At(int i)
{
    return static_cast<std::size_t>(i);
}

} // namespace

GraphView::GraphView(GraphModel& model, GraphDrag& drag, QWidget* parent)
    : QWidget(parent), model_(model), drag_(drag)
{
    setObjectName("Picture1");
    setAccessibleName("Response graph");
    setAttribute(Qt::WA_OpaquePaintEvent);

    for (std::size_t i = 0; i < GraphAxisCaptions.size(); ++i) {
        auto* label = new QLabel(GraphAxisCaptions[i].text, this);
        label->setObjectName(QString("GraphCaption_%1").arg(i));
        label->setStyleSheet(
            QString("color: %1; background: transparent;").arg(CaptionColour.name()));
        // Captions, band numbers and the read-out let mouse events through, so they never block a
        // handle beneath them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        axisCaptions_[i] = label;
    }
    for (int i = 0; i < kMidHandleCount; ++i) {
        const QString spoken = i == HighPassHandleCode  ? QString("High-pass handle")
                               : i == LowPassHandleCode ? QString("Low-pass handle")
                                                        : QString("Band %1 handle").arg(i + 1);
        // Mid handles use shape 0, left width handles 1 and right 2; the code passed is the one
        // GraphModel::HandleByCode resolves.
        mids_[At(i)] = AddHandle(0, i, QString("BandMid_%1").arg(i), spoken);
        const QString number = i == HighPassHandleCode  ? QString("High Pass")
                               : i == LowPassHandleCode ? QString("Low Pass")
                                                        : QString::number(i + 1);
        auto* label = new QLabel(number, this);
        label->setObjectName(QString("BandLbl_%1").arg(i));
        label->setStyleSheet("color: white; background: transparent;");
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        numbers_[At(i)] = label;
    }
    for (int n = 0; n < kBandHandleCount; ++n) {
        lefts_[At(n)] = AddHandle(1, LeftHandleCodeBase + n, QString("BandLeft_%1").arg(n),
                                  QString("Band %1 width handle, left").arg(n + 1));
        rights_[At(n)] = AddHandle(2, RightHandleCodeBase + n, QString("BandRight_%1").arg(n),
                                   QString("Band %1 width handle, right").arg(n + 1));
    }
    readout_ = new QLabel("F: G:", this);
    readout_->setObjectName("DisplayLbl");
    readout_->setAccessibleName("Drag read-out");
    readout_->setStyleSheet("color: white; background: rgba(0,0,0,160);");
    readout_->setAttribute(Qt::WA_TransparentForMouseEvents);
    readout_->hide();

    connect(&model_, &GraphModel::curveChanged, this, qOverload<>(&QWidget::update));
    connect(&model_, &GraphModel::handlesChanged, this, &GraphView::PlaceHandles);
}

GraphHandle* GraphView::AddHandle(int shape, int code, const QString& name, const QString& spoken)
{
    auto* h = new GraphHandle(static_cast<GraphHandle::Shape>(shape), code, this);
    h->setObjectName(name);
    h->setAccessibleName(spoken);
    h->pressed = [this](int c, QPointF at) {
        // Subtracting the origin's twips removes the inner area's offset, so `at` is scaled as a
        // distance rather than as a position in this widget. With an inner width of 2019 pixels
        // for 10095 twips, each pixel is 5 twips, so 3 pixels become 15.
        const QPointF t = ToTwips(at) - ToTwips({0, 0});
        drag_.Press(c, t.x(), t.y());
        ShowReadout();
    };
    h->moved = [this](int c, QPointF at) {
        const QPointF t = ToTwips(at) - ToTwips({0, 0});
        drag_.Move(c, t.x(), t.y());
        ShowReadout();
    };
    h->released = [this](int c) {
        drag_.Release(c);
        ShowReadout();
    };
    return h;
}

QRectF GraphView::Inner() const
{
    return QRectF(rect()).adjusted(Border, Border, -Border, -Border);
}

QPointF GraphView::ToPixels(double x, double y) const
{
    const QRectF inner = Inner();
    // Example: in a 2021-pixel-wide widget the inner area starts at 1 and is 2019 wide, so twip x
    // 5000 maps to 1 + 5000 * 2019 / 10095 = 1001.
    return {inner.left() + x * inner.width() / GraphInnerWidth,
            inner.top() + y * inner.height() / GraphInnerHeight};
}

QPointF GraphView::ToTwips(QPointF pixels) const
{
    const QRectF inner = Inner();
    // An inner area of zero or negative size, as when the widget is 2 pixels or less across, gives
    // (0, 0) instead of dividing by zero.
    if (inner.width() <= 0 || inner.height() <= 0)
        return {};
    return {(pixels.x() - inner.left()) * GraphInnerWidth / inner.width(),
            (pixels.y() - inner.top()) * GraphInnerHeight / inner.height()};
}

void GraphView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    DrawBackground();
    PlaceCaptions();
    PlaceHandles();
}

void GraphView::DrawBackground()
{
    background_ = QPixmap(size());
    background_.fill(Qt::black);
    QPainter p(&background_);
    p.setPen(QPen(QColor(128, 128, 128), Border));
    // The half-pixel inset keeps the 1-pixel frame fully inside the pixmap; everything drawn after
    // it is clipped to the inner area.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setClipRect(Inner());
    const double top = ToPixels(0, 0).y();
    const double bottom = ToPixels(0, GraphInnerHeight).y();
    // A line per decade step: 20, 30 .. 100, 200 .. 1000 .. 20000 Hz.
    p.setPen(QPen(GridColour, 1));
    // This draws 28 lines in all: the steps below 20 Hz in the 10 decade and above 20000 Hz in the
    // 10000 decade are skipped.
    for (double decade = 10; decade <= 10000; decade *= 10)
        for (int step = 1; step <= 9; ++step) {
            const double hz = decade * step;
            if (hz < 20 || hz > 20000)
                continue;
            const double x = ToPixels(FrequencyX(hz), 0).x();
            p.drawLine(QPointF(x, top), QPointF(x, bottom));
        }
    // A line per 5 dB, 0 dB brighter.
    const double left = ToPixels(FrequencyX(20), 0).x();
    // The level lines span only 20 Hz to 20000 Hz, not the whole inner width.
    const double right = ToPixels(FrequencyX(20000), 0).x();
    for (int db = 20; db >= -20; db -= 5) {
        p.setPen(QPen(db == 0 ? ZeroLineColour : GridColour, 1));
        // Positive levels lie above 0 dB because y grows downwards, giving nine lines from +20 to
        // -20.
        const double y = ToPixels(0, GraphZeroDbY - GraphTwipsPerDb * db).y();
        p.drawLine(QPointF(left, y), QPointF(right, y));
    }
    // Counted only here, so repaints at an unchanged size do not add to it.
    ++backgroundDraws_;
}

void GraphView::PlaceCaptions()
{
    for (std::size_t i = 0; i < GraphAxisCaptions.size(); ++i) {
        QLabel* label = axisCaptions_[i];
        label->adjustSize();
        label->move(ToPixels(GraphAxisCaptions[i].left, GraphAxisCaptions[i].top).toPoint());
    }
}

void GraphView::PlaceHandle(GraphHandle* handle, const HandleState& state, int width, int height)
{
    const QPointF at = ToPixels(state.position.left, state.position.top);
    const QPointF end = ToPixels(state.position.left + width, state.position.top + height);
    // Example: a handle 100 twips wide at 5 twips per pixel is 20 pixels, but one of 20 twips
    // would be 4 pixels and is widened to 7.
    const int w = std::max(MinHandlePixels, int(std::lround(end.x() - at.x())));
    const int h = std::max(MinHandlePixels, int(std::lround(end.y() - at.y())));
    handle->setGeometry(int(std::lround(at.x())), int(std::lround(at.y())), w, h);
    handle->setPicture(state.picture);
    handle->setVisible(state.visible);
}

void GraphView::PlaceHandles()
{
    for (int i = 0; i < kMidHandleCount; ++i) {
        const HandleState& mid = model_.mid(i);
        PlaceHandle(mids_[At(i)], mid, MidHandleWidth, MidHandleHeight);
        QLabel* number = numbers_[At(i)];
        const HandlePosition caption = HandleCaption(mid.position);
        number->adjustSize();
        number->move(ToPixels(caption.left, caption.top).toPoint());
        // A band number is shown and hidden together with its mid handle.
        number->setVisible(mid.visible);
    }
    for (int n = 0; n < kBandHandleCount; ++n) {
        PlaceHandle(lefts_[At(n)], model_.left(n), SideHandleWidth, SideHandleHeight);
        PlaceHandle(rights_[At(n)], model_.right(n), SideHandleWidth, SideHandleHeight);
    }
}

void GraphView::ShowReadout()
{
    readout_->setText(QString::fromStdString(drag_.readoutText()));
    readout_->adjustSize();
    readout_->move(ToPixels(drag_.readoutAt().x, drag_.readoutAt().y).toPoint());
    readout_->setVisible(drag_.readoutShown());
    // Raised so the read-out stays above handles that were placed after it.
    readout_->raise();
}

void GraphView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A size not yet seen by resizeEvent, as before the first resize, gets its grid drawn here.
    if (background_.size() != size())
        DrawBackground();
    p.drawPixmap(0, 0, background_);
    p.setClipRect(Inner());
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen;
    pen.setWidth(2);
    pen.setCapStyle(Qt::RoundCap);
    // Each segment is its own antialiased line in its own colour, clipped to the inner area so the
    // round caps do not cover the frame.
    for (const CurveSegment& s : model_.segments()) {
        pen.setColor(QColor(s.colour.red, s.colour.green, s.colour.blue));
        p.setPen(pen);
        p.drawLine(ToPixels(s.from.x, s.from.y), ToPixels(s.to.x, s.to.y));
    }
}

} // namespace veltra
