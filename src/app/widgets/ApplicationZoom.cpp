/*
 * Puts a ZoomedStyle proxy in front of the application's style and scales the application's font
 * from the font it had before the first zoom. ZoomedStyle multiplies a chosen set of pixel metrics
 * and the slider groove by the factor, and adds a focus ring to buttons and sliders focused from
 * the keyboard. The changed signal drives a WidgetScaler for each window passed to FollowZoom.
 */
#include "app/widgets/ApplicationZoom.h"

#include "app/widgets/FocusRing.h"
#include "app/widgets/WidgetScaler.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <cmath>

namespace veltra {

// The application's style with its sizes zoomed and a focus ring that shows.
class ZoomedStyle : public QProxyStyle
{
public:
    void setFactor(double factor) { factor_ = factor; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        // Values are rounded to the nearest pixel: a base of 10 at factor 1.5 gives 15, and
        // metrics outside the list are returned unscaled.
        return Zoomed(metric) ? int(std::lround(base * factor_)) : base;
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        QRect r = QProxyStyle::subControlRect(control, option, part, widget);
        // The groove's thickness is the style's own number, not a metric: grown about its
        // middle line.
        if (control == CC_Slider && part == SC_SliderGroove) {
            const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
            const QPointF middle = QRectF(r).center();
            if (slider && slider->orientation == Qt::Horizontal) {
                // For example, a 4-pixel groove at factor 1.5 becomes 6 pixels tall, about the
                // same centre line, and then aligned outward to whole pixels.
                const double h = r.height() * factor_;
                r = QRectF(r.left(), middle.y() - h / 2, r.width(), h).toAlignedRect();
            } else if (slider) {
                const double w = r.width() * factor_;
                r = QRectF(middle.x() - w / 2, r.top(), w, r.height()).toAlignedRect();
            }
        }
        return r;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The ring is drawn after the base style has drawn the control, so it lies on top of it.
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && KeyboardFocus(option))
            DrawFocusRing(*painter, option->rect, factor_);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_Slider && KeyboardFocus(option))
            DrawFocusRing(*painter, option->rect, factor_);
    }

private:
    static bool KeyboardFocus(const QStyleOption* option)
    {
        // As the style's own faint mark: for a focus that came by the keyboard.
        return (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    }

    static bool Zoomed(PixelMetric metric)
    {
        switch (metric) {
        case PM_SliderThickness:
        case PM_SliderControlThickness:
        case PM_SliderLength:
        case PM_SliderTickmarkOffset:
        case PM_ScrollBarExtent:
        case PM_ScrollBarSliderMin:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_SmallIconSize:
        case PM_LargeIconSize:
        case PM_ButtonIconSize:
        case PM_ListViewIconSize:
        case PM_IconViewIconSize:
        case PM_ToolBarIconSize:
        case PM_TabBarIconSize:
        case PM_MessageBoxIconSize:
        case PM_MenuButtonIndicator:
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuBarItemSpacing:
        case PM_MenuBarHMargin:
        case PM_MenuBarVMargin:
        case PM_ButtonMargin:
        case PM_HeaderMargin:
        case PM_HeaderMarkSize:
        case PM_FocusFrameHMargin:
        case PM_FocusFrameVMargin:
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin:
        case PM_LayoutHorizontalSpacing:
        case PM_LayoutVerticalSpacing:
        case PM_SplitterWidth:
            return true;
        default:
            return false;
        }
    }

    double factor_ = 1.0;
};

ApplicationZoom& ApplicationZoom::instance()
{
    // The object is made on first use and never deleted, so it stays valid for the whole run.
    static ApplicationZoom* zoom = new ApplicationZoom;
    return *zoom;
}

void ApplicationZoom::SetFactor(double factor)
{
    // Because style_ is a QPointer, it becomes null if the style is destroyed, and the next call
    // then makes and installs a new one.
    if (!style_) {
        // The base font is captured only once, before any zoom, so every later factor scales from
        // the 100 % size and errors do not compound.
        if (!baseFont_)
            baseFont_ = QApplication::font();
        style_ = new ZoomedStyle;
        // The new style starts at the current factor. It gets the new factor below, unless that
        // factor differs by less than 1e-9, in which case the call ends here with nothing else
        // changed.
        style_->setFactor(factor_);
        QApplication::setStyle(style_);
    }
    if (std::abs(factor - factor_) < 1e-9)
        return;
    factor_ = factor;
    style_->setFactor(factor);
    QFont font = *baseFont_;
    // A point size is scaled exactly, for example 9 pt at 1.25 gives 11.25 pt. A pixel-size font
    // is rounded, so 12 px at 1.25 gives 15 px.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(int(std::lround(font.pixelSize() * factor)));
    // Every widget that takes the application's font is told, laid out and drawn again; at
    // once, so that what follows measures the zoomed menu bar.
    QApplication::setFont(font);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
    emit changed(factor);
}

int ApplicationZoom::Scaled(int pixels) const
{
    // Uses the current factor; at 1.0 the value comes back unchanged.
    return int(std::lround(pixels * factor_));
}

QSize ApplicationZoom::Scaled(QSize size) const
{
    return {Scaled(size.width()), Scaled(size.height())};
}

void FollowZoom(QWidget* window)
{
    // The scaler is made with the window as its argument, and the connection uses it as context,
    // so the connection ends when the scaler is destroyed.
    auto* scaler = new WidgetScaler(window);
    ApplicationZoom& zoom = ApplicationZoom::instance();
    scaler->Apply(zoom.factor());
    QObject::connect(&zoom, &ApplicationZoom::changed, scaler,
                     [scaler](double factor) { scaler->Apply(factor); });
}

} // namespace veltra
