/*
 * Reads files into byte buffers and replaces files by writing a temporary file beside them,
 * flushing it and renaming it over the target. Reads go through the files:: helpers, which refuse
 * anything but regular files; ReadFileBytes and ReadWholeFile differ in how much they read and in
 * how a missing file counts. WriteFileAtomically takes its temporary name from NewTemporaryPath,
 * whose form carries the process id and a per-process counter. TemporaryOwner parses that form
 * back, so RemoveStaleTemporaryFiles can delete leftovers whose writing process has gone;
 * RemoveInterruptedSaves runs it over several folders and turns each removal into a diagnostics
 * line.
 */
#include "files/SafeFile.h"

#include "files/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace veltra {
namespace {

// Builds the failure sentence, the action and path followed by the system's text for error;
// callers capture errno first so later calls cannot change it.
std::string Describe(const std::string& what, const std::string& path, int error)
{
    return what + " " + path + ": " + std::strerror(error);
}

// Uses pread, so the descriptor's own position neither matters nor moves. Stops early only at end
// of file, leaving got short of count; an interrupted read is retried, and any other error returns
// false with errno set.
bool ReadFully(int fd, std::uint8_t* data, std::size_t count, std::uint64_t offset,
               std::size_t& got)
{
    got = 0;
    while (got < count) {
        ssize_t n = ::pread(fd, data + got, count - got, off_t(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break; // end of file
        got += std::size_t(n);
    }
    return true;
}

// Loops because write may store fewer bytes than asked; retries on EINTR and returns false with
// errno set on any other error.
bool WriteFully(int fd, const std::uint8_t* data, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd, data + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// Temporary files are hidden and carry a prefix no user would choose, so that the clean-up at
// start can never take a user's own file for one of ours.
constexpr char kTemporaryPrefix[] = ".veltra-save-";

// Declared ahead because TemporaryName uses it before its definition below.
std::string FolderOf(const std::string& path);

// Everything after the last slash, or the whole path when there is none: "a/b/c.txt" gives
// "c.txt".
std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// FOLDER/.veltra-save-PID-N-NAME for a replacement of FOLDER/NAME.
std::string TemporaryName(const std::string& path, unsigned number)
{
    // The pid keeps the names of concurrent processes apart and the number keeps one process's
    // names apart: "docs/a.txt" with pid 42 and number 3 gives "docs/.veltra-save-42-3-a.txt".
    return FolderOf(path) + "/" + kTemporaryPrefix + std::to_string(::getpid()) + "-" +
           std::to_string(number) + "-" + BaseName(path);
}

// The process id in a name of TemporaryName's form; 0 for any other name.
pid_t TemporaryOwner(const std::string& name)
{
    const std::string_view prefix = kTemporaryPrefix;
    if (name.rfind(prefix, 0) != 0)
        return 0;
    const std::string rest = name.substr(prefix.size());
    const auto dash = rest.find('-');
    const auto second = dash == std::string::npos ? dash : rest.find('-', dash + 1);
    // True when rest[from, to) is one to nine decimal digits; nine at most keeps the number below
    // a billion, so stol cannot overflow.
    const auto digits = [&](std::size_t from, std::size_t to) {
        return to > from && to - from <= 9 &&
               rest.substr(from, to - from).find_first_not_of("0123456789") == std::string::npos;
    };
    // Both numbers must be present and a non-empty name must follow the second dash:
    // ".veltra-save-42-3-a.txt" gives 42, while ".veltra-save-42-3-" and ".veltra-save-x-3-a" give
    // 0.
    if (second == std::string::npos || !digits(0, dash) || !digits(dash + 1, second) ||
        second + 1 == rest.size())
        return 0;
    return pid_t(std::stol(rest.substr(0, dash)));
}

// "a/b/c" gives "a/b", "/c" gives "/", and a bare name gives ".", so the result can be opened or
// joined with "/" as it is.
std::string FolderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

FileResult ReadFileBytes(const std::string& path, std::uint64_t offset, std::size_t count,
                         std::vector<std::uint8_t>& out)
{
    // Zero-filled up front, so bytes past the end of the file, or the whole buffer for a missing
    // file, stay 0 even though ReadFully stops short.
    std::vector<std::uint8_t> bytes(count, 0);
    files::OpenedFile file = files::OpenForReading(path);
    if (file.status == files::FileStatus::Missing) {
        out = std::move(bytes);
        return FileResult::Success();
    }
    if (!file.ok())
        return FileResult::Failure(file.error);
    std::size_t got = 0;
    // A short read is not a failure; the count in got is not used further.
    if (!ReadFully(file.fd.get(), bytes.data(), count, offset, got))
        return FileResult::Failure(Describe("Cannot read", path, errno));
    out = std::move(bytes);
    return FileResult::Success();
}

FileResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                         bool missingIsEmpty, std::uint64_t maxSize)
{
    files::FileContent content = files::ReadRegularFile(path, maxSize);
    // Missing counts as empty only when asked; otherwise its error sentence is passed on like any
    // other.
    if (missingIsEmpty && content.status == files::FileStatus::Missing) {
        out.clear();
        return FileResult::Success();
    }
    if (!content.ok())
        return FileResult::Failure(content.error);
    out = std::move(content.bytes);
    return FileResult::Success();
}

FileResult WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& data)
{
    struct stat old
    {
    };
    // stat follows links, so a link to a regular file is judged by its target.
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode))
            return FileResult::Failure("Not a regular file: " + path);
        if ((old.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
            return FileResult::Failure("The file is read-only: " + path);
    }

    const std::string temp = NewTemporaryPath(path);
    // O_EXCL makes the open fail rather than reuse an existing file of that name; creating it in
    // the target's folder keeps the later rename within one file system.
    files::FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return FileResult::Failure(Describe("Cannot write in", FolderOf(path), errno));

    // Saves errno before close and unlink can overwrite it, then removes the temporary file so
    // that a failure leaves only the old file.
    auto fail = [&](const char* what) {
        int error = errno;
        ::close(fd.release());
        ::unlink(temp.c_str());
        return FileResult::Failure(Describe(what, path, error));
    };
    // Copies the old permission bits, setuid, setgid and sticky included, so the replacement keeps
    // the old mode; a new file keeps 0666 less the umask.
    if (exists && ::fchmod(fd.get(), old.st_mode & 07777) != 0)
        return fail("Cannot write");
    if (!WriteFully(fd.get(), data.data(), data.size()))
        return fail("Cannot write");
    // Flushed before the rename, so the name never points at content that has not reached the
    // disk.
    if (::fsync(fd.get()) != 0)
        return fail("Cannot write");
    // close can report a deferred write error, so its result counts too; releasing first keeps the
    // descriptor from being closed a second time.
    if (::close(fd.release()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return FileResult::Failure(Describe("Cannot write", path, error));
    }
    // The rename swaps the whole file in one step: readers see either the old content or the new.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return FileResult::Failure(Describe("Cannot replace", path, error));
    }
    // Make the rename itself durable.
    files::FileDescriptor folder(
        ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be opened or synced does not undo a save that has already succeeded.
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return FileResult::Success();
}

std::string NewTemporaryPath(const std::string& path)
{
    // Atomic, so concurrent threads never draw the same number; it starts at 0 in each process,
    // and the pid keeps processes apart.
    static std::atomic<unsigned> counter{0};
    return TemporaryName(path, counter.fetch_add(1));
}

std::vector<std::string> RemoveInterruptedSaves(const std::vector<std::string>& folders)
{
    std::vector<std::string> lines;
    for (const std::string& folder : folders)
        for (const std::string& name : RemoveStaleTemporaryFiles(folder))
            lines.push_back("Removed " + folder + "/" + name + ", left by an interrupted save.");
    return lines;
}

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder)
{
    std::vector<std::string> removed;
    // A folder that is missing or cannot be read yields an empty list.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return removed;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t owner = TemporaryOwner(name);
        // Another running process may be writing it right now.
        if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        struct stat info
        {
        };
        const std::string path = folder + "/" + name;
        // lstat does not follow links, so only a regular file itself is unlinked, never what a
        // link points to; a failed unlink is left out of the list.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(path.c_str()) == 0)
            removed.push_back(name);
    }
    ::closedir(dir);
    return removed;
}

} // namespace veltra
