/*
 * Gathers an image's bytes by offset, with a flag for each byte that was written. Commit then
 * overlays only the flagged bytes on the file's current content and replaces the file in one
 * write. A capture runs from Begin through any number of Writes to either Commit or Abandon.
 */
#include "session/BlockCapture.h"

#include "device/ImageLayout.h"
#include "files/SafeFile.h"

#include <algorithm>

namespace veltra {

void BlockCapture::Begin(std::string path)
{
    path_ = std::move(path);
    bytes_.clear();
    written_.clear();
}

void BlockCapture::Write(std::size_t offset, std::span<const std::uint8_t> bytes)
{
    // For example, Write(10, 4 bytes) into an empty capture grows both vectors to 14. Bytes 0..9
    // stay 0 and unflagged, so they keep the file's content at Commit.
    const std::size_t end = offset + bytes.size();
    if (bytes_.size() < end) {
        bytes_.resize(end, 0);
        written_.resize(end, false);
    }
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    std::fill(written_.begin() + static_cast<std::ptrdiff_t>(offset),
              written_.begin() + static_cast<std::ptrdiff_t>(end), true);
}

FileResult BlockCapture::Commit(std::vector<std::uint8_t>& content)
{
    // A copy is taken because Abandon clears path_ before the file is written.
    const std::string path = path_;
    const FileResult read =
        ReadWholeFile(path, content, /*missingIsEmpty=*/true, layout::kFlashSize);
    if (!read.ok())
        content.clear();
    // A file shorter than the capture is padded with zeros. Bytes past the captured end keep the
    // file's content.
    if (content.size() < bytes_.size())
        content.resize(bytes_.size(), 0);
    for (std::size_t i = 0; i < bytes_.size(); ++i)
        if (written_[i])
            content[i] = bytes_[i];
    // The capture ends before writing, so a failed read or write also leaves it inactive.
    Abandon();
    if (!read.ok())
        return read; // never replace a file whose other bytes could not be read
    return WriteFileAtomically(path, content);
}

void BlockCapture::Abandon()
{
    path_.clear();
    bytes_.clear();
    written_.clear();
}

} // namespace veltra
