/*
 * Answers the identifier queries of the statement checks from lists held in memory, filled by the
 * Add and Set calls, with no widgets behind them. Native and user types are merged by Rebuild into
 * one type list whose positions are the type ids, and each id within range is sorted into a type
 * set; whatever changes the types has to run Rebuild again. Variables and constants are kept under
 * lower-case names, and a variable's dimension count is worked out only when it is looked up.
 * Queries about the project answer as empty while no project is open, and those about the checked
 * block's function also need a block chain from SetCheckedBlock. A function must be added before
 * its local variables.
 */
#include "validation/MemoryIdentSource.h"

#include "validation/NativeRoutines.h"

#include <utility>

#include <QRegularExpression>

namespace {

// Without AOrig the type is its own original type; pointer types pass the type they point to.
TNativeTypeInfo Native(const char *AName, TDataTypeKind AKind, const char *AOrig = nullptr)
{
    TNativeTypeInfo type;
    type.Name = QString::fromLatin1(AName);
    type.Kind = AKind;
    type.OrigTypeName = QString::fromLatin1(AOrig ? AOrig : AName);
    return type;
}

// A lone "^" does not count, so stripping the caret in GetLangOriginalType cannot leave an empty
// name.
bool IsPascalPointerName(const QString &AName)
{
    return AName.size() >= 2 && AName.startsWith(QLatin1Char('^'));
}

} // namespace

TMemoryIdentSource::TMemoryIdentSource()
    : FNatives(PascalNativeTypes())
    , FNativeFunctions(PascalNativeFunctions())
{
    // The type list and the sets are derived from FNatives, so they have to be built before the
    // first query.
    Rebuild();
}

// The order matters: a position here is the type id, so "integer" is 0, "real" 1, "string" 2 and
// the first user type added gets 11.
QList<TNativeTypeInfo> TMemoryIdentSource::PascalNativeTypes()
{
    return {
        Native("integer", tpInt),       Native("real", tpReal),
        Native("string", tpString),     Native("boolean", tpBool),
        Native("char", tpOther),        Native("^integer", tpPtr, "integer"),
        Native("^real", tpPtr, "real"), Native("^string", tpPtr, "string"),
        Native("text", tpOther),        Native("longint", tpInt),
        Native("double", tpReal),
    };
}

QList<TNativeFunctionInfo> TMemoryIdentSource::PascalNativeFunctions()
{
    static const char *const names[] = {
        "abs",         "sin",         "cos",          "tan",         "cotan",     "sqr",
        "sqrt",        "exp",         "ln",           "trunc",       "round",     "frac",
        "halt",        "int",         "odd",          "inc",         "dec",       "pred",
        "succ",        "upcase",      "lowercase",    "copy",        "pos",       "delete",
        "insert",      "concat",      "str",          "val",         "randomize", "pi",
        "random",      "length",      "high",         "low",         "ord",       "chr",
        "setlength",   "new",         "dispose",      "assign",      "reset",     "rewrite",
        "append",      "close",       "eof",          "eoln",        "arctan",    "arcsin",
        "arccos",      "log10",       "log2",         "floor",       "ceil",      "power",
        "intpower",    "max",         "min",          "sign",        "logn",      "hypot",
        "arctan2",     "degtorad",    "radtodeg",     "randomrange", "readln",    "read",
        "writeln",     "write",       "sizeof",       "fillchar",    "maxvalue",  "minvalue",
        "maxintvalue", "minintvalue", "sumint",       "sum",         "mean",      "sumofsquares",
        "stddev",      "variance",    "popnvariance", "norm",
    };
    QList<TNativeFunctionInfo> functions;
    for (const char *name : names) {
        const QString text = QString::fromLatin1(name);
        functions.append(TNativeFunctionInfo{text, StandardRoutineSignature(text)});
    }
    return functions;
}

