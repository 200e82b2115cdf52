#pragma once
// Socket HID: each path of VELTRA_HID_SOCKETS (colon-separated) is one HID interface
// served over a SOCK_SEQPACKET Unix socket, one report per message. The amplifier
// emulator serves this contract.
#include "link/HidTransport.h"

namespace veltra {

class SocketHidBackend : public HidBackend
{
public:
    // Paths taken from the environment variable VELTRA_HID_SOCKETS.
    SocketHidBackend();
    explicit SocketHidBackend(std::vector<std::string> paths);

    std::vector<HidInterfaceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const std::string& path, int& errorNumber) override;

    // Time a device has to send its identity after the connection is made.
    static constexpr int kIdentityTimeoutMs = 200;

private:
    std::vector<std::string> paths_;
};

std::vector<std::string> SocketPathsFromEnvironment();

} // namespace veltra
