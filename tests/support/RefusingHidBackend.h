#pragma once
// hidraw as hidapi shows it to a user without rights: enumeration reads the ids
// from sysfs, so the amplifier's node is listed; opening it fails.
#include "link/DeviceLink.h"
#include "link/HidTransport.h"

namespace test {

class RefusingHidBackend : public veltra::HidBackend
{
public:
    RefusingHidBackend(std::vector<veltra::HidInterfaceInfo> listed, int error)
        : listed_(std::move(listed)), error_(error)
    {
    }
    std::vector<veltra::HidInterfaceInfo> enumerate() override { return listed_; }
    std::unique_ptr<veltra::HidDevice> open(const std::string&, int& errorNumber) override
    {
        errorNumber = error_;
        return nullptr;
    }

    static veltra::HidInterfaceInfo Listed(const std::string& path, uint16_t product)
    {
        veltra::HidInterfaceInfo info;
        info.path = path;
        info.vendorId = veltra::DeviceLink::kVendorId;
        info.productId = product;
        return info;
    }

private:
    std::vector<veltra::HidInterfaceInfo> listed_;
    int error_;
};

} // namespace test
