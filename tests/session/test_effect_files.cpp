// Effect files and the factory default without an amplifier: the dialogs,
// which file ends up where, and that a failure loses nothing.
#include "session/DefaultPresetNames.h"
#include "test_preset_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

// Both a lower-case .veltra name and a cancelled open dialog get this warning, as the first two
// load cases show.
const QString kFormatWarning =
    "The format of the file you selected is not correct. Please select again.";

// Each test starts from a 6912-byte image loaded from the data folder, plus an 8192-byte
// replacement written outside it. Different sizes and salts let every comparison tell the two
// apart.
class EffectFilesOffline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The image file must exist and load before any controller call, because the tests compare
        // the file against oldImage afterwards.
        ASSERT_TRUE(WriteFile(f.imagePath(), oldImage));
        ASSERT_TRUE(f.h.ctx.image().LoadImage().ok());
        ASSERT_TRUE(WriteFile(chosen, newImage));
    }
    // at() throws on a dialog that was never shown, instead of reading past the recorded list.
    const ScriptedDialogs::Shown& Shown(std::size_t i) const { return f.h.dialogs.shown.at(i); }

    PresetFixture f;
    TempFolder elsewhere;
    const Bytes oldImage = PatternImage(6912, 1);
    const Bytes newImage = PatternImage(8192, 2);
    const QString chosen = elsewhere.path() + "/Live.VELTRA";
};

