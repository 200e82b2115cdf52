/*
 * Adapts hidapi to the transport seam. The backend lists every HID interface by identity and opens
 * one by path. Opening lists the interfaces again to fill in that path's identity, then takes the
 * report lengths from the descriptor in sysfs. The returned device sizes its reads from those
 * lengths and puts report number 0 in front of what hidraw delivers.
 */
#include "link/HidapiBackend.h"

#include "link/ReportDescriptor.h"

#include <cerrno>
#include <fstream>
#include <hidapi/hidapi.h>
#include <iterator>

namespace veltra {

namespace {

// /dev/hidrawN -> /sys/class/hidraw/hidrawN/device/report_descriptor
std::vector<uint8_t> ReadDescriptorFromSysfs(const std::string& devicePath)
{
    // For /dev/hidraw3 the node is hidraw3, giving
    // /sys/class/hidraw/hidraw3/device/report_descriptor; a path without a slash is used whole.
    const auto slash = devicePath.find_last_of('/');
    const std::string node = slash == std::string::npos ? devicePath : devicePath.substr(slash + 1);
    std::ifstream in("/sys/class/hidraw/" + node + "/device/report_descriptor", std::ios::binary);
    // A file that cannot be opened yields an empty vector, which the parser turns into zero
    // lengths.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HidapiDevice : public HidDevice
{
public:
    HidapiDevice(hid_device* handle, HidInterfaceInfo info)
        : handle_(handle), info_(std::move(info))
    {
    }
    ~HidapiDevice() override { hid_close(handle_); }

    const HidInterfaceInfo& info() const override { return info_; }
    uintptr_t handleValue() const override { return reinterpret_cast<uintptr_t>(handle_); }

    // Any return other than the full size counts as a failed write, including a short count and
    // hidapi's negative error value.
    bool write(const std::vector<uint8_t>& report) override
    {
        // hidapi takes the report number in byte 0, as we do.
        return hid_write(handle_, report.data(), report.size()) == static_cast<int>(report.size());
    }

    ReadResult read(std::vector<uint8_t>& report, int timeoutMs) override
    {
        // hidraw delivers unnumbered reports without the report-number byte: keep
        // byte 0 as report number 0 and read the rest after it.
        report.assign(info_.inputReportLength, 0);
        // Under two bytes there is no room to read after the report number.
        if (report.size() < 2)
            return ReadResult::Failure;
        const int got = hid_read_timeout(handle_, report.data() + 1, report.size() - 1, timeoutMs);
        if (got < 0) {
            // Zeroed again so a failed read hands over no partial bytes.
            report.assign(info_.inputReportLength, 0);
            return ReadResult::Failure;
        }
        // A report shorter than the buffer leaves its tail zero; a timeout leaves the whole buffer
        // zero.
        return got == 0 ? ReadResult::Timeout : ReadResult::Report;
    }

private:
    hid_device* handle_;
    HidInterfaceInfo info_;
};

} // namespace

// Without a successful hid_init, enumerate lists nothing, open fails with ENODEV and the
// destructor skips hid_exit.
HidapiBackend::HidapiBackend() : initialised_(hid_init() == 0) {}

HidapiBackend::~HidapiBackend()
{
    if (initialised_)
        hid_exit();
}

std::vector<HidInterfaceInfo> HidapiBackend::enumerate()
{
    std::vector<HidInterfaceInfo> list;
    if (!initialised_)
        return list;
    // Vendor and product 0 list every interface; report lengths stay 0, since only opening reads
    // the descriptor.
    hid_device_info* all = hid_enumerate(0, 0);
    for (hid_device_info* d = all; d; d = d->next) {
        HidInterfaceInfo info;
        info.path = d->path ? d->path : "";
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.release = d->release_number;
        info.usagePage = d->usage_page;
        info.usage = d->usage;
        list.push_back(info);
    }
    hid_free_enumeration(all);
    return list;
}

std::unique_ptr<HidDevice> HidapiBackend::open(const std::string& path, int& errorNumber)
{
    errorNumber = 0;
    if (!initialised_) {
        errorNumber = ENODEV;
        return nullptr;
    }
    // Cleared so a value left by an earlier call is not reported; a failure that sets none becomes
    // ENODEV.
    errno = 0;
    hid_device* handle = hid_open_path(path.c_str());
    if (!handle) {
        errorNumber = errno ? errno : ENODEV;
        return nullptr;
    }
    HidInterfaceInfo info;
    info.path = path;
    // A path missing from this fresh listing keeps ids 0.
    if (hid_device_info* d = hid_enumerate(0, 0)) {
        for (hid_device_info* e = d; e; e = e->next) {
            if (e->path && path == e->path) {
                info.vendorId = e->vendor_id;
                info.productId = e->product_id;
                info.release = e->release_number;
                info.usagePage = e->usage_page;
                info.usage = e->usage;
                break;
            }
        }
        hid_free_enumeration(d);
    }
    const ReportLengths lengths = ParseReportDescriptor(ReadDescriptorFromSysfs(path));
    // A full-speed interrupt report is 64 bytes; fall back to that when unreadable.
    info.inputReportLength = lengths.input ? lengths.input : 65;
    info.outputReportLength = lengths.output ? lengths.output : 65;
    info.featureReportLength = lengths.feature;
    return std::make_unique<HidapiDevice>(handle, info);
}

} // namespace veltra
