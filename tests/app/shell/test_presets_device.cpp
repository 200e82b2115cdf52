// Presets and effect files in the running application against the emulated
// amplifier: the frames it receives, what its flash then holds, and what the
// window shows. Also the preset lists' own behaviour in the window.
#include "app/shell/ControlApplication.h"
#include "app/shell/MainWindow.h"
#include "device/ValueCodec.h"
#include "emulator/EmulatorThread.h"
#include "link/SocketHidBackend.h"
#include "session/DefaultPresetNames.h"
#include "session/SyncSession.h"
#include "session/test_preset_fixture.h"
#include "ui/Twips.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

// An amplifier flash whose slot n has CH1 delay 10 + n ms and volume 20.
Bytes AmplifierFlash(int salt)
{
    // Slots 0 to 10 sit 256 bytes apart from 512; slot 0 is the working block and slot n's CH1
    // delay is 10 + n, so a recall of preset 4 shows 14.
    Bytes flash = PatternImage(8192, salt);
    for (int n = 0; n <= 10; ++n) {
        const std::size_t base = 512 + 256 * std::size_t(n);
        // Each slot holds four groups: delays at 192 and volumes at 208, four bytes per group,
        // limiter records six bytes each from 228, eleven three-byte bands per group (33 bytes),
        // two crossover records at 132 and 148, and an equaliser flag per group at 164.
        for (int g = 0; g < 4; ++g) {
            const auto delay = codec::FloatToBytes(float(10 + n));
            const auto volume = codec::FloatToBytes(20.0f);
            std::copy(delay.begin(), delay.end(), flash.begin() + base + 192 + 4 * g);
            std::copy(volume.begin(), volume.end(), flash.begin() + base + 208 + 4 * g);
            // A limiter record the sliders can show: the refresh sends what it shows.
            const Bytes limiter{45, 3, 6, 4, 25, 0};
            std::copy(limiter.begin(), limiter.end(), flash.begin() + base + 228 + 6 * g);
            // Likewise bands, filters and the equaliser flag: gain step 0, index 100, Q
            // index 20; corner 5, slope 1, on, fourth byte 3.
            for (int b = 0; b < 11; ++b) {
                const Bytes band{0, 100, 20};
                std::copy(band.begin(), band.end(), flash.begin() + base + 33 * g + 3 * b);
            }
            const Bytes crossover{5, 1, 0, 3};
            std::copy(crossover.begin(), crossover.end(), flash.begin() + base + 132 + 4 * g);
            std::copy(crossover.begin(), crossover.end(), flash.begin() + base + 148 + 4 * g);
            // Zero leaves the equaliser not bypassed; the recall test sets it to 1 to exercise
            // switching it on.
            flash[base + 164 + std::size_t(g)] = 0;
        }
    }
    return flash;
}

class PresetsOnDevice : public ::testing::Test
{
protected:
    // Without an amplifier the application runs in demo mode and no emulator is started; with one,
    // it waits for the startup retrieval to finish, then clears the dialog record so tests see
    // only their own dialogs.
    void StartApplication(bool withAmplifier = true)
    {
        std::vector<std::string> sockets;
        if (withAmplifier) {
            ASSERT_TRUE(WriteFile(dir.filePath("flash.bin"), AmplifierFlash(3)));
            emulator::EmulatorSettings s;
            s.socketPath = dir.filePath("amp.sock").toStdString();
            s.flashPath = dir.filePath("flash.bin").toStdString();
            emu = std::make_unique<emulator::EmulatorThread>(s);
            std::string error;
            ASSERT_TRUE(emu->start(&error)) << error;
            sockets.push_back(s.socketPath);
        }
        SyncTimings timings;
        // A shorter pause between retrieval steps than the default, so a full retrieval fits in
        // the timeouts used here.
        timings.retrievalPauseMs = 300;
        app = std::make_unique<ControlApplication>(
            dialogs, std::make_unique<SocketHidBackend>(sockets), data.path(), [] {}, timings);
        if (!withAmplifier) {
            app->Demo();
            return;
        }
        app->Start(false);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return WorkingAcks() == 129 && !ctx().locks().busy(); }, 20000));
        dialogs.clear();
    }
    AppContext& ctx() { return app->context(); }
    // Forgets what the amplifier received, once every frame sent so far is there.
    void ClearReceived()
    {
        // Waits until the emulator has received every frame written so far before forgetting them,
        // so no late frame from earlier steps appears after the clear.
        ASSERT_TRUE(emu->clearRecordsAfter(ctx().channel().transmitter().framesWritten(), 5000));
    }
    MainWindow& window() { return *app->mainWindow(); }
    // Counts received payloads that begin with head, however long they are.
    std::size_t Count(const Bytes& head) const
    {
        std::size_t n = 0;
        for (const auto& p : emu->state().receivedPayloads())
            n += p.size() >= head.size() && std::equal(head.begin(), head.end(), p.begin());
        return n;
    }
    std::size_t WorkingAcks() const { return Count({0x05, 0x2F, 0xFE}); }
    // Index of the first received payload starting with head at or after from.
    int IndexOf(const Bytes& head, int from = 0) const
    {
        const auto all = emu->state().receivedPayloads();
        for (std::size_t i = std::size_t(from); i < all.size(); ++i)
            if (all[i].size() >= head.size() &&
                std::equal(head.begin(), head.end(), all[i].begin()))
                return int(i);
        return -1;
    }
    QComboBox* List(const char* name) { return window().findChild<QComboBox*>(name); }
    QString DelayBoxCh1() { return window().findChild<QLineEdit*>("Text1_3")->text(); }

    QTemporaryDir dir;
    TempFolder data;
    TempFolder elsewhere;
    ScriptedDialogs dialogs;
    std::unique_ptr<emulator::EmulatorThread> emu;
    std::unique_ptr<ControlApplication> app;
};

