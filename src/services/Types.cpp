/*
 * Converts block kinds to and from their stored names, shortens text, splits text at "|" and fills
 * block geometry. Both kind conversions share one name table indexed by the enum's ordinal, so its
 * order must match TBlockType.
 */
#include "services/Types.h"

#include <QStringList>

#include <array>

namespace {

// A new kind needs its name at the same position here; a name left out at the end would compile
// and leave a null pointer.
constexpr std::array<const char *, BlockTypeCount> BlockTypeNames = {
    "blUnknown", "blInstr",   "blMultiInstr", "blInput",  "blOutput", "blFuncCall",
    "blWhile",   "blRepeat",  "blIf",         "blIfElse", "blFor",    "blCase",
    "blMain",    "blComment", "blReturn",     "blText",   "blFolder"};

} // namespace

QString CutShort(const QString &AText, qsizetype AMax)
{
    if (AText.size() <= AMax)
        return AText;
    // One place goes to the ellipsis: 300 characters with AMax 200 keep 199. The lower bound of 0
    // matters because left() returns the whole text for a negative count.
    qsizetype keep = qMax<qsizetype>(0, AMax - 1);
    // A pair of surrogates stays whole.
    if (keep > 0 && AText[keep - 1].isHighSurrogate())
        --keep;
    return AText.left(keep) + QChar(0x2026);
}

QString BlockTypeToString(TBlockType AType)
{
    if (AType < 0 || AType >= BlockTypeCount)
        return QString();
    return QString::fromLatin1(BlockTypeNames[AType]);
}

TBlockType BlockTypeFromString(const QString &AText)
{
    bool isNumber = false;
    const int ordinal = AText.toInt(&isNumber);
    // "3" gives blInput, while "17" equals the count and gives blUnknown. Digits too large for an
    // int fail the conversion and fall through to the name search, which finds nothing.
    if (isNumber)
        return ordinal >= 0 && ordinal < BlockTypeCount ? static_cast<TBlockType>(ordinal)
                                                        : blUnknown;
    for (int i = 0; i < BlockTypeCount; ++i) {
        if (AText == QLatin1String(BlockTypeNames[i]))
            return static_cast<TBlockType>(i);
    }
    return blUnknown;
}

T3Strings T3Strings::Extract(const QString &AText)
{
    const QStringList parts = AText.split(QLatin1Char('|'));
    T3Strings result;
    // value() gives an empty string past the end of the list, so "a|b" leaves S2 empty.
    result.S0 = parts.value(0);
    result.S1 = parts.value(1);
    result.S2 = parts.value(2);
    return result;
}

// The parameters take width before height, but the list follows the members' declaration order, h
// before w. Members not listed keep the defaults of the header.
TBlockParms::TBlockParms(TBlockType AType, int AX, int AY, int AW, int AH, int AId)
    : x(AX)
    , y(AY)
    , h(AH)
    , w(AW)
    , bid(AId)
    , bt(AType)
{
}

TBlockParms::TBlockParms(TBlockType AType, int AX, int AY, int AW, int AH, int ABrX, int ABrY,
                         int ABottomHook, int AId)
    : x(AX)
    , y(AY)
    , h(AH)
    , w(AW)
    , bh(ABottomHook)
    , bid(AId)
    , br(ABrX, ABrY)
    , bt(AType)
{
}

TBlockParms::TBlockParms(TBlockType AType, int AX, int AY, int AW, int AH, int ABrX, int ABrY,
                         int ABottomHook, int ATopHook, int ABr2X, int ABr2Y, int ATrueHook,
                         int AFalseHook, int AId)
    : x(AX)
    , y(AY)
    , h(AH)
    , w(AW)
    , bh(ABottomHook)
    , bid(AId)
    , th(ATopHook)
    , trh(ATrueHook)
    , flh(AFalseHook)
    , br(ABrX, ABrY)
    , br2(ABr2X, ABr2Y)
    , bt(AType)
{
}
