// The main window's zoom: the whole layout scaled, the graph drawn at its new size with its
// handles where their values say, and at 100 % exactly the window as designed.
#include "RunningApplication.h"
#include "app/graph/GraphHandle.h"
#include "app/graph/GraphView.h"
#include "scales/HandleGeometry.h"
#include "ui/Twips.h"

#include <QAction>
#include <QMenuBar>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <map>

namespace veltra::test {
namespace {

class ZoomWindow : public RunningApplication
{
protected:
    // Every widget of the window's area by name (or class and place in the tree), with its
    // place in the area.
    std::map<QString, QRect> Layout() const
    {
        std::map<QString, QRect> places;
        QWidget* area = main->area();
        int unnamed = 0;
        for (QWidget* w : area->findChildren<QWidget*>()) {
            // Popups and what they hold come and go; a hidden part of a Qt control (a list's
            // scroll bar that only a smaller zoom needed) is laid out when it shows again.
            if (w->window() != main || !w->isVisibleTo(main))
                continue;
            const QString key =
                w->objectName().isEmpty()
                    ? QString("%1#%2").arg(w->metaObject()->className()).arg(++unnamed)
                    : w->objectName() + "@" + w->parentWidget()->objectName();
            places[key] = QRect(w->mapTo(area, QPoint(0, 0)), w->size());
        }
        return places;
    }
};

TEST_F(ZoomWindow, AtFullSizeEveryControlIsWhereTheDesignPutsItAfterAnyZoom)
{
    main->resize(TwipsToPixels(15780), TwipsToPixels(10740));
    ASSERT_EQ(main->zoom(), Zoom::Percent100);
    // The area lies where a plain central widget would: right under the menu bar, no scroll bar.
    EXPECT_EQ(main->area()->mapTo(main, QPoint(0, 0)), QPoint(0, main->menuBar()->height()));
    EXPECT_EQ(main->area()->size(), main->centralWidget()->size());
    EXPECT_EQ(main->graph()->geometry(), TwipsRect(2880, 1440, 7335, 4080));
    EXPECT_EQ(main->findChild<QWidget*>("FrameLimiter")->geometry(),
              TwipsRect(10440, 60, 5160, 5460));
    EXPECT_EQ(main->findChild<QWidget*>("MainRight_1")->size(), QSize(16, 16));
    const auto designed = Layout();

    for (Zoom z : {Zoom::Percent200, Zoom::Percent125, Zoom::FitToWindow, Zoom::Percent100})
        main->SetZoom(z);
    main->resize(TwipsToPixels(15780), TwipsToPixels(10740));
    main->ArrangeControls();
    const auto after = Layout();
    ASSERT_EQ(after.size(), designed.size());
    for (const auto& [name, place] : designed)
        EXPECT_EQ(after.at(name), place) << name.toStdString();
    EXPECT_EQ(main->area()->mapTo(main, QPoint(0, 0)), QPoint(0, main->menuBar()->height()));
}

TEST_F(ZoomWindow, SetSizesScaleEverythingAndAreRemembered)
{
    const QRect graph = main->graph()->geometry();
    const QRect limiter = main->findChild<QWidget*>("FrameLimiter")->geometry();
    const double points = main->findChild<QWidget*>("Label5")->font().pointSizeF();
    main->SetZoom(Zoom::Percent150);
    EXPECT_EQ(
        main->graph()->geometry(),
        QRect(std::lround(graph.x() * 1.5), std::lround(graph.y() * 1.5),
              std::lround((graph.x() + graph.width()) * 1.5) - std::lround(graph.x() * 1.5),
              std::lround((graph.y() + graph.height()) * 1.5) - std::lround(graph.y() * 1.5)));
    EXPECT_EQ(main->findChild<QWidget*>("FrameLimiter")->width(),
              std::lround(limiter.width() * 1.5));
    EXPECT_DOUBLE_EQ(main->findChild<QWidget*>("Label5")->font().pointSizeF(), points * 1.5);
    EXPECT_EQ(main->findChild<QWidget*>("MainRight_1")->size(), QSize(24, 24));
    EXPECT_EQ(QSettings("VELTRA", "VELTRAMKII").value("View/Zoom").toString(), "150");
    EXPECT_TRUE(main->findChild<QAction*>("m_Zoom_150")->isChecked());

    // Ctrl++ goes on to 200 %, Ctrl+- back, Ctrl+0 to full size.
    QTest::keyClick(main, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(main->zoom(), Zoom::Percent200);
    QTest::keyClick(main, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(main->zoom(), Zoom::Percent150);
    QTest::keyClick(main, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(main->zoom(), Zoom::Percent100);
    EXPECT_EQ(main->graph()->geometry(), graph);
}

TEST_F(ZoomWindow, FitToWindowOnALargeScreenDrawsTheGraphLargeWithHandlesOnTheirValues)
{
    const int designedWidth = main->graph()->width();
    main->SetZoom(Zoom::FitToWindow);
    main->resize(1600, 1200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->size() == QSize(1600, 1200); }, 2000));
    GraphView* graph = main->graph();
    EXPECT_GE(graph->width(), 1.4 * designedWidth);
    EXPECT_LT(main->area()->findChild<QWidget*>("FrameOutput")->geometry().bottom(),
              main->area()->height())
        << "nothing below the window's edge";

    // Band 1's handle stands at its frequency and gain on the larger graph: the inner area
    // (inside a one-pixel border) is 10095 x 4215 twips of the graph's own scale.
    auto* frequency = main->findChild<QSlider*>("Band1FrequencySlider");
    auto* gain = main->findChild<QSlider*>("Band1GainSlider");
    frequency->setValue(120);
    gain->setValue(25);
    auto* handle = graph->findChild<GraphHandle*>("BandMid_0");
    const double sx = (graph->width() - 2) / 10095.0;
    const double sy = (graph->height() - 2) / 4215.0;
    EXPECT_NEAR(handle->x(), 1 + (120 * 35.294 + 440) * sx, 1.0);
    EXPECT_NEAR(handle->y(), 1 + (150 - 25) * 14.6 * sy, 1.0);
    EXPECT_GE(handle->width(), 10) << "large enough to grab";

    // Dragging it by a few pixels moves the band as on the small graph.
    const QPoint grab = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grab);
    QTest::mouseMove(handle, grab + QPoint(40, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grab + QPoint(40, 0));
    EXPECT_GT(frequency->value(), 120);

    // Following the window: smaller, the factor follows, the aspect stays.
    main->resize(1300, 900);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->size() == QSize(1300, 900); }, 2000));
    EXPECT_LT(graph->width(), 1.4 * designedWidth);
    EXPECT_NEAR(double(graph->width()) / graph->height(), 7335.0 / 4080, 0.01);
}

} // namespace
} // namespace veltra::test
