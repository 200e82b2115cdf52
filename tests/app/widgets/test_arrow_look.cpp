// What an arrow looks like on the window's background: a disabled arrow (by
// itself, or with the whole window during a transfer) stands out less than an
// enabled one, judged from the painted pixels.
#include "app/widgets/ArrowButton.h"

#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace veltra {
namespace {

// How far the painted arrow stands out from the background around it: the sum over its
// pixels of their distance from the background colour.
long long Ink(QWidget& window, const ArrowButton& arrow, const QColor& ground)
{
    const QImage picture = window.grab(arrow.geometry()).toImage();
    long long ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            ink += std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                   std::abs(c.blue() - ground.blue());
        }
    return ink;
}

TEST(ArrowLook, DisabledArrowsAreDimmerThanEnabledOnes)
{
    const QColor ground(212, 208, 200); // the main window's background
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ground);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(100, 40);
    auto* arrow = new ArrowButton(ArrowButton::Direction::Left, &window);
    arrow->move(10, 10);

    const long long enabled = Ink(window, *arrow, ground);
    ASSERT_GT(enabled, 0) << "an enabled arrow is seen at all";
    arrow->setEnabled(false);
    const long long disabled = Ink(window, *arrow, ground);
    arrow->setEnabled(true);
    window.setEnabled(false); // the whole window during a transfer
    const long long windowDisabled = Ink(window, *arrow, ground);

    EXPECT_LT(disabled * 2, enabled) << disabled << " vs " << enabled;
    EXPECT_LT(windowDisabled * 2, enabled) << windowDisabled << " vs " << enabled;
    EXPECT_GT(disabled, 0) << "still there, only dimmer";
}

} // namespace
} // namespace veltra