// Recalling preset 4 while the equaliser is bypassed sends the equaliser-on frame first, then
// exactly one recall command, then a retrieval; the window then shows the amplifier's current
// settings.
TEST_F(PresetsOnDevice, RecallSendsTheCommandThenShowsWhatTheAmplifierNowRuns)
{
    StartApplication();
    EXPECT_EQ(DelayBoxCh1(), "10");
    // A bypassed equaliser is switched on first, as the equaliser's On does.
    ctx().image().parameters().groups[0].eqBypass = 1;
    // Sets the bypass flag both in the parsed parameters and in the raw working block at 512 +
    // 164, so the two agree.
    ctx().image().SetByte(512 + 164, 1);
    ClearReceived();

    // Combo index 3 is preset 4, which the third byte of the recall frame carries.
    emit List("MusicEQDescriptionCombo")->activated(3); // preset 4
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return WorkingAcks() == 129 && !ctx().locks().busy(); }, 20000));

    const int eqOn = IndexOf({0x01, 0x1A, 0xFF, 0x00});
    const int recall = IndexOf({0x01, 0x29, 0x04});
    ASSERT_GE(eqOn, 0);
    ASSERT_GT(recall, eqOn);
    // The retrieval frame is searched for only after the recall frame, so it proves the order.
    EXPECT_GT(IndexOf({0x05, 0x2F, 0x02}, recall), recall) << "retrieval after the recall";
    EXPECT_EQ(Count({0x01, 0x29}), 1u);
    // The emulated amplifier copied slot 4 into its current settings; the
    // window shows them, not what the local file held for preset 4.
    EXPECT_EQ(DelayBoxCh1(), "14");
    // 14 comes from slot 4 of the emulator's flash, where the fixture wrote 10 + 4.
    EXPECT_FLOAT_EQ(ctx().image().MemoryFloat(512 + 192), 14.0f);
    // Byte 1 of the image holds the current preset number.
    EXPECT_EQ(ctx().image().memory()[1], 4);
    EXPECT_TRUE(List("MusicEQDescriptionCombo")->isHidden());
}

