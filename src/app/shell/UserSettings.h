#pragma once
// Where the control application keeps what the user chose (zoom, remote control):
// QSettings(kSettingsOrganisation, kSettingsApplication).
#include <QString>

namespace veltra {

inline const QString kSettingsOrganisation = QStringLiteral("VELTRA");
inline const QString kSettingsApplication = QStringLiteral("VELTRAMKII");

} // namespace veltra
