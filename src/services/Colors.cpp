/*
 * Converts between packed colour numbers and QColor; system colours are looked up in the
 * application palette at each call, so they follow its changes.
 */
#include "services/Colors.h"

#include <QApplication>
#include <QPalette>

QColor ToQColor(TColor AColor)
{
    const auto value = static_cast<quint32>(AColor);
    if ((value & 0xFF000000u) == 0xFF000000u) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFF) {
        case 5:
            return palette.color(QPalette::Base);
        case 8:
            return palette.color(QPalette::Text);
        case 13:
            return palette.color(QPalette::Highlight);
        case 15:
            return palette.color(QPalette::Button);
        case 17:
            return palette.color(QPalette::Disabled, QPalette::Text);
        case 26:
            return palette.color(QPalette::Link);
        default:
            return palette.color(QPalette::WindowText);
        }
    }
    // Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TColor FromQColor(const QColor &AColor)
{
    // Alpha is dropped and the top byte stays zero, so a system colour converted there and back
    // becomes a fixed one.
    return static_cast<TColor>(static_cast<quint32>(AColor.red()) |
                               (static_cast<quint32>(AColor.green()) << 8) |
                               (static_cast<quint32>(AColor.blue()) << 16));
}