// Storing into preset 2 sends one store command, writes the typed name and the working block into
// the local image file, makes the amplifier copy its current settings into slot 2, and renames the
// preset everywhere it is shown.
TEST_F(PresetsOnDevice, StoreSendsTheCommandAndNamesThePreset)
{
    StartApplication();
    ClearReceived();
    dialogs.texts = {QString("Jazz")};
    emit List("MusicEQSaveDescriptionCombo")->activated(1); // preset 2
    ASSERT_TRUE(emu->waitFor(emulator::ReceivedAtLeast(1), 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count({0x01, 0x2A}) == 1; }, 5000));
    // The first store frame found is the one for preset 2, and the count above shows there is only
    // one.
    EXPECT_EQ(IndexOf({0x01, 0x2A, 0x02}), IndexOf({0x01, 0x2A}));

    const Bytes file = ReadFile(data.path() + "/SST25VF04.bin");
    // The preset name occupies 16 bytes at 3600: the four bytes of the typed name, then zero
    // padding.
    EXPECT_EQ(Slice(file, 3600, 16),
              Bytes({0x4A, 0x61, 0x7A, 0x7A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const auto memory = ctx().image().memory();
    // Preset 2 lives at 1024 in the file, that is 512 + 256 * 2; it must equal the working block
    // at 512.
    EXPECT_EQ(Slice(file, 1024, 256), Bytes(memory.begin() + 512, memory.begin() + 768));
    // The amplifier stored its current settings (what the window shows) as preset 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return emu->flash()[1] == 2; }, 5000));
    // In the emulator's flash the current preset byte becomes 2 and slot 2 equals the working slot
    // at 512.
    EXPECT_EQ(Slice(emu->flash(), 1024, 256), Slice(emu->flash(), 512, 256));

    auto* current = window().findChild<QLabel*>("Label14");
    EXPECT_TRUE(current->text().startsWith("Jazz"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(current)
                    ->text(QAccessible::Name)
                    .startsWith("Current preset: Jazz"))
        << "a screen reader hears the new name";
    EXPECT_TRUE(List("MusicEQSaveDescriptionCombo")->itemText(1).startsWith("Jazz"));
    EXPECT_TRUE(List("MusicEQDescriptionCombo")->itemText(1).startsWith("Jazz"));
    EXPECT_TRUE(List("MusicEQSaveDescriptionCombo")->isHidden());
}

// Loading an effect file locks the controls, uploads it in 218 block frames, reads it back once
// and finds it equal, then retrieves it, replaces the local image file, and records the chosen
// path.
TEST_F(PresetsOnDevice, LoadingAnEffectFileUploadsVerifiesAndRetrievesIt)
{
    StartApplication();
    // Salt 9 makes the effect differ from the amplifier's flash, built with salt 3, so the
    // comparisons below can tell them apart.
    const Bytes effect = AmplifierFlash(9);
    const QString chosen = elsewhere.path() + "/Live.VELTRA";
    ASSERT_TRUE(WriteFile(chosen, effect));
    ClearReceived();
    dialogs.texts = {chosen};
    dialogs.answers = {Dialogs::Answer::Yes};
    window().Command3Click(Command3::LoadEffectFile);
    EXPECT_TRUE(ctx().locks().busy());
    EXPECT_TRUE(ctx().locks().locked()) << "arrows and sliders wait for the transfer";

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return WorkingAcks() == 129 && !ctx().locks().busy(); }, 60000));
    EXPECT_EQ(Count({0x05, 0x2F, 0x01}), 218u);
    EXPECT_EQ(Count({0x05, 0x2F, 0xFD}), 1u) << "read back and found equal";
    EXPECT_FALSE(ctx().locks().locked());
    // Only the first 6912 bytes of the flash are compared with the effect file.
    EXPECT_EQ(Slice(emu->flash(), 0, 6912), Slice(effect, 0, 6912));
    EXPECT_EQ(ReadFile(data.path() + "/SST25VF04.bin"), effect);
    EXPECT_EQ(ctx().effectFilePath(), chosen);
    // The clock is the menu bar's own item; its text names the effect file.
    const auto* clock = window().findChild<QAction*>(QStringLiteral("m_TimeDisplay"));
    ASSERT_NE(clock, nullptr);
    // The clock text may be updated only on its next tick, so up to one second is allowed.
    EXPECT_TRUE(clock->text().endsWith(chosen) ||
                QTest::qWaitFor([&] { return clock->text().endsWith(chosen); }, 1000));
    // The effect's slot 0 also has CH1 delay 10, which the following retrieval shows.
    EXPECT_EQ(DelayBoxCh1(), "10");
    // None of the messages shown may contain this failure text.
    EXPECT_TRUE(dialogs.messageTexts().join("|").indexOf("失败") < 0);
}

