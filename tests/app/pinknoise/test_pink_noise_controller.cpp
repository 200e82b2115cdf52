// Pink-noise window state: loading normalises both generators, every action
// stores the system-block bytes 12..14 and sends 01 28 FE g1 g2 level.
#include "app/pinknoise/PinkNoiseController.h"
#include "app/test_output_fixture.h"

namespace veltra::test {
namespace {

// Expected text of the warning shown whenever Enter finds something in the box that is not a level
// from -60 to 0. It is compared whole, so it must match the controller's string character for
// character.
const QString kRange =
    QStringLiteral("The input number is beyound，Please type in number form -60 to 0！");

class PinkNoiseTest : public OutputFixture
{
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        // Built after the fixture's set-up, since the controller is constructed from the context
        // that OutputFixture provides.
        pink = std::make_unique<PinkNoiseController>(*ctx);
    }
    void TearDown() override
    {
        // Released before the fixture tears down, the reverse of the order in SetUp.
        pink.reset();
        OutputFixture::TearDown();
    }
    // Stored generator states and level, as the window finds them on opening.
    void Stored(std::uint8_t g1, std::uint8_t g2, std::uint8_t level)
    {
        sys().pinkNoise1 = g1;
        sys().pinkNoise2 = g2;
        sys().pinkNoiseLevel = level;
        ctx->image().SetByte(12, g1);
        ctx->image().SetByte(13, g2);
        ctx->image().SetByte(14, level);
        // The struct fields and image bytes 12..14 are filled together before loading, so Load
        // starts from what a real opening would find. Load then writes the normalised values back:
        // Stored(7, 0, 30) leaves 01 00 1E.
        pink->Load();
    }
    Bytes SystemBytes() const
    {
        auto memory = ctx->image().memory();
        // Copies bytes 12, 13 and 14; the end iterator at 15 is exclusive.
        return Bytes(memory.begin() + 12, memory.begin() + 15);
    }
    // Types into the level box as the window forwards it, then Enter.
    void Type(const QString& text)
    {
        QString now;
        for (QChar c : text) {
            const EntryKey key = c.isDigit() ? EntryKey::Digit
                                 : c == '-'  ? EntryKey::Minus
                                             : EntryKey::Other;
            // Only characters the controller accepts are appended to the box text, so a refused
            // key leaves the text as it was, just as the window would show it before Enter.
            if (pink->KeyPress(key))
                pink->SetBoxText(now += c);
        }
        pink->KeyPress(EntryKey::Enter);
    }

