// Request bodies that set values, as any client on the network may send them: read as JSON,
// each pair checked against the key's range. Whatever the bytes, nothing crashes, every pair is
// either taken or refused with a sentence, and a taken value lies inside its key's range.
#include "service/ValuesBody.h"
#include "session/ValueRules.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const veltra::service::ValuesBody read = veltra::service::ReadValuesBody(body);
    if (!read.object && (!read.values.empty() || !read.refused.empty()))
        std::abort();
    for (const auto& [key, value] : read.values) {
        const auto parsed = veltra::ParseSetting(key, value);
        if (const auto* refusal = std::get_if<veltra::Refusal>(&parsed)) {
            if (refusal->message.empty())
                std::abort();
            continue;
        }
        veltra::ChannelParameters parameters;
        veltra::ApplySetting(parameters, std::get<veltra::Setting>(parsed));
    }
    return 0;
}
