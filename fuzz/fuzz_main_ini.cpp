// Main.ini as an editor or another program may have left it: read, then a value
// written into it and read back unchanged. The file lives in a private folder.
#include "store/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string FuzzFile()
{
    static const std::string path = [] {
        char folder[] = "/tmp/veltra-fuzz-ini-XXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        return std::string(folder) + "/Main.ini";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzFile();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    veltra::ReadIniValue(path, "ModeDescription", "User0");
    veltra::ReadIniValue(path, "modedescription", "USER9");
    if (!veltra::WriteIniValue(path, "ModeDescription", "User3", "Stage left"))
        std::abort();
    if (veltra::ReadIniValue(path, "ModeDescription", "User3") != "Stage left")
        std::abort(); // what was written must read back
    return 0;
}
