// Report descriptors as a device (or a peer pretending to be one) declares
// them: parsed without reading past their end, whatever items they hold.
#include "link/ReportDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    veltra::ParseReportDescriptor(std::vector<uint8_t>(data, data + size));
    return 0;
}
