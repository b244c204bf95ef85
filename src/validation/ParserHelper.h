#pragma once

#include "services/Types.h"
#include "validation/IdentSource.h"

#include <QList>
#include <QString>

// What an identifier is: its kind, type and size, as the lookups found it.
struct TIdentInfo
{
    int FType = -3;
    int FTypeOriginal = -3;
    int FTypePointer = -3;
    QString FTypeAsString;
    QString FTypeOriginalAsString;
    bool FIsInteger = false;
    bool FIsReal = false;
    bool FIsNumeric = false;
    bool FIsRecord = false;
    bool FIsEnum = false;
    bool FIsPointer = false;
    QString Ident;
    QString SizeAsString = QStringLiteral("0");
    QString SizeExpArrayAsString;
    QString Value;
    // -1 not found, 1 variable or parameter, 2 array variable or parameter, 3 constant,
    // 4 user function, 5 enumeration value.
    int IdentType = -1;
    int Size = 0;
    int DimensCount = 0;
    // -10 global, -11 local variable of a user function, -12 parameter of a user function.
    int Scope = -10;

    // A record in its initial state: nothing found, type texts "unknown".
    static TIdentInfo New();
    // Fills the type, its texts, its original and pointer types and the six flags in one step.
    void SetType(int AType);
};

// Lookups and type rules of the statement checks; stateless, every answer comes from the
// installed identifier source.
class TParserHelper final
{
public:
    TParserHelper() = delete;

    // Identifiers.
    static TIdentInfo GetVarInfo(const QString &AVarName);
    static TIdentInfo GetIdentInfo(const QString &AIdentName);
    static bool IsDeclared(const QString &AIdentName);
    static void GetParameterInfo(const TFuncHeaderInfo &AHeader, TIdentInfo &AResult);
    // ALocal picks the local variable list of the function of the block being checked, else the
    // global list.
    static void GetVariableInfo(bool ALocal, TIdentInfo &AResult);
    static QString GetConstValue(const QString &AConstName);
    static int GetConstType(const QString &AConstName);
    static int GetUserFunctionType(const QString &AName);
    // The return type of the function whose body holds the block being checked.
    static int GetUserFunctionType();
    static int GetEnumeratedType(const QString &AValue);
    static int GetFieldType(const QString &AVarName, const QString &AFieldName);
    static int GetFieldType(int AType, const QString &AFieldName);

    // Type ids.
    static int GetType(const QString &ATypeName, const QString &ALangName);
    static int GetType(const QString &ATypeName);
    static QString GetTypeAsString(int AType);
    static int EncodeArrayType(int AType, int ADimensionCount);
    static int DecodeArrayType(int AType) { return AType % 100; }
    static int DecodeArrayDimension(int AType) { return AType / 100; }
    static int GetOriginalType(int AType);
    static int GetPointerType(int AType);
    static bool AreTypesCompatible(int AType1, int AType2);
    static bool IsGenericType(const QString &ATypeName);
    static QString GetLibForType(const QString &ATypeName, const QString &ADefault);
    static QString GetSizeExpArrayAsString(const QString &ATypeAsString,
                                           const QString &ASizeAsString);
    static bool ValidateUserFunctionParms(const QString &AName, const QList<int> &AParmList);

    // Classification by the project's type sets.
    static bool IsIntegerType(int AType) { return InSet(tsInteger, AType); }
    static bool IsRealType(int AType) { return InSet(tsReal, AType); }
    static bool IsNumericType(int AType) { return IsIntegerType(AType) || IsRealType(AType); }
    static bool IsBoolType(int AType) { return InSet(tsBool, AType); }
    static bool IsPointerType(int AType) { return InSet(tsPointer, AType); }
    static bool IsRecordType(int AType) { return InSet(tsRecord, AType); }
    static bool IsEnumType(int AType) { return InSet(tsEnum, AType); }
    static bool IsArrayType(int AType) { return InSet(tsArray, AType); }
    static bool IsStringType(int AType) { return InSet(tsString, AType); }
    static bool IsOtherType(int AType) { return InSet(tsOther, AType); }

    // The block being checked.
    static bool IsInLoop();
    static bool IsDuplicatedCase();
    static int GetForVarType();
    static int GetCaseVarType();

    // Identifier comparison under the current language's case rule.
    static bool SameStrings(const QString &AStr1, const QString &AStr2);

private:
    static bool InSet(TTypeSetKind ASet, int AType);
};
