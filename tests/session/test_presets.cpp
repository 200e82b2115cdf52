// Recalling and storing presets without an amplifier: what the image, its file
// and Main.ini hold afterwards, and what the operator is asked and told.
#include "session/DefaultPresetNames.h"
#include "store/IniFile.h"
#include "test_preset_fixture.h"

#include <gtest/gtest.h>

namespace veltra::test {
namespace {

class PresetsOffline : public ::testing::Test
{
protected:
    // The image file holds PatternImage, and the working slot is set to 255 - i. It then differs
    // from every stored slot, so a copy from the wrong place shows up.
    void SetUp() override
    {
        ASSERT_TRUE(WriteFile(f.imagePath(), PatternImage()));
        ASSERT_TRUE(f.h.ctx.image().LoadImage().ok());
        // The working slot holds what the operator set: distinct from every stored slot.
        for (int i = 0; i < 256; ++i)
            f.h.ctx.image().SetByte(layout::Address(512 + i), std::uint8_t(255 - i));
    }
    // Returns the 256-byte working slot at offsets 512..767 of the in-memory image.
    Bytes Working() const
    {
        const auto m = f.h.ctx.image().memory();
        return Bytes(m.begin() + 512, m.begin() + 768);
    }

    PresetFixture f;
};

TEST_F(PresetsOffline, StoreWritesTheSlotTheCurrentNumberAndTheNameAsAnswered)
{
    // The name field is 16 bytes: "Jazz" is zero-filled, 20 letters are cut to the first 16, and é
    // is written as 0xE9 while the two Chinese characters each become '?'.
    const struct
    {
        int preset;
        std::optional<QString> answer;
        Bytes name;
        bool replacedMessage;
    } cases[] = {
        {2, "Jazz", {0x4A, 0x61, 0x7A, 0x7A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {10,
         "ABCDEFGHIJKLMNOPQRST",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'},
         false},
        // Cancelling stores an empty name: the slot is already stored.
        {5, std::nullopt, Bytes(16, 0), false},
        // No single-byte code: replaced and said so; é has one (0xE9).
        {3,
         QString::fromUtf8("Café 测试"),
         {'C', 'a', 'f', 0xE9, ' ', '?', '?', 0, 0, 0, 0, 0, 0, 0, 0, 0},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        f.h.dialogs.clear();
        f.h.dialogs.texts = {c.answer};
        const int fills = f.fillCalls;
        EXPECT_TRUE(f.presets->Store(c.preset));

        const Bytes file = ReadFile(f.imagePath());
        // Slot at 512 + 256 * preset and name at 3568 + 16 * preset. For preset 2 these are 1024
        // and 3600.
        const std::size_t slot = 512 + 256 * std::size_t(c.preset);
        const std::size_t name = 3568 + 16 * std::size_t(c.preset);
        EXPECT_EQ(Slice(file, slot, 256), Working());
        EXPECT_EQ(Slice(file, name, 16), c.name);
        // Byte 1 holds the current preset number, in both the file and memory.
        EXPECT_EQ(file[1], c.preset);
        EXPECT_EQ(f.h.ctx.image().memory()[1], c.preset);
        // The label shows the name without its zero fill.
        QByteArray shown(reinterpret_cast<const char*>(c.name.data()), 16);
        while (shown.endsWith('\0'))
            shown.chop(1);
        // toLatin1 maps é back to 0xE9, so the label compares byte for byte with the stored name.
        EXPECT_EQ(f.label.toLatin1(), shown);
        // Each store refills the preset lists once.
        EXPECT_EQ(f.fillCalls, fills + 1);

        ASSERT_FALSE(f.h.dialogs.shown.empty());
        const auto& input = f.h.dialogs.shown.front();
        EXPECT_EQ(input.kind, "input");
        EXPECT_EQ(input.caption, "VELTRAMKII");
        EXPECT_EQ(input.text, "Please input the mode name");
        // The extra message appears only when some character had no single-byte code.
        EXPECT_EQ(f.h.dialogs.shown.size(), c.replacedMessage ? 2u : 1u);
        if (c.replacedMessage) {
            EXPECT_TRUE(f.h.dialogs.shown.back().text.contains("replaced by \"?\""));
        }
    }
    // Preset 10 in plain numbers.
    const Bytes file = ReadFile(f.imagePath());
    // Preset 10 at 512 + 2560 = 3072 and 3568 + 160 = 3728. Later stores to other presets left it
    // intact.
    EXPECT_EQ(Slice(file, 3072, 256), Working());
    EXPECT_EQ(Slice(file, 3728, 16), Bytes({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',
                                            'L', 'M', 'N', 'O', 'P'}));
}

TEST_F(PresetsOffline, StoreProposesTheNamesTheFactoryDefaultWrote)
{
    f.h.dialogs.answers = {Dialogs::Answer::Yes}; // reset, then the file dialog is cancelled
    f.h.dialogs.texts = {std::nullopt};
    f.files->FactoryDefault();
    // reset question, open dialog, format warning. This warning ends in a full-width exclamation
    // mark, unlike the load warning.
    ASSERT_EQ(f.h.dialogs.shown.size(), 3u);
    EXPECT_EQ(f.h.dialogs.shown[2].text,
              QString::fromUtf8(
                  "The format of the file you selected is not correct. Please select again！"));
    // Keys User0..User9 hold the names of presets 1..10: User-1 to User-5, then Corvane-6 to
    // Corvane-10.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(ReadIniValue(MainIniPath(f.h.folder.path()).toStdString(), "ModeDescription",
                               "User" + std::to_string(k - 1)),
                  (k <= 5 ? "User-" : "Corvane-") + std::to_string(k));

    // Store offers the name from Main.ini as the input dialog's initial text. Preset 7 maps to key
    // User6.
    for (const auto& [preset, proposal] : {std::pair{7, "Corvane-7"}, std::pair{2, "User-2"}}) {
        f.h.dialogs.clear();
        f.h.dialogs.texts = {std::nullopt};
        EXPECT_TRUE(f.presets->Store(preset));
        ASSERT_FALSE(f.h.dialogs.shown.empty());
        EXPECT_EQ(f.h.dialogs.shown[0].initial, proposal);
    }
}

TEST_F(PresetsOffline, RecallChangesOnlyTheWorkingBlockAndTheCurrentNumber)
{
    const Bytes before = ReadFile(f.imagePath());
    f.presets->Recall(5);
    const Bytes stored = Slice(before, 512 + 256 * 5, 256);
    const Bytes working = Working();
    // The recalled fields come from slot 5; 168..191 and 252..255 stay the operator's.
    for (std::size_t i = 0; i < 256; ++i) {
        // Offsets 168..191 and 252..255 of the slot keep the operator's bytes. All others come
        // from stored slot 5.
        const bool kept = (i >= 168 && i < 192) || i >= 252;
        EXPECT_EQ(working[i], kept ? std::uint8_t(255 - i) : stored[i]) << i;
    }
    EXPECT_EQ(f.h.ctx.image().memory()[1], 5);
    EXPECT_EQ(f.h.ctx.image().parameters().system.currentPreset, 5);
    // Recall changes memory only. The file keeps its bytes.
    EXPECT_EQ(ReadFile(f.imagePath()), before) << "the file waits for a store or the exit";
    EXPECT_EQ(f.refreshCalls, 1);
    EXPECT_TRUE(f.h.dialogs.shown.empty());
    // Without an amplifier, the recall asks for no retrieval.
    EXPECT_FALSE(f.h.sync.retrievalRequested()) << "no amplifier to ask";
}

TEST_F(PresetsOffline, AStoreThatCannotWriteTheFileSaysSoAndAsksNoName)
{
    // The image file loses its write permission, so the store fails while writing.
    ASSERT_TRUE(QFile::setPermissions(f.imagePath(), QFile::ReadOwner | QFile::ReadUser));
    const Bytes before = ReadFile(f.imagePath());
    const FileResult stored = f.presets->Store(4);
    EXPECT_FALSE(stored);
    EXPECT_NE(stored.error().find("read-only"), std::string::npos) << stored.error();
    ASSERT_EQ(f.h.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.h.dialogs.shown[0].kind, "message");
    EXPECT_TRUE(f.h.dialogs.shown[0].text.contains("read-only"));
    EXPECT_EQ(ReadFile(f.imagePath()), before);
    // Byte 1 stays 0, the value PatternImage gives it, because the failed store did not change the
    // current preset.
    EXPECT_EQ(f.h.ctx.image().memory()[1], 0) << "the current preset stays as it was";
    EXPECT_EQ(f.fillCalls, 0);
}

// A settings file or image far larger than ours is not read whole: the
// proposal stays empty with a diagnostics line, the store is refused.
TEST_F(PresetsOffline, OversizedSettingsAndImageAreNotReadWhole)
{
    const QString ini = MainIniPath(f.h.folder.path());
    const std::string head = "[ModeDescription]\r\nUser3=Big\r\n";
    // A Main.ini one byte over 1 MiB with a valid head. The head's User3 entry must not be
    // offered, because the file is not read whole.
    ASSERT_TRUE(WriteFile(ini, [&] {
        Bytes text(1024 * 1024 + 1, ';');
        std::copy(head.begin(), head.end(), text.begin());
        return text;
    }()));
    f.h.dialogs.texts = {std::nullopt};
    // Store still succeeds: only the proposed name is left empty.
    EXPECT_TRUE(f.presets->Store(4)) << "only the proposal is left empty";
    ASSERT_EQ(f.h.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.h.dialogs.shown[0].kind, "input");
    EXPECT_EQ(f.h.dialogs.shown[0].initial, "");
    EXPECT_TRUE(f.h.ctx.diagnostics().lines().contains("File too large: " + ini))
        << f.h.ctx.diagnostics().lines().join("\n").toStdString();

    Bytes image = PatternImage();
    // The image file grows to 512 KiB + 1 bytes, so the next store refuses it and leaves it byte
    // for byte as written.
    image.resize(512 * 1024 + 1, 0x11);
    ASSERT_TRUE(WriteFile(f.imagePath(), image));
    f.h.dialogs.clear();
    EXPECT_FALSE(f.presets->Store(5));
    ASSERT_EQ(f.h.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.h.dialogs.shown[0].kind, "message");
    EXPECT_TRUE(f.h.dialogs.shown[0].text.contains("File too large"))
        << f.h.dialogs.shown[0].text.toStdString();
    EXPECT_EQ(ReadFile(f.imagePath()), image);
}

} // namespace
} // namespace veltra::test
