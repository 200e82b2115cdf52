#pragma once
// Whole-file reading and safe patching of the files next to the tool.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace veltra::upgrade {

struct FileRead
{
    enum class Outcome
    {
        Read,
        Missing,
        Failed
    };
    Outcome outcome = Outcome::Missing;
    std::vector<std::uint8_t> bytes; // empty unless Read
    std::string error;               // Failed: the system's reason
};

// Reads a whole file. A missing file is reported as such (callers treat it as empty);
// at most `limit` + 1 bytes are read so that an oversized file can be refused cheaply.
FileRead readFileBytes(const std::filesystem::path& path, std::uintmax_t limit = std::uintmax_t(1)
                                                                                 << 30);

// The same for the tool's input files (firmware and database images): one that is
// missing is created empty, so the operator finds it in the data folder and knows
// where to put the real one; it reads as empty (reported Missing) either way.
FileRead readInputFile(const std::filesystem::path& path, std::uintmax_t limit);

// Edits a file without ever leaving it half written: the existing content is copied to a
// temporary file in the same folder, the edits go there, and commit() renames it over the
// target. Writes past the end extend the file with zeros; nothing is ever shortened.
// Destroying an uncommitted patch removes the temporary file and leaves the target as it was.
class FilePatch
{
public:
    explicit FilePatch(std::filesystem::path target);
    ~FilePatch();
    FilePatch(const FilePatch&) = delete;
    FilePatch& operator=(const FilePatch&) = delete;

    bool open();
    bool write(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    bool commit();
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& what);
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::FILE* file_ = nullptr;
    std::string error_;
};

// Overlays `bytes` at `offset` of the file (created when missing), safely as above.
bool patchFileBytes(const std::filesystem::path& target, std::uint64_t offset,
                    std::span<const std::uint8_t> bytes, std::string* error = nullptr);

} // namespace veltra::upgrade
