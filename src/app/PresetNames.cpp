/*
 * Reads preset names straight from the parameter image, one character per stored byte. It can
 * return a single name, the list of all names or the current preset's label.
 */
#include "app/PresetNames.h"

namespace veltra {

QString PresetNameText(const ParameterImage& image, int preset)
{
    QString text;
    for (int i = 0; i < static_cast<int>(layout::kPresetNameSize); ++i)
        text += QChar(static_cast<ushort>(image.ReadByte(layout::PresetNameAddress(preset) + i)));
    return text;
}

QStringList PresetNameList(const ParameterImage& image)
{
    QStringList names;
    // Presets are numbered from 1, so list index 0 holds preset 1.
    for (int k = 1; k <= layout::kPresetCount; ++k)
        names << PresetNameText(image, k);
    return names;
}

QString PresetLabelText(const ParameterImage& image)
{
    const int current = image.parameters().system.currentPreset;
    // A current preset outside 1..kPresetCount, such as 0, gives an empty label.
    return current >= 1 && current <= layout::kPresetCount ? PresetNameText(image, current)
                                                           : QString();
}

} // namespace veltra
