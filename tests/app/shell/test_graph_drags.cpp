// Dragging the response graph's handles in the running application against the emulated
// amplifier: the pointer is moved over the real widgets, the values land in the channel and on
// the wire.
#include "RunningApplication.h"
#include "app/graph/GraphHandle.h"
#include "app/graph/GraphView.h"
#include "app/shell/ControlApplication.h"
#include "app/shell/MainWindow.h"
#include "device/ValueCodec.h"
#include "link/SocketHidBackend.h"
#include "scales/HandleGeometry.h"
#include "session/SyncSession.h"
#include "support/InProcessAmplifier.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class GraphDrags : public RunningApplication
{
protected:
    void SetUp() override
    {
        RunningApplication::SetUp();
        if (HasFatalFailure())
            return;
        graph = main->findChild<GraphView*>("Picture1");
        ASSERT_NE(graph, nullptr);
    }

    GraphHandle* Handle(const QString& name)
    {
        auto* h = graph->findChild<GraphHandle*>(name);
        EXPECT_NE(h, nullptr) << name.toStdString();
        return h;
    }
    void Press(GraphHandle* h)
    {
        QTest::mousePress(h, Qt::LeftButton, {}, QPoint(h->width() / 2, h->height() / 2));
    }
    // Moves the pointer, still pressed on h, to a graph point in twips.
    void MoveTo(GraphHandle* h, double x, double y)
    {
        QTest::mouseMove(h, (graph->ToPixels(x, y) - QPointF(h->pos())).toPoint());
    }
    void Release(GraphHandle* h)
    {
        QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(h->width() / 2, h->height() / 2));
    }
    GroupParameters& Ch1() { return app->context().image().parameters().groups[0]; }
    GraphModel& model() { return main->graphModel(); }

    GraphView* graph = nullptr;
};

TEST_F(GraphDrags, BandHandleFollowsThePointerAndStopsAtTheEndsOfItsSliders)
{
    main->ChannelButtonClick(0);
    GraphHandle* h = Handle("BandMid_0");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->accessibleName(), "Band 1 handle");
    auto* readout = graph->findChild<QLabel*>("DisplayLbl");
    ASSERT_NE(readout, nullptr);

    const int gridDraws = graph->backgroundDraws();
    QSignalSpy redraws(&model(), &GraphModel::curveChanged);
    Press(h);
    EXPECT_EQ(h->picture(), HandlePicture::Dragged);
    EXPECT_TRUE(readout->isVisible());
    // One to one: 1000 twips of pointer travel moves the handle about 1000 twips.
    const double startLeft = model().mid(0).position.left;
    const double startTop = model().mid(0).position.top;
    const QPointF grab = graph->ToTwips(h->geometry().center());
    MoveTo(h, grab.x() + 1000, grab.y());
    EXPECT_NEAR(model().mid(0).position.left - startLeft, 1000, 40);
    // Vertically the gain slider snaps the handle to its 14.6-twip steps.
    EXPECT_NEAR(model().mid(0).position.top, startTop, 60);

    struct Stop
    {
        double x, y;
        int frequency, gain;
    };
    // Far left: 31.5 Hz (17); near the top +10 dB (50), near the bottom -10 dB (-50). Reports
    // off the graph are ignored, so the pointer stays just inside it.
    for (const Stop& s : {Stop{450, 10, 17, 50}, Stop{5000, 4200, -1, -50}}) {
        for (double x = model().mid(0).position.left; std::abs(x - s.x) > 1;
             x += (s.x > x ? 1 : -1) * std::min(500.0, std::abs(s.x - x)))
            MoveTo(h, x, s.y);
        MoveTo(h, s.x, s.y);
        if (s.frequency >= 0) {
            EXPECT_EQ(Ch1().bands[0].frequency, s.frequency);
        }
        EXPECT_EQ(codec::GainStep(Ch1().bands[0].gain), s.gain);
    }
    EXPECT_EQ(readout->text().toStdString().substr(readout->text().indexOf('\n') + 1), "-10.0(dB)");
    Release(h);
    EXPECT_EQ(h->picture(), HandlePicture::Released);
    // The curve was redrawn along the way; the grid was drawn once and kept.
    EXPECT_GT(redraws.count(), 0);
    EXPECT_EQ(graph->backgroundDraws(), gridDraws);
    EXPECT_FALSE(readout->isVisible());

    // What the drag left in the channel is what the amplifier got last.
    ASSERT_TRUE(amp.hasAllSentBy(app->context().channel()));
    Bytes lastEq;
    for (const Bytes& p : amp.emu->state().receivedPayloads())
        if (p.size() > 2 && p[0] == 0x01 && p[1] == 0x1A && p[2] == 0x00)
            lastEq = p;
    // Class 0x01, equaliser 0x1A, CH1; then per band the gain step as a signed
    // byte, the frequency index and the Q index. Band 1 was left at -10 dB (0xCE).
    ASSERT_EQ(lastEq.size(), 3u + 3u * 11u);
    EXPECT_EQ(Bytes(lastEq.begin(), lastEq.begin() + 4), (Bytes{0x01, 0x1A, 0x00, 0xCE}));
    for (std::size_t b = 0; b < 11; ++b) {
        const EqBandValues& band = Ch1().bands[b];
        EXPECT_EQ(lastEq[3 + 3 * b], std::uint8_t(std::int8_t(codec::GainStep(band.gain)))) << b;
        EXPECT_EQ(lastEq[4 + 3 * b], band.frequency) << b;
        EXPECT_EQ(lastEq[5 + 3 * b], band.q) << b;
    }
}

