#pragma once

#include "validation/IdentSource.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QStringList>

class QAbstractItemModel;
class TLangDefinition;

// The identifier source of the running program: the current language of the registry, the open
// project's declarations, functions and data types, and the block whose edit is being checked
// (the parsed edit of TInfra). Answers "no project" while none is open, so it can stay
// installed for the whole life of the process.
class TProjectIdentSource final : public IIdentSource
{
public:
    // The one instance the program installs.
    static TProjectIdentSource &Instance();

    // Forgets what was read from the language definitions (the registry was rebuilt).
    void ClearCaches();

    QString CurrentLangName() const override;
    bool CaseSensitiveSyntax() const override;
    const QList<TNativeTypeInfo> *NativeDataTypes(const QString &ALangName) const override;
    const QList<TNativeFunctionInfo> *NativeFunctions(const QString &ALangName) const override;
    int GetConstantType(const QString &AValue) const override;
    QString GetPointerTypeName(const QString &ATypeName) const override;
    std::optional<QString> GetLangOriginalType(const QString &ATypeName) const override;
    std::optional<bool> LangTypesCompatible(int AType1, int AType2) const override;

    bool HasProject() const override;
    const QStringList *DataTypeList() const override;
    bool IsInTypeSet(TTypeSetKind ASet, int AType) const override;
    bool FindGlobalVariable(const QString &AName, TVarDeclInfo &AInfo) const override;
    bool FindGlobalConstant(const QString &AName, QString &AValue) const override;
    std::optional<TFuncHeaderInfo> FindUserFunction(const QString &AName) const override;
    std::optional<TUserTypeInfo> FindUserDataType(const QString &AName) const override;
    QList<TUserTypeInfo> UserDataTypes() const override;

    QList<TBlockType> CheckedBlockChain() const override;
    std::optional<TFuncHeaderInfo> CheckedBlockFunction() const override;
    bool FindLocalVariable(const QString &AName, TVarDeclInfo &AInfo) const override;
    QString CheckedBlockVariable() const override;
    bool IsDuplicatedCaseValue() const override;
    QStringList CheckedCaseValues() const override;

private:
    TProjectIdentSource() = default;

    // Native types of each definition, read once; definitions live as long as the registry.
    mutable QHash<const TLangDefinition *, QList<TNativeTypeInfo>> FNatives;
    mutable QHash<const TLangDefinition *, QList<TNativeFunctionInfo>> FFunctions;
    // The global variable list's data-type list as last read, and the items it was read from;
    // the items' change signals mark it stale.
    mutable QStringList FTypeList;
    mutable QAbstractItemModel *FTypeModel = nullptr;
    mutable QMetaObject::Connection FTypeModelChanged;
    mutable bool FTypeListStale = true;
};
