// A slider zoomed to 200 % repaints only its handle's old and new places when its value steps,
// and what the window then shows is what a full repaint draws.
#include "app/widgets/ApplicationZoom.h"
#include "app/widgets/SteppedSlider.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace veltra {
namespace {

// An event filter that gathers into painted the union of the regions of every paint event the
// watched widget receives. It returns false, so each paint still reaches the widget.
class PaintedRegions : public QObject
{
public:
    explicit PaintedRegions(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

struct ZoomedSlider : ::testing::Test
{
    void SetUp() override
    {
        // ApplicationZoom is one shared instance, so TearDown puts the factor back to 1.0;
        // otherwise later tests in the process would run at 200 %.
        ApplicationZoom::instance().SetFactor(2.0);
        window.resize(600, 100);
        slider = new SteppedSlider(Qt::Horizontal, &window);
        slider->setRange(-50, 50);
        slider->setPageStep(1);
        slider->setGeometry(40, 30, 520, 40); // the gain slider at 200 %
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { ApplicationZoom::instance().SetFactor(1.0); }

    QImage Shown() { return window.screen()->grabWindow(window.winId()).toImage(); }

    QWidget window;
    SteppedSlider* slider = nullptr;
};

TEST_F(ZoomedSlider, AStepRepaintsTheHandlesOldAndNewPlacesOnly)
{
    QApplication::processEvents();
    // The filter is installed only after the pending events are handled, so the paints of the
    // first show are not counted and only those caused by the step are.
    PaintedRegions regions(slider);
    const QRect before = slider->handleRect();
    slider->setValue(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !regions.painted.isEmpty(); }, 2000));
    const QRect after = slider->handleRect();
    ASSERT_NE(before, after);
    // The painted area has to cover both handle places yet stay under a quarter of the 520-pixel
    // slider, which is 130 pixels.
    EXPECT_TRUE(regions.painted.contains(before.united(after)));
    EXPECT_LT(regions.painted.boundingRect().width(), slider->width() / 4)
        << "not the whole groove";
}

TEST_F(ZoomedSlider, WhatAStepLeavesOnScreenIsWhatAFullRepaintDraws)
{
    for (int value : {1, 2, 3, -7, 50, 49, -50}) {
        slider->setValue(value);
        QApplication::processEvents();
        // After each step the window is grabbed, then grabbed again after a full repaint. The
        // values cover single steps, a jump, both ends of the range and a step back from the top.
        const QImage stepped = Shown();
        slider->repaint();
        QApplication::processEvents();
        EXPECT_EQ(stepped, Shown()) << "at " << value;
    }
}

} // namespace
} // namespace veltra