// With a file named FeedBack placed in the data folder, loading an effect file arms no upload,
// sends no block frames, leaves the image file unchanged, and shows two messages, the second
// naming FeedBack.
TEST_F(PresetsOnDevice, AnEffectFileThatCannotReplaceTheImageIsNotUploaded)
{
    StartApplication();
    const QString chosen = elsewhere.path() + "/Live.VELTRA";
    ASSERT_TRUE(WriteFile(chosen, AmplifierFlash(9)));
    ASSERT_TRUE(WriteFile(data.path() + "/FeedBack", {0}));
    const Bytes before = ReadFile(data.path() + "/SST25VF04.bin");
    ClearReceived();
    dialogs.texts = {chosen};
    dialogs.answers = {Dialogs::Answer::Yes};
    window().Command3Click(Command3::LoadEffectFile);
    // No upload was armed, and of everything sent so far no block went out.
    EXPECT_FALSE(app->sync().findChild<QTimer*>("DownLoadTimer")->isActive());
    ASSERT_TRUE(emu->waitFor(
        emulator::ReceivedSinceStartAtLeast(ctx().channel().transmitter().framesWritten()), 5000));
    EXPECT_EQ(Count({0x05, 0x2F}), 0u);
    EXPECT_FALSE(ctx().locks().busy());
    EXPECT_FALSE(ctx().locks().locked());
    EXPECT_EQ(ReadFile(data.path() + "/SST25VF04.bin"), before);
    ASSERT_EQ(dialogs.messageTexts().size(), 2);
    EXPECT_TRUE(dialogs.messageTexts()[1].contains("FeedBack"));
}

// Confirming factory defaults and choosing no file still locks the controls; they stay locked
// until a retrieval, here the one after a recall, completes.
TEST_F(PresetsOnDevice, FactoryDefaultLocksUntilARetrievalEvenWithoutAFile)
{
    StartApplication();
    dialogs.answers = {Dialogs::Answer::Yes};
    dialogs.texts = {std::nullopt};
    app->mainWindow()->findChild<QAction*>("m_FactoryDefault")->trigger();
    EXPECT_TRUE(ctx().locks().locked());
    // The default name of preset 7 is read from the data folder after the reset.
    EXPECT_EQ(DefaultPresetName(data.path(), 7), "Corvane-7");
    // The next retrieval (here after a recall) unlocks.
    emit List("MusicEQDescriptionCombo")->activated(0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return WorkingAcks() == 258 && !ctx().locks().busy(); }, 20000));
    EXPECT_FALSE(ctx().locks().locked());
}

// In demo mode, a preset list opens at 5000 twips wide, ignores keys without recalling anything,
// collapses to 100 twips on a background click, and hides when focus leaves it; while the lock is
// held the store button does nothing.
TEST_F(PresetsOnDevice, PresetListsDropDownIgnoreTypingAndHideOnABackgroundClick)
{
    StartApplication(/*withAmplifier=*/false);
    QComboBox* recall = List("MusicEQDescriptionCombo");
    QComboBox* store = List("MusicEQSaveDescriptionCombo");
    ASSERT_EQ(recall->count(), 10);
    for (QWidget* w : std::initializer_list<QWidget*>{
             recall, store, window().findChild<QPushButton*>("Command3_8"),
             window().findChild<QPushButton*>("Command3_9"),
             window().findChild<QPushButton*>("Command3_10"),
             window().findChild<QPushButton*>("Command3_11")})
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();

    window().show();
    window().activateWindow();
    // Key and mouse clicks need an active window to take effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().Command3Click(Command3::RecallPreset);
    EXPECT_TRUE(recall->isVisible());
    EXPECT_EQ(recall->width(), TwipsToPixels(5000));
    recall->hidePopup();
    const int before = ctx().image().memory()[1];
    QTest::keyClick(recall, Qt::Key_Down);
    QTest::keyClick(recall, Qt::Key_D);
    // Byte 1 holds the current preset, so an unchanged value shows that no recall happened.
    EXPECT_EQ(ctx().image().memory()[1], before) << "typing recalls nothing";
    EXPECT_TRUE(recall->isVisible());

    // Clicking near the top-left corner of the central widget stands for a click on the window
    // background.
    QTest::mouseClick(window().centralWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(recall->isVisible());
    EXPECT_EQ(recall->width(), TwipsToPixels(100));

    // Sync busy: the buttons do nothing.
    ctx().locks().begin();
    window().Command3Click(Command3::StorePreset);
    EXPECT_FALSE(store->isVisible());
    ctx().locks().abandon();
    window().Command3Click(Command3::StorePreset);
    EXPECT_TRUE(store->isVisible());
    store->hidePopup();
    // Moving focus to another button must hide the store list within one second.
    window().findChild<QPushButton*>("Command3_8")->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !store->isVisible(); }, 1000))
        << "hidden when the focus leaves it";
}

} // namespace
} // namespace veltra::test
