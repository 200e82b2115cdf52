// Whole HEX files as the upgrade tool loads them for programming: the image
// never takes a byte outside itself, and what is planned fits the image.
#include "upgrade/DownloadPlan.h"
#include "upgrade/FirmwareImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace veltra::upgrade;
    const FirmwareLoad load =
        loadFirmwareImage(std::string_view(reinterpret_cast<const char*>(data), size));
    if (load.image.bytes.size() != kFirmwareImageSize ||
        load.image.nextAddress > kFirmwareImageSize)
        std::abort();
    const DownloadPlan plan = planHexDownload(load);
    if (!load.accepted() && !plan.refused())
        std::abort(); // a rejected file must never be programmed
    return 0;
}
