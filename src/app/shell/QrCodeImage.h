#pragma once
// A QR code of a short text (the address users type on a phone) as a black-and-white
// picture: every module a square of modulePixels, with the quiet zone of four modules
// around it that readers need to find the code.
#include <QByteArray>
#include <QImage>

namespace veltra {

inline constexpr int kQrQuietModules = 4;

// A null image when the text cannot be encoded (too long for any QR code).
QImage QrCodeImage(const QByteArray& text, int modulePixels);

} // namespace veltra
