/*
 * Maps the system block's selected-group and link bytes to a selection and back. StoreSelection
 * writes the image bytes and the decoded system values together, so the two stay in step.
 */
#include "session/ChannelSelection.h"

namespace veltra {

std::optional<ChannelSelection> SelectionFromImage(const ParameterImage& image)
{
    const uint8_t group = image.ReadByte(layout::sys::kSelectedGroup);
    const uint8_t link = image.ReadByte(layout::sys::kLinkFlag);
    // The link flag decides first: link 1 means Both whatever the group. With link 0, group 0
    // gives CH1 and group 1 gives CH2. Any other pair gives nullopt.
    if (link == 1)
        return ChannelSelection::Both;
    if (link != 0)
        return std::nullopt;
    if (group == 0)
        return ChannelSelection::CH1;
    if (group == 1)
        return ChannelSelection::CH2;
    return std::nullopt;
}

void StoreSelection(ParameterImage& image, ChannelSelection selection)
{
    // Both stores group 0, so reading it back gives Both, and SelectedGroup gives 0.
    const uint8_t link = selection == ChannelSelection::Both ? 1 : 0;
    const uint8_t group = selection == ChannelSelection::CH2 ? 1 : 0;
    image.SetByte(layout::sys::kLinkFlag, link);
    image.SetByte(layout::sys::kSelectedGroup, group);
    image.parameters().system.link = link;
    image.parameters().system.selectedGroup = group;
}

int SelectedGroup(const ParameterImage& image)
{
    const uint8_t group = image.ReadByte(layout::sys::kSelectedGroup);
    // A group byte outside the group count falls back to group 0 rather than serving as an index.
    return group < layout::kGroupCount ? group : 0;
}

bool IsLinked(const ParameterImage& image)
{
    return image.ReadByte(layout::sys::kLinkFlag) == 1;
}

GroupParameters* GroupValues(ParameterImage& image, int group)
{
    auto& groups = image.parameters().groups;
    // A negative or too large group gives nullptr, which callers must check.
    if (group < 0 || group >= int(groups.size()))
        return nullptr;
    return &groups[std::size_t(group)];
}

} // namespace veltra
