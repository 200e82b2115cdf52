/*
 * Replaces a target file with the bytes of a source file by way of a staging folder. The source is
 * read in full, and the target, its folder and the staging folder are checked, creating the
 * staging folder if needed. A copy is then written into the staging folder and renamed over the
 * target. When the rename cannot cross file systems, the target is instead rewritten atomically in
 * place, and the staged copy is removed on every failure path that follows writing it.
 */
#include "store/StagedReplace.h"

#include "files/OwnFolder.h"
#include "files/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace veltra {
namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "a.bin" lives in ".", "/a.bin" in "/", and "x/y/a.bin" in "x/y".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Like a read-only file, a folder whose write permissions are all off is
// refused even for a user who could write it anyway.
FileResult CheckWritableFolder(const std::string& folder)
{
    struct stat info
    {
    };
    if (::stat(folder.c_str(), &info) != 0)
        return FileResult::Failure("Cannot open the folder " + folder + ": " +
                                   std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        return FileResult::Failure("Not a folder: " + folder);
    // The mode test rejects a folder with all write bits off even for a user whom access() would
    // allow; access() also requires search permission to create entries.
    if ((info.st_mode & 0222) == 0 || ::access(folder.c_str(), W_OK | X_OK) != 0)
        return FileResult::Failure("The folder is read-only: " + folder);
    return FileResult::Success();
}

FileResult EnsureFolder(const std::string& folder)
{
    // A folder refused as linked fails before anything is created or checked.
    if (const std::string refused = files::RefuseLinkedFolder(folder); !refused.empty())
        return FileResult::Failure(refused);
    struct stat info
    {
    };
    if (::stat(folder.c_str(), &info) == 0)
        return CheckWritableFolder(folder);
    if (errno != ENOENT)
        return FileResult::Failure("Cannot open the folder " + folder + ": " +
                                   std::strerror(errno));
    // Only one level is created, and only when the parent exists and is writable.
    if (FileResult parent = CheckWritableFolder(FolderOf(folder)); !parent)
        return parent;
    // The process umask still applies to the 0777 mode.
    if (::mkdir(folder.c_str(), 0777) != 0)
        return FileResult::Failure("Cannot create the folder " + folder + ": " +
                                   std::strerror(errno));
    return FileResult::Success();
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat x
    {
    }, y{};
    // Identity is decided by device and inode, so different paths to one file compare equal; a
    // missing file is never the same.
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

void SyncFolder(const std::string& folder)
{
    // Syncing the folder makes the completed rename durable; failures here are ignored because the
    // rename has already happened.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileResult ReplaceFileThrough(const std::string& source, const std::string& target,
                              const std::string& stagingFolder)
{
    std::vector<std::uint8_t> bytes;
    // A missing source is an error here, unlike in the settings and image readers.
    if (FileResult r = ReadWholeFile(source, bytes, /*missingIsEmpty=*/false); !r)
        return r;

    struct stat old
    {
    };
    // A missing target is allowed; only an existing one must be a writable regular file.
    if (::stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            return FileResult::Failure("Not a regular file: " + target);
        if ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
            return FileResult::Failure("The file is read-only: " + target);
    }
    if (FileResult r = CheckWritableFolder(FolderOf(target)); !r)
        return r;
    if (FileResult r = EnsureFolder(stagingFolder); !r)
        return r;

    std::string staged = stagingFolder + "/" + NameOf(source);
    // Staging a file of the staging folder under its own name would move it away.
    if (SameFile(staged, source) || SameFile(staged, target))
        staged += ".staged";
    if (FileResult r = WriteFileAtomically(staged, bytes); !r)
        return r;

    // Within one file system, rename replaces the target in a single step.
    if (::rename(staged.c_str(), target.c_str()) == 0) {
        SyncFolder(FolderOf(target));
        return FileResult::Success();
    }
    // errno is saved before unlink, which can change it.
    const int error = errno;
    if (error == EXDEV) {
        // Across file systems a rename cannot replace the target; a copy
        // renamed beside it does the same in one step.
        FileResult r = WriteFileAtomically(target, bytes);
        ::unlink(staged.c_str());
        return r;
    }
    ::unlink(staged.c_str());
    return FileResult::Failure("Cannot replace " + target + ": " + std::strerror(error));
}

} // namespace veltra
