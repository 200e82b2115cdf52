/*
 * Scales a widget tree for a zoom factor from a record of each widget's 100 % geometry, size
 * limits and, where it keeps its own font, that font. BaseOf records a widget the first time it
 * sees it and drops the record when the widget is destroyed. Apply first captures the whole tree,
 * then sets the root's font and, for a window, its sizes, and visits each child. Every size is
 * scaled from the record, so repeated zooms never pile up rounding. Widgets that lay out their own
 * parts are scaled but not entered.
 */
#include "app/widgets/WidgetScaler.h"

#include "app/widgets/ApplicationZoom.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <cmath>

namespace veltra {

namespace {

// Dynamic property set by KeepChildren; a widget carrying it is treated like Qt's composite
// controls, and its children are left alone.
const char* const kKeepsChildren = "veltraKeepsChildren";

// Qt lays out the parts of its own controls.
bool PlacesOwnChildren(const QWidget* widget)
{
    return widget->property(kKeepsChildren).toBool() || widget->layout() ||
           qobject_cast<const QAbstractScrollArea*>(widget) ||
           qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QProgressBar*>(widget);
}

int Round(double v)
{
    return int(std::lround(v));
}

// A font as it is at `zoom`, at 100 %.
QFont Unzoomed(QFont font, double zoom)
{
    // Point sizes are divided exactly, while pixel sizes are rounded: 15 px at zoom 1.5 gives 10.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() / zoom);
    else if (font.pixelSize() > 0)
        font.setPixelSize(Round(font.pixelSize() / zoom));
    return font;
}

} // namespace

bool WidgetScaler::Styled(const QWidget* widget) const
{
    // A widget under a style sheet (its own or a parent's) does not follow its parent's font:
    // it is given its own.
    for (; widget && widget != root_; widget = widget->parentWidget())
        if (!widget->styleSheet().isEmpty())
            return true;
    return false;
}

WidgetScaler::WidgetScaler(QWidget* root) : QObject(root), root_(root) {}

void WidgetScaler::KeepChildren(QWidget* widget)
{
    widget->setProperty(kKeepsChildren, true);
}

WidgetScaler::Base& WidgetScaler::BaseOf(QWidget* widget)
{
    auto it = bases_.find(widget);
    if (it != bases_.end())
        return it->second;
    // First seen: nothing has scaled it yet, so what it has is its 100 % look.
    Base base{widget->geometry(), widget->minimumSize(), widget->maximumSize(), std::nullopt};
    // Only the root, a widget with an explicitly set font, or one under a style sheet keeps a font
    // record; other widgets inherit their parent's font.
    if (widget == root_ || widget->testAttribute(Qt::WA_SetFont) || Styled(widget))
        base.font = Unzoomed(widget->font(), FontZoom());
    // Erasing the record on destruction means a later widget at the same address is recorded
    // afresh.
    connect(widget, &QObject::destroyed, this, [this, widget] { bases_.erase(widget); });
    return bases_.emplace(widget, base).first->second;
}

QFont WidgetScaler::ScaledFont(const QFont& font) const
{
    QFont scaled = font;
    if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * factor_);
    else if (font.pixelSize() > 0)
        scaled.setPixelSize(Round(font.pixelSize() * factor_));
    return scaled;
}

int WidgetScaler::Scaled(int pixels) const
{
    return Round(pixels * factor_);
}

QSize WidgetScaler::ScaledLimit(QSize size) const
{
    // QWIDGETSIZE_MAX means unbounded and stays unbounded; any other limit is scaled, so 200 at
    // factor 1.5 becomes 300.
    return QSize(size.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Scaled(size.width()),
                 size.height() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Scaled(size.height()));
}

QSize WidgetScaler::baseSize() const
{
    const auto it = bases_.find(root_);
    // Returns the root's current size until the root has been recorded.
    return it != bases_.end() ? it->second.geometry.size() : root_->size();
}

double WidgetScaler::FontZoom() const
{
    // Before the first Apply every font comes from the application's, at the program's zoom;
    // after it, from the root's, at the factor last applied.
    return applied_ ? factor_ : ApplicationZoom::instance().factor();
}

void WidgetScaler::Capture()
{
    BaseOf(root_);
    Capture(root_);
}

void WidgetScaler::Capture(QWidget* widget)
{
    // Recording stops at widgets that place their own children, but the root itself is always
    // entered.
    if (widget != root_ && PlacesOwnChildren(widget))
        return;
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) {
            BaseOf(w);
            Capture(w);
        }
}

void WidgetScaler::Apply(double factor, int shift)
{
    // Capture runs before applied_ and factor_ change, so fonts first seen now are unzoomed at the
    // zoom that was in force until this call.
    Capture();
    applied_ = true;
    factor_ = factor;
    const Base& root = BaseOf(root_);
    if (root.font)
        root_->setFont(ScaledFont(*root.font));
    // Only a top-level root gets its size and limits set; an embedded root's size is left alone.
    if (root_->isWindow()) {
        root_->setMinimumSize(ScaledLimit(root.minimum));
        root_->setMaximumSize(ScaledLimit(root.maximum));
        root_->resize(ScaledLimit(root.geometry.size()));
    }
    // The shift goes only to the root's direct children; deeper widgets move with their parents.
    for (QObject* child : root_->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            Visit(w, true, shift);
}

void WidgetScaler::Visit(QWidget* widget, bool directChild, int shift)
{
    // Children first: their 100 % look is taken before anything of the parent changes.
    if (!PlacesOwnChildren(widget)) {
        for (QObject* child : widget->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
                BaseOf(w);
    }
    Scale(widget, BaseOf(widget), directChild ? shift : 0);
    if (PlacesOwnChildren(widget))
        return;
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            Visit(w, false, 0);
}

void WidgetScaler::Scale(QWidget* widget, const Base& base, int shift)
{
    if (base.font)
        widget->setFont(ScaledFont(*base.font));
    widget->setMinimumSize(ScaledLimit(base.minimum));
    widget->setMaximumSize(ScaledLimit(base.maximum));
    // Edges rounded, not sizes: neighbours that touch at 100 % still touch.
    const QRect g = base.geometry.translated(shift, 0);
    const int left = Scaled(g.left());
    const int top = Scaled(g.top());
    // Example at factor 1.5 for base x 10, width 21, no shift: left 15, right lround(46.5) = 47,
    // width 32. A neighbour starting at 31 also gets left 47, so the two still touch.
    widget->setGeometry(left, top, Scaled(g.left() + g.width()) - left,
                        Scaled(g.top() + g.height()) - top);
}

void WidgetScaler::ResizeBase(QWidget* widget, QSize size)
{
    Base& base = BaseOf(widget);
    base.geometry.setSize(size);
    // The new size becomes the 100 % size and is shown scaled, so a later Apply keeps it instead
    // of the old base.
    widget->resize(Scaled(size.width()), Scaled(size.height()));
}

} // namespace veltra
