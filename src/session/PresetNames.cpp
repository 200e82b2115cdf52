/*
 * Reads preset names from their fixed-size fields in the image, drops trailing zero bytes and
 * converts the code page to a QString.
 */
#include "session/PresetNames.h"

#include "store/AnsiText.h"

namespace veltra {

QString PresetNameText(const ParameterImage& image, int preset)
{
    // Names are stored in the Windows-1252 code page (0x80 is the euro sign).
    std::string bytes;
    for (int i = 0; i < static_cast<int>(layout::kPresetNameSize); ++i)
        bytes += static_cast<char>(image.ReadByte(layout::PresetNameAddress(preset) + i));
    // An all-zero field gives npos, and npos + 1 wraps to 0, erasing everything.
    bytes.erase(bytes.find_last_not_of('\0') + 1);
    return QString::fromStdString(AnsiToUtf8(bytes));
}

QStringList PresetNameList(const ParameterImage& image)
{
    QStringList names;
    for (int k = 1; k <= layout::kPresetCount; ++k)
        names << PresetNameText(image, k);
    return names;
}

QString PresetLabelText(const ParameterImage& image)
{
    const int current = image.parameters().system.currentPreset;
    // A current preset such as 0 gives an empty label.
    return current >= 1 && current <= layout::kPresetCount ? PresetNameText(image, current)
                                                           : QString();
}

} // namespace veltra
