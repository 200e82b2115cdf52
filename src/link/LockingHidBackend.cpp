#include "link/LockingHidBackend.h"

#include "link/DeviceLink.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltra {
namespace {

QString LockPath(const std::string& path)
{
    return DeviceRuntimePath(path, QStringLiteral("veltra-amplifier-")) + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> NewLock(const std::string& path)
{
    auto lock = std::make_unique<QLockFile>(LockPath(path));
    lock->setStaleLockTime(0); // a lock left by a crashed run is detected by its process id
    return lock;
}

// An advisory lock on the device node itself, held through a descriptor of our own: it binds
// every program of ours whatever its runtime folder (as under sudo), where the lock file of
// the runtime folder does not. Sockets cannot be opened as files; their lock file suffices.
class NodeLock
{
public:
    // False when another open file holds the node's lock.
    bool take(const std::string& path)
    {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd_ < 0)
            return true; // not ours to open: the device's own opening will say why
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return true;
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    ~NodeLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    int fd_ = -1;
};

class LockedDevice : public HidDevice
{
public:
    LockedDevice(std::unique_ptr<HidDevice> device, std::unique_ptr<QLockFile> lock,
                 std::unique_ptr<NodeLock> nodeLock)
        : device_(std::move(device)), lock_(std::move(lock)), nodeLock_(std::move(nodeLock))
    {
    }
    ~LockedDevice() override { device_.reset(); } // closed before the locks go

    const HidInterfaceInfo& info() const override { return device_->info(); }
    uintptr_t handleValue() const override { return device_->handleValue(); }
    bool write(const std::vector<uint8_t>& report) override { return device_->write(report); }
    ReadResult read(std::vector<uint8_t>& report, int timeoutMs) override
    {
        return device_->read(report, timeoutMs);
    }
    void interruptRead() override { device_->interruptRead(); }
    int lastError() const override { return device_->lastError(); }

private:
    std::unique_ptr<HidDevice> device_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<NodeLock> nodeLock_;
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
    auto nodeLock = std::make_unique<NodeLock>();
    if (S_ISCHR(node.st_mode) && !nodeLock->take(path)) {
        errorNumber = EBUSY;
        return nullptr;
    }
    std::unique_ptr<HidDevice> device = inner_->open(path, errorNumber);
    if (!device)
        return nullptr;
    return std::make_unique<LockedDevice>(std::move(device), std::move(lock), std::move(nodeLock));
}

QString DeviceRuntimePath(const std::string& devicePath, const QString& prefix)
{
    QString device = QString::fromStdString(devicePath);
    const QString canonical = QFileInfo(device).canonicalFilePath();
    if (!canonical.isEmpty())
        device = canonical;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray digest =
        QCryptographicHash::hash(device.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return folder + "/" + prefix + QString::fromLatin1(digest);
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
