#pragma once

#include "validation/IdentSource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <bitset>

// A small project held in memory, with the rules of the Pascal language: natives, user data
// types, global variables and constants, user functions with their local variables, and the
// block being checked. Lets the statement checker run without windows (the fuzz target, the
// benchmarks and the tests build their projects with it).
class TMemoryIdentSource final : public IIdentSource
{
public:
    // The Pascal natives, an open project without declarations, no block being checked.
    TMemoryIdentSource();

    // "integer", "real", "string", "boolean", "char", "^integer", "^real", "^string", "text",
    // then "longint" (integer) and "double" (real).
    static QList<TNativeTypeInfo> PascalNativeTypes();
    // The native functions of the shipped Pascal definition, with their signatures.
    static QList<TNativeFunctionInfo> PascalNativeFunctions();
    // Dimensions of a size text: -1 when invalid, 0 for "1", else the number of "[...]" pairs.
    static int SizeDimensionCount(const QString &ASize, bool AAllowUnbounded = true);

    // Language.
    void SetLanguage(const QString &AName, const QList<TNativeTypeInfo> &ANatives);
    void SetCaseSensitive(bool AValue) { FCaseSensitive = AValue; }
    // Pascal's extra rule: a string place takes a char value. Off: the language has no hook.
    void SetCompatibilityHook(bool AValue) { FCompatibilityHook = AValue; }

    // Project.
    void SetProjectOpen(bool AValue) { FProjectOpen = AValue; }
    void SetGlobalVarList(bool AValue) { FGlobalVarList = AValue; }
    // An array type's dimensions come from its first row's size.
    void AddUserType(const TUserTypeInfo &AType, bool AAddPointerType = false);
    void AddGlobalVar(const QString &AName, const QString &AType,
                      const QString &ASize = QStringLiteral("1"));
    void AddConstant(const QString &AName, const QString &AValue);
    void AddFunction(const QString &AName, const TFuncHeaderInfo &AHeader);
    void AddLocalVar(const QString &AFunction, const QString &AName, const QString &AType,
                     const QString &ASize = QStringLiteral("1"));
    // AFunction names the user function whose body holds the block; empty for the main program.
    void SetCheckedBlock(const QList<TBlockType> &AChain, const QString &AFunction = QString(),
                         const QString &AVariable = QString(), bool ADuplicatedCase = false);
    void ClearCheckedBlock() { SetCheckedBlock({}); }
    // The values of the branches of the Case block being checked; SetCheckedBlock clears them.
    void SetCaseValues(const QStringList &AValues) { FCaseValues = AValues; }

    // IIdentSource.
    QString CurrentLangName() const override { return FLangName; }
    bool CaseSensitiveSyntax() const override { return FCaseSensitive; }
    const QList<TNativeTypeInfo> *NativeDataTypes(const QString &ALangName) const override;
    const QList<TNativeFunctionInfo> *NativeFunctions(const QString &ALangName) const override;
    int GetConstantType(const QString &AValue) const override;
    QString GetPointerTypeName(const QString &ATypeName) const override;
    std::optional<QString> GetLangOriginalType(const QString &ATypeName) const override;
    std::optional<bool> LangTypesCompatible(int AType1, int AType2) const override;
    bool HasProject() const override { return FProjectOpen; }
    const QStringList *DataTypeList() const override;
    bool IsInTypeSet(TTypeSetKind ASet, int AType) const override;
    bool FindGlobalVariable(const QString &AName, TVarDeclInfo &AInfo) const override;
    bool FindGlobalConstant(const QString &AName, QString &AValue) const override;
    std::optional<TFuncHeaderInfo> FindUserFunction(const QString &AName) const override;
    std::optional<TUserTypeInfo> FindUserDataType(const QString &AName) const override;
    QList<TUserTypeInfo> UserDataTypes() const override
    {
        return FProjectOpen ? FUserTypes : QList<TUserTypeInfo>();
    }
    QList<TBlockType> CheckedBlockChain() const override { return FChain; }
    std::optional<TFuncHeaderInfo> CheckedBlockFunction() const override;
    bool FindLocalVariable(const QString &AName, TVarDeclInfo &AInfo) const override;
    QString CheckedBlockVariable() const override { return FCheckedVariable; }
    bool IsDuplicatedCaseValue() const override { return FDuplicatedCase; }
    QStringList CheckedCaseValues() const override { return FCaseValues; }

private:
    struct TFunction
    {
        QString Name;
        TFuncHeaderInfo Header;
        QHash<QString, TVarDeclInfo> Locals;
    };

    bool Same(const QString &AStr1, const QString &AStr2) const;
    const TFunction *FindFunction(const QString &AName) const;
    TVarDeclInfo MakeVar(const QString &AType, const QString &ASize) const;
    int TypeId(const QString &AName) const;
    void Rebuild();

    QString FLangName = QStringLiteral("Pascal");
    QList<TNativeTypeInfo> FNatives;
    QList<TNativeFunctionInfo> FNativeFunctions;
    bool FCaseSensitive = false;
    bool FCompatibilityHook = true;
    bool FProjectOpen = true;
    bool FGlobalVarList = true;
    QList<TUserTypeInfo> FUserTypes;
    QList<bool> FPointerTypes;
    QStringList FTypeList;
    std::array<std::bitset<256>, 9> FTypeSets;
    QHash<QString, TVarDeclInfo> FGlobals;
    QHash<QString, QString> FConstants;
    QList<TFunction> FFunctions;
    QList<TBlockType> FChain;
    QString FCheckedFunction;
    QString FCheckedVariable;
    bool FDuplicatedCase = false;
    QStringList FCaseValues;
};
