// Whole image and effect files as the inspector reads them: decoded, described,
// shown and written as JSON, whatever bytes they hold.
#include "tools/ImageFile.h"
#include "tools/ImageJson.h"
#include "tools/ImageReport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace veltra::tools;
    const std::vector<std::uint8_t> bytes(data, data + size);
    const DecodedImage image = DecodeImage(bytes);
    const auto lines = DescribeImage(image);
    if (FormatShow(lines).empty() || ImageToJson(image).empty())
        std::abort(); // every image has its system block to show
    static const auto blank = DescribeImage(DecodeImage({}));
    FormatDiff(lines, blank);
    ShortFileWarning("image", size);
    return 0;
}