// Each bad choice gets the open dialog and exactly one message, with no replace question. Neither
// the image file nor the recorded effect-file path may change.
TEST_F(EffectFilesOffline, LoadRefusesWhatCannotBeAnEffectFileBeforeAnythingChanges)
{
    ASSERT_TRUE(WriteFile(elsewhere.path() + "/live.veltra", newImage));
    ASSERT_TRUE(WriteFile(elsewhere.path() + "/Empty.VELTRA", {}));
    // One byte over 512 KiB, 524289 bytes, so it is refused as too large, with a message apart
    // from the short-file one.
    ASSERT_TRUE(WriteFile(elsewhere.path() + "/Huge.VELTRA", Bytes(512 * 1024 + 1, 0)));
    // At 100 bytes this is below the 6912 of an effect database. The message must name both counts
    // and the path.
    ASSERT_TRUE(WriteFile(elsewhere.path() + "/Garbage.VELTRA", Bytes(100, 0x5A)));
    const struct
    {
        std::optional<QString> choice;
        Dialogs::Icon icon;
        QString says;
    } cases[] = {
        {elsewhere.path() + "/live.veltra", Dialogs::Icon::Warning, kFormatWarning},
        {std::nullopt, Dialogs::Icon::Warning, kFormatWarning},
        {elsewhere.path() + "/Empty.VELTRA", Dialogs::Icon::Critical, "empty"},
        {elsewhere.path() + "/Huge.VELTRA", Dialogs::Icon::Critical, "larger than"},
        {elsewhere.path() + "/Garbage.VELTRA", Dialogs::Icon::Critical,
         "The file has 100 bytes, fewer than the 6912 bytes of an effect database: " +
             elsewhere.path() + "/Garbage.VELTRA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        // Clearing each round makes Shown(1) this round's message, not one left from an earlier
        // case.
        f.h.dialogs.clear();
        f.h.dialogs.texts = {c.choice};
        f.files->LoadEffectFile();
        ASSERT_EQ(f.h.dialogs.shown.size(), 2u) << "no question follows";
        EXPECT_EQ(Shown(1).caption, "VELTRAMKII-Effect Load");
        EXPECT_EQ(Shown(1).icon, c.icon);
        EXPECT_TRUE(Shown(1).text.contains(c.says)) << Shown(1).text.toStdString();
        EXPECT_EQ(ReadFile(f.imagePath()), oldImage);
        EXPECT_TRUE(f.h.ctx.effectFilePath().isEmpty());
    }
    // Checked once after all cases: no refusal asked the window to refresh.
    EXPECT_EQ(f.refreshCalls, 0);
}

TEST_F(EffectFilesOffline, LoadWithoutAnAmplifierTakesTheFileAndRefillsBothLists)
{
    // No keeps everything; Yes takes the file.
    f.h.dialogs.texts = {chosen, chosen};
    f.h.dialogs.answers = {Dialogs::Answer::No, Dialogs::Answer::Yes};
    f.files->LoadEffectFile();
    // After No, the image file is untouched and the lists are not refilled. The second load below
    // is then answered Yes.
    EXPECT_EQ(ReadFile(f.imagePath()), oldImage);
    EXPECT_EQ(f.fillCalls, 0);
    f.files->LoadEffectFile();

    // Two open dialogs and two questions over both loads. Shown(0) and Shown(1) come from the
    // first load, answered No.
    ASSERT_EQ(f.h.dialogs.shown.size(), 4u);
    EXPECT_EQ(Shown(0).kind, "open");
    EXPECT_EQ(Shown(0).caption, "VELTRA-Effect Load");
    EXPECT_EQ(Shown(0).text, "Effect File(*.VELTRA)");
    EXPECT_EQ(Shown(0).initial, "*.VELTRA");
    EXPECT_EQ(Shown(0).folder, f.h.folder.path());
    EXPECT_EQ(Shown(1).icon, Dialogs::Icon::Question);
    EXPECT_EQ(Shown(1).buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(Shown(1).caption, "VELTRAMKII-Effect Load");
    EXPECT_EQ(Shown(1).text, "You are recalling an effect database. Do you want it to replace "
                             "the current one?");

    EXPECT_EQ(ReadFile(f.imagePath()), newImage);
    // The chosen file is still in place with the same bytes, so the load copies it rather than
    // moving it.
    EXPECT_EQ(ReadFile(chosen), newImage);
    const auto memory = f.h.ctx.image().memory();
    // The in-memory image must begin with the new file's bytes. Only the first 4096 are compared.
    EXPECT_EQ(Bytes(memory.begin(), memory.begin() + 4096), Slice(newImage, 0, 4096));
    EXPECT_EQ(f.refreshCalls, 1);
    EXPECT_EQ(f.fillCalls, 1);
    EXPECT_EQ(f.h.ctx.effectFilePath(), chosen);
    // The staging folder exists after the load but is empty.
    EXPECT_TRUE(QDir(f.files->stagingFolder()).isEmpty()) << "FeedBack created, copy moved on";
}

TEST_F(EffectFilesOffline, SavingToANewNameStoresTheWorkingSlotAsSlotZeroAndCopiesTheImage)
{
    // Byte 1 is set to 3 and the working slot 512..767 to i ^ 0x5A (byte 513 becomes 0x5B). The
    // saved file must carry the slot but 0 at byte 1.
    f.h.ctx.image().SetByte(1, 3);
    for (int i = 0; i < 256; ++i)
        f.h.ctx.image().SetByte(layout::Address(512 + i), std::uint8_t(i ^ 0x5A));
    const QString target = elsewhere.path() + "/Saved.VELTRA";
    f.h.dialogs.texts = {target};
    f.files->SaveEffectFile();

    ASSERT_EQ(f.h.dialogs.shown.size(), 1u) << "no question for a new name";
    EXPECT_EQ(Shown(0).kind, "save");
    EXPECT_EQ(Shown(0).caption, "VELTRA-Effect Save");
    EXPECT_EQ(Shown(0).text, "Effect(*.VELTRA)");
    EXPECT_EQ(Shown(0).initial, "*.VELTRA");
    const Bytes image = ReadFile(f.imagePath());
    EXPECT_EQ(image[1], 0);
    for (std::size_t i = 0; i < 256; ++i)
        EXPECT_EQ(image[512 + i], std::uint8_t(i ^ 0x5A)) << i;
    // The file at the chosen name holds the same bytes as the image file in the data folder.
    EXPECT_EQ(ReadFile(target), image);
    EXPECT_TRUE(f.h.ctx.effectFilePath().isEmpty()) << "a new file is not recorded";
}

TEST_F(EffectFilesOffline, SavingOverAnExistingFileAsksNoReopensYesReplaces)
{
    const Bytes existing(100, 0xEE);
    const QString target = elsewhere.path() + "/Old.VELTRA";
    ASSERT_TRUE(WriteFile(target, existing));
    // The operator first declines, is asked for a name again, then accepts.
    f.h.dialogs.texts = {target, target};
    f.h.dialogs.answers = {Dialogs::Answer::No, Dialogs::Answer::Yes};
    f.files->SaveEffectFile();

    // save, question answered No, save again, question answered Yes: four dialogs.
    ASSERT_EQ(f.h.dialogs.shown.size(), 4u);
    EXPECT_EQ(Shown(0).kind, "save");
    EXPECT_EQ(Shown(1).caption, "VELTRAMKII-Effect Save");
    EXPECT_EQ(Shown(1).buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(Shown(1).text, "The database with the same name already exists. Do you want to "
                             "replace it?. Do you want it to replace the current one?\r\nRemane "
                             "Please Select[N]!");
    EXPECT_EQ(Shown(2).kind, "save");
    EXPECT_EQ(ReadFile(target), ReadFile(f.imagePath()));
    // Replacing an existing file records its path, unlike the save to a new name above.
    EXPECT_EQ(f.h.ctx.effectFilePath(), target);

    // A cancelled dialog ends the save.
    f.h.dialogs.clear();
    // A nullopt text is a cancelled file dialog. The save then stops after that one dialog.
    f.h.dialogs.texts = {std::nullopt};
    f.files->SaveEffectFile();
    EXPECT_EQ(f.h.dialogs.shown.size(), 1u);
}

TEST_F(EffectFilesOffline, AFailedReplacementLosesNothingAndSaysWhy)
{
    const QString target = elsewhere.path() + "/Old.VELTRA";
    const Bytes existing(100, 0xEE);
    ASSERT_TRUE(WriteFile(target, existing));
    // FeedBack cannot be made: a file has its name.
    ASSERT_TRUE(WriteFile(f.files->stagingFolder(), {1}));
    f.h.dialogs.texts = {target, chosen};
    // Yes to replace on save, Ok to its failure message, Yes to replace on load.
    f.h.dialogs.answers = {Dialogs::Answer::Yes, Dialogs::Answer::Ok, Dialogs::Answer::Yes};
    f.files->SaveEffectFile();
    f.files->LoadEffectFile();

    const QStringList texts = f.h.dialogs.messageTexts();
    // messageTexts holds only message boxes, so the two file dialogs are not counted here.
    ASSERT_EQ(texts.size(), 4); // replace?, failure; replace?, failure
    EXPECT_TRUE(texts[1].contains("The existing file is kept")) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains("Not a folder"));
    EXPECT_TRUE(texts[3].contains("The current one is kept")) << texts[3].toStdString();
    EXPECT_EQ(ReadFile(target), existing);
    EXPECT_EQ(ReadFile(f.imagePath()).size(), 6912u);
    // The image keeps its 6912 bytes, and offsets 512..3511 still match oldImage: nothing of the
    // chosen 8192-byte file got in.
    EXPECT_EQ(Slice(ReadFile(f.imagePath()), 512, 3000), Slice(oldImage, 512, 3000));
    EXPECT_EQ(f.refreshCalls, 0);
    EXPECT_TRUE(f.h.ctx.effectFilePath().isEmpty());

    // A read-only data folder: FeedBack cannot be created there.
    QFile::remove(f.files->stagingFolder());
    // The owner can list the folder and enter it, but cannot create entries in it.
    ASSERT_TRUE(QFile::setPermissions(f.h.folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    f.h.dialogs.clear();
    f.h.dialogs.texts = {chosen};
    f.files->LoadEffectFile();
    // Write permission comes back before any ASSERT can return early, so the folder is writable
    // again whatever the checks find.
    QFile::setPermissions(f.h.folder.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(f.h.dialogs.shown.size(), 3u);
    EXPECT_TRUE(Shown(2).text.contains("read-only")) << Shown(2).text.toStdString();
    EXPECT_EQ(ReadFile(f.imagePath()).size(), 6912u);
    // The failed load leaves no staging folder behind.
    EXPECT_FALSE(QFileInfo::exists(f.files->stagingFolder()));
}

TEST_F(EffectFilesOffline, FactoryDefaultTakesTheFileKeepsTheListsAndTheRecordedPath)
{
    // No and Cancel leave everything and clear the busy flag.
    for (auto answer : {Dialogs::Answer::No, Dialogs::Answer::Cancel}) {
        f.h.dialogs.clear();
        // begin() sets the busy flag before each call, so the test can see that FactoryDefault
        // clears it on No and on Cancel.
        f.h.ctx.locks().begin();
        f.h.dialogs.answers = {answer};
        f.files->FactoryDefault();
        ASSERT_EQ(f.h.dialogs.shown.size(), 1u);
        EXPECT_FALSE(f.h.ctx.locks().busy());
    }
    // This is the Cancel round's question, since the dialogs were cleared at the start of each
    // round.
    const auto& reset = Shown(0);
    EXPECT_EQ(reset.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(reset.buttons, Dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(reset.caption, "VELTRAMKII");
    EXPECT_EQ(reset.text,
              QString::fromUtf8(
                  "You are going to reset to defaults. It is strongly recommended that you save "
                  "the current effects!\r\nPlease note the following instructions:\r\n[ Yes ]：Do "
                  "not save. Set to defaults directly!\r\n[ No ]：Exit menu.Please go to [File "
                  "Management]-->[Save]\r\n[Cancel]：Return to the interface."));
    // Neither No nor Cancel wrote Main.ini.
    EXPECT_FALSE(QFileInfo::exists(MainIniPath(f.h.folder.path())));

    const QString factory = elsewhere.path() + "/Factory.VELTRA";
    ASSERT_TRUE(WriteFile(factory, newImage));
    // A recorded path set beforehand shows that the factory default leaves it as it was.
    f.h.ctx.setEffectFilePath("/somewhere/Live.VELTRA");
    f.h.dialogs.clear();
    f.h.dialogs.texts = {factory};
    // Yes to the reset question, Yes to replacing the current database.
    f.h.dialogs.answers = {Dialogs::Answer::Yes, Dialogs::Answer::Yes};
    f.files->FactoryDefault();
    ASSERT_EQ(f.h.dialogs.shown.size(), 3u);
    EXPECT_EQ(Shown(1).initial, "Factory.VELTRA");
    // This question lacks the rename suffix that the save's replace question carries.
    EXPECT_EQ(Shown(2).text, "The database with the same name already exists. Do you want to "
                             "replace it?");
    EXPECT_EQ(Shown(2).caption, "VELTRAMKII-Effect Load");
    EXPECT_EQ(ReadFile(f.imagePath()), newImage);
    EXPECT_EQ(f.refreshCalls, 1);
    EXPECT_EQ(f.fillCalls, 0) << "the lists keep their names";
    EXPECT_EQ(f.h.ctx.effectFilePath(), "/somewhere/Live.VELTRA");
    // Preset 6 gets the Corvane- name, as do presets 6 to 10 in the Main.ini check of the presets
    // tests.
    EXPECT_EQ(DefaultPresetName(f.h.folder.path(), 6), "Corvane-6");
}

} // namespace
} // namespace veltra::test
