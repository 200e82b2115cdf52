/*
 * Holds a flash image in memory, optionally backed by a file. load() fills the image, reads and
 * writes work on the vector, and save() writes it back atomically only after write or assign has
 * marked it dirty. Addresses past the stored content read 0xFF. Writes grow the content, padding
 * with 0xFF, up to the fixed capacity.
 */
#include "emulator/FlashMemory.h"

#include "files/SafeFile.h"

#include <algorithm>
#include <sys/stat.h>

namespace veltra::emulator {

namespace {
constexpr std::uint8_t kErased = 0xFF;
}

FlashMemory::FlashMemory(std::string path, std::size_t capacity)
    : path_(std::move(path)), capacity_(capacity)
{
}

FileResult FlashMemory::load(bool& existed)
{
    struct stat info
    {
    };
    // existed comes from stat before the read, so the caller can tell a missing file from an empty
    // one. An empty path means there is no file and the memory is empty.
    existed = !path_.empty() && ::stat(path_.c_str(), &info) == 0;
    if (path_.empty()) {
        bytes_.clear();
        return FileResult::Success();
    }
    std::vector<std::uint8_t> content;
    FileResult result = ReadWholeFile(path_, content, true, capacity_);
    if (!result)
        return result;
    bytes_ = std::move(content);
    // A fresh load matches the file, so nothing is left pending for save.
    dirty_ = false;
    return result;
}

FileResult FlashMemory::save()
{
    if (!dirty_ || path_.empty())
        return FileResult::Success();
    FileResult result = WriteFileAtomically(path_, bytes_);
    if (result)
        dirty_ = false;
    return result;
}

std::vector<std::uint8_t> FlashMemory::read(std::size_t address, std::size_t count) const
{
    std::vector<std::uint8_t> out(count, kErased);
    if (address < bytes_.size()) {
        // The length is clamped so a read crossing the end copies only what exists and leaves the
        // rest 0xFF. For example, address 10 and count 8 with 14 stored bytes copies 4 bytes.
        const std::size_t available = std::min(count, bytes_.size() - address);
        std::copy_n(bytes_.begin() + std::ptrdiff_t(address), available, out.begin());
    }
    return out;
}

std::uint8_t FlashMemory::byte(std::size_t address) const
{
    return address < bytes_.size() ? bytes_[address] : kErased;
}

bool FlashMemory::write(std::size_t address, std::span<const std::uint8_t> bytes)
{
    // The test is written this way so that address + size is never computed past the capacity.
    // With capacity 4096, address 4096 passes the first test and is refused only when bytes is
    // non-empty.
    if (address > capacity_ || bytes.size() > capacity_ - address)
        return false;
    if (address + bytes.size() > bytes_.size())
        bytes_.resize(address + bytes.size(), kErased);
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + std::ptrdiff_t(address));
    dirty_ = true;
    return true;
}

void FlashMemory::writeByte(std::size_t address, std::uint8_t value)
{
    // The result of write is dropped, so an address at or past the capacity leaves the memory
    // unchanged without any sign.
    write(address, std::span<const std::uint8_t>(&value, 1));
}

void FlashMemory::assign(std::vector<std::uint8_t> content)
{
    // Content larger than the capacity is cut down to the capacity, not refused.
    if (content.size() > capacity_)
        content.resize(capacity_);
    bytes_ = std::move(content);
    dirty_ = true;
}

} // namespace veltra::emulator
