#pragma once
// UTF-8 to and from code points, for texts whose characters are counted or
// converted one by one (console lines, the monitor's line split).
#include <string>

namespace veltra {

std::u32string DecodeUtf8(const std::string& text);
void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(const std::u32string& text);

} // namespace veltra
