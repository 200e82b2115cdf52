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

    holder.Release();
    EXPECT_TRUE(refused.FindTheHid());
    EXPECT_EQ(amplifier.connections(), 2);
}
