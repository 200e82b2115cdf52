#pragma once
// The one open connection to the amplifier: the search that finds and opens it,
// one output report at a time out, input reports in (read off the window thread).
#include "link/DiagnosticsList.h"
#include "link/HidTransport.h"
#include "link/InaccessibleDevice.h"
#include "link/ReportReader.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace veltra {

class DeviceLink : public QObject
{
    Q_OBJECT
public:
    static constexpr uint16_t kVendorId = 0x0483;
    static constexpr uint16_t kProductId = 0x5750;
    static constexpr std::size_t kOutputReportLength = 65;
    static constexpr int kReadTimeoutMs = 100;

    // The upgrade tool releases the link itself when a read fails.
    enum class Variant
    {
        ControlApplication,
        UpgradeTool
    };

    DeviceLink(HidBackend& backend, DiagnosticsList& diagnostics,
               Variant variant = Variant::ControlApplication, QObject* parent = nullptr);
    ~DeviceLink() override;

    // The caller-visible end of every search (the start window's found / not-found).
    void setReactions(std::function<void()> found, std::function<void()> notFound);

    bool FindTheHid();
    // Writes the frame bytes as one 65-byte output report (report number 0 first).
    void WriteReport(const std::vector<uint8_t>& frame);
    // Hands over the next read result: a report, or zeros after a timeout or a lost
    // link. False when nothing is waiting (or nothing can be read).
    bool ReadReport(std::vector<uint8_t>& buffer);
    void Release();

    bool detected() const { return detected_; }
    // The amplifier the last search saw listed but could not open (none when it was
    // opened or not listed at all).
    const std::optional<InaccessibleDevice>& inaccessible() const { return inaccessible_; }
    bool everConnected() const { return everConnected_; }
    bool connected() const { return connected_; }
    // The path of the open interface; empty while none is open.
    std::string devicePath() const { return device_ ? device_->info().path : std::string(); }
    void setConnected(bool connected);
    uint16_t inputReportLength() const;
    const std::vector<uint8_t>& lastOutputReport() const { return lastReport_; }
    DiagnosticsList& diagnostics() { return diagnostics_; }

signals:
    // Emitted from the reader thread (delivered queued) when reports are waiting.
    void reportsWaiting();
    void connectedChanged(bool connected);

private:
    void LogCallResult(const QString& name, int errorNumber);
    void QueryReportCapabilities();
    void StartReader();
    void CloseDevice();

    HidBackend& backend_;
    DiagnosticsList& diagnostics_;
    Variant variant_;
    std::function<void()> found_, notFound_;
    std::unique_ptr<HidDevice> device_;
    std::unique_ptr<ReportReader> reader_;
    bool detected_ = false;
    std::optional<InaccessibleDevice> inaccessible_;
    bool everConnected_ = false;
    bool connected_ = false;
    std::vector<uint8_t> lastReport_;
};

// The system's text for an error number, as the diagnostics show it.
QString SystemErrorText(int errorNumber);

} // namespace veltra
