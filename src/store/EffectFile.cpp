/*
 * Checks files by name ending and by size before they are taken as an amplifier image or an effect
 * database. HasEffectSuffix looks only at the last path component. The two public checks share one
 * anonymous-namespace worker that differs only in the minimum size it demands. Nothing here opens
 * or reads a file's contents.
 */
#include "store/EffectFile.h"

#include "device/ImageLayout.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

namespace veltra {

bool HasEffectSuffix(const std::string& path, SuffixCase letters)
{
    const std::string_view suffix = kEffectSuffix;
    // Only the text after the last '/' counts, so a folder named "x.VELTRA" does not make
    // "x.VELTRA/notes" match.
    const auto slash = path.find_last_of('/');
    const std::string_view name =
        std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    if (letters == SuffixCase::Exact)
        return name.ends_with(suffix);
    if (name.size() < suffix.size())
        return false;
    const std::string_view end = name.substr(name.size() - suffix.size());
    // Each character of the name is upper-cased and compared with the suffix, which is already
    // upper case: "show.veltra" with Any gives ".VELTRA" and matches, while Exact rejects it.
    return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == b;
    });
}

namespace {

// The checks run in a fixed order so that the message names the first problem: the file cannot be
// opened, is not a regular file, is empty, is beyond the flash size, or is below minimumSize.
FileResult CheckImageFile(const std::string& path, std::uint64_t minimumSize)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return FileResult::Failure("Cannot open " + path + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return FileResult::Failure("Not a regular file: " + path);
    if (info.st_size == 0)
        return FileResult::Failure("The file is empty: " + path);
    if (std::uint64_t(info.st_size) > layout::kFlashSize)
        return FileResult::Failure("The file is larger than the amplifier's flash of " +
                                   std::to_string(layout::kFlashSize / 1024) + " KiB: " + path);
    if (std::uint64_t(info.st_size) < minimumSize)
        return FileResult::Failure("The file has " + std::to_string(info.st_size) +
                                   " bytes, fewer than the " + std::to_string(minimumSize) +
                                   " bytes of an effect database: " + path);
    return FileResult::Success();
}

} // namespace

FileResult CheckImageFile(const std::string& path)
{
    // A minimum of 1 adds nothing to the empty-file test, so this accepts any non-empty regular
    // file up to the flash size.
    return CheckImageFile(path, 1);
}

FileResult CheckEffectFile(const std::string& path)
{
    // A file shorter than layout::kTransferSize fails here even though CheckImageFile would accept
    // it; a 100-byte file gets the "fewer than" message.
    return CheckImageFile(path, layout::kTransferSize);
}

} // namespace veltra
