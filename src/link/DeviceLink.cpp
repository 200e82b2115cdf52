#include "link/DeviceLink.h"

#include "link/LockingHidBackend.h"

#include <QHash>

#include <cerrno>
#include <cstring>

namespace veltra {

namespace {
QString Hex(unsigned long long value)
{
    return QString::number(value, 16).toUpper();
}
} // namespace

QString SystemErrorText(int errorNumber)
{
    // Every search writes the same few texts; looking one up in the message catalogue
    // costs more than the rest of its line.
    thread_local QHash<int, QString> known;
    auto found = known.constFind(errorNumber);
    if (found == known.constEnd())
        found = known.insert(errorNumber, QString::fromLocal8Bit(std::strerror(errorNumber)));
    return *found;
}

DeviceLink::DeviceLink(HidBackend& backend, DiagnosticsList& diagnostics, Variant variant,
                       QObject* parent)
    : QObject(parent), backend_(backend), diagnostics_(diagnostics), variant_(variant)
{
}

DeviceLink::~DeviceLink()
{
    Release();
}

void DeviceLink::setReactions(std::function<void()> found, std::function<void()> notFound)
{
    found_ = std::move(found);
    notFound_ = std::move(notFound);
}

void DeviceLink::setConnected(bool connected)
{
    if (connected_ == connected)
        return;
    connected_ = connected;
    emit connectedChanged(connected);
}

uint16_t DeviceLink::inputReportLength() const
{
    return device_ ? device_->info().inputReportLength : 0;
}

void DeviceLink::LogCallResult(const QString& name, int errorNumber)
{
    diagnostics_.append(QString());
    diagnostics_.append(name);
    diagnostics_.append("  Result = " + SystemErrorText(errorNumber));
}

bool DeviceLink::FindTheHid()
{
    // A renewed search replaces whatever is left of a lost link.
    CloseDevice();
    bool lastDevice = false;
    detected_ = false;
    inaccessible_.reset();

    // There is no class identifier to ask for on this platform; the lines stay.
    LogCallResult("GetHidGuid", 0);
    diagnostics_.append("  系统返回的 GUID号： ");
    const std::vector<HidInterfaceInfo> interfaces = backend_.enumerate();
    LogCallResult("SetupDiClassDevs（找所有HID设备）", 0);

    for (std::size_t index = 0; !lastDevice && !detected_; ++index) {
        if (index >= interfaces.size()) {
            LogCallResult("SetupDiEnumDeviceInterfaces", ENODEV);
            lastDevice = true;
            break;
        }
        LogCallResult("SetupDiEnumDeviceInterfaces", 0);
        const HidInterfaceInfo& candidate = interfaces[index];
        diagnostics_.append(QString("  DeviceInfoSet for device ") + "找要的设备#" +
                            QString::number(index) + ": ");
        LogCallResult("SetupDiGetDeviceInterfaceDetail(取设备路径)", 0);
        diagnostics_.append("  (OK to say too small)");
        // The detail record is the 4-byte size field, the path and its terminator.
        diagnostics_.append("  Required buffer size for the data: " +
                            QString::number(candidate.path.size() + 5));
        LogCallResult(" Result of second call:（第二次调用） ", 0);
        diagnostics_.append("  MyDeviceInterfaceDetailData.cbSize: 5");
        diagnostics_.append("  Device pathname: ");
        diagnostics_.append("    " + QString::fromStdString(candidate.path));

        int error = 0;
        std::unique_ptr<HidDevice> device = backend_.open(candidate.path, error);
        LogCallResult("CreateFile（标示代号）", error);
        // Listed with the amplifier's ids but refused, or held by another program of ours (which
        // locks only what may be the amplifier): say so, the search goes on.
        const bool listedAsAmplifier =
            candidate.vendorId == kVendorId && candidate.productId == kProductId;
        if (!device && (listedAsAmplifier || error == EBUSY) && !inaccessible_) {
            inaccessible_ = InaccessibleDevice{candidate.path, error, {}};
            if (error == EBUSY)
                inaccessible_->holder = DeviceLockHolder(candidate.path);
            diagnostics_.append(InaccessibleDiagnosticsLine(*inaccessible_));
        }
        diagnostics_.append("  Returned handle: " +
                            (device ? Hex(device->handleValue()) : QString("FFFFFFFF")) + "h");

        LogCallResult("HidD_GetAttributes（取PID,VID）", device ? 0 : error);
        const HidInterfaceInfo attributes = device ? device->info() : HidInterfaceInfo{};
        diagnostics_.append(device ? "  HIDD_ATTRIBUTES structure filled without error."
                                   : "  Error in filling HIDD_ATTRIBUTES structure.");
        diagnostics_.append("  Vendor ID: " + Hex(attributes.vendorId));
        diagnostics_.append("  Product ID: " + Hex(attributes.productId));

        if (device && attributes.vendorId == kVendorId && attributes.productId == kProductId) {
            diagnostics_.append("  设备找到了！");
            detected_ = true;
            everConnected_ = true;
            device_ = std::move(device);
        } else {
            detected_ = false;
            device.reset();
            LogCallResult("CloseHandle（关闭此接口）", 0);
        }
    }
    LogCallResult("DestroyDeviceInfoList（释放资源）", 0);

    if (detected_) {
        inaccessible_.reset();
        QueryReportCapabilities();
        // Reading and writing share the one connection of the open device.
        LogCallResult("CreateFile, ReadHandle", 0);
        diagnostics_.append("  Returned handle: " + Hex(device_->handleValue()) + "h");
        LogCallResult("CreateEvent", 0);
        StartReader();
        if (found_)
            found_();
        return true;
    }
    if (notFound_)
        notFound_();
    return false;
}

void DeviceLink::QueryReportCapabilities()
{
    const HidInterfaceInfo& caps = device_->info();
    LogCallResult("HidD_GetPreparsedData", 0);
    LogCallResult("HidP_GetCaps", 0);
    const auto dec = [](uint16_t v) { return QString::number(v); };
    diagnostics_.append("  Usage: " + Hex(caps.usage));
    diagnostics_.append("  Usage Page: " + Hex(caps.usagePage));
    diagnostics_.append("  Input Report Byte Length: " + dec(caps.inputReportLength));
    diagnostics_.append("  Output Report Byte Length: " + dec(caps.outputReportLength));
    diagnostics_.append("  Feature Report Byte Length: " + dec(caps.featureReportLength));
    // Counts of the platform's parsed capability tables: not available here.
    for (const char* label :
         {"  Number of Link Collection Nodes: ", "  Number of Input Button Caps: ",
          "  Number of Input Value Caps: ", "  Number of Input Data Indices: ",
          "  Number of Output Button Caps: ", "  Number of Output Value Caps: ",
          "  Number of Output Data Indices: ", "  Number of Feature Button Caps: ",
          "  Number of Feature Value Caps: ", "  Number of Feature Data Indices: "})
        diagnostics_.append(QString::fromUtf8(label));
    LogCallResult("HidP_GetValueCaps", 0);
    LogCallResult("HidD_FreePreparsedData", 0);
}

void DeviceLink::StartReader()
{
    reader_ =
        std::make_unique<ReportReader>(*device_, kReadTimeoutMs, [this] { emit reportsWaiting(); });
}

void DeviceLink::CloseDevice()
{
    reader_.reset(); // joins the reader before its device goes
    device_.reset();
}

void DeviceLink::WriteReport(const std::vector<uint8_t>& frame)
{
    if (!detected_ && !everConnected_) {
        diagnostics_.append("写入失败请先联接");
        return;
    }
    // The report is made before a renewed search: the search's found reaction lets
    // events run (its message box), and a frame sent meanwhile, such as a
    // keep-alive, is built in the buffer that `frame` refers to.
    std::vector<uint8_t> report(kOutputReportLength, 0);
    for (std::size_t i = 0; i < frame.size() && i + 1 < kOutputReportLength; ++i)
        report[i + 1] = frame[i];
    if (!detected_) {
        detected_ = FindTheHid();
        if (!detected_)
            return;
    }
    lastReport_ = std::move(report);
    device_->write(lastReport_); // a failed write shows up as a failed read
}

bool DeviceLink::ReadReport(std::vector<uint8_t>& buffer)
{
    if (!detected_ && !everConnected_) {
        diagnostics_.append("读出失败请先联接");
        return false;
    }
    if (!detected_ || !reader_)
        return false;
    ReadEvent event;
    if (!reader_->take(event))
        return false;
    buffer = std::move(event.report);
    if (event.result == ReadResult::Failure) {
        if (variant_ == Variant::UpgradeTool) {
            diagnostics_.append("Readfile undefined error");
            CloseDevice();
        }
        detected_ = false;
    }
    return true;
}

void DeviceLink::Release()
{
    CloseDevice();
}

} // namespace veltra