// Counts the bracket pairs of a size text, or gives -1 when it is not valid. "1" means a plain
// variable and gives 0, "[3][4]" gives 2, while an empty text, "5" or "[3" gives -1. Spaces are
// ignored, and the text between the brackets is not examined.
int TMemoryIdentSource::SizeDimensionCount(const QString &ASize, bool AAllowUnbounded)
{
    QString size = ASize;
    size.remove(QLatin1Char(' '));
    if (size.isEmpty())
        return -1;
    if (!size.startsWith(QLatin1Char('[')))
        return size == QLatin1String("1") ? 0 : -1;
    if (!size.endsWith(QLatin1Char(']')))
        return -1;
    int count = 0;
    bool open = false;
    QChar previous;
    for (const QChar c : std::as_const(size)) {
        if (c == QLatin1Char('[')) {
            // Brackets cannot nest: a second "[" before the closing one makes the size invalid.
            if (open)
                return -1;
            open = true;
        } else if (c == QLatin1Char(']')) {
            // previous still holds the character before this one, so "[" there means an empty
            // pair. "[]" counts as one dimension only when AAllowUnbounded is set.
            if (!open || (previous == QLatin1Char('[') && !AAllowUnbounded))
                return -1;
            open = false;
            ++count;
        }
        previous = c;
    }
    return count;
}

// Replacing the natives moves the ids of all user types when the number of natives differs, so ids
// fetched earlier must not be kept. The native functions stay as they are and answer under the new
// language name.
void TMemoryIdentSource::SetLanguage(const QString &AName, const QList<TNativeTypeInfo> &ANatives)
{
    FLangName = AName;
    FNatives = ANatives;
    Rebuild();
}

void TMemoryIdentSource::AddUserType(const TUserTypeInfo &AType, bool AAddPointerType)
{
    // Dimensions given by the caller are dropped and derived again from the first row, so they
    // cannot disagree with its size text. A size of "1" counts 0 dimensions and leaves them empty.
    TUserTypeInfo type = AType;
    type.Dimensions.clear();
    type.DimensionCount = 0;
    if (type.Kind == dtArray && !type.Fields.isEmpty()) {
        const QString size = type.Fields.first().SizeText.trimmed();
        const int count = SizeDimensionCount(size);
        if (count > 0) {
            type.Dimensions = size;
            type.DimensionCount = count;
        }
    }
    FUserTypes.append(type);
    // FPointerTypes runs parallel to FUserTypes, one flag per type, and Rebuild reads both by the
    // same index. An enum never gets a pointer type.
    FPointerTypes.append(AAddPointerType && type.Kind != dtEnum);
    Rebuild();
}

void TMemoryIdentSource::AddGlobalVar(const QString &AName, const QString &AType,
                                      const QString &ASize)
{
    // The 0 is only a placeholder: MakeVar computes the count at lookup, so the variable's type
    // may be added later. A name differing only in case replaces the earlier row.
    FGlobals.insert(AName.toLower(), TVarDeclInfo{AType, ASize, 0});
}

void TMemoryIdentSource::AddConstant(const QString &AName, const QString &AValue)
{
    FConstants.insert(AName.toLower(), AValue);
}

void TMemoryIdentSource::AddFunction(const QString &AName, const TFuncHeaderInfo &AHeader)
{
    TFuncHeaderInfo header = AHeader;
    // The header takes the name the function is registered under, whatever name it came with.
    header.Name = AName;
    FFunctions.append(TFunction{AName, header, {}});
}

void TMemoryIdentSource::AddLocalVar(const QString &AFunction, const QString &AName,
                                     const QString &AType, const QString &ASize)
{
    // The function name must match exactly here, case included, although lookups follow the
    // language's case rule. With no such function nothing is stored.
    for (TFunction &function : FFunctions) {
        if (function.Name == AFunction)
            function.Locals.insert(AName.toLower(), TVarDeclInfo{AType, ASize, 0});
    }
}

void TMemoryIdentSource::SetCheckedBlock(const QList<TBlockType> &AChain, const QString &AFunction,
                                         const QString &AVariable, bool ADuplicatedCase)
{
    FChain = AChain;
    FCheckedFunction = AFunction;
    FCheckedVariable = AVariable;
    FDuplicatedCase = ADuplicatedCase;
    // The case values belong to the block checked before, so those of the new block have to be set
    // after this call.
    FCaseValues.clear();
}

