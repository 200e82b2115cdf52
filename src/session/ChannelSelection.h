#pragma once
// Which output an edit applies to: CH1, CH2 or both linked, kept at addresses 7
// (selected group) and 8 (link flag) of the system block.
#include "store/ParameterImage.h"

#include <optional>

namespace veltra {

enum class ChannelSelection
{
    CH1,
    CH2,
    Both
};

// nullopt for a stored pair that names no selection (the window then keeps
// its indicators as they were).
std::optional<ChannelSelection> SelectionFromImage(const ParameterImage& image);
void StoreSelection(ParameterImage& image, ChannelSelection selection);
// The group edits apply to: 0 for CH1 and CH1+CH2, 1 for CH2; a stored group
// above 3 is never used as an index.
int SelectedGroup(const ParameterImage& image);
bool IsLinked(const ParameterImage& image);
// The decoded values of group g, or none for a number that names no group.
GroupParameters* GroupValues(ParameterImage& image, int group);

} // namespace veltra
