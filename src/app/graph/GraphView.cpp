/*
 * Draws the response graph and turns pointer and key input on it into edits. Everything the model
 * gives is in twips over the inner area; ToPixels and ToTwips convert against the current size.
 * The grid and captions are painted once into a pixmap per size or font and copied under each
 * repaint. The curve is kept as pixel segments snapped to an eighth of a pixel, so a model change
 * repaints only the segments that moved. The handles and number labels are child widgets that the
 * model's handlesChanged moves; their press, move and release go to GraphDrag, and the read-out
 * label is refreshed after each.
 */
#include "app/graph/GraphView.h"

#include "app/graph/GraphHandle.h"
#include "app/widgets/Announcer.h"
#include "app/widgets/StaticLabel.h"
#include "app/widgets/WidgetScaler.h"
#include "scales/GraphLayout.h"
#include "scales/HandleGeometry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace veltra {

namespace {

// Width of the grey frame drawn around the widget in pixels; Inner() leaves it out on every side.
constexpr int Border = 1;
// Handles stay big enough to grab however small the graph is drawn (at 100 %).
constexpr int MinHandlePixels = 7;
const QColor GridColour(55, 55, 55);
const QColor ZeroLineColour(110, 110, 110);
const QColor CaptionColour(200, 200, 200);
constexpr double CurveWidth = 2;

// x of a frequency on the evaluation grid's scale: 30 twips per hundredth of a decade from
// 20 Hz at 460.
double FrequencyX(double hz)
{
    // Each decade adds 3000: 20 Hz gives 460, 200 Hz gives 3460, and 20000 Hz gives 9460.
    return 460 + 3000 * std::log10(hz / 20);
}

std::size_t At(int i)
{
    // Only converts for indexing the fixed handle arrays; callers pass indices from 0 to the array
    // size.
    return static_cast<std::size_t>(i);
}

} // namespace

GraphView::GraphView(GraphModel& model, GraphDrag& drag, QWidget* parent)
    : QWidget(parent), model_(model), drag_(drag), minHandlePixels_(MinHandlePixels)
{
    // Strong focus is needed so that the arrow and page keys reach keyPressEvent.
    setObjectName("Picture1");
    setAccessibleName("Response graph");
    setAccessibleDescription("Arrow keys move the edited band: Left and Right its frequency, Up "
                             "and Down its gain, Page Up and Page Down its Q");
    setFocusPolicy(Qt::StrongFocus);
    // A zoom scales the graph as a whole; the handles and labels over it are placed from
    // their values at whatever size it has.
    WidgetScaler::KeepChildren(this);
    // Every paintEvent fills the exposed region from the background pixmap, so Qt does not need to
    // clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Labels over the graph take their colours from palettes: style sheets would make every
    // repaint of the curve behind them go through the style sheet engine.
    QPalette overlay = palette();
    overlay.setColor(QPalette::WindowText, Qt::white);
    for (int i = 0; i < kMidHandleCount; ++i) {
        const QString spoken = i == HighPassHandleCode  ? QString("High-pass handle")
                               : i == LowPassHandleCode ? QString("Low-pass handle")
                                                        : QString("Band %1 handle").arg(i + 1);
        // The mid handles' codes are their indices, so the model's mid(i) and the handle built
        // here share an index.
        mids_[At(i)] = AddHandle(0, i, QString("BandMid_%1").arg(i), spoken);
        const QString number = i == HighPassHandleCode  ? QString("High Pass")
                               : i == LowPassHandleCode ? QString("Low Pass")
                                                        : QString::number(i + 1);
        auto* label = new StaticLabel(number, this);
        label->setObjectName(QString("BandLbl_%1").arg(i));
        label->setPalette(overlay);
        // The numbers are sized only here and again after a font change.
        label->adjustSize(); // the numbers never change: sized once
        // The labels sit on top of the handles and must not take their clicks.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        numbers_[At(i)] = label;
    }
    for (int n = 0; n < kBandHandleCount; ++n) {
        // The side handles' codes are offset by their bases; GraphDrag tells them apart from mid
        // handles by these codes.
        lefts_[At(n)] = AddHandle(1, LeftHandleCodeBase + n, QString("BandLeft_%1").arg(n),
                                  QString("Band %1 width handle, left").arg(n + 1));
        rights_[At(n)] = AddHandle(2, RightHandleCodeBase + n, QString("BandRight_%1").arg(n),
                                   QString("Band %1 width handle, right").arg(n + 1));
    }
    readout_ = new QLabel("F: G:", this);
    readout_->setObjectName("DisplayLbl");
    readout_->setAccessibleName("Drag read-out");
    QPalette readout = overlay;
    readout.setColor(QPalette::Window, QColor(0, 0, 0, 160));
    readout_->setPalette(readout);
    readout_->setAutoFillBackground(true);
    readout_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The read-out stays hidden until ShowReadout finds that a drag wants it shown.
    readout_->hide();

    // drawn_ is laid out before the model is connected, so the first CurveChanged compares against
    // real pixels and not zeros.
    drawn_ = LayOutCurve();
    connect(&model_, &GraphModel::curveChanged, this, &GraphView::CurveChanged);
    connect(&model_, &GraphModel::handlesChanged, this, &GraphView::PlaceHandles);
}

