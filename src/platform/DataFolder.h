#pragma once
// Where files that live "next to the program" go: VELTRA_HOME when set, else the
// executable's own folder when it is writable and not an installed system
// folder, else a per-user data folder.
#include <QString>
#include <string>

namespace veltra {

// programName names the per-user folder (~/.local/share/<programName>).
QString DataFolder(const QString& programName);

// The rule itself, for a given program folder and per-user base folder.
QString ChooseDataFolder(const QString& home, const QString& programFolder, const QString& userBase,
                         const QString& programName);

// True for folders a package installs into (/usr, /opt, ...): even when the
// user may write there (root), settings never go into them.
bool IsSystemFolder(const QString& folder);

// The folder of a program that never keeps files next to itself, so never
// shares the control application's: $VELTRA_HOME/<programName> when VELTRA_HOME
// is set, else ~/.local/share/<programName>. veltra keeps its copies of the
// amplifiers' parameter images below it.
QString UserDataFolder(const QString& programName);

// An amplifier's folder below base, named after its path ("dev-hidraw3"): one
// folder per amplifier, so commands on different amplifiers at the same time
// never share an image file.
QString AmplifierDataFolder(const QString& base, const std::string& devicePath);

} // namespace veltra
