/*
 * Maps preset numbers to Main.ini keys and reads or writes the proposed names in the
 * ModeDescription section.
 */
#include "session/DefaultPresetNames.h"

#include "device/ImageLayout.h"
#include "store/AnsiText.h"
#include "store/IniFile.h"

namespace veltra {

namespace {

const std::string kSection = "ModeDescription";

std::string KeyFor(int preset)
{
    // The key counts from 0: preset 1 is "User0" and preset 10 is "User9".
    return "User" + std::to_string(preset - 1);
}

} // namespace

QString MainIniPath(const QString& dataFolder)
{
    return dataFolder + "/Main.ini";
}

QString DefaultPresetName(const QString& dataFolder, int preset)
{
    // The settings file holds single-byte text of the same code page as the names.
    const std::string value =
        ReadIniValue(MainIniPath(dataFolder).toStdString(), kSection, KeyFor(preset));
    return QString::fromStdString(AnsiToUtf8(value));
}

FileResult WriteFactoryPresetNames(const QString& dataFolder)
{
    const std::string path = MainIniPath(dataFolder).toStdString();
    FileResult first = FileResult::Success();
    for (int k = 1; k <= layout::kPresetCount; ++k) {
        // The prefix switches after 5: k = 5 writes "User-5" and k = 6 writes "Corvane-6".
        const std::string name = (k <= 5 ? "User-" : "Corvane-") + std::to_string(k);
        FileResult r = WriteIniValue(path, kSection, KeyFor(k), name);
        // Only the first failure is kept, and the loop goes on writing the remaining keys.
        if (!r && first)
            first = r;
    }
    return first;
}

} // namespace veltra
