#pragma once
// Replacing a file with a copy of another in one step. The copy is first made
// in a staging folder (FeedBack in the data folder, created when missing) and
// then renamed over the target, so the target is at every moment either its
// old self or the complete new file: a failure on the way leaves it whole.
#include "files/FileResult.h"

#include <string>

namespace veltra {

// Copies source into stagingFolder under source's own name (or a name next to
// it when source already lies there), then renames that copy over target. A
// read-only target, a folder without write permission, or a staging path that
// is no folder is refused before anything changes. When the target lies on
// another file system, the copy is written beside the target and renamed
// there instead.
FileResult ReplaceFileThrough(const std::string& source, const std::string& target,
                              const std::string& stagingFolder);

} // namespace veltra
