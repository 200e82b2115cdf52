/*
 * Reads whole files through files::OpenForReading and files::ReadUpTo, and patches a file by
 * copying it into a temporary file beside it, editing the copy and renaming it over the target.
 * FilePatch calls go open, then writes, then commit; any failure records its reason and removes
 * the temporary file, as does destruction before commit. patchFileBytes runs that sequence once.
 */
#include "upgrade/FileBytes.h"

#include "files/RegularFile.h"
#include "files/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace veltra::upgrade {

namespace fs = std::filesystem;

namespace {

// Reads errno, so it must be called straight after the failing call, before anything else can
// change it.
std::string systemError()
{
    return std::strerror(errno);
}

struct FileCloser
{
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

} // namespace

FileRead readInputFile(const fs::path& path, std::uintmax_t limit)
{
    // The result of the first read is returned unchanged, so a file created here still reports
    // Missing with no bytes.
    FileRead read = readFileBytes(path, limit);
    if (read.outcome == FileRead::Outcome::Missing) {
        // "wx" never replaces a file that appeared meanwhile; a folder that cannot
        // take the file leaves it missing, which reads the same.
        if (std::FILE* f = std::fopen(path.c_str(), "wx"))
            std::fclose(f);
    }
    return read;
}

FileRead readFileBytes(const fs::path& path, std::uintmax_t limit)
{
    FileRead result;
    // Opened without waiting and checked first: a FIFO or device under one of
    // the tool's file names would otherwise freeze the window.
    files::OpenedFile file = files::OpenForReading(path.string());
    if (file.status == files::FileStatus::Missing) {
        result.outcome = FileRead::Outcome::Missing;
        return result;
    }
    if (!file.ok()) {
        result.outcome = FileRead::Outcome::Failed;
        result.error = file.error;
        return result;
    }
    // One byte more than the limit lets callers spot an oversized file by size alone: with a limit
    // of 6297 a larger file comes back with 6298 bytes. The UINTMAX_MAX case keeps limit + 1 from
    // wrapping to 0.
    const std::uintmax_t room = limit == UINTMAX_MAX ? limit : limit + 1;
    if (!files::ReadUpTo(file.fd.get(), room, result.bytes)) {
        result.outcome = FileRead::Outcome::Failed;
        result.error = systemError();
        // Keeps bytes empty unless the outcome is Read, even after a partial read.
        result.bytes.clear();
        return result;
    }
    result.outcome = FileRead::Outcome::Read;
    return result;
}

FilePatch::FilePatch(fs::path target) : target_(std::move(target)) {}

FilePatch::~FilePatch()
{
    discard();
}

bool FilePatch::fail(const std::string& what)
{
    error_ = what;
    discard();
    return false;
}

void FilePatch::discard()
{
    // After commit temp_ is already empty, so the destructor's call cannot delete the renamed
    // target.
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty()) {
        std::error_code ec;
        fs::remove(temp_, ec);
        temp_.clear();
    }
}

bool FilePatch::open()
{
    discard();
    error_.clear();
    // The temporary file sits in the target's folder, so the final rename stays within one
    // directory.
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    // Exclusive creation so that two writers can never share a temporary file.
    for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
        // Named as every save of ours is, so that one killed half-way is removed at the next start.
        temp_ = NewTemporaryPath((folder / target_.filename()).string());
        file_ = std::fopen(temp_.c_str(), "w+bx");
        // Only a name collision earns another try, up to 16; any other error ends the loop.
        if (!file_ && errno != EEXIST)
            break;
    }
    if (!file_) {
        temp_.clear();
        return fail(target_.string() + ": " + systemError());
    }

    std::error_code ec;
    files::OpenedFile existing = files::OpenForReading(target_.string());
    // A missing target leaves the temporary file empty, so committing creates the file.
    if (existing.status != files::FileStatus::Missing) {
        if (!existing.ok())
            return fail(existing.error);
        std::unique_ptr<std::FILE, FileCloser> old(::fdopen(existing.fd.get(), "rb"));
        if (!old)
            return fail(target_.string() + ": " + systemError());
        existing.fd.release(); // closed with `old`
        std::uint8_t chunk[65536];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, old.get())) > 0) {
            if (std::fwrite(chunk, 1, got, file_) != got)
                return fail(temp_.string() + ": " + systemError());
        }
        if (std::ferror(old.get()))
            return fail(target_.string() + ": " + systemError());
        // Errors are ignored here: the copy then keeps the permissions it was created with.
        fs::permissions(temp_, fs::status(target_, ec).permissions(), ec);
    }
    return true;
}

bool FilePatch::write(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (!file_)
        return false;
    if (std::fseek(file_, 0, SEEK_END) != 0)
        return fail(temp_.string() + ": " + systemError());
    const long end = std::ftell(file_);
    if (end < 0)
        return fail(temp_.string() + ": " + systemError());
    // Fill any gap explicitly so the file has no holes of undefined content.
    static const std::uint8_t zeros[4096] = {};
    // A 100-byte copy with offset 5000 gets 4096 then 804 zero bytes before the data; an offset
    // inside the copy writes no zeros and overwrites in place.
    for (std::uint64_t size = std::uint64_t(end); size < offset;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(sizeof zeros, offset - size));
        if (std::fwrite(zeros, 1, n, file_) != n)
            return fail(temp_.string() + ": " + systemError());
        size += n;
    }
    if (std::fseek(file_, long(offset), SEEK_SET) != 0)
        return fail(temp_.string() + ": " + systemError());
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        return fail(temp_.string() + ": " + systemError());
    return true;
}

bool FilePatch::commit()
{
    if (!file_)
        return false;
    // Both run before the check, and file_ is cleared first so fail() does not close it again.
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed)
        return fail(temp_.string() + ": " + systemError());
    std::error_code ec;
    fs::rename(temp_, target_, ec);
    if (ec)
        return fail(target_.string() + ": " + ec.message());
    temp_.clear();
    return true;
}

bool patchFileBytes(const fs::path& target, std::uint64_t offset,
                    std::span<const std::uint8_t> bytes, std::string* error)
{
    FilePatch patch(target);
    // Stops at the first failing step; the patch's destructor then removes the temporary file, and
    // error is filled only on failure and when given.
    const bool ok = patch.open() && patch.write(offset, bytes) && patch.commit();
    if (!ok && error)
        *error = patch.error();
    return ok;
}

} // namespace veltra::upgrade
