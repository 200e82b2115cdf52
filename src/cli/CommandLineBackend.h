#pragma once
// The HID backend of one veltra command: the programs' own (USB devices, then
// the emulator sockets of VELTRA_HID_SOCKETS, each device locked while open),
// plus the socket named with --device when the environment does not list it.
#include "link/HidTransport.h"

#include <optional>
#include <string>

namespace veltra::cli {

std::unique_ptr<HidBackend> CommandLineBackend(const std::optional<std::string>& device);

// The interfaces that are, or may be, amplifiers: USB devices with its vendor
// and product id, and sockets (an emulator tells who it is only once opened).
std::vector<std::string> AmplifierPaths(const std::vector<HidInterfaceInfo>& listed);

// Lists only the interface at one path, so the link's search opens that
// amplifier or none.
class OneDeviceBackend : public HidBackend
{
public:
    OneDeviceBackend(std::unique_ptr<HidBackend> inner, std::string path);
    std::vector<HidInterfaceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const std::string& path, int& errorNumber) override;

private:
    std::unique_ptr<HidBackend> inner_;
    std::string path_;
};

} // namespace veltra::cli
