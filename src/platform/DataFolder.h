#pragma once
// Where files that live "next to the program" go: VELTRA_HOME when set, else the
// executable's own folder when it is writable, else a per-user data folder.
#include <QString>

namespace veltra {

// programName names the per-user folder (~/.local/share/<programName>).
QString DataFolder(const QString& programName);

} // namespace veltra
