/*
 * Merges two HID backends behind one interface. enumerate lists the real interfaces, then the
 * socket ones, and records the socket paths. open sends each path back to the backend that listed
 * it. open relies on the paths from the latest enumerate, so it is meant to follow one.
 */
#include "link/CombinedHidBackend.h"

#include "link/HidapiBackend.h"
#include "link/LockingHidBackend.h"
#include "link/SocketHidBackend.h"

namespace veltra {

CombinedHidBackend::CombinedHidBackend(std::unique_ptr<HidBackend> real,
                                       std::unique_ptr<HidBackend> sockets)
    : real_(std::move(real)), sockets_(std::move(sockets))
{
}

std::unique_ptr<HidBackend> CombinedHidBackend::CreateDefault()
{
    return std::make_unique<LockingHidBackend>(std::make_unique<CombinedHidBackend>(
        std::make_unique<HidapiBackend>(), std::make_unique<SocketHidBackend>()));
}

std::vector<HidInterfaceInfo> CombinedHidBackend::enumerate()
{
    std::vector<HidInterfaceInfo> all =
        real_ ? real_->enumerate() : std::vector<HidInterfaceInfo>{};
    // The set is rebuilt on every enumeration, so a socket device that has gone is no longer sent
    // to sockets_. Paths not in the set go to the real backend.
    socketPaths_.clear();
    if (sockets_) {
        for (auto& info : sockets_->enumerate()) {
            socketPaths_.insert(info.path);
            all.push_back(std::move(info));
        }
    }
    return all;
}

std::unique_ptr<HidDevice> CombinedHidBackend::open(const std::string& path, int& errorNumber)
{
    if (socketPaths_.count(path) && sockets_)
        return sockets_->open(path, errorNumber);
    if (real_)
        return real_->open(path, errorNumber);
    // When no backend can take the path, open returns no device and an error number of 0.
    errorNumber = 0;
    return nullptr;
}

} // namespace veltra
