// The limiter region and the pink-noise window inside the running application,
// connected to the emulated amplifier: found by their names, driven like an
// operator, checked on the wire.
#include "RunningApplication.h"
#include "app/shell/ControlApplication.h"
#include "app/shell/MainWindow.h"
#include "app/widgets/ArrowButton.h"
#include "app/widgets/Lamp.h"
#include "link/SocketHidBackend.h"
#include "session/SyncSession.h"
#include "support/InProcessAmplifier.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "ui/Twips.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Test fixture built on the running application, with helpers that look up widgets by object name
// and read the payloads the emulated amplifier received.
class LimiterWindows : public RunningApplication
{
protected:
    // Uses EXPECT rather than ASSERT because the helper returns a value, so a missing widget is
    // reported by name and comes back as null; callers that dereference the result ASSERT on it
    // themselves.
    template <typename T> T* Find(QWidget* in, const QString& name)
    {
        auto* w = in->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Parameter payloads the amplifier got since ClearReceived().
    std::vector<Bytes> Received(std::size_t atLeast)
    {
        // Waits up to three seconds; on timeout the failure is recorded but the payloads received
        // so far are still returned, so the caller's size check shows how many arrived.
        EXPECT_TRUE(amp.emu->waitFor(emulator::ReceivedAtLeast(atLeast), 3000));
        std::vector<Bytes> out;
        for (auto& p : amp.emu->state().receivedPayloads())
            if (!(p.size() >= 2 && p[0] == 0x01 && p[1] == 0x33)) // keep-alive
                out.push_back(p);
        return out;
    }
};

// Checks the limiter region's names and accessible labels, then traces a slider move, an arrow
// click, a click ignored under the transfer lock, and the bypass button through to the frames sent
// and the stored image.
TEST_F(LimiterWindows, LimiterRegionCarriesItsNamesAndSendsWhatTheOperatorSets)
{
    QWidget* region = Find<QWidget>(main, "FrameLimiter");
    ASSERT_NE(region, nullptr);
    // The slider at position i here pairs with the arrows suffixed _i below, so MainUp_0 steps the
    // threshold slider.
    const char* const names[] = {"Threshold", "AttackTime", "ReleaseTime", "Ratio", "Knee"};
    for (int i = 0; i < 5; ++i) {
        auto* slider = Find<QSlider>(region, QStringLiteral("MIC1%1Slider").arg(names[i]));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->orientation(), Qt::Vertical);
        EXPECT_FALSE(slider->accessibleName().isEmpty());
        // Called only for its built-in check that the label exists.
        Find<QLabel>(region, QStringLiteral("MIC1%1Label").arg(names[i]));
        for (const char* arrow : {"MainUp", "MainDown"}) {
            auto* a = Find<ArrowButton>(region, QStringLiteral("%1_%2").arg(arrow).arg(i));
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->accessibleName().isEmpty());
        }
    }
    auto* threshold = Find<QSlider>(region, "MIC1ThresholdSlider");
    EXPECT_EQ(threshold->accessibleName(), "Limiter threshold (dB)");
    // With a maximum of 75 the label reads value minus 75: setting 45 below shows -30(dB).
    EXPECT_EQ(threshold->maximum(), 75);
    auto* on = Find<QPushButton>(region, "Command3_2");
    auto* bypass = Find<QPushButton>(region, "Command3_3");
    auto* onLamp = Find<Lamp>(region, "Shape1_6");
    auto* bypassLamp = Find<Lamp>(region, "Shape1_5");
    ASSERT_TRUE(on && bypass && onLamp && bypassLamp);
    EXPECT_EQ(bypass->accessibleName(), "Limiter bypass");

    // Selecting CH1+CH2 makes one slider move send one frame per channel, which is why two
    // payloads are expected below.
    main->ChannelButtonClick(2); // CH1+CH2
    // setValue(45) emits no change, and sends nothing, if the slider already holds 45, so it is
    // moved off that value before the clear.
    if (threshold->value() == 45)
        threshold->setValue(44);
    ClearReceived();
    threshold->setValue(45);
    EXPECT_EQ(Find<QLabel>(region, "MIC1ThresholdLabel")->text(), "-30(dB)");
    std::vector<Bytes> got = Received(2);
    ASSERT_EQ(got.size(), 2u);
    // The third byte is the channel, 0 here and 1 in the second frame, and the fourth carries the
    // slider value 0x2D, that is 45.
    EXPECT_EQ(Bytes(got[0].begin(), got[0].begin() + 4), (Bytes{0x01, 0x2D, 0x00, 0x2D}));
    EXPECT_EQ(got[1][2], 1);
    // From the fourth byte on, both frames are identical: the channels differ only in the channel
    // byte.
    EXPECT_TRUE(std::equal(got[0].begin() + 3, got[0].end(), got[1].begin() + 3));

    // The up arrow steps the slider; a click while a transfer runs is ignored.
    ClearReceived();
    auto* up = Find<ArrowButton>(region, "MainUp_0");
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(threshold->value(), 46);
    EXPECT_EQ(Received(2).size(), 2u);
    // Switches the limiter on first so the on lamp is lit; the bypass click made under the lock
    // must leave it lit.
    QTest::mouseClick(on, Qt::LeftButton);
    // Holds the transfer lock as a running sync would, so the bypass click is dropped; abandon()
    // releases it without finishing a transfer.
    app->context().locks().begin();
    QTest::mouseClick(bypass, Qt::LeftButton);
    EXPECT_TRUE(onLamp->lit());
    app->context().locks().abandon();

    ClearReceived();
    QTest::mouseClick(bypass, Qt::LeftButton);
    EXPECT_TRUE(bypassLamp->lit());
    EXPECT_FALSE(onLamp->lit());
    got = Received(2);
    ASSERT_EQ(got.size(), 2u);
    // Bypass is the last byte of each channel's frame.
    EXPECT_EQ(got[0].back(), 1);
    EXPECT_EQ(got[1].back(), 1);
    // Limiter records are six bytes long, from offset 228 of the working slot at 512; byte 5 of
    // the records for groups 0 and 1 holds bypass in the stored image.
    EXPECT_EQ(app->context().image().ReadByte(512 + 228 + 5), 1);
    EXPECT_EQ(app->context().image().ReadByte(512 + 234 + 5), 1);
}

