// A new flash file starts from the factory database the control application
// ships with, so both sides start equal.
#include "EmulatorFixture.h"

#include "emulator/EmulatorCommandLine.h"
#include "emulator/FactoryFlash.h"

#include <QFile>

namespace veltra::emulator::test {
namespace {

// Returns an empty Bytes when the file cannot be opened, so a missing file shows up as a size or
// content mismatch in the caller's checks.
Bytes ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

TEST_F(EmulatorTest, NewFlashIsACopyOfTheFactoryFile)
{
    // Each byte is i * 7 cut to eight bits (byte 9 is 63, byte 40 is 280 - 256 = 24), so a shifted
    // or partial copy cannot compare equal; 6912 is also the size the shipped factory file is
    // checked for below.
    Bytes factory(6912, 0);
    for (std::size_t i = 0; i < factory.size(); ++i)
        factory[i] = std::uint8_t(i * 7);
    const QString factoryPath = dir_.filePath("Factory.VELTRA");
    QFile file(factoryPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(factory.data()), qint64(factory.size()));
    file.close();

    // Only factoryPath changes from the fixture's settings, so the start below builds the flash
    // file from the factory file just written.
    EmulatorSettings s = settings();
    s.factoryPath = factoryPath.toStdString();
    emulator_ = std::make_unique<EmulatorThread>(s);
    std::string error;
    ASSERT_TRUE(emulator_->start(&error)) << error;
    EXPECT_EQ(emulator_->flash(), factory);
    // The file is read after stop(): the flash file on disk, not only the emulator's own copy,
    // must equal the factory bytes.
    emulator_->stop();
    EXPECT_EQ(ReadFile(QString::fromStdString(s.flashPath)), factory);

    // An existing flash file keeps its content, whatever the factory file holds.
    factory[9] = 1;
    // The factory file is rewritten with byte 9 changed from 63 to 1; the second emulator must
    // still read 63 (9 * 7) from the flash file the first run left.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(factory.data()), qint64(factory.size()));
    file.close();
    EmulatorThread again(s);
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.flash()[9], std::uint8_t(9 * 7));
}

TEST_F(EmulatorTest, AMissingFactoryFileIsReportedAndCreatesNoFlash)
{
    EmulatorSettings s = settings();
    s.factoryPath = dir_.filePath("none.VELTRA").toStdString();
    EmulatorThread emulator(s);
    std::string error;
    // The failed start must report an error that names the missing file, and it must leave no
    // flash file behind.
    EXPECT_FALSE(emulator.start(&error));
    EXPECT_NE(error.find("none.VELTRA"), std::string::npos) << error;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(s.flashPath)));
}

TEST(FactoryFlash, BuiltInContentEqualsTheShippedFactoryDatabase)
{
    // The built-in content is cut to the shipped file's 6912 bytes before comparing; nothing is
    // asserted about any bytes beyond them.
    const Bytes shipped = ReadFile(VELTRA_FACTORY_FILE);
    ASSERT_EQ(shipped.size(), 6912u);
    const Bytes builtIn = FactoryFlash();
    EXPECT_EQ(Bytes(builtIn.begin(), builtIn.begin() + 6912), shipped);
}

TEST(FactoryFlash, FlashFromOptionNamesTheFactoryFile)
{
    const EmulatorCommandLine chosen =
        ParseEmulatorCommandLine({"veltra-amp-emulator", "--flash-from", "/x/Factory.VELTRA"});
    ASSERT_EQ(chosen.outcome, EmulatorCommandLine::Run) << chosen.message;
    EXPECT_EQ(chosen.settings.factoryPath, "/x/Factory.VELTRA");
    // Without the option: the file the build puts beside the programs.
    const EmulatorCommandLine standard = ParseEmulatorCommandLine({"veltra-amp-emulator"});
    EXPECT_EQ(standard.settings.factoryPath, std::string(VELTRA_FACTORY_FILE));
}

} // namespace
} // namespace veltra::emulator::test
