#pragma once
// A flash memory kept as a file: byte offset = address. Unwritten bytes read
// as 0xFF like erased flash. The content lives in memory; save() replaces the
// file atomically, so an interrupted save never leaves a half-written file.
#include "files/FileResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veltra::emulator {

class FlashMemory
{
public:
    FlashMemory(std::string path, std::size_t capacity);

    const std::string& path() const { return path_; }
    std::size_t capacity() const { return capacity_; }

    // Reads the file; false (with the reason) when it exists but cannot be read
    // or is larger than the capacity. A missing file gives an empty memory.
    FileResult load(bool& existed);
    // Writes the file when something changed since the last save.
    FileResult save();

    // count bytes from address; beyond the content they read 0xFF.
    std::vector<std::uint8_t> read(std::size_t address, std::size_t count) const;
    std::uint8_t byte(std::size_t address) const;
    // Writes bytes at address, growing the content; false (nothing written)
    // when the range leaves the capacity.
    bool write(std::size_t address, std::span<const std::uint8_t> bytes);
    void writeByte(std::size_t address, std::uint8_t value);
    // Replaces the whole content (e.g. the factory image or an erase).
    void assign(std::vector<std::uint8_t> content);

    const std::vector<std::uint8_t>& content() const { return bytes_; }
    bool dirty() const { return dirty_; }

private:
    std::string path_;
    std::size_t capacity_;
    std::vector<std::uint8_t> bytes_;
    bool dirty_ = false;
};

} // namespace veltra::emulator