// Opens the pink-noise window from the menu with a stored generator value of 7, then checks its
// placement and flags, text filtering and colours, a typed level, the arrow step, and reopening.
TEST_F(LimiterWindows, PinkNoiseWindowOpensFromTheMenuAndSendsTypedLevels)
{
    // Generator 1 stored as 7: shown bypassed and stored as 1.
    ParameterImage& image = app->context().image();
    // Level 60 is shown as 0 dB: the box shows the stored level minus 60, so -12 is stored as 48
    // and -11 as 49.
    image.parameters().system.pinkNoise1 = 7;
    image.parameters().system.pinkNoise2 = 0;
    image.parameters().system.pinkNoiseLevel = 60;
    ClearReceived();
    main->findChild<QAction*>("m_PinkNoise")->trigger();
    auto* window = Find<QWidget>(main, "Form2");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->parentWidget(), main);
    EXPECT_EQ(window->windowTitle(), "PinkNoise");
    // Placed at an offset of 1500 by 2500 twips from the main window, converted to pixels.
    EXPECT_EQ(window->pos(), main->pos() + QPoint(TwipsToPixels(1500), TwipsToPixels(2500)));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool)); // off the task bar
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(Find<Lamp>(window, "Shape1_9")->lit());
    EXPECT_FALSE(Find<Lamp>(window, "Shape1_10")->lit());
    EXPECT_TRUE(Find<Lamp>(window, "Shape1_1")->lit());
    // Opening the window rewrote the stored 7 for generator 1 as 1, as the displayed bypass state
    // implies.
    EXPECT_EQ(image.ReadByte(12), 1);

    auto* box = Find<QLineEdit>(window, "Text1_0");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->accessibleName(), "Pink noise level (dB)");
    EXPECT_EQ(box->toolTip(), "Please type in the number and press Enter.");
    EXPECT_EQ(box->text(), "0");

    // "On" of generator 2 with generator 1 bypassed.
    QTest::mouseClick(Find<QPushButton>(window, "cmdOn_1"), Qt::LeftButton);
    // Typed -12 and Enter: level 48, shown -12 in yellow.
    box->setFocus();
    box->selectAll();
    // Characters that cannot form a level are rejected, so the selected "0" stays and the colour
    // stays yellow.
    QTest::keyClicks(box, "a.+"); // no part of a level: dropped
    EXPECT_EQ(box->text(), "0");
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 255, 0));
    QTest::keyClicks(box, "-12");
    // Red marks a typed value that has not been confirmed with Enter yet.
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 0, 0));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "-12");
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 255, 0));
    // Enter stored -12 as 60 - 12 = 48 and turned the text back to yellow.
    EXPECT_EQ(image.ReadByte(14), 48);
    // The right arrow raises it by one.
    QTest::mouseClick(Find<ArrowButton>(window, "MainRight_9"), Qt::LeftButton);
    EXPECT_EQ(box->text(), "-11");
    // The last byte of the three level frames runs 0x3C, 0x30, 0x31, that is 60, 48 and 49: the
    // level before typing, after Enter, and after the arrow.
    EXPECT_EQ(Received(3), (std::vector<Bytes>{{0x01, 0x28, 0xFE, 0x01, 0x00, 0x3C},
                                               {0x01, 0x28, 0xFE, 0x01, 0x00, 0x30},
                                               {0x01, 0x28, 0xFE, 0x01, 0x00, 0x31}}));

    // Closing changes nothing; opening again shows the stored values.
    window->close();
    // The same window object is shown again and reads its text from the stored level, so -11 comes
    // back.
    main->findChild<QAction*>("m_PinkNoise")->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(box->text(), "-11");
}

} // namespace
} // namespace veltra::test
