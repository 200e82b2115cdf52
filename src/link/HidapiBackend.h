#pragma once
// The real amplifier through hidapi (hidraw). Report lengths come from the
// descriptor in sysfs, since hidapi 0.13 has no capability query.
#include "link/HidTransport.h"

namespace veltra {

class HidapiBackend : public HidBackend
{
public:
    HidapiBackend();
    ~HidapiBackend() override;
    std::vector<HidInterfaceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const std::string& path, int& errorNumber) override;

private:
    bool initialised_ = false;
};

} // namespace veltra
