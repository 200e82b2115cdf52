#pragma once
// A slider that repaints only where its handle was and is when its value changes: the part of
// the groove between the two places with them (the style fills the groove up to the handle),
// not the whole slider. Zoomed to 200 % a gain slider is 520 px long, and each step of a drag
// or an arrow used to repaint all of it.
#include <QSlider>

namespace veltra {

class SteppedSlider : public QSlider
{
public:
    SteppedSlider(Qt::Orientation orientation, QWidget* parent);

    // Where the style puts the handle now, in the slider's own pixels.
    QRect handleRect() const;

protected:
    void sliderChange(SliderChange change) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect handle_; // as last painted
};

} // namespace veltra
