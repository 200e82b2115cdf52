#pragma once
// Opening the files both programs read and append to. Only regular files are
// used: a FIFO or a device in a file's place would block the program for ever,
// so files are opened without blocking and checked before anything is read;
// and a symbolic link planted where we append would send our lines into any
// file the user can write, so appending never follows one.
#include <cstdint>
#include <string>
#include <vector>

namespace veltra::files {

enum class FileStatus
{
    Ok,
    Missing,    // nothing at the path (or a folder of it is missing)
    NotRegular, // a folder, FIFO, device, socket, or a link where we append
    TooLarge,
    Failed // the system refused; the message says why
};

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();

private:
    int fd_ = -1;
};

struct OpenedFile
{
    FileStatus status = FileStatus::Failed;
    FileDescriptor fd;      // valid when Ok
    std::string error;      // not Ok: a sentence naming the path
    std::uint64_t size = 0; // Ok: the size the system reports (0 for files under /proc)

    bool ok() const { return status == FileStatus::Ok; }
};

// Opens a file for reading. Links are followed, but what they lead to must be
// a regular file. The open itself never waits on a FIFO or a device; the
// descriptor blocks normally once the file is known to be regular.
OpenedFile OpenForReading(const std::string& path);

// Opens a file for appending, creating it (0666 less the umask) when missing.
// A symbolic link in the file's place is refused, as is anything but a
// regular file.
OpenedFile OpenForAppending(const std::string& path);

// Reads from the descriptor's current position to the end of the file, but no
// more than maxBytes. False (errno set) when a read fails.
bool ReadUpTo(int fd, std::uint64_t maxBytes, std::vector<std::uint8_t>& out);

struct FileContent
{
    FileStatus status = FileStatus::Failed;
    std::vector<std::uint8_t> bytes; // Ok: the whole file
    std::string error;

    bool ok() const { return status == FileStatus::Ok; }
};

// Reads a whole regular file, to its real end (also where the system reports
// a size of 0). A file longer than maxSize is refused as TooLarge without
// reading it all into memory.
FileContent ReadRegularFile(const std::string& path, std::uint64_t maxSize = UINT64_MAX);

} // namespace veltra::files
