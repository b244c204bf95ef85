#pragma once

#include "services/Types.h"

#include <QCursor>
#include <QPixmap>

// The insertion cursors: number 0 is the normal arrow, 1 to 14 an arrow with a small glyph of
// the block kind it inserts. The toolbox holds the current number for the whole process.
namespace TInsertCursors {

inline constexpr int Count = 15;

// The block kind inserted while cursor ANumber is current; blUnknown for 0 or out of range.
TBlockType KindOfCursor(int ANumber);
// The cursor of ANumber (1..14); the normal arrow for anything else.
QCursor CursorOf(int ANumber);
// The glyph of ANumber's block shape alone, ASize pixels square (the toolbox buttons show it).
QPixmap GlyphOf(int ANumber, int ASize);

int Current();
void SetCurrent(int ANumber);

} // namespace TInsertCursors
