// Preset names as the lists and the preset label show them.
#include "session/PresetNames.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace veltra;

TEST(PresetNames, ShownInTheCodePageTheyAreStoredIn)
{
    TempFolder folder;
    ParameterImage image(folder.path().toStdString());
    // "€5 Café" in Windows-1252, then zero fill, as preset 2.
    const std::uint8_t name[] = {0x80, '5', ' ', 'C', 'a', 'f', 0xE9};
    const layout::Address at = layout::PresetNameAddress(2);
    for (std::size_t i = 0; i < sizeof name; ++i)
        image.SetByte(at + layout::Address(i), name[i]);
    ASSERT_TRUE(image.WriteFileRange(at, layout::kPresetNameSize, at).ok());

    const QString text = PresetNameText(image, 2);
    // The zero fill is no part of the name: a font would draw each as an empty box.
    EXPECT_EQ(text, QString::fromUtf8("€5 Café"));
    EXPECT_EQ(PresetNameList(image).at(1), text);
}
