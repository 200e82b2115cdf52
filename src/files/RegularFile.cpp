#include "files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltra::files {
namespace {

OpenedFile Refuse(FileStatus status, std::string error)
{
    OpenedFile file;
    file.status = status;
    file.error = std::move(error);
    return file;
}

OpenedFile SystemFailure(const char* what, const std::string& path, int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return Refuse(FileStatus::Missing,
                      std::string(what) + " " + path + ": " + std::strerror(error));
    return Refuse(FileStatus::Failed, std::string(what) + " " + path + ": " + std::strerror(error));
}

OpenedFile NotRegular(const std::string& path)
{
    return Refuse(FileStatus::NotRegular, "Not a regular file: " + path);
}

// Checks what was opened and makes the descriptor blocking again, unless the file reports no
// size: such a file (under /proc, say) may be one whose reads wait for ever, like the kernel's
// message log, and is read without waiting.
OpenedFile Accept(FileDescriptor fd, const std::string& path)
{
    struct stat info
    {
    };
    if (::fstat(fd.get(), &info) != 0)
        return SystemFailure("Cannot read", path, errno);
    if (!S_ISREG(info.st_mode))
        return NotRegular(path);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (info.st_size > 0 && (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0))
        return SystemFailure("Cannot open", path, errno);
    OpenedFile file;
    file.status = FileStatus::Ok;
    file.fd = std::move(fd);
    file.size = std::uint64_t(info.st_size);
    return file;
}

} // namespace

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

OpenedFile OpenForReading(const std::string& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        return SystemFailure("Cannot open", path, errno);
    return Accept(std::move(fd), path);
}

OpenedFile OpenForAppending(const std::string& path)
{
    FileDescriptor fd(::open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.valid()) {
        // ELOOP: the last part of the path is a symbolic link. ENXIO: a FIFO
        // nobody reads. Neither is a file of ours.
        if (errno == ELOOP || errno == ENXIO)
            return NotRegular(path);
        return SystemFailure("Cannot open", path, errno);
    }
    return Accept(std::move(fd), path);
}

bool ReadUpTo(int fd, std::uint64_t maxBytes, std::vector<std::uint8_t>& out)
{
    out.clear();
    std::uint8_t chunk[65536];
    while (out.size() < maxBytes) {
        const std::size_t want =
            std::size_t(std::min<std::uint64_t>(sizeof chunk, maxBytes - out.size()));
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        out.insert(out.end(), chunk, chunk + got);
    }
    return true;
}

FileContent ReadRegularFile(const std::string& path, std::uint64_t maxSize)
{
    FileContent content;
    OpenedFile file = OpenForReading(path);
    if (!file.ok()) {
        content.status = file.status;
        content.error = std::move(file.error);
        return content;
    }
    const auto tooLarge = [&] {
        content.status = FileStatus::TooLarge;
        content.error = "File too large: " + path;
        content.bytes.clear();
        return content;
    };
    if (file.size > maxSize)
        return tooLarge();
    // One byte more than allowed tells a file that grew, or whose size the
    // system does not report, from one that fits.
    const std::uint64_t room = maxSize == UINT64_MAX ? maxSize : maxSize + 1;
    content.bytes.reserve(std::size_t(file.size));
    if (!ReadUpTo(file.fd.get(), room, content.bytes)) {
        content.status = FileStatus::Failed;
        content.error = "Cannot read " + path + ": " + std::strerror(errno);
        content.bytes.clear();
        return content;
    }
    if (content.bytes.size() > maxSize)
        return tooLarge();
    content.status = FileStatus::Ok;
    return content;
}

} // namespace veltra::files
