#pragma once
// The service console's command lines: a destination address and a line of hex
// bytes with quoted text and C-style escapes, turned into payload bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltra {

struct AddressCheck
{
    std::optional<int> value; // 0..15 when valid
    std::string error;        // message text when invalid
};

// Destination address: empty asks for one; decimal 0..15 or a letter A..F.
AddressCheck ParseDestinationAddress(const std::string& text);

// Local address box: a decimal number, or hexadecimal when it is not one ("A" is 10).
std::optional<uint8_t> ParseLocalAddress(const std::string& text);

struct ConsoleLineResult
{
    bool ok = false;
    std::vector<uint8_t> bytes;
    std::string error; // "输入数据错误" for a character that has no meaning
};

// Parses one UTF-8 line. Text in quotes goes out in the Chinese code page (one or
// two bytes a character).
ConsoleLineResult ParseConsoleLine(const std::string& line);

inline const char* kInputErrorCaption = "输入错误";
inline const char* kCommandTooLongText = "命令过长：一帧最多只能携带58个字节";

} // namespace veltra
