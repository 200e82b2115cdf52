#pragma once
// The HID transport seam: a backend enumerates interfaces and opens one; an open
// device writes one output report and reads one input report with a time limit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace veltra {

// What the link learns about an interface. Values a backend cannot supply stay 0.
struct HidInterfaceInfo
{
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t release = 0;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t inputReportLength = 0;  // report-number byte included
    uint16_t outputReportLength = 0; // report-number byte included
    uint16_t featureReportLength = 0;
};

enum class ReadResult
{
    Report,
    Timeout,
    Failure
};

class HidDevice
{
public:
    virtual ~HidDevice() = default;
    // Identity and report lengths as read from the opened device.
    virtual const HidInterfaceInfo& info() const = 0;
    // A number that names the open device in the diagnostics (a descriptor or similar).
    virtual uintptr_t handleValue() const = 0;
    // Writes one output report; byte 0 is the report number. True when written whole.
    virtual bool write(const std::vector<uint8_t>& report) = 0;
    // Reads one input report into `report` (resized to the input length, report-number
    // byte first), waiting at most timeoutMs. Safe to call from one other thread while
    // the owner thread writes.
    virtual ReadResult read(std::vector<uint8_t>& report, int timeoutMs) = 0;
    // Ends a read waiting on another thread at once, as a timeout; later reads wait as
    // usual. A device that cannot do this lets the read run to its time limit.
    virtual void interruptRead() {}
    // Last system error number, for the diagnostics (0 when none).
    virtual int lastError() const { return 0; }
};

class HidBackend
{
public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidInterfaceInfo> enumerate() = 0;
    // Opens an enumerated interface; nullptr when it cannot be opened (errorNumber set).
    virtual std::unique_ptr<HidDevice> open(const std::string& path, int& errorNumber) = 0;
};

} // namespace veltra
