// Which amplifiers a command runs on.
#include "cli/AmplifierChoice.h"
#include "cli/CommandLineBackend.h"
#include "link/DeviceLink.h"

#include <gtest/gtest.h>

namespace veltra::cli {
namespace {

// Each row gives what the search found, the --device and --all values, and the paths, exit status
// and error text that ChooseAmplifiers must return; every refusing row expects no paths at all.
TEST(AmplifierChoice, DeviceAllOrTheOnlyOne)
{
    const std::vector<std::string> one{"/dev/hidraw3"};
    const std::vector<std::string> two{"/dev/hidraw3", "/tmp/amp.sock"};
    const struct
    {
        const char* name;
        std::vector<std::string> found;
        std::optional<std::string> device;
        bool all;
        std::vector<std::string> chosen;
        int exitStatus;
        const char* error;
    } cases[] = {
        {"the only one", one, {}, false, one, 0, ""},
        {"--all", two, {}, true, two, 0, ""},
        // A named device is taken even when the search did not list it: opening it tells.
        {"--device", two, "/tmp/other.sock", false, {"/tmp/other.sock"}, 0, ""},
        {"none", {}, {}, false, {}, 1, "no amplifier found"},
        {"none with --all", {}, {}, true, {}, 1, "no amplifier found"},
        {"several",
         two,
         {},
         false,
         {},
         2,
         "several amplifiers found; name one with --device PATH or use --all:\n  /dev/hidraw3\n"
         "  /tmp/amp.sock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With two found and neither --device nor --all, the choice refuses with status 2 rather
        // than picking one; with none found it is status 1, even under --all.
        const AmplifierChoice choice = ChooseAmplifiers(c.found, c.device, c.all);
        EXPECT_EQ(choice.paths, c.chosen);
        EXPECT_EQ(choice.exitStatus, c.exitStatus);
        EXPECT_EQ(choice.error, c.error);
    }
}

TEST(AmplifierChoice, AmplifiersAreTheAmplifierIdsAndTheSockets)
{
    auto listed = [](const char* path, uint16_t vendor, uint16_t product) {
        HidInterfaceInfo info;
        info.path = path;
        info.vendorId = vendor;
        info.productId = product;
        return info;
    };
    // Kept are only the interface with DeviceLink's vendor and product ids and the socket entries
    // with ids 0 and 0; another vendor's device and the same vendor with another product are
    // dropped.
    const std::vector<HidInterfaceInfo> interfaces{
        listed("/dev/hidraw0", 0x046D, 0xC52B), // a keyboard receiver
        listed("/dev/hidraw3", DeviceLink::kVendorId, DeviceLink::kProductId),
        listed("/dev/hidraw4", DeviceLink::kVendorId, 0x1234),
        listed("/tmp/a.sock", 0, 0),
        listed("/tmp/a.sock", 0, 0),
    };
    // The socket listed twice comes out once, and the paths keep the order in which they were
    // first listed.
    EXPECT_EQ(AmplifierPaths(interfaces),
              (std::vector<std::string>{"/dev/hidraw3", "/tmp/a.sock"}));
}

} // namespace
} // namespace veltra::cli