GraphHandle* GraphView::AddHandle(int shape, int code, const QString& name, const QString& spoken)
{
    auto* h = new GraphHandle(static_cast<GraphHandle::Shape>(shape), code, this);
    h->setObjectName(name);
    h->setAccessibleName(spoken);
    h->pressed = [this](int c, QPointF at) {
        // Subtracting the origin's twips removes the inner area's offset, so only the pixel
        // distance, scaled into twips, reaches GraphDrag.
        const QPointF t = ToTwips(at) - ToTwips({0, 0});
        drag_.Press(c, t.x(), t.y());
        // The read-out is refreshed after every press, move and release, so its text and place
        // follow the drag.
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
    // The drawing area inside the one-pixel frame. All twip coordinates are measured from its top
    // left corner.
    return QRectF(rect()).adjusted(Border, Border, -Border, -Border);
}

QPointF GraphView::ToPixels(double x, double y) const
{
    const QRectF inner = Inner();
    // The conversion is linear: x = GraphInnerWidth / 2 lands in the middle of the inner area
    // whatever the widget's size.
    return {inner.left() + x * inner.width() / GraphInnerWidth,
            inner.top() + y * inner.height() / GraphInnerHeight};
}

QPointF GraphView::ToTwips(QPointF pixels) const
{
    const QRectF inner = Inner();
    // A collapsed widget would divide by zero, so a zero point is returned instead.
    if (inner.width() <= 0 || inner.height() <= 0)
        return {};
    return {(pixels.x() - inner.left()) * GraphInnerWidth / inner.width(),
            (pixels.y() - inner.top()) * GraphInnerHeight / inner.height()};
}

void GraphView::SetZoom(double factor)
{
    // lround rounds halves away from zero: a zoom of 1.5 gives 10.5, so 11 pixels. A zoom that
    // gives the same least size moves nothing.
    const int least = int(std::lround(MinHandlePixels * factor));
    if (least == minHandlePixels_)
        return;
    minHandlePixels_ = least;
    PlaceHandles();
}

void GraphView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Segment pixels depend on the size, so they are laid out again before the background and the
    // handles follow.
    drawn_ = LayOutCurve();
    DrawBackground();
    PlaceHandles();
}

void GraphView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only a font change matters here, because the captions and number labels depend on the font.
    if (event->type() != QEvent::FontChange)
        return;
    // Captions are drawn into the background; the numbers are sized to their text.
    for (QLabel* number : numbers_)
        number->adjustSize();
    DrawBackground();
    PlaceHandles();
    // The whole widget is repainted, because the captions can change anywhere in the background.
    update();
}

void GraphView::DrawBackground()
{
    // The pixmap has the widget's size; paintEvent draws it again whenever the two differ.
    background_ = QPixmap(size());
    background_.fill(Qt::black);
    QPainter p(&background_);
    p.setPen(QPen(QColor(128, 128, 128), Border));
    // Moving the rectangle in by half a pixel puts the one-pixel pen on whole pixels along the
    // edges.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // Grid lines stop at the frame; clipping is turned off again before the captions are drawn.
    p.setClipRect(Inner());
    const double top = ToPixels(0, 0).y();
    const double bottom = ToPixels(0, GraphInnerHeight).y();
    // A line per decade step: 20, 30 .. 100, 200 .. 1000 .. 20000 Hz.
    p.setPen(QPen(GridColour, 1));
    for (double decade = 10; decade <= 10000; decade *= 10)
        for (int step = 1; step <= 9; ++step) {
            const double hz = decade * step;
            // The loops reach 10 to 90000 Hz; only 20..90, 100..900, 1000..9000, 10000 and 20000
            // survive this test.
            if (hz < 20 || hz > 20000)
                continue;
            const double x = ToPixels(FrequencyX(hz), 0).x();
            p.drawLine(QPointF(x, top), QPointF(x, bottom));
        }
    // A line per 5 dB, 0 dB brighter.
    const double left = ToPixels(FrequencyX(20), 0).x();
    const double right = ToPixels(FrequencyX(20000), 0).x();
    // Nine lines from +20 to -20 dB. A larger dB gives a smaller y, so +20 is drawn above the zero
    // line.
    for (int db = 20; db >= -20; db -= 5) {
        p.setPen(QPen(db == 0 ? ZeroLineColour : GridColour, 1));
        const double y = ToPixels(0, GraphZeroDbY - GraphTwipsPerDb * db).y();
        p.drawLine(QPointF(left, y), QPointF(right, y));
    }
    // The axis captions, their top left corners at their places.
    p.setClipping(false);
    p.setPen(CaptionColour);
    p.setFont(font());
    for (const AxisCaption& caption : GraphAxisCaptions) {
        const QPoint at = ToPixels(caption.left, caption.top).toPoint();
        // The text box reaches the widget's full size from the caption's corner, so long captions
        // are not cut short.
        p.drawText(QRect(at, QSize(width(), height())), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromUtf8(caption.text));
    }
    // Tests can check that a plain curve change does not redraw the background.
    ++backgroundDraws_;
}

