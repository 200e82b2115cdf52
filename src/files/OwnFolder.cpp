/*
 * Checks a folder path with lstat, so a symbolic link is examined as itself and not followed.
 * Returns an empty string to accept the path or a sentence to refuse it.
 */
#include "files/OwnFolder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace veltra::files {

std::string RefuseLinkedFolder(const std::string& path)
{
    struct stat info
    {
    };
    // A missing path is accepted with an empty result; any other lstat error is reported with
    // strerror.
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string()
                               : "Cannot open the folder " + path + ": " + std::strerror(errno);
    if (S_ISLNK(info.st_mode))
        return "The folder " + path + " is a symbolic link; it is not followed.";
    if (!S_ISDIR(info.st_mode))
        return "Not a folder: " + path;
    return {};
}

} // namespace veltra::files
