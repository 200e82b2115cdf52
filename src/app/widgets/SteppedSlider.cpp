/*
 * Tracks the handle rectangle last painted. On a value change it repaints only the union of the
 * old and new handle rectangles, widened by a margin.
 */
#include "app/widgets/SteppedSlider.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace veltra {

SteppedSlider::SteppedSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
}

QRect SteppedSlider::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void SteppedSlider::sliderChange(SliderChange change)
{
    // Range or orientation changes, and any change made before a handle is known, get QSlider's
    // full handling and only record the handle.
    if (change != SliderValueChange || handle_.isNull()) {
        QSlider::sliderChange(change);
        handle_ = handleRect();
        return;
    }
    const QRect now = handleRect();
    // The handle's outline and shadow reach a little past its rectangle.
    const int margin = std::max(2, std::max(now.width(), now.height()) / 8);
    update(handle_.united(now).adjusted(-margin, -margin, margin, margin));
    handle_ = now;
}

void SteppedSlider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    // A resize moves the handle, so the recorded place is taken again.
    handle_ = handleRect();
}

} // namespace veltra