    std::unique_ptr<PinkNoiseController> pink;
};

TEST(PinkNoiseLevel, TypedLevels)
{
    EXPECT_EQ(pinknoise::ParseTypedLevel("-12"), -12);
    EXPECT_EQ(pinknoise::ParseTypedLevel("0"), 0);
    EXPECT_EQ(pinknoise::ParseTypedLevel("-060"), -60);
    EXPECT_EQ(pinknoise::ParseTypedLevel("5"), 5); // a number, refused by its range
    // A digit string too long for an int comes back as 1000000, which the range check still
    // refuses.
    EXPECT_EQ(pinknoise::ParseTypedLevel("99999999999999"), 1000000);
    // An empty text, a bare or misplaced minus, a point or a leading space is no number at all, so
    // each gives no value.
    for (const char* bad : {"", "-", "--5", "5-", "-1-2", "1.5", " 1"})
        EXPECT_FALSE(pinknoise::ParseTypedLevel(bad).has_value()) << '"' << bad << '"';
}

TEST_F(PinkNoiseTest, OpeningNormalisesBothGeneratorsAndSendsNothing)
{
    Open();
    // The level byte is the level plus 60, so 30 shows as -30. Generator byte 7 is neither 0 nor
    // 1; it is stored back as 1 and lights Bypass, while 0 lights On.
    Stored(7, 0, 30);
    EXPECT_TRUE(pink->bypassLit(0));
    EXPECT_FALSE(pink->onLit(0));
    EXPECT_TRUE(pink->onLit(1));
    EXPECT_EQ(pink->boxText(), "-30");
    EXPECT_FALSE(pink->editing());
    EXPECT_EQ(SystemBytes(), Hex("01 00 1E"));

    Stored(0, 255, 30); // generator 2's state is written back the same way
    EXPECT_TRUE(pink->bypassLit(1));
    EXPECT_EQ(SystemBytes(), Hex("00 01 1E"));
    EXPECT_EQ(sys().pinkNoise2, 1);
    // Normalising on load changes only the local image and struct; no frame goes to the amplifier.
    EXPECT_TRUE(Received().empty());
}

TEST_F(PinkNoiseTest, EveryActionStoresAndSendsBothStatesAndTheLevel)
{
    Open();
    // Level byte 60 is 0 dB, so the box starts at 0 with both generators bypassed.
    Stored(1, 1, 60);
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* sent; // 01 28 FE follows
        const char* shown;
    };
    // Each row continues from the previous one. On sets a generator byte to 0 and Bypass sets it
    // to 1. The arrows step the level byte by one and stop at 60 (0) and 0 (-60). Typed -12 gives
    // 48 (0x30). A press that changes nothing, such as the right arrow at 60, still sends the full
    // frame.
    const Step steps[] = {
        {"On of generator 2", [&] { pink->On(1); }, "01 00 3C", "0"},
        {"right arrow at 60", [&] { pink->ArrowReleased(ArrowSide::Right); }, "01 00 3C", "0"},
        {"left arrow", [&] { pink->ArrowReleased(ArrowSide::Left); }, "01 00 3B", "-1"},
        {"typed -12", [&] { Type("-12"); }, "01 00 30", "-12"},
        {"On of generator 1", [&] { pink->On(0); }, "00 00 30", "-12"},
        {"Bypass of generator 2", [&] { pink->Bypass(1); }, "00 01 30", "-12"},
        {"typed -60", [&] { Type("-60"); }, "00 01 00", "-60"},
        {"left arrow at 0", [&] { pink->ArrowReleased(ArrowSide::Left); }, "00 01 00", "-60"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Emptied first, so Received holds only this step's frames and exactly one is expected.
        ClearReceived();
        s.act();
        Bytes expected = Hex("01 28 FE");
        const Bytes values = Hex(s.sent);
        expected.insert(expected.end(), values.begin(), values.end());
        EXPECT_EQ(Received(), (std::vector<Bytes>{expected}));
        EXPECT_EQ(SystemBytes(), values);
        const auto flash = amp->flash();
        // The same three bytes must also reach the amplifier's flash at 12..14, not only the
        // working image.
        EXPECT_EQ(Bytes(flash.begin() + 12, flash.begin() + 15), values);
        EXPECT_EQ(pink->boxText().toStdString(), s.shown);
        EXPECT_FALSE(pink->editing()); // yellow again
    }
}

TEST_F(PinkNoiseTest, TypedTextsThatAreNoLevelGetTheRangeMessage)
{
    Open();
    Stored(0, 0, 48);
    // -61 and 5 are numbers outside -60..0, and the other three do not parse; every case ends in
    // the same warning.
    for (const char* text : {"-61", "5", "--5", "5-", "-"}) {
        SCOPED_TRACE(text);
        // Cleared on each pass, so every text must raise exactly one dialog.
        dialogs.clear();
        Type(text);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].caption, "warning");
        EXPECT_EQ(dialogs.shown[0].text, kRange);
        EXPECT_TRUE(pink->editing()); // stays red
        // The refused text leaves the stored level at 48, that is -12.
        EXPECT_EQ(sys().pinkNoiseLevel, 48);
    }
    // An emptied box is no number either.
    pink->KeyPress(EntryKey::Backspace);
    // Backspace keeps the box red, and the emptied text then fails like the others. Nothing is
    // sent, and bytes 12..14 stay 00 00 30.
    pink->SetBoxText("");
    pink->KeyPress(EntryKey::Enter);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(SystemBytes(), Hex("00 00 30"));

    // Emptied without a key (cut, a screen reader): Enter judges it all the same.
    Stored(0, 0, 48);
    // Reloaded just above, so this Enter starts from a box that is not red and was emptied without
    // any key press.
    dialogs.clear();
    pink->SetBoxText("");
    pink->KeyPress(EntryKey::Enter);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kRange);
    EXPECT_TRUE(pink->editing());
}

TEST_F(PinkNoiseTest, KeysOtherThanDigitsMinusAndBackspaceAreDiscarded)
{
    Open(false);
    Stored(0, 0, 48);
    // Point, plus and other keys return false, so the window drops them, and none of them turns
    // the box red.
    EXPECT_FALSE(pink->KeyPress(EntryKey::Point));
    EXPECT_FALSE(pink->KeyPress(EntryKey::Plus));
    EXPECT_FALSE(pink->KeyPress(EntryKey::Other));
    EXPECT_FALSE(pink->editing());
    pink->KeyPress(EntryKey::Enter); // not red: nothing happens
    EXPECT_TRUE(dialogs.shown.empty());
    // Minus is accepted and starts editing.
    EXPECT_TRUE(pink->KeyPress(EntryKey::Minus));
    EXPECT_TRUE(pink->editing());
}

} // namespace
} // namespace veltra::test
