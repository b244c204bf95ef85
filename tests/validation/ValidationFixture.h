#pragma once

#include "support/TestSupport.h"

#include "validation/MemoryIdentSource.h"
#include "validation/PascalParser.h"

#include <QString>

#include <memory>
#include <ostream>

// Type ids of the test project: the Pascal natives first, then the user types in tab order.
namespace TestTypes {
inline constexpr int Integer = 0;
inline constexpr int Real = 1;
inline constexpr int String = 2;
inline constexpr int Boolean = 3;
inline constexpr int Char = 4;
inline constexpr int IntegerPtr = 5;
inline constexpr int Text = 8;
inline constexpr int LongInt = 9;
inline constexpr int Double = 10;
inline constexpr int Point = 11;
inline constexpr int PointPtr = 12;
inline constexpr int Color = 13;
inline constexpr int Vector = 14;
inline constexpr int Grid = 15;
inline constexpr int Size = 16;
inline constexpr int Box = 17;
} // namespace TestTypes

// The process objects (for the built-in English messages), a small Pascal project installed
// as the identifier source, and one checker.
//
// Types: TPoint (record x: integer, y: real; with ^TPoint), TColor (red, green, blue), TVector
// (array [5] of real), TGrid (array [3][5] of integer), TSize (record w, h: integer), TBox
// (record a: integer [5], v: TVector).
// Globals: i, j integer; li longint; r real; d double; s string; c char; b boolean; f text;
// p ^integer; pa ^integer [3]; pp ^TPoint; ppa ^TPoint [3]; pt TPoint; pts TPoint [10];
// a integer [10]; m integer [3][4]; names string [5]; v TVector; g TGrid; dyn integer [];
// col TColor; vs TVector [3]; bx TBox.
// Constants: N = 10, K = 5, PI2 = 6.28, MSG = 'hello', CH = 'x', FLAG = true.
// Functions: sum(a, b: integer): integer with locals i: real, tmp: string; half(x: real): real;
// title(): string; total(v: TVector): real; fill(arr: integer, array); scale(K: real): real;
// show(x: integer) without return type; fillv(var arr: integer, array) and
// swap(var x, y: integer) without return type; getp(): ^integer; Max(a, b: integer): integer, which
// hides the native max.
class TValidationFixture : public TProcessFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The block being checked, with its containing kinds; the function body holding it.
    void CheckIn(const QList<TBlockType> &AChain, const QString &AFunction = QString(),
                 const QString &AVariable = QString(), bool ADuplicated = false);

    std::unique_ptr<TMemoryIdentSource> FSource;
    std::unique_ptr<TPascalParser> FParser;
};

// One statement check of a table: the text, its mode, and the verdict with its exact message.
struct TStatementCase
{
    TYYMode Mode;
    const char *Text;
    bool Valid;
    // The message of a rejected statement, UTF-8; ignored for valid ones.
    const char *Message = "";
};

std::ostream &operator<<(std::ostream &AStream, const TStatementCase &ACase);
const char *ModeName(TYYMode AMode);
