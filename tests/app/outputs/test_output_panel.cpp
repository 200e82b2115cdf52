// The bottom row's widgets driven like an operator: keys into Text1 boxes,
// clicks and drags on the MainLeft/MainRight arrows.
#include "app/outputs/OutputPanel.h"
#include "app/test_output_fixture.h"
#include "app/widgets/ArrowButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QTest>

namespace veltra::test {
namespace {

using namespace output;

// Builds the real panel on the fixture's controller after choosing a selection, then finds its
// widgets by object name.
class OutputPanelTest : public OutputFixture
{
protected:
    void Show(ChannelSelection selection)
    {
        Select(selection);
        // Select runs first so the panel is built with that selection's locks and arrows.
        panel = std::make_unique<OutputPanel>(*controller, ctx->locks());
        panel->show();
    }
    QLineEdit* Box(int i) const
    {
        // Boxes are named Text1_ plus the box index; a missing one fails the test and returns
        // null.
        auto* box = panel->findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i));
        EXPECT_NE(box, nullptr) << i;
        return box;
    }
    ArrowButton* Arrow(const char* side, int i) const
    {
        // Arrows are named MainLeft_ or MainRight_ plus the arrow index.
        auto* arrow = panel->findChild<ArrowButton*>(QStringLiteral("%1_%2").arg(side).arg(i));
        EXPECT_NE(arrow, nullptr) << side << i;
        return arrow;
    }
    static QColor TextColour(QWidget* w) { return w->palette().color(QPalette::Text); }
    static QColor BaseColour(QWidget* w) { return w->palette().color(QPalette::Base); }

    // The panel goes before the fixture's own teardown runs.
    void TearDown() override
    {
        panel.reset();
        OutputFixture::TearDown();
    }

    std::unique_ptr<OutputPanel> panel;
};

// Editable boxes are yellow on black, red while being edited, locked ones grey on white and
// CH1+CH2 mirrors black.
const QColor kYellow(255, 255, 0), kRed(255, 0, 0), kGrey(182, 182, 183), kBlack(0, 0, 0),
    kWhite(255, 255, 255);

TEST_F(OutputPanelTest, ABoxEmptiedWithoutAKeyIsJudgedOnEnterLikeAnyTextThatIsNoNumber)
{
    const struct
    {
        int box;
        const QString& refusal;
    } boxes[] = {{VolumeBox(0), text::kVolumeRange},
                 {DelayBox(0), text::kDelayRange},
                 {PhaseBox(0), text::kPhaseChar}};
    Open();
    Show(ChannelSelection::CH1);
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        QLineEdit* box = Box(b.box);
        box->setFocus();
        // Setting the text directly bypasses the key handler, so Enter is the first the controller
        // hears of the empty box.
        box->setText({}); // as a screen reader or the box's own Delete leaves it
        dialogs.clear();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{b.refusal});
        EXPECT_EQ(TextColour(box), kRed) << "still being edited";
        EXPECT_TRUE(Received().empty());
    }
}

TEST_F(OutputPanelTest, TypedDelayGoesOutOnEnterAndTheBoxShowsTheRoundedValue)
{
    Open();
    Show(ChannelSelection::CH1);
    QLineEdit* box = Box(DelayBox(0));
    EXPECT_EQ(box->toolTip(), "Please type in the number and press Enter.");
    EXPECT_EQ(TextColour(box), kYellow);
    EXPECT_EQ(BaseColour(box), kBlack);

    box->selectAll();
    // The delay box drops "a" and "+", leaving 12.5.
    QTest::keyClicks(box, "12a+.5"); // "a" and "+" never reach a delay box
    EXPECT_EQ(box->text(), "12.5");
    // The box turns red while edited and nothing goes out until Enter.
    EXPECT_EQ(TextColour(box), kRed);
    EXPECT_TRUE(Received().empty());

    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Received(), (std::vector<Bytes>{Hex("01 2C 00 00 00 48 41")}));
    EXPECT_EQ(box->text(), "13");
    EXPECT_EQ(TextColour(box), kYellow);
    EXPECT_FLOAT_EQ(group(0).delay, 12.5f);

    // The phase box takes "-" and Backspace.
    QLineEdit* phase = Box(PhaseBox(0));
    phase->setFocus();
    // The cursor goes to the end so Backspace deletes the current "+" before "-" is typed.
    phase->end(false);
    QTest::keyClick(phase, Qt::Key_Backspace);
    QTest::keyClicks(phase, "-");
    // The keypad Enter key commits like Return.
    QTest::keyClick(phase, Qt::Key_Enter);
    EXPECT_EQ(phase->text(), "-");
    EXPECT_EQ(Received().back(), Hex("01 28 00 00 00 00 00 01"));
}

TEST_F(OutputPanelTest, LockedBoxesAreGreyAndRefuseTyping)
{
    Open();
    Show(ChannelSelection::CH1);
    QLineEdit* locked = Box(VolumeBox(1));
    EXPECT_TRUE(locked->isReadOnly());
    EXPECT_EQ(TextColour(locked), kGrey);
    EXPECT_EQ(BaseColour(locked), kWhite);
    // A read-only box still passes the key to the controller, which answers with the lock dialog.
    QTest::keyClick(locked, Qt::Key_5);
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{"Operation invalidation! Please selecct correct channel."});
    EXPECT_EQ(locked->text(), "0");
    EXPECT_EQ(TextColour(locked), kGrey);

    // CH1+CH2: CH2's delay and phase show CH1's values in black.
    panel.reset();
    Show(ChannelSelection::Both);
    EXPECT_EQ(TextColour(Box(DelayBox(1))), kBlack);
    EXPECT_EQ(TextColour(Box(PhaseBox(1))), kBlack);
    EXPECT_EQ(TextColour(Box(VolumeBox(0))), kGrey);
    EXPECT_EQ(TextColour(Box(kMasterBox)), kYellow);
}