GraphView::DrawnCurve GraphView::LayOutCurve() const
{
    const auto snap = [](QPointF p) {
        // Snapping makes tiny model changes equal: x 10.06 gives round(80.48) = 80, then 10.0.
        return QPointF(std::round(p.x() * 8) / 8, std::round(p.y() * 8) / 8);
    };
    const double pad = CurveWidth + 1; // the caps and the antialiased edge
    DrawnCurve curve;
    const GraphModel::Segments& segments = model_.segments();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CurveSegment& s = segments[i];
        DrawnSegment& d = curve[i];
        d.from = snap(ToPixels(s.from.x, s.from.y));
        d.to = snap(ToPixels(s.to.x, s.to.y));
        d.colour = QColor(s.colour.red, s.colour.green, s.colour.blue);
        // The segment may run leftwards or upwards, so the rectangle is normalized before it is
        // widened by 3 pixels on each side.
        d.bounds = QRectF(d.from, d.to).normalized().adjusted(-pad, -pad, pad, pad);
    }
    return curve;
}

void GraphView::CurveChanged()
{
    // Repaint where a segment differs, old and new place alike.
    const DrawnCurve now = LayOutCurve();
    QRegion dirty;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!(drawn_[i] == now[i]))
            dirty += drawn_[i].bounds.united(now[i].bounds).toAlignedRect();
    drawn_ = now;
    if (!dirty.isEmpty())
        update(dirty.intersected(rect()));
}

void GraphView::PlaceHandle(GraphHandle* handle, const HandleState& state, int width, int height)
{
    const QPointF at = ToPixels(state.position.left, state.position.top);
    const QPointF end = ToPixels(state.position.left + width, state.position.top + height);
    // The scaled size is rounded and never below minHandlePixels_: a width that scales to 4.4
    // pixels becomes 7 at 100 %.
    const int w = std::max(minHandlePixels_, int(std::lround(end.x() - at.x())));
    const int h = std::max(minHandlePixels_, int(std::lround(end.y() - at.y())));
    // Only the top left corner is anchored to the twip position; a handle enlarged to the least
    // size grows to the right and down.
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
        number->move(ToPixels(caption.left, caption.top).toPoint());
        // A number is shown exactly when its mid handle is, so hiding bands while the equaliser is
        // bypassed hides their numbers too.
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
    // The label is sized to each new text before it is moved, so its corner stays at readoutAt.
    readout_->adjustSize();
    readout_->move(ToPixels(drag_.readoutAt().x, drag_.readoutAt().y).toPoint());
    readout_->setVisible(drag_.readoutShown());
    // Raising keeps the read-out above the handles, which are also children of this widget.
    readout_->raise();
}

void GraphView::keyPressEvent(QKeyEvent* event)
{
    static const std::pair<int, HandleStep> kKeys[] = {
        {Qt::Key_Left, HandleStep::FrequencyDown}, {Qt::Key_Right, HandleStep::FrequencyUp},
        {Qt::Key_Down, HandleStep::GainDown},      {Qt::Key_Up, HandleStep::GainUp},
        {Qt::Key_PageDown, HandleStep::QDown},     {Qt::Key_PageUp, HandleStep::QUp},
    };
    for (const auto& [key, step] : kKeys)
        if (event->key() == key && event->modifiers() == Qt::NoModifier) {
            drag_.Step(step);
            // Screen readers hear the band's new values only when a spoken-step provider has been
            // set.
            if (spokenStep_)
                Announce(this, spokenStep_());
            return;
        }
    QWidget::keyPressEvent(event);
}

void GraphView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The focus ring is painted in paintEvent, so gaining or losing focus needs a full repaint.
    update();
}

void GraphView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void GraphView::paintEvent(QPaintEvent* event)
{
    ++paints_;
    QPainter p(this);
    // Covers the first paint before any resize, and a size change whose pixmap has not been
    // redrawn yet.
    if (background_.size() != size())
        DrawBackground();
    const QRect area = event->rect();
    for (const QRect& r : event->region())
        p.drawPixmap(r, background_, r);
    // The curve must not cross the grey frame, so painting is limited to the exposed part of the
    // inner area.
    p.setClipRegion(event->region().intersected(Inner().toAlignedRect()));
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen;
    pen.setWidthF(CurveWidth);
    pen.setCapStyle(Qt::SquareCap); // covers the joints; round caps cost a curve each
    for (const DrawnSegment& s : drawn_) {
        // area is the bounding rectangle of the exposed region, so a segment outside it is skipped
        // without drawing.
        if (!s.bounds.intersects(QRectF(area)))
            continue;
        pen.setColor(s.colour);
        p.setPen(pen);
        p.drawLine(s.from, s.to);
    }
    if (hasFocus()) {
        // Over the grey border: the graph is where the keys go.
        p.setClipping(false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        // With a 2-pixel pen, a rectangle inset by one pixel covers the outer two pixels of the
        // widget and hides the grey frame.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

} // namespace veltra
