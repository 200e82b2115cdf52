#include "app/shell/QrCodeImage.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace veltra {

QImage QrCodeImage(const QByteArray& text, int modulePixels)
{
    if (text.isEmpty() || modulePixels < 1)
        return {};
    // Medium error correction: read from a screen at arm's length, a smudge or glare survives.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return {};
    const int modules = code->width;
    const int side = (modules + 2 * kQrQuietModules) * modulePixels;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            // Bit 0 of each byte is the module's colour; the other bits say what it is part of.
            if (code->data[y * modules + x] & 1)
                painter.fillRect((x + kQrQuietModules) * modulePixels,
                                 (y + kQrQuietModules) * modulePixels, modulePixels, modulePixels,
                                 Qt::black);
    return image;
}

} // namespace veltra
