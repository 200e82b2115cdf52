#pragma once
// The ten preset names as every front end shows them (ParameterImage::
// PresetName): the 16 stored bytes of each name, one character a byte, up to the
// zero bytes that fill a shorter name (a font draws those as empty boxes).
#include "store/ParameterImage.h"

#include <QString>
#include <QStringList>

namespace veltra {

QString PresetNameText(const ParameterImage& image, int preset);
QStringList PresetNameList(const ParameterImage& image);
// The preset label: the current preset's name, empty when none is current.
QString PresetLabelText(const ParameterImage& image);

} // namespace veltra
