// The identity message a socket HID peer sends first: whatever it sends, an
// accepted identity is exactly the message that encodes it.
#include "link/SocketHidIdentity.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto info = veltra::DecodeSocketHidIdentity(data, size);
    if (!info)
        return 0;
    const auto again = veltra::EncodeSocketHidIdentity(*info);
    if (size != again.size() || std::memcmp(again.data(), data, size) != 0 ||
        info->inputReportLength == 0)
        std::abort();
    return 0;
}