bool TMemoryIdentSource::Same(const QString &AStr1, const QString &AStr2) const
{
    return AStr1.compare(AStr2, FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

const QList<TNativeTypeInfo> *TMemoryIdentSource::NativeDataTypes(const QString &ALangName) const
{
    return ALangName.compare(FLangName, Qt::CaseInsensitive) == 0 ? &FNatives : nullptr;
}

const QList<TNativeFunctionInfo> *
TMemoryIdentSource::NativeFunctions(const QString &ALangName) const
{
    return ALangName.compare(FLangName, Qt::CaseInsensitive) == 0 ? &FNativeFunctions : nullptr;
}

// Searches the natives alone; their positions are ids because Rebuild puts them at the front of
// the type list. Gives -2 when the language has no such type.
int TMemoryIdentSource::TypeId(const QString &AName) const
{
    for (qsizetype i = 0; i < FNatives.size(); ++i) {
        if (Same(FNatives.at(i).Name, AName))
            return static_cast<int>(i);
    }
    return -2;
}

int TMemoryIdentSource::GetConstantType(const QString &AValue) const
{
    static const QRegularExpression integer(QStringLiteral("^ *[+-]?(\\d+|\\$[0-9a-fA-F]+)$"));
    static const QRegularExpression real(QStringLiteral("^ *[+-]?\\d+(\\.\\d+)?([eE][+-]?\\d+)?$"));
    if (AValue.isEmpty())
        return -2;
    // Integers are tested first because the real pattern matches plain digits too: "12" and "$1F"
    // are integer, "1.5" and "1e5" real.
    if (integer.match(AValue).hasMatch())
        return TypeId(QStringLiteral("integer"));
    if (real.match(AValue).hasMatch())
        return TypeId(QStringLiteral("real"));
    if (AValue.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        AValue.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return TypeId(QStringLiteral("boolean"));
    // The quotes count in the size: 'a' has three characters and is a char, while '' has two and
    // is a string. The minimum of two keeps a single quote from serving as both ends.
    if (AValue.size() >= 2 && AValue.startsWith(QLatin1Char('\'')) &&
        AValue.endsWith(QLatin1Char('\'')))
        return TypeId(AValue.size() == 3 ? QStringLiteral("char") : QStringLiteral("string"));
    // 99 is the id of nil, which Rebuild puts into the pointer set although it comes from no entry
    // of the type list.
    if (Same(AValue, QStringLiteral("nil")))
        return 99;
    return -2;
}

QString TMemoryIdentSource::GetPointerTypeName(const QString &ATypeName) const
{
    return QLatin1Char('^') + ATypeName;
}

std::optional<QString> TMemoryIdentSource::GetLangOriginalType(const QString &ATypeName) const
{
    // Strips one caret only, so "^^integer" gives "^integer"; a name that is no pointer comes back
    // unchanged.
    return IsPascalPointerName(ATypeName) ? ATypeName.mid(1) : ATypeName;
}

std::optional<bool> TMemoryIdentSource::LangTypesCompatible(int AType1, int AType2) const
{
    if (!FCompatibilityHook)
        return std::nullopt;
    const int stringType = TypeId(QStringLiteral("string"));
    const int charType = TypeId(QStringLiteral("char"));
    // One direction only: a char fits a string, not the reverse. The last test keeps an unknown
    // type of -2 from matching when the language has no string type.
    return AType1 == stringType && AType2 == charType && stringType >= 0;
}

const QStringList *TMemoryIdentSource::DataTypeList() const
{
    return FProjectOpen && FGlobalVarList ? &FTypeList : nullptr;
}

bool TMemoryIdentSource::IsInTypeSet(TTypeSetKind ASet, int AType) const
{
    // The range is tested before the cast, since a negative id such as -2 would turn into a huge
    // index.
    return AType >= 0 && AType <= 255 && FTypeSets[ASet].test(static_cast<size_t>(AType));
}

TVarDeclInfo TMemoryIdentSource::MakeVar(const QString &AType, const QString &ASize) const
{
    TVarDeclInfo info{AType, ASize, SizeDimensionCount(ASize)};
    // An invalid size stays -1; adding the type's dimensions would turn it into a count that looks
    // valid. Otherwise both add up: "[3][4]" of an array type sized "[5]" gives 3.
    if (info.DimensCount >= 0) {
        if (const std::optional<TUserTypeInfo> userType = FindUserDataType(AType))
            info.DimensCount += userType->DimensionCount;
    }
    return info;
}

bool TMemoryIdentSource::FindGlobalVariable(const QString &AName, TVarDeclInfo &AInfo) const
{
    const auto found = FGlobals.constFind(AName.toLower());
    if (!FProjectOpen || !FGlobalVarList || found == FGlobals.constEnd())
        return false;
    AInfo = MakeVar(found->TypeName, found->SizeText);
    return true;
}

bool TMemoryIdentSource::FindGlobalConstant(const QString &AName, QString &AValue) const
{
    const auto found = FConstants.constFind(AName.toLower());
    if (!FProjectOpen || found == FConstants.constEnd())
        return false;
    AValue = *found;
    return true;
}

// The pointer leads into FFunctions, so it must not be kept across AddFunction. Of several
// functions with the same name the first wins. Whether a project is open is left to the callers.
const TMemoryIdentSource::TFunction *TMemoryIdentSource::FindFunction(const QString &AName) const
{
    const QString name = AName.trimmed();
    if (name.isEmpty())
        return nullptr;
    for (const TFunction &function : FFunctions) {
        if (Same(function.Name, name))
            return &function;
    }
    return nullptr;
}

std::optional<TFuncHeaderInfo> TMemoryIdentSource::FindUserFunction(const QString &AName) const
{
    const TFunction *function = FProjectOpen ? FindFunction(AName) : nullptr;
    if (!function)
        return std::nullopt;
    return function->Header;
}

std::optional<TUserTypeInfo> TMemoryIdentSource::FindUserDataType(const QString &AName) const
{
    const QString name = AName.trimmed();
    if (!FProjectOpen || name.isEmpty())
        return std::nullopt;
    for (const TUserTypeInfo &type : FUserTypes) {
        if (Same(type.Name, name))
            return type;
    }
    return std::nullopt;
}

std::optional<TFuncHeaderInfo> TMemoryIdentSource::CheckedBlockFunction() const
{
    if (FChain.isEmpty() || !FProjectOpen)
        return std::nullopt;
    // An empty function name, as for a block of the main program, finds nothing and so gives no
    // header.
    const TFunction *function = FindFunction(FCheckedFunction);
    if (!function)
        return std::nullopt;
    return function->Header;
}

bool TMemoryIdentSource::FindLocalVariable(const QString &AName, TVarDeclInfo &AInfo) const
{
    if (FChain.isEmpty() || !FProjectOpen)
        return false;
    const TFunction *function = FindFunction(FCheckedFunction);
    if (!function)
        return false;
    const auto found = function->Locals.constFind(AName.toLower());
    if (found == function->Locals.constEnd())
        return false;
    AInfo = MakeVar(found->TypeName, found->SizeText);
    return true;
}

void TMemoryIdentSource::Rebuild()
{
    FTypeList.clear();
    for (auto &set : FTypeSets)
        set.reset();
    // The sets have just been emptied, so the id of nil has to be put back each time.
    FTypeSets[tsPointer].set(99);
    for (const TNativeTypeInfo &native : std::as_const(FNatives))
        FTypeList.append(native.Name);
    for (qsizetype i = 0; i < FUserTypes.size(); ++i) {
        FTypeList.append(FUserTypes.at(i).Name);
        // A pointer type takes the id right after its base type: with the 11 Pascal natives, a
        // first record is 11 and its pointer 12.
        if (FPointerTypes.at(i))
            FTypeList.append(GetPointerTypeName(FUserTypes.at(i).Name));
    }
    // Names beyond id 255 stay in the type list but belong to no set.
    for (qsizetype id = 0; id < FTypeList.size() && id <= 255; ++id) {
        const QString &name = FTypeList.at(id);
        TTypeSetKind set = tsOther;
        bool decided = false;
        for (const TNativeTypeInfo &native : std::as_const(FNatives)) {
            if (!Same(native.Name, name))
                continue;
            // Set even for kinds that fall to tsOther, so that a native type is not classified
            // again by the steps below. Natives therefore win over a user type of the same name.
            decided = true;
            switch (native.Kind) {
            case tpInt:
                set = tsInteger;
                break;
            case tpReal:
                set = tsReal;
                break;
            case tpString:
                set = tsString;
                break;
            case tpBool:
                set = tsBool;
                break;
            case tpPtr:
                set = tsPointer;
                break;
            default:
                break;
            }
            break;
        }
        if (!decided) {
            for (const TUserTypeInfo &type : std::as_const(FUserTypes)) {
                if (!Same(type.Name, name))
                    continue;
                decided = true;
                // Indexed by the numeric value of the user type's kind, so the order here must
                // follow the declaration of TUserDataTypeKind.
                const TTypeSetKind byKind[] = {tsInteger, tsRecord, tsArray,
                                               tsReal,    tsOther,  tsEnum};
                set = byKind[type.Kind];
                break;
            }
        }
        // Reached by the pointer names generated above, which normally match no entry of either
        // list; any other name left over stays in tsOther.
        if (!decided && IsPascalPointerName(name))
            set = tsPointer;
        FTypeSets[set].set(static_cast<size_t>(id));
    }
}
