#pragma once

#include "services/Types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The nine sets of type ids a project keeps.
enum TTypeSetKind
{
    tsInteger,
    tsReal,
    tsBool,
    tsOther,
    tsPointer,
    tsRecord,
    tsEnum,
    tsArray,
    tsString
};

// A native data type of a language, as the type services see it.
struct TNativeTypeInfo
{
    QString Name;
    TDataTypeKind Kind = tpOther;
    // Name of the declared original type: the pointed-to type of a pointer type, the type's own
    // name for every other type.
    QString OrigTypeName;
    bool IsGeneric = false;
    QString Lib;
};

// A standard routine of a language, as the checks see it.
struct TNativeFunctionInfo
{
    QString Name;
    // Argument kinds and result (see NativeRoutines.h); empty when the definition gives none.
    QString Signature;
};

// One row of a variable list (the global list or a function's local list).
struct TVarDeclInfo
{
    QString TypeName;
    QString SizeText;
    // The list's dimension count for the name, including the dimensions of an array user type;
    // -1 for a size that is not valid.
    int DimensCount = 0;
};

// One parameter of a user function header.
struct TParamInfo
{
    QString Name;
    QString TypeName;
    bool IsArray = false;
    bool NameValid = true;
    // Passed by reference ("var"): the argument must be a variable.
    bool IsReference = false;
};

// What the checks read from a user function header.
struct TFuncHeaderInfo
{
    QString ReturnTypeName;
    bool NameValid = true;
    // Parameters in their vertical order.
    QList<TParamInfo> Params;
    QString Name;
};

// One row (field or value) of a user data type.
struct TFieldInfo
{
    QString Name;
    QString TypeName;
    QString SizeText;
    bool NameValid = true;
};

// What the checks read from a user data type.
struct TUserTypeInfo
{
    QString Name;
    TUserDataTypeKind Kind = dtRecord;
    // The visible rows in vertical order.
    QList<TFieldInfo> Fields;
    // For an array type whose first row has a valid size: that size text and its dimension
    // count; empty and 0 otherwise.
    QString Dimensions;
    int DimensionCount = 0;
    QString Lib;
};

// Everything the statement checks need to know about the current language, the open project
// and the block being checked. The project supplies the implementation the program installs;
// the checks never reach widgets themselves. Names are compared as each query says.
class IIdentSource
{
public:
    virtual ~IIdentSource() = default;

    // Current language.
    virtual QString CurrentLangName() const = 0;
    virtual bool CaseSensitiveSyntax() const = 0;
    // Native data types of the definition named ALangName (compared without regard to case),
    // in definition order; null when there is no such definition. Valid until the languages
    // change.
    virtual const QList<TNativeTypeInfo> *NativeDataTypes(const QString &ALangName) const = 0;
    // Native functions of the definition named ALangName, in definition order; null when there
    // is no such definition. Valid until the languages change.
    virtual const QList<TNativeFunctionInfo> *NativeFunctions(const QString &ALangName) const = 0;
    // The current language's constant-typing hook (the template language's when it has none).
    virtual int GetConstantType(const QString &AValue) const = 0;
    // The current language's pointer-name hook (the template language's when it has none).
    virtual QString GetPointerTypeName(const QString &ATypeName) const = 0;
    // The current language's own original-type hook; none when the language has no such hook.
    virtual std::optional<QString> GetLangOriginalType(const QString &ATypeName) const = 0;
    // The current language's own compatibility hook; none when the language has no such hook.
    virtual std::optional<bool> LangTypesCompatible(int AType1, int AType2) const = 0;

    // Open project.
    virtual bool HasProject() const = 0;
    // Data-type list of the global variable list (its positions are the type ids); null when
    // there is no project or no global variable list. Valid until the declarations change.
    virtual const QStringList *DataTypeList() const = 0;
    // Membership of a type id 0..255 in one of the project's type sets.
    virtual bool IsInTypeSet(TTypeSetKind ASet, int AType) const = 0;
    // A row of the global variable list, names compared without regard to case.
    virtual bool FindGlobalVariable(const QString &AName, TVarDeclInfo &AInfo) const = 0;
    // The value text of a row of the global constant list, names compared without regard to
    // case.
    virtual bool FindGlobalConstant(const QString &AName, QString &AValue) const = 0;
    // The header of the active, validly named user function of that trimmed name (compared by
    // the language's case rule); none for an empty name, no such function or no header.
    virtual std::optional<TFuncHeaderInfo> FindUserFunction(const QString &AName) const = 0;
    // The active, validly named user data type of that trimmed name (language's case rule).
    virtual std::optional<TUserTypeInfo> FindUserDataType(const QString &AName) const = 0;
    // Every active, validly named user data type, in tab order.
    virtual QList<TUserTypeInfo> UserDataTypes() const = 0;

    // Block being checked: its kind first, then the kinds of the blocks that contain it, out to
    // its main block; empty when no block is being checked.
    virtual QList<TBlockType> CheckedBlockChain() const = 0;
    // Header of the user function whose body holds the block being checked; none for the main
    // program or when no block is being checked.
    virtual std::optional<TFuncHeaderInfo> CheckedBlockFunction() const = 0;
    // A row of that function's local variable list, names compared without regard to case.
    virtual bool FindLocalVariable(const QString &AName, TVarDeclInfo &AInfo) const = 0;
    // Text of the control variable of a For block, or of the selector of a Case block, being
    // checked; empty for other blocks.
    virtual QString CheckedBlockVariable() const = 0;
    // For a Case block being checked: whether the value of the edit being checked repeats the
    // value of another branch.
    virtual bool IsDuplicatedCaseValue() const = 0;
    // For a Case block being checked: the values of its branches as written.
    virtual QStringList CheckedCaseValues() const = 0;
};

// The source the checks use; null (the state without a project) answers every query as empty.
// The caller keeps ownership.
IIdentSource *GetIdentSource();
void SetIdentSource(IIdentSource *ASource);
// Changes whenever another source is installed, so that cached lookups can be renewed.
int IdentSourceGeneration();
