#pragma once
// The image inspector's command line:
//   veltra-image show [--json] FILE
//   veltra-image diff A B
// Exit status 0 on success (also when two files differ), 1 when a file is
// refused, 2 for a usage error.
#include <ostream>
#include <string>
#include <vector>

namespace veltra::tools {

int RunImageTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace veltra::tools
