/*
 * Sorts a failed opening by its error number into busy, refused for lack of rights, or other. It
 * words each case three ways: a diagnostics line, a dialog text saying what to do, and a
 * status-bar line.
 */
#include "link/InaccessibleDevice.h"

#include <cerrno>
#include <cstring>

namespace veltra {

namespace {
QString ErrorText(int errorNumber)
{
    // strerror's text is in the local encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}
} // namespace

bool InaccessibleDevice::permissionDenied() const
{
    // EACCES and EPERM both count as missing rights; EBUSY counts only as busy, so this test and
    // busy() never both hold.
    return errorNumber == EACCES || errorNumber == EPERM;
}

bool InaccessibleDevice::busy() const
{
    return errorNumber == EBUSY;
}

QString InaccessibleDiagnosticsLine(const InaccessibleDevice& device)
{
    // Indented by two spaces and without a closing period, unlike the dialog text.
    return "  The amplifier is connected at " + QString::fromStdString(device.path) +
           " but cannot be opened: " + ErrorText(device.errorNumber);
}

QString InaccessibleDeviceText(const InaccessibleDevice& device)
{
    const QString path = QString::fromStdString(device.path);
    // Busy is tested first, then any error that is not a lack of rights; only EACCES or EPERM
    // reach the device-rule instructions at the end.
    if (device.busy())
        return "VELTRA is connected (" + path + ") but in use by " +
               (device.holder.isEmpty() ? QStringLiteral("another program") : device.holder) +
               ".\r\nClose that program, then press [Retry].";
    if (!device.permissionDenied())
        return "VELTRA is connected (" + path +
               ") but cannot be opened: " + ErrorText(device.errorNumber) +
               ".\r\nClose any other program that uses the amplifier, then press [Retry].";
    return "VELTRA is connected (" + path +
           "), but Linux does not let this program open it: " + ErrorText(device.errorNumber) +
           ".\r\n\r\nThe device rule that gives the logged-in user access to the amplifier is "
           "not installed. Installing the veltra package brings it; from a source tree "
           "install it with:\r\n"
           "    sudo cp packaging/70-veltra-amplifier.rules /etc/udev/rules.d/\r\n"
           "    sudo udevadm control --reload && sudo udevadm trigger\r\n"
           "Then unplug the amplifier, plug it in again and press [Retry].";
}

QString InaccessibleDeviceStatus(const InaccessibleDevice& device)
{
    if (device.busy())
        return "VELTRA is connected but in use (" + QString::fromStdString(device.path) + "): " +
               (device.holder.isEmpty() ? QStringLiteral("another program") : device.holder);
    return device.permissionDenied()
               ? "VELTRA is connected but not accessible (" + QString::fromStdString(device.path) +
                     "): install the device rule"
               : "VELTRA is connected but cannot be opened (" +
                     QString::fromStdString(device.path) + "): " + ErrorText(device.errorNumber);
}

} // namespace veltra
