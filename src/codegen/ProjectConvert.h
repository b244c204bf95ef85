#pragma once

#include "validation/StatementTranslator.h"

#include <QDomDocument>
#include <QList>
#include <QString>

// A statement or declaration the conversion kept as it was: where it is (a block's id, or
// "var NAME", "function NAME", "type NAME"), its text and why.
struct TConvertFinding
{
    QString Where;
    QString Text;
    QString Reason;
};

namespace ProjectConvert {

// The target a language name asks for ("Python 3", "python", "ANSI C", "C", "Java"), and the
// name of its definition; false for a language there is no translator into.
bool TargetOfName(const QString &AName, TTargetLang &ATarget, QString &ADefinitionName);

// A copy of a Pascal project (its file's document) in the target language: every statement,
// condition, for-loop bound, case value, declaration type, size, initial value, parameter and
// return type translated; what cannot be is kept as it was and listed in AUntranslated.
// Pages, comments and layout are copied. The source document is not changed.
QDomDocument Convert(const QDomDocument &ASource, TTargetLang ATarget,
                     const QString &ADefinitionName, QList<TConvertFinding> &AUntranslated);

} // namespace ProjectConvert
