/*
 * WidgetScaler takes a root widget and, on each Apply(factor), sets every descendant's position,
 * size, fixed size and font from the full-size values it holds for it, never from the last zoomed
 * result. Because of this, a chain of zooms ends exactly where it began once Apply(1.0) runs.
 * Fonts scale whether a widget set its own, inherited its parent's, or got it from a style sheet.
 * KeepChildren leaves a widget's children where that widget puts them. ResizeBase changes a
 * widget's full size while zoomed, and a widget that appears later has its place at the next Apply
 * taken as full size.
 */
#include "app/widgets/WidgetScaler.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace veltra {
namespace {

// A window laid out by hand: a frame with a button and a bold label of its own font, a
// fixed-size picture, and a widget that places its own child.
struct Window
{
    QWidget root;
    QGroupBox* frame = new QGroupBox("Frame", &root);
    QPushButton* button = new QPushButton("On", frame);
    QLabel* label = new QLabel("PEQ1", frame);
    QWidget* picture = new QWidget(&root);
    QWidget* owner = new QWidget(&root);
    QWidget* owned = new QWidget(owner);

    Window()
    {
        root.resize(400, 300);
        frame->setGeometry(10, 20, 201, 101);
        button->setGeometry(7, 9, 61, 23);
        QFont bold = label->font();
        bold.setPointSizeF(9);
        bold.setBold(true);
        label->setFont(bold);
        label->setGeometry(75, 9, 50, 20);
        picture->setFixedSize(14, 14);
        picture->move(300, 5);
        owner->setGeometry(220, 40, 100, 80);
        owned->setGeometry(3, 4, 10, 10);
        // The owner itself is still scaled, but owned keeps 3, 4, 10, 10 at every factor, as the
        // checks after Apply(2.0) and Apply(1.0) show.
        WidgetScaler::KeepChildren(owner);
    }
};

TEST(WidgetScaler, ScalesPositionsSizesLimitsAndFontsAndComesBackExactly)
{
    Window w;
    const double rootPoints = w.root.font().pointSizeF();
    WidgetScaler scaler(&w.root);

    scaler.Apply(2.0);
    // At 2.0 every value simply doubles. The frame at 10, 20, 201 x 101 becomes 20, 40, 402 x 202,
    // and the button keeps its place inside the frame.
    EXPECT_EQ(w.frame->geometry(), QRect(20, 40, 402, 202));
    EXPECT_EQ(w.button->geometry(), QRect(14, 18, 122, 46));
    EXPECT_EQ(w.picture->geometry(), QRect(600, 10, 28, 28)); // its fixed size grows too
    EXPECT_DOUBLE_EQ(w.label->font().pointSizeF(), 18);
    EXPECT_TRUE(w.label->font().bold());
    EXPECT_DOUBLE_EQ(w.button->font().pointSizeF(), 2 * rootPoints); // inherited
    EXPECT_EQ(w.owner->geometry(), QRect(440, 80, 200, 160));
    EXPECT_EQ(w.owned->geometry(), QRect(3, 4, 10, 10)); // the owner's business

    scaler.Apply(1.25);
    // Edges are rounded, so a frame and what it holds keep their relation.
    EXPECT_EQ(w.frame->geometry(), QRect(13, 25, 251, 126));
    EXPECT_EQ(w.button->geometry(), QRect(9, 11, 76, 29));

    // Back at 1.0 every value matches the starting one exactly, since each is worked out again
    // from the held full-size values and not from the rounded 1.25 ones.
    scaler.Apply(1.0);
    EXPECT_EQ(w.frame->geometry(), QRect(10, 20, 201, 101));
    EXPECT_EQ(w.button->geometry(), QRect(7, 9, 61, 23));
    EXPECT_EQ(w.picture->geometry(), QRect(300, 5, 14, 14));
    EXPECT_EQ(w.owner->geometry(), QRect(220, 40, 100, 80));
    EXPECT_DOUBLE_EQ(w.label->font().pointSizeF(), 9);
    EXPECT_DOUBLE_EQ(w.root.font().pointSizeF(), rootPoints);
}

TEST(WidgetScaler, StyledLabelsGrowTooThoughTheyDoNotFollowTheirParentsFont)
{
    Window w;
    auto* styled = new QLabel("PEQ1", w.frame);
    styled->setStyleSheet("color: blue; font-weight: bold;");
    auto* banner = new QGroupBox("Banner", &w.root);
    banner->setStyleSheet("QGroupBox QLabel { color: red; }");
    auto* inside = new QLabel("Processing", banner); // styled by its parent's sheet
    for (QWidget* each : {static_cast<QWidget*>(styled), static_cast<QWidget*>(inside)})
        each->ensurePolished();
    const double points = styled->font().pointSizeF();
    const double insidePoints = inside->font().pointSizeF();
    WidgetScaler scaler(&w.root);
    scaler.Apply(2.0);
    EXPECT_DOUBLE_EQ(styled->font().pointSizeF(), 2 * points);
    EXPECT_TRUE(styled->font().bold());
    EXPECT_DOUBLE_EQ(inside->font().pointSizeF(), 2 * insidePoints);
    scaler.Apply(1.0);
    EXPECT_DOUBLE_EQ(styled->font().pointSizeF(), points);
    EXPECT_DOUBLE_EQ(inside->font().pointSizeF(), insidePoints);
}

TEST(WidgetScaler, ShiftMovesOnlyTheTopLevelPlacesBeforeScaling)
{
    Window w;
    WidgetScaler scaler(&w.root);
    // The shift of 100 moves the frame's x from 10 to 110 before doubling, which gives 220. The
    // frame's y is only doubled, and the button inside the frame is scaled without any shift.
    scaler.Apply(2.0, 100);
    EXPECT_EQ(w.frame->geometry(), QRect(220, 40, 402, 202));
    EXPECT_EQ(w.button->geometry(), QRect(14, 18, 122, 46));
    scaler.Apply(1.0);
    EXPECT_EQ(w.frame->geometry(), QRect(10, 20, 201, 101));
}

TEST(WidgetScaler, ResizedWhileRunningKeepsTheNewSizeAcrossZooms)
{
    Window w;
    WidgetScaler scaler(&w.root);
    scaler.Apply(1.5);
    // The new full size of 100 x 23 is shown at the current factor of 1.5 straight away, as 150 x
    // 34.5, which becomes 35. After that, Apply(1.0) gives back exactly 100 x 23 at the button's
    // old place.
    scaler.ResizeBase(w.button, {100, 23});
    EXPECT_EQ(w.button->size(), QSize(150, 35));
    scaler.Apply(1.0);
    EXPECT_EQ(w.button->geometry(), QRect(7, 9, 100, 23));
    // Resizing a child leaves the root's held full size at 400 x 300.
    EXPECT_EQ(scaler.baseSize(), QSize(400, 300));
}

TEST(WidgetScaler, WidgetsAddedLaterTakeTheirOwnPlaceAsFullSize)
{
    Window w;
    WidgetScaler scaler(&w.root);
    scaler.Apply(2.0);
    auto* late = new QLabel("late", w.frame);
    late->setGeometry(5, 50, 30, 10);
    scaler.Apply(2.0);
    // The label was placed at 5, 50, 30 x 10 while the zoom stood at 2.0, yet the next Apply
    // treats that place as full size and doubles it. Once deleted it is no longer held, and again,
    // also taken as full size, stays 1, 1, 5 x 5 at 1.0.
    EXPECT_EQ(late->geometry(), QRect(10, 100, 60, 20));
    delete late; // forgotten with it
    auto* again = new QLabel("again", w.frame);
    again->setGeometry(1, 1, 5, 5);
    scaler.Apply(1.0);
    EXPECT_EQ(again->geometry(), QRect(1, 1, 5, 5));
}

} // namespace
} // namespace veltra