TEST_F(OutputPanelTest, ArrowsFollowTheSelectionStepOnReleaseAndLockDuringTransfers)
{
    Open();
    Show(ChannelSelection::CH1);
    // In CH1 only the CH1 arrow pairs, 3, 5 and 7, are visible.
    for (int i = kFirstArrow; i <= kLastArrow; ++i) {
        const bool shown = i == 3 || i == 5 || i == 7;
        EXPECT_EQ(Arrow("MainLeft", i)->isVisible(), shown) << i;
        EXPECT_EQ(Arrow("MainRight", i)->isVisible(), shown) << i;
    }
    const auto captions = panel->findChildren<QLabel*>();
    int rowCaptions = 0;
    for (QLabel* label : captions) {
        const QColor colour = label->palette().color(QPalette::WindowText);
        if (label->text() == "Master Volume dB") {
            EXPECT_EQ(colour, kGrey);
        } else if (label->text() == "CH1" || label->text() == "CH2") {
            EXPECT_EQ(colour, label->text() == "CH1" ? kBlack : kGrey);
            ++rowCaptions;
        }
    }
    // Three columns of CH1 and CH2 captions make six.
    EXPECT_EQ(rowCaptions, 6);

    ArrowButton* right = Arrow("MainRight", VolumeArrow(0));
    // A press only brightens the arrow; the step and payload wait for the release.
    QTest::mousePress(right, Qt::LeftButton);
    EXPECT_TRUE(right->bright());
    EXPECT_TRUE(Received().empty()); // the step comes with the release
    QTest::mouseRelease(right, Qt::LeftButton);
    EXPECT_FALSE(right->bright());
    EXPECT_EQ(Box(VolumeBox(0))->text(), "1");
    EXPECT_EQ(Received(), (std::vector<Bytes>{Hex("01 28 00 00 00 80 3F 00")}));

    // Locking all disables every arrow, so the click leaves the volume at 1.
    ctx->locks().lockAll();
    EXPECT_FALSE(right->isEnabled());
    EXPECT_FALSE(Arrow("MainLeft", PhaseArrow(0))->isEnabled());
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_FLOAT_EQ(group(0).volume, 1.0f);
    ctx->locks().unlockAll();
    EXPECT_TRUE(right->isEnabled());
}

TEST_F(OutputPanelTest, MasterArrowStepsWhileThePointerMovesWithTheButtonHeld)
{
    Open();
    sys().masterVolume = 79;
    Show(ChannelSelection::Both);
    ArrowButton* right = Arrow("MainRight", kMasterArrow);
    ASSERT_TRUE(right->isVisible());
    QTest::mousePress(right, Qt::LeftButton);
    // Three moves with the button held would step three times, but from 79 only the first reaches
    // 80 and sends.
    for (int x : {3, 5, 7}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 4), right->mapToGlobal(QPointF(x, 4)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(right, &move);
    }
    QTest::mouseRelease(right, Qt::LeftButton);
    EXPECT_EQ(Box(kMasterBox)->text(), "80");
    EXPECT_EQ(Received(), (std::vector<Bytes>{Hex("01 28 FF 50")}));
}

TEST_F(OutputPanelTest, EveryControlHasItsOwnAccessibleName)
{
    Open();
    Show(ChannelSelection::CH1);
    QStringList names;
    for (int i = 0; i < kBoxCount; ++i)
        names << Box(i)->accessibleName();
    for (int i = kFirstArrow; i <= kLastArrow; ++i)
        names << Arrow("MainLeft", i)->accessibleName() << Arrow("MainRight", i)->accessibleName();
    // Seven boxes and seven arrow pairs give 7 + 14 = 21 names.
    EXPECT_EQ(names.size(), 21);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size())
        << names.join('|').toStdString();
    EXPECT_FALSE(names.contains(QString()));
    EXPECT_EQ(Box(kMasterBox)->accessibleName(), "Master volume (dB)");
    EXPECT_EQ(Box(VolumeBox(0))->accessibleName(), "CH1 output volume (dB)");
    EXPECT_EQ(Box(DelayBox(1))->accessibleName(), "CH2 delay (ms)");
    EXPECT_EQ(Box(PhaseBox(1))->accessibleName(), "CH2 phase");
    EXPECT_EQ(Arrow("MainRight", VolumeArrow(0))->accessibleName(), "Increase CH1 volume");
    EXPECT_EQ(Arrow("MainLeft", DelayArrow(1))->accessibleName(), "Decrease CH2 delay");
    EXPECT_EQ(Arrow("MainLeft", PhaseArrow(0))->accessibleName(), "Set CH1 phase to -");
    EXPECT_EQ(Arrow("MainRight", kMasterArrow)->accessibleName(), "Increase master volume");
}

} // namespace
} // namespace veltra::test
