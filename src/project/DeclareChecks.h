#pragma once

#include "validation/SizeSyntax.h"

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// The checks the declaration editors ask for. Each slot has a working default; the statement
// checker installs its own operations in their place.
struct TDeclareChecks
{
    // 1 for a valid identifier, -6 for a malformed one, -8 for a keyword of the current language.
    static std::function<int(const QString &AId)> ValidateId;
    // Like ValidateId; with the language's constant-name characters a name made of letters,
    // digits, "_" and those characters is accepted as well.
    static std::function<int(const QString &AId)> ValidateConstId;
    // One dimension text of a size: empty is valid (unbounded); "0..." and "-..." never are.
    static std::function<bool(const QString &ASize)> ParseVarSize;
    // Dimension count (-1 invalid, 0 for "1") and dimension texts of a size, by the current
    // language's rule on unbounded dimensions.
    static std::function<int(const QString &ASize)> GetDimensionCount;
    static std::function<QStringList(const QString &ASize)> GetDimensions;
    // Type id of a type name: the language's native types first, then the project's data-type
    // list; -2 when unknown.
    static std::function<int(const QString &ATypeName)> GetType;
    // Whether a value of AType2 may be stored in a place of AType1.
    static std::function<bool(int AType1, int AType2)> AreTypesCompatible;
    // The code editor refreshes the code of AObject (of the whole program when null), and selects
    // the code of AObject. Nothing happens until the code editor installs them.
    static std::function<void(QObject *AObject)> UpdateCodeEditor;
    static std::function<void(QObject *AObject)> SelectCodeOf;

    // The defaults.
    static int DefaultValidateId(const QString &AId);
    static int DefaultValidateConstId(const QString &AId);
    static bool DefaultParseVarSize(const QString &ASize);
    static int DefaultGetDimensionCount(const QString &ASize);
    static QStringList DefaultGetDimensions(const QString &ASize);
    static int DefaultGetType(const QString &ATypeName);
    static bool DefaultAreTypesCompatible(int AType1, int AType2);
    // Puts every slot back to its default.
    static void Restore();
};

// Short forms used by the editors.
void UpdateCodeEditor(QObject *AObject = nullptr);
