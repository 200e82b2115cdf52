#include "link/LockingHidBackend.h"

#include "link/DeviceLink.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>

namespace veltra {
namespace {

// The same device reached through a link (/dev/hidraw3 and a udev alias) has
// one lock. The name is a digest, so any path makes a valid file name.
QString LockPath(const std::string& path)
{
    QString device = QString::fromStdString(path);
    const QString canonical = QFileInfo(device).canonicalFilePath();
    if (!canonical.isEmpty())
        device = canonical;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray digest =
        QCryptographicHash::hash(device.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return folder + "/veltra-amplifier-" + QString::fromLatin1(digest) + ".lock";
}

std::unique_ptr<QLockFile> NewLock(const std::string& path)
{
    auto lock = std::make_unique<QLockFile>(LockPath(path));
    lock->setStaleLockTime(0); // a lock left by a crashed run is detected by its process id
    return lock;
}

class LockedDevice : public HidDevice
{
public:
    LockedDevice(std::unique_ptr<HidDevice> device, std::unique_ptr<QLockFile> lock)
        : device_(std::move(device)), lock_(std::move(lock))
    {
    }
    ~LockedDevice() override { device_.reset(); } // closed before the lock goes

    const HidInterfaceInfo& info() const override { return device_->info(); }
    uintptr_t handleValue() const override { return device_->handleValue(); }
    bool write(const std::vector<uint8_t>& report) override { return device_->write(report); }
    ReadResult read(std::vector<uint8_t>& report, int timeoutMs) override
    {
        return device_->read(report, timeoutMs);
    }
    int lastError() const override { return device_->lastError(); }

private:
    std::unique_ptr<HidDevice> device_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace

LockingHidBackend::LockingHidBackend(std::unique_ptr<HidBackend> inner) : inner_(std::move(inner))
{
}

std::vector<HidInterfaceInfo> LockingHidBackend::enumerate()
{
    std::vector<HidInterfaceInfo> list = inner_->enumerate();
    others_.clear();
    for (const HidInterfaceInfo& info : list) {
        // Ids of 0 are unknown until the device is open: it may be the amplifier.
        const bool known = info.vendorId != 0 || info.productId != 0;
        if (known &&
            (info.vendorId != DeviceLink::kVendorId || info.productId != DeviceLink::kProductId))
            others_.insert(info.path);
    }
    return list;
}

std::unique_ptr<HidDevice> LockingHidBackend::open(const std::string& path, int& errorNumber)
{
    if (others_.count(path))
        return inner_->open(path, errorNumber);
    struct stat node
    {
    };
    if (!path.empty() && path.front() == '/' && ::stat(path.c_str(), &node) != 0) {
        errorNumber = errno;
        return nullptr;
    }
    std::unique_ptr<QLockFile> lock = NewLock(path);
    if (!lock->tryLock(0)) {
        errorNumber = EBUSY;
        return nullptr;
    }
    std::unique_ptr<HidDevice> device = inner_->open(path, errorNumber);
    if (!device)
        return nullptr;
    return std::make_unique<LockedDevice>(std::move(device), std::move(lock));
}

QString DeviceLockHolder(const std::string& path)
{
    std::unique_ptr<QLockFile> lock = NewLock(path);
    if (lock->tryLock(0))
        return {};
    qint64 pid = 0;
    QString host, program;
    if (!lock->getLockInfo(&pid, &host, &program))
        return QStringLiteral("another program");
    return (program.isEmpty() ? QStringLiteral("a program") : program) +
           QStringLiteral(" (process %1)").arg(pid);
}

} // namespace veltra
