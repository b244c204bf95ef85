#pragma once

#include "validation/ParserHelper.h"

#include <QString>

// Small type and text helpers that the files of TParseContext share.
namespace ParseContextShared {

inline int Dims(int AType)
{
    return AType >= 100 ? TParserHelper::DecodeArrayDimension(AType) : 0;
}

inline int Base(int AType)
{
    return AType >= 100 ? TParserHelper::DecodeArrayType(AType) : AType;
}

inline QString Latin(const char *AText)
{
    return QString::fromLatin1(AText);
}

} // namespace ParseContextShared
