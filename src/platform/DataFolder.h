#pragma once
// Where files that live "next to the program" go: VELTRA_HOME when set, else the
// executable's own folder when it is writable and not an installed system
// folder, else a per-user data folder.
#include <QString>

namespace veltra {

// programName names the per-user folder (~/.local/share/<programName>).
QString DataFolder(const QString& programName);

// The rule itself, for a given program folder and per-user base folder.
QString ChooseDataFolder(const QString& home, const QString& programFolder, const QString& userBase,
                         const QString& programName);

// True for folders a package installs into (/usr, /opt, ...): even when the
// user may write there (root), settings never go into them.
bool IsSystemFolder(const QString& folder);

} // namespace veltra
