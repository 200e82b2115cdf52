#pragma once
// An amplifier the system lists but this program may not open: typically the
// device node belongs to root because the device rule is not installed. The
// search records it so the user learns why the amplifier is "not found".
#include <QString>
#include <string>

namespace veltra {

struct InaccessibleDevice
{
    std::string path; // the device node (or socket) that refused to open
    int errorNumber = 0;
    // Busy: the program that holds it ("veltra (process 1234)"), when known.
    QString holder;
    // Refused for lack of rights rather than, say, being busy.
    bool permissionDenied() const;
    // Held by another program.
    bool busy() const;
};

// The diagnostics line of the search.
QString InaccessibleDiagnosticsLine(const InaccessibleDevice& device);
// What the user is told: what happened and how to fix it.
QString InaccessibleDeviceText(const InaccessibleDevice& device);
// One line for a status bar.
QString InaccessibleDeviceStatus(const InaccessibleDevice& device);

} // namespace veltra
