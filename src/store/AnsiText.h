#pragma once
// Preset names and the database stamp are single-byte characters of the
// Windows-1252 code page, one byte per character. These convert between those
// bytes and UTF-8 text.
#include <string>
#include <string_view>

namespace veltra {

// Each byte becomes one character; 0 bytes stay as U+0000 characters.
std::string AnsiToUtf8(std::string_view bytes);

// Each character becomes one byte; characters without a single-byte code
// (Chinese characters, for example) become '?'. Invalid UTF-8 bytes too.
// replaced, when given, receives how many characters became '?' that way.
std::string Utf8ToAnsi(std::string_view utf8, std::size_t* replaced = nullptr);

} // namespace veltra
