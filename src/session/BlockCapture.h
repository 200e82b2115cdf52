#pragma once
// The blocks of an image read from the amplifier, gathered by byte offset and
// put into their file in one replacement when the read is complete. Bytes the
// amplifier did not send keep the file's content; a read that never completes
// leaves the file as it was instead of half-written.
#include "files/FileResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veltra {

class BlockCapture
{
public:
    // Starts a new capture for the file (nothing is read or written yet).
    void Begin(std::string path);
    bool active() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    // bytes land at offset, the file growing as needed.
    void Write(std::size_t offset, std::span<const std::uint8_t> bytes);

    // Overlays the captured bytes on the file's current content and replaces
    // the file. content receives the resulting bytes also when writing fails.
    // The capture ends either way.
    FileResult Commit(std::vector<std::uint8_t>& content);

    // Ends the capture without touching the file.
    void Abandon();

private:
    std::string path_;
    std::vector<std::uint8_t> bytes_;
    std::vector<bool> written_;
};

} // namespace veltra