TEST_F(GraphDrags, ASidewaysMoveKeepsTheGainAndReleaseLeavesTheHandleOnItsValues)
{
    main->ChannelButtonClick(0);
    GraphHandle* h = Handle("BandMid_4");
    ASSERT_NE(h, nullptr);
    const int gainBefore = Ch1().bands[4].gain;
    const int frequencyBefore = Ch1().bands[4].frequency;
    Press(h); // grabbed in its middle, well below its top
    const QPointF grab = graph->ToTwips(h->geometry().center());
    MoveTo(h, grab.x() + 300, grab.y());
    EXPECT_NE(Ch1().bands[4].frequency, frequencyBefore);
    EXPECT_EQ(Ch1().bands[4].gain, gainBefore) << "the pointer moved only sideways";

    // On past the top left corner: 31.5 Hz and +10 dB, the pointer far beyond their places.
    for (double x = grab.x() + 300; x > 450; x -= std::min(500.0, x - 450))
        MoveTo(h, x, 10);
    MoveTo(h, 450, 10);
    ASSERT_EQ(Ch1().bands[4].frequency, 17);
    ASSERT_EQ(codec::GainStep(Ch1().bands[4].gain), 50);
    Release(h);
    const HandlePosition place = BandMidHandle(17, 50);
    EXPECT_NEAR(model().mid(4).position.left, place.left, 0.5);
    EXPECT_NEAR(model().mid(4).position.top, place.top, 0.5);
}

TEST_F(GraphDrags, SideHandlesSetQBetweenTheirInnerAndOuterLimits)
{
    main->ChannelButtonClick(0);
    GraphHandle* left = Handle("BandLeft_0");
    GraphHandle* right = Handle("BandRight_0");
    ASSERT_TRUE(left && right);
    ASSERT_TRUE(left->isVisible());
    EXPECT_EQ(left->cursor().shape(), Qt::SizeHorCursor);
    // The band to the middle of the graph first, so both sides have room.
    GraphHandle* mid0 = Handle("BandMid_0");
    Press(mid0);
    MoveTo(mid0, 5000, graph->ToTwips(mid0->geometry().center()).y());
    Release(mid0);
    const double mid = model().mid(0).position.left;
    const double y = model().left(0).position.top + 60;

    struct Case
    {
        GraphHandle* handle;
        double pointerFromMid; // beyond the limit: the handle stops there
        int q;
    };
    for (const Case& c :
         {Case{left, -20, 100}, Case{left, -1600, 4}, Case{right, 30, 100}, Case{right, 1500, 4}}) {
        Press(c.handle);
        MoveTo(c.handle, mid + c.pointerFromMid, y);
        Release(c.handle);
        EXPECT_EQ(Ch1().bands[0].q, c.q) << c.pointerFromMid;
    }
}

TEST_F(GraphDrags, FilterHandleStepsOnlyWhenThePointerAlsoMovesVertically)
{
    main->ChannelButtonClick(0);
    GraphHandle* hp = Handle("BandMid_11");
    GraphHandle* lp = Handle("BandMid_12");
    ASSERT_TRUE(hp && lp);
    EXPECT_EQ(lp->accessibleName(), "Low-pass handle");

    // Pressing a filter handle marks no band: every side handle is hidden.
    Press(hp);
    EXPECT_FALSE(Handle("BandLeft_0")->isVisible());
    Release(hp);

    Press(lp);
    const double y = model().mid(12).position.top + 40;
    const auto stepTo = [&](double fromHandle, int reports) {
        for (int i = 0; i < reports; ++i)
            MoveTo(lp, model().mid(12).position.left + fromHandle, y + (i % 2 ? 0 : 40));
    };
    // Left of the handle, up and down: one step down per report.
    const int start = Ch1().lowPass.corner;
    stepTo(-300, 8);
    const int down = std::max(start - 8, 0);
    EXPECT_EQ(Ch1().lowPass.corner, down);
    // Sideways only: no step, however far.
    for (int i = 1; i <= 5; ++i)
        MoveTo(lp, model().mid(12).position.left + 300 + 60 * i, y);
    EXPECT_EQ(Ch1().lowPass.corner, down);
    // Right of it: up to 29 (6000 Hz) and no further.
    stepTo(300, 40);
    EXPECT_EQ(Ch1().lowPass.corner, 29);
    EXPECT_EQ(graph->findChild<QLabel*>("DisplayLbl")->text(), "6000(Hz)");
    Release(lp);
}

} // namespace
} // namespace veltra::test

namespace veltra::test {
namespace {

TEST_F(GraphDrags, EqualiserBypassHidesTheBandHandlesAndOnShowsThemAll)
{
    main->ChannelButtonClick(0);
    main->Command3Click(Command3::EqualiserBypass);
    for (const char* name : {"BandMid_0", "BandMid_10", "BandLeft_0", "BandRight_0"})
        EXPECT_FALSE(Handle(name)->isVisible()) << name;
    EXPECT_FALSE(graph->findChild<QLabel*>("BandLbl_0")->isVisible());
    EXPECT_TRUE(Handle("BandMid_11")->isVisible());
    EXPECT_TRUE(Handle("BandMid_12")->isVisible());

    main->Command3Click(Command3::EqualiserOn);
    for (int band = 0; band < kBandHandleCount; ++band)
        for (const char* side : {"BandMid_%1", "BandLeft_%1", "BandRight_%1"})
            EXPECT_TRUE(Handle(QString(side).arg(band))->isVisible()) << side << band;
}

} // namespace
} // namespace veltra::test
