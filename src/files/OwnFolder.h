#pragma once
// The folders the programs keep inside their data folder (FeedBack, feedback,
// the package copy) are written into and emptied. A symbolic link planted in
// such a folder's place would send our files, or their removal, to wherever it
// points, outside the data folder: such a folder is refused, not followed.
#include <string>

namespace veltra::files {

// Empty when path is a folder (no link) or does not exist yet; otherwise a
// sentence naming it.
std::string RefuseLinkedFolder(const std::string& path);

} // namespace veltra::files
