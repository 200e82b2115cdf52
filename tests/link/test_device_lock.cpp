// One program at a time on an amplifier: a second opener is refused with
// EBUSY before it connects, told who holds the amplifier, and gets it once the
// first has closed it.
#include "FakeSocketDevice.h"
#include "link/DeviceLink.h"
#include "link/LockingHidBackend.h"
#include "link/SocketHidBackend.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <cerrno>
#include <gtest/gtest.h>

using namespace veltra;

namespace {

std::unique_ptr<HidBackend> Locking(const std::string& path)
{
    return std::make_unique<LockingHidBackend>(
        std::make_unique<SocketHidBackend>(std::vector<std::string>{path}));
}

} // namespace

TEST(DeviceLock, SecondOpenerIsRefusedUntilTheFirstCloses)
{
    TempFolder folder;
    const std::string path = folder.file("amp.sock");
    FakeSocketDevice amplifier(path, DeviceLink::kVendorId, DeviceLink::kProductId);
    auto window = Locking(path);
    auto commandLine = Locking(path);

    int error = 0;
    std::unique_ptr<HidDevice> held = window->open(path, error);
    ASSERT_TRUE(held);
    EXPECT_EQ(DeviceLockHolder(path),
              QCoreApplication::applicationName() +
                  QString(" (process %1)").arg(QCoreApplication::applicationPid()));

    EXPECT_FALSE(commandLine->open(path, error));
    EXPECT_EQ(error, EBUSY);
    // The refused opener never connected, so the holder's connection stands.
    EXPECT_EQ(amplifier.connections(), 1);

    held.reset();
    EXPECT_TRUE(DeviceLockHolder(path).isEmpty());
    EXPECT_TRUE(commandLine->open(path, error));
}

TEST(DeviceLock, ASearchPassesOverAnAmplifierInUse)
{
    TempFolder folder;
    const std::string path = folder.file("amp.sock");
    FakeSocketDevice amplifier(path, DeviceLink::kVendorId, DeviceLink::kProductId);
    auto first = Locking(path);
    auto second = Locking(path);
    DiagnosticsList diagnostics;
    DeviceLink holder(*first, diagnostics);
    DeviceLink refused(*second, diagnostics);

    ASSERT_TRUE(holder.FindTheHid());
    EXPECT_FALSE(refused.FindTheHid());
    EXPECT_EQ(amplifier.connections(), 1);
    // In use, not missing: the search says so and who holds it.
    ASSERT_TRUE(refused.inaccessible());
    EXPECT_TRUE(refused.inaccessible()->busy());
    EXPECT_EQ(refused.inaccessible()->holder, DeviceLockHolder(path));
    EXPECT_TRUE(InaccessibleDeviceText(*refused.inaccessible())
                    .contains("in use by " + DeviceLockHolder(path)));

    holder.Release();
    EXPECT_TRUE(refused.FindTheHid());
    EXPECT_EQ(amplifier.connections(), 2);
}

namespace {

// Sockets listed with the ids a HID enumeration reports before anything is opened.
class ListedWithIds : public HidBackend
{
public:
    ListedWithIds(const std::string& path, uint16_t vendorId, uint16_t productId)
        : sockets_(std::vector<std::string>{path}), vendorId_(vendorId), productId_(productId)
    {
    }
    std::vector<HidInterfaceInfo> enumerate() override
    {
        auto list = sockets_.enumerate();
        for (auto& info : list) {
            info.vendorId = vendorId_;
            info.productId = productId_;
        }
        return list;
    }
    std::unique_ptr<HidDevice> open(const std::string& path, int& errorNumber) override
    {
        return sockets_.open(path, errorNumber);
    }

private:
    SocketHidBackend sockets_;
    uint16_t vendorId_, productId_;
};

} // namespace

TEST(DeviceLock, OnlyWhatMayBeTheAmplifierIsLocked)
{
    struct Case
    {
        uint16_t listedVendor, listedProduct;
        bool locked;
    };
    const Case cases[] = {
        {DeviceLink::kVendorId, DeviceLink::kProductId, true},
        {0, 0, true}, // ids unknown before opening
        {DeviceLink::kVendorId, 0x1234, false},
        {0x046D, 0xC52B, false},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("dev.sock");
        FakeSocketDevice device(path, DeviceLink::kVendorId, DeviceLink::kProductId);
        LockingHidBackend backend(
            std::make_unique<ListedWithIds>(path, c.listedVendor, c.listedProduct));
        ASSERT_EQ(backend.enumerate().size(), 1u);
        int error = 0;
        std::unique_ptr<HidDevice> held = backend.open(path, error);
        ASSERT_TRUE(held) << c.listedProduct;
        EXPECT_EQ(DeviceLockHolder(path).isEmpty(), !c.locked) << c.listedProduct;
    }
}

TEST(DeviceLock, AnInterfaceThatIsGoneFailsAsItsOpeningWould)
{
    TempFolder folder;
    const std::string path = folder.file("gone.sock");
    int error = 0;
    EXPECT_FALSE(Locking(path)->open(path, error));
    EXPECT_EQ(error, ENOENT);
    int direct = 0;
    EXPECT_FALSE(SocketHidBackend({path}).open(path, direct));
    EXPECT_EQ(direct, error);
}

namespace {

// Opens any path as a device that does nothing: the node lock alone is under test.
class AnyPath : public HidBackend
{
public:
    std::vector<HidInterfaceInfo> enumerate() override { return {}; }
    std::unique_ptr<HidDevice> open(const std::string& path, int&) override
    {
        struct Device : HidDevice
        {
            HidInterfaceInfo info_;
            const HidInterfaceInfo& info() const override { return info_; }
            uintptr_t handleValue() const override { return 0; }
            bool write(const std::vector<uint8_t>&) override { return true; }
            ReadResult read(std::vector<uint8_t>&, int) override { return ReadResult::Timeout; }
        };
        auto device = std::make_unique<Device>();
        device->info_.path = path;
        return device;
    }
};

} // namespace

TEST(DeviceLock, ADeviceNodeIsLockedItselfWhateverTheRuntimeFolder)
{
    // Two programs with different runtime folders (one under sudo): their lock files
    // differ, the node is the same. /dev/null stands in for a hidraw node.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    TempFolder first, second;
    const std::string node = "/dev/null";
    int error = 0;
    qputenv("XDG_RUNTIME_DIR", first.path().toUtf8());
    std::unique_ptr<HidDevice> held =
        LockingHidBackend(std::make_unique<AnyPath>()).open(node, error);
    ASSERT_TRUE(held);
    qputenv("XDG_RUNTIME_DIR", second.path().toUtf8());
    LockingHidBackend other(std::make_unique<AnyPath>());
    EXPECT_FALSE(other.open(node, error));
    EXPECT_EQ(error, EBUSY);
    held.reset();
    EXPECT_TRUE(other.open(node, error)) << "free again once the holder closed it";
    qputenv("XDG_RUNTIME_DIR", runtime);
}
