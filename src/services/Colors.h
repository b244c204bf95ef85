#pragma once

#include "services/Types.h"

#include <QColor>

// Colour conversions between 0x00BBGGRR values (system colours through the palette) and Qt.
QColor ToQColor(TColor AColor);
TColor FromQColor(const QColor &AColor);
