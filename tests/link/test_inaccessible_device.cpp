// An amplifier that the system lists but refuses to open (the device node
// belongs to root) is reported as such, not just as "not found".
#include "link/DeviceLink.h"
#include "support/RefusingHidBackend.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace veltra;

using test::RefusingHidBackend;
// A pointer to the static function, so each case's list reads as Listed(path, product id).
constexpr auto Listed = &RefusingHidBackend::Listed;

// Every open fails with the case's error number. Only the amplifier's product id may be reported,
// and only EACCES counts as a permission problem.
TEST(InaccessibleDevice, ReportedOnlyForTheAmplifierThatRefusesToOpen)
{
    const struct
    {
        const char* name;
        std::vector<HidInterfaceInfo> listed;
        int error;
        bool reported;
        bool permission;
    } cases[] = {
        {"amplifier without rights",
         {Listed("/dev/hidraw3", DeviceLink::kProductId)},
         EACCES,
         true,
         true},
        {"amplifier busy", {Listed("/dev/hidraw3", DeviceLink::kProductId)}, EBUSY, true, false},
        {"other product without rights", {Listed("/dev/hidraw1", 0x1234)}, EACCES, false, false},
        {"nothing listed", {}, ENOENT, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusingHidBackend backend(c.listed, c.error);
        DiagnosticsList diagnostics;
        DeviceLink link(backend, diagnostics);
        int notFound = 0;
        link.setReactions([] {}, [&] { ++notFound; });

        EXPECT_FALSE(link.FindTheHid());
        EXPECT_EQ(notFound, 1); // the not-found flow itself is unchanged
        // With another product or an empty list, nothing is reported and the loop moves on.
        ASSERT_EQ(link.inaccessible().has_value(), c.reported);
        if (!c.reported)
            continue;
        const InaccessibleDevice& device = *link.inaccessible();
        EXPECT_EQ(device.path, "/dev/hidraw3");
        // EACCES gives true here. EBUSY is reported as inaccessible but not as denied permission.
        EXPECT_EQ(device.permissionDenied(), c.permission);
        EXPECT_TRUE(diagnostics.lines().contains(InaccessibleDiagnosticsLine(device)));
        const QString text = InaccessibleDeviceText(device);
        EXPECT_TRUE(text.contains("/dev/hidraw3"));
        // The rules file is named only in the permission case, since a busy device is not a rights
        // problem.
        EXPECT_EQ(text.contains("70-veltra-amplifier.rules"), c.permission);
        EXPECT_TRUE(InaccessibleDeviceStatus(device).contains("/dev/hidraw3"));
    }
}
