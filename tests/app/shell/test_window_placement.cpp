// Where the monitor opens next to the main window: beside it where the screen has room,
// else where it covers the least of it, and always on the screen.
#include "app/widgets/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace veltra;

TEST(WindowPlacement, BesideWhereThereIsRoomElseWhereItCoversLeast)
{
    const QSize monitor(980, 488);
    struct Case
    {
        const char* what;
        QRect main, room;
        QPoint expected;
    };
    const Case cases[] = {
        {"right of it", {0, 0, 1052, 716}, {0, 0, 2560, 1440}, {1052, 0}},
        {"left of it when the right is short",
         {1300, 40, 1052, 716},
         {0, 0, 2560, 1440},
         {320, 40}},
        {"below when neither side has room", {0, 0, 1052, 500}, {0, 0, 1920, 1080}, {0, 500}},
        {"above when below is short", {0, 560, 1052, 500}, {0, 0, 1920, 1080}, {0, 72}},
        {"a corner when nothing fits beside", {0, 0, 1052, 716}, {0, 0, 1920, 1080}, {940, 592}},
        {"a screen that does not start at 0",
         {1920, 30, 1052, 716},
         {1920, 30, 2560, 1410},
         {2972, 30}},
        {"a screen smaller than the window", {0, 0, 600, 400}, {0, 0, 800, 450}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = PlaceBeside(c.main, monitor, c.room);
        EXPECT_EQ(at, c.expected);
        if (c.room.width() >= monitor.width() && c.room.height() >= monitor.height()) {
            EXPECT_TRUE(c.room.contains(QRect(at, monitor))) << "stays on the screen";
        }
    }
}
