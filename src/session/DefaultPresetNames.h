#pragma once
// The names proposed when a preset is stored, kept in Main.ini in the data
// folder: section "ModeDescription", key "User" + (preset - 1).
#include "files/FileResult.h"

#include <QString>

namespace veltra {

QString MainIniPath(const QString& dataFolder);
// The proposal for preset k (1..10); empty when the file or the key is missing,
// or the file cannot be read (problem, when given, then says why).
QString DefaultPresetName(const QString& dataFolder, int preset, QString* problem = nullptr);
// The factory proposals: "User-1".."User-5", then "Corvane-6".."Corvane-10".
// Every name is written even when one fails; the first failure is returned.
FileResult WriteFactoryPresetNames(const QString& dataFolder);

} // namespace veltra
