// The response graph on screen: a new curve repaints only where it differs from the one
// shown, and what is then on screen is exactly what a full repaint would draw.
#include "app/graph/GraphView.h"
#include "scales/ResponseSection.h"

#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

// Collects the areas the graph itself is asked to paint.
class PaintAreas : public QObject
{
public:
    QRegion areas;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            areas += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

int Area(const QRegion& region)
{
    int area = 0;
    for (const QRect& r : region)
        area += r.width() * r.height();
    return area;
}

TEST(GraphView, NewCurveRepaintsWhereItChangedAndLeavesNothingStale)
{
    GraphModel model;
    GraphDrag drag(model, {});
    GraphView view(model, drag);
    view.resize(490, 272);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    PaintAreas painted;
    view.installEventFilter(&painted);

    struct Step
    {
        const char* what;
        int slot;
        ResponseSlot section;
        bool local; // a change over a narrow band of frequencies
    };
    const Step steps[] = {
        {"narrow peak at 1 kHz", 3, EqBandSection(145, 60, 100), true},
        {"the peak moved to 100 Hz", 3, EqBandSection(45, 60, 100), true},
        {"a wide cut at 100 Hz", 4, EqBandSection(45, 20, 0), false},
        {"6 dB/Oct low-pass at 1 kHz", LowPassSlotFirst,
         DesignPassSection(PassKind::LowPass, 1000, 1), false},
        {"back to flat", 3, FlatSection(), false},
    };
    ResponseSlots sections{};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        painted.areas = {};
        StoreSection(sections, s.slot, s.section);
        model.SetSections(sections);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !painted.areas.isEmpty(); }, 2000));
        QTest::qWait(20); // anything else the change asked for
        // Every change leaves some of the graph alone; a local one most of it.
        EXPECT_FALSE(QRegion(view.rect()).subtracted(painted.areas).isEmpty());
        if (s.local) {
            EXPECT_LT(Area(painted.areas), view.width() * view.height() / 4);
        }
        const QImage onScreen =
            view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(onScreen.size(), fresh.size());
        EXPECT_TRUE(onScreen == fresh) << "pixels left from an earlier curve";
    }
}

} // namespace
} // namespace veltra::test
