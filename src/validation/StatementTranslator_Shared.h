#pragma once

// What the two halves of the statement translator share.
#include "validation/StatementTranslator.h"

namespace TranslatorDetail {

// A statement the walker cannot write; unwinds to Translate with its reason.
struct TRefused
{
    QString Reason;
};

[[noreturn]] inline void Refuse(const QString &AReason)
{
    throw TRefused{AReason};
}

// How tightly the operators of the targets bind.
enum TPrec
{
    pOr = 1,
    pAnd = 2,
    pNot = 3,
    pCompare = 4,
    pBitOr = 5,
    pBitXor = 6,
    pBitAnd = 7,
    pEquals = 8,
    pShift = 9,
    pAdd = 10,
    pMul = 11,
    pUnary = 12,
    pPower = 13,
    pPrimary = 20
};

inline TStatementTranslator::TCode Code(const QString &AText, int APrec = pPrimary)
{
    return TStatementTranslator::TCode{AText, APrec};
}

inline QString Lower(const QString &AText)
{
    return AText.toLower();
}

} // namespace TranslatorDetail
