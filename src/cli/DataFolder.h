#pragma once
// Where veltra keeps its copy of an amplifier's parameter image: never the
// control application's folder. $VELTRA_HOME/veltra when VELTRA_HOME is set,
// else ~/.local/share/veltra; one folder per amplifier below it, so commands
// on different amplifiers at the same time never share an image file.
#include <QString>
#include <string>

namespace veltra::cli {

QString CommandLineDataBase();
// The amplifier's folder below base, named after its path ("dev-hidraw3").
QString AmplifierDataFolder(const QString& base, const std::string& devicePath);

} // namespace veltra::cli
