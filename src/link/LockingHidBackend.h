#pragma once
// One program at a time on an amplifier. Whoever opens a device through this
// backend holds a lock named after the device in the user's runtime folder for
// as long as the device stays open, so the control application, the upgrade
// tool and the command line never interleave frames on one amplifier. A device
// node is also locked itself (an advisory lock on the node), which holds across
// runtime folders, as when one program runs under sudo. A device whose lock
// another live process holds fails to open with EBUSY.
//
// Taking a lock writes and syncs a file, which a search on the window thread must
// not wait for at every interface: an interface listed with other ids than the
// amplifier's is opened without one (the search only reads its identity and closes
// it), and a path that is not there fails at once, as its opening would.
#include "link/HidTransport.h"

#include <QString>
#include <set>

namespace veltra {

class LockingHidBackend : public HidBackend
{
public:
    explicit LockingHidBackend(std::unique_ptr<HidBackend> inner);

    std::vector<HidInterfaceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const std::string& path, int& errorNumber) override;

private:
    std::unique_ptr<HidBackend> inner_;
    std::set<std::string> others_; // listed by the last enumeration as another device
};

// A file name in the user's runtime folder for the device at devicePath: prefix and a digest
// of the device's real path, so that the same device reached through a link (/dev/hidraw3 and
// a udev alias) has one name, and any path makes a valid file name.
QString DeviceRuntimePath(const std::string& devicePath, const QString& prefix);

// Who holds the lock of the device at path: "VELTRAMKII (process 1234)"; empty
// when nobody does.
QString DeviceLockHolder(const std::string& path);

} // namespace veltra
