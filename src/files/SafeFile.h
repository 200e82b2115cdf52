#pragma once
// Whole-file reads and replacement of a file without ever leaving it
// half-written: the new content goes to a temporary file in the same folder,
// is flushed to disk and then renamed over the old one.
#include "files/FileResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veltra {

// Reads count bytes from offset into out (resized to count). Bytes beyond the
// end of the file, or of a file that does not exist, read as 0. Fails when
// an existing file cannot be read or is no regular file (a FIFO or device in
// its place is refused without waiting on it).
FileResult ReadFileBytes(const std::string& path, std::uint64_t offset, std::size_t count,
                         std::vector<std::uint8_t>& out);

// Reads a whole file. A missing file gives an empty vector and success when
// missingIsEmpty is set, else a failure. Files above maxSize and anything but
// a regular file are refused.
FileResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                         bool missingIsEmpty, std::uint64_t maxSize = UINT64_MAX);

// Replaces (or creates) the file with data. A read-only file is refused, also
// for a user who could write it anyway, like the operator would expect from a
// file marked read-only. On failure the previous file is untouched.
FileResult WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& data);

// A path in path's folder for a temporary file of this process
// ("FOLDER/.veltra-save-PID-N-NAME"), new on every call; what RemoveStaleTemporaryFiles
// knows as ours.
std::string NewTemporaryPath(const std::string& path);

// Removes what a replacement killed half-way left in folder: temporary files
// of the naming above whose process no longer runs. Nothing else is touched,
// whatever its name looks like.
// Returns the names removed.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder);

// The same at a program's start for each of its folders: a diagnostics line for
// each file removed.
std::vector<std::string> RemoveInterruptedSaves(const std::vector<std::string>& folders);

} // namespace veltra
