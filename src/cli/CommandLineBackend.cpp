/*
 * Builds the HID backend for one command and narrows what it lists. CommandLineBackend wraps
 * hidapi's USB devices and the socket emulators in one combined backend, then puts a locking
 * wrapper around that. The socket list comes from the environment, plus the --device path when
 * that path is a socket the list lacks. AmplifierPaths picks the possible amplifiers out of an
 * enumeration. OneDeviceBackend wraps another backend so that enumeration lists a single path,
 * while opening passes straight through.
 */
#include "cli/CommandLineBackend.h"

#include "link/CombinedHidBackend.h"
#include "link/DeviceLink.h"
#include "link/HidapiBackend.h"
#include "link/LockingHidBackend.h"
#include "link/SocketHidBackend.h"

#include <algorithm>
#include <sys/stat.h>

namespace veltra::cli {
namespace {

bool IsSocket(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

} // namespace

std::unique_ptr<HidBackend> CommandLineBackend(const std::optional<std::string>& device)
{
    std::vector<std::string> sockets = SocketPathsFromEnvironment();
    // A path that is not a socket, such as a USB device path, is left to hidapi. The find keeps a
    // socket from being listed twice when the environment already names it.
    if (device && IsSocket(*device) && std::ranges::find(sockets, *device) == sockets.end())
        sockets.push_back(*device);
    return std::make_unique<LockingHidBackend>(std::make_unique<CombinedHidBackend>(
        std::make_unique<HidapiBackend>(), std::make_unique<SocketHidBackend>(sockets)));
}

std::vector<std::string> AmplifierPaths(const std::vector<HidInterfaceInfo>& listed)
{
    std::vector<std::string> paths;
    for (const HidInterfaceInfo& info : listed) {
        const bool amplifier =
            info.vendorId == DeviceLink::kVendorId && info.productId == DeviceLink::kProductId;
        // Interfaces that report both ids as zero are kept as possible amplifiers, alongside those
        // with the amplifier's ids.
        const bool unknown = info.vendorId == 0 && info.productId == 0;
        // The first occurrence of each path is kept, in enumeration order.
        if ((amplifier || unknown) && std::ranges::find(paths, info.path) == paths.end())
            paths.push_back(info.path);
    }
    return paths;
}

OneDeviceBackend::OneDeviceBackend(std::unique_ptr<HidBackend> inner, std::string path)
    : inner_(std::move(inner)), path_(std::move(path))
{
}

std::vector<HidInterfaceInfo> OneDeviceBackend::enumerate()
{
    std::vector<HidInterfaceInfo> all = inner_->enumerate();
    // The match is on the exact path text. Only enumerate filters: open passes any path to the
    // inner backend.
    std::erase_if(all, [&](const HidInterfaceInfo& info) { return info.path != path_; });
    return all;
}

std::unique_ptr<HidDevice> OneDeviceBackend::open(const std::string& path, int& errorNumber)
{
    return inner_->open(path, errorNumber);
}

} // namespace veltra::cli
