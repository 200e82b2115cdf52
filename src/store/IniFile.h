#pragma once
// Settings files in the INI format of Windows profile files (Main.ini):
// "[section]" lines followed by "key=value" lines, single-byte text. Files
// written by Windows (CRLF) read correctly and what is written here reads back
// there. Section and key names match without regard to ASCII case.
#include "files/FileResult.h"

#include <cstdint>
#include <string>

namespace veltra {

inline constexpr std::size_t kIniReadLimit = 127;  // longest value a read returns
inline constexpr std::size_t kIniWriteLimit = 128; // longest value a write stores
// A settings file holds a few short lines; anything larger is no settings file
// of ours and is neither read whole nor rewritten.
inline constexpr std::uint64_t kIniFileLimit = 1024 * 1024;

// The value, cut to 127 characters and trimmed of spaces; the empty text for a
// missing file, section or key (or a file that cannot be read, larger than
// kIniFileLimit among them: problem, when given, then says why).
std::string ReadIniValue(const std::string& filePath, const std::string& section,
                         const std::string& key, std::string* problem = nullptr);

// Creates the file, the section and the key as needed, replacing an existing
// value. The value is cut to 128 characters (and at a line break, which a
// profile line cannot hold). The file is replaced safely; a failure (missing
// folder, read-only file, a file larger than kIniFileLimit) is returned, the
// old file stays as it was.
FileResult WriteIniValue(const std::string& filePath, const std::string& section,
                         const std::string& key, const std::string& value);

} // namespace veltra
