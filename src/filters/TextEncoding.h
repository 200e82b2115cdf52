#pragma once

// The encodings filter files come in: UTF-8, with or without a byte-order mark, and UTF-16 in
// either byte order, which some Windows programs write, recognised by its byte-order mark.

#include <optional>
#include <string>
#include <string_view>

namespace veltra::filters {

// The text as UTF-8 without a byte-order mark; nullopt for UTF-16 that cannot be decoded (an
// odd number of bytes, a surrogate without its pair). Anything without a UTF-16 mark is
// returned as it is, less a UTF-8 mark.
std::optional<std::string> DecodeFilterBytes(std::string_view bytes);

} // namespace veltra::filters
