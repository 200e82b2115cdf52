#pragma once
// The backend the programs use: real HID interfaces first, then the socket
// devices named by VELTRA_HID_SOCKETS; CreateDefault adds the lock that keeps
// one program at a time on each amplifier.
#include "link/HidTransport.h"

#include <set>

namespace veltra {

class CombinedHidBackend : public HidBackend
{
public:
    CombinedHidBackend(std::unique_ptr<HidBackend> real, std::unique_ptr<HidBackend> sockets);
    static std::unique_ptr<HidBackend> CreateDefault();

    std::vector<HidInterfaceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const std::string& path, int& errorNumber) override;

private:
    std::unique_ptr<HidBackend> real_;
    std::unique_ptr<HidBackend> sockets_;
    std::set<std::string> socketPaths_;
};

} // namespace veltra
