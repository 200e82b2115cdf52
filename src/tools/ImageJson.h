#pragma once
// The inspector's JSON form of a decoded image, in the words of
// `veltra status --json`: its members (master, masterLimit, pink, preset,
// ch1 and ch2 of the working slot), then what only an image holds:
// selectedGroup, linked, databaseStamp and slots[11] { slot, name, groups[4]
// { the members of ch1 } }. Names lose their zero or blank fill; a value
// outside every table is null.
#include "tools/ImageFile.h"

#include <string>

namespace veltra::tools {

std::string ImageToJson(const DecodedImage& image);

} // namespace veltra::tools
