/*
 * Answers questions about the names and types of the program being checked, reading the tables of
 * the IIdentSource from GetIdentSource afresh for each question. A type is an int: its position in
 * the type list, plus 100 for each array dimension, with 99 for a pointer of no particular type.
 * GetIdentInfo tries variables, constants, functions and enumeration values in turn, and
 * TIdentInfo::SetType fills in the facts that follow from the type found. By convention -3 means
 * that no such name exists and -2 that a type name did not resolve, so callers must not treat the
 * two alike. Without a source or project the lookups give such a negative id, false or a default.
 */
#include "validation/ParserHelper.h"

#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"
#include "validation/SizeSyntax.h"
#include "services/LocalizationManager.h"

#include <climits>

namespace {

// Without a localization manager the key itself serves as the text. GetFieldType compares against
// this same text to recognise a type without a name.
QString UnknownText()
{
    static const QString key = QStringLiteral("Unknown");
    return i18Manager ? i18Manager->GetString(key) : key;
}

// Ignores case whatever the language, unlike SameText; GetType uses it for the project's type
// list.
bool SameNoCase(const QString &AStr1, const QString &AStr2)
{
    return AStr1.size() == AStr2.size() && AStr1.compare(AStr2, Qt::CaseInsensitive) == 0;
}

bool CaseSensitive()
{
    const IIdentSource *source = GetIdentSource();
    return source && source->CaseSensitiveSyntax();
}

// Identifier comparison: exact, or with ASCII letters folded.
bool SameText(QStringView AStr1, QStringView AStr2, bool ACaseSensitive)
{
    if (AStr1.size() != AStr2.size())
        return false;
    if (ACaseSensitive)
        return AStr1 == AStr2;
    // Only A to Z are folded, by adding 32 ('A', 65, becomes 'a', 97). Letters outside ASCII must
    // match exactly, so a name with a capital É differs from one with é even where the language
    // ignores case.
    for (qsizetype i = 0; i < AStr1.size(); ++i) {
        char16_t a = AStr1[i].unicode();
        char16_t b = AStr2[i].unicode();
        if (a >= u'A' && a <= u'Z')
            a = static_cast<char16_t>(a + 32);
        if (b >= u'A' && b <= u'Z')
            b = static_cast<char16_t>(b + 32);
        if (a != b)
            return false;
    }
    return true;
}

// A row name, trimmed, against a name.
bool SameTrimmed(const QString &ARowName, const QString &AName, bool ACaseSensitive)
{
    // Only the name from the table is trimmed; AName is compared as it comes, so callers have to
    // pass it without spaces around it.
    return SameText(QStringView(ARowName).trimmed(), AName, ACaseSensitive);
}

// The pointer returned refers into the source's own list, so it may be used only as long as that
// list is unchanged. It is null when the language has no list or the name is not in it.
const TNativeTypeInfo *FindNative(const IIdentSource &ASource, const QString &ALangName,
                                  const QString &ATypeName)
{
    const QList<TNativeTypeInfo> *natives = ASource.NativeDataTypes(ALangName);
    if (!natives)
        return nullptr;
    const bool caseSensitive = ASource.CaseSensitiveSyntax();
    for (const TNativeTypeInfo &native : *natives) {
        if (SameText(native.Name, ATypeName, caseSensitive))
            return &native;
    }
    return nullptr;
}

// The element type of an array user type, the type itself for every other kind.
int UserTypeOriginal(const TUserTypeInfo &AType)
{
    // An array type keeps its element type in its first field. Without a field there is nothing to
    // take it from, and the type stands for itself.
    if (AType.Kind == dtArray && !AType.Fields.isEmpty())
        return TParserHelper::GetType(AType.Fields.first().TypeName.trimmed());
    return TParserHelper::GetType(AType.Name.trimmed());
}

} // namespace

// The initial values matter to the lookups: GetVarInfo goes on searching while FType is -3, and
// GetIdentInfo while IdentType is -1.
TIdentInfo TIdentInfo::New()
{
    TIdentInfo info;
    info.FTypeAsString = UnknownText();
    info.FTypeOriginalAsString = info.FTypeAsString;
    return info;
}

// Sets the type together with the facts derived from it. Assigning FType alone would leave the
// names, the original and pointer types and the flags describing the earlier type.
void TIdentInfo::SetType(int AType)
{
    FType = AType;
    FTypeAsString = TParserHelper::GetTypeAsString(AType);
    FTypeOriginal = TParserHelper::GetOriginalType(AType);
    FTypeOriginalAsString = TParserHelper::GetTypeAsString(FTypeOriginal);
    FTypePointer = TParserHelper::GetPointerType(AType);
    FIsInteger = TParserHelper::IsIntegerType(AType);
    FIsReal = TParserHelper::IsRealType(AType);
    FIsNumeric = FIsInteger || FIsReal;
    FIsRecord = TParserHelper::IsRecordType(AType);
    FIsEnum = TParserHelper::IsEnumType(AType);
    FIsPointer = TParserHelper::IsPointerType(AType);
}

bool TParserHelper::SameStrings(const QString &AStr1, const QString &AStr2)
{
    return SameText(AStr1, AStr2, CaseSensitive());
}

bool TParserHelper::InSet(TTypeSetKind ASet, int AType)
{
    const IIdentSource *source = GetIdentSource();
    // An id outside 0 to 255, such as the -3 of an unknown name, belongs to no set and is not
    // passed on to the source.
    return source && AType >= 0 && AType <= 255 && source->HasProject() &&
           source->IsInTypeSet(ASet, AType);
}

// Searches from the inside out: the parameters of the function being checked, its local variables,
// then the global variables, so an inner name hides an outer one. The search goes on only while
// the type is -3. A declared name whose type does not resolve has -2 and therefore still counts as
// found.
TIdentInfo TParserHelper::GetVarInfo(const QString &AVarName)
{
    TIdentInfo result = TIdentInfo::New();
    result.Ident = AVarName;
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return result;
    if (const std::optional<TFuncHeaderInfo> header = source->CheckedBlockFunction()) {
        GetParameterInfo(*header, result);
        if (result.FType == -3)
            GetVariableInfo(true, result);
    }
    if (result.FType == -3 && source->HasProject())
        GetVariableInfo(false, result);
    return result;
}

void TParserHelper::GetParameterInfo(const TFuncHeaderInfo &AHeader, TIdentInfo &AResult)
{
    const bool caseSensitive = CaseSensitive();
    for (const TParamInfo &parameter : AHeader.Params) {
        if (!parameter.NameValid || !SameTrimmed(parameter.Name, AResult.Ident, caseSensitive))
            continue;
        AResult.SetType(GetType(parameter.TypeName));
        // The scope marks where the name was found: -12 for a parameter, and -11, set in
        // GetVariableInfo, for a local variable.
        AResult.Scope = -12;
        // An open array has no size of its own, so the size is 0 with an empty text, and it counts
        // as one dimension. Another parameter has the size "1" and none.
        if (parameter.IsArray) {
            AResult.Size = 0;
            AResult.SizeAsString.clear();
            AResult.DimensCount = 1;
        } else {
            AResult.Size = 1;
            AResult.SizeAsString = QStringLiteral("1");
            AResult.DimensCount = 0;
        }
        const IIdentSource *source = GetIdentSource();
        // The dimensions of an array data type are added to the parameter's own: an open array
        // whose elements are of a type with two dimensions has 3.
        if (const std::optional<TUserTypeInfo> userType =
                source->FindUserDataType(parameter.TypeName))
            AResult.DimensCount += userType->DimensionCount;
        if (AResult.DimensCount <= 0) {
            AResult.IdentType = 1;
        } else {
            AResult.IdentType = 2;
            AResult.SizeExpArrayAsString =
                GetSizeExpArrayAsString(parameter.TypeName, AResult.SizeAsString);
        }
        // The first parameter with this name decides; a later duplicate is not looked at.
        return;
    }
}

void TParserHelper::GetVariableInfo(bool ALocal, TIdentInfo &AResult)
{
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return;
    TVarDeclInfo row;
    const bool found = ALocal ? source->FindLocalVariable(AResult.Ident, row)
                              : source->FindGlobalVariable(AResult.Ident, row);
    // AResult is left untouched when nothing is found, so its type is still -3 and GetVarInfo can
    // try the next scope.
    if (!found)
        return;
    AResult.SetType(GetType(row.TypeName));
    AResult.SizeAsString = row.SizeText;
    bool isNumber = false;
    // A size that is a single number, such as "10", becomes the size. Anything else, such as
    // "[2][3]", gives 0, and its meaning stays in SizeAsString.
    const int size = row.SizeText.toInt(&isNumber);
    AResult.Size = isNumber ? size : 0;
    AResult.DimensCount = row.DimensCount;
    // A negative number of dimensions matches neither branch. IdentType then stays unset although
    // the type is known, and GetIdentInfo goes on to look for a constant, function or enumeration
    // value of that name.
    if (row.DimensCount == 0) {
        AResult.IdentType = 1;
    } else if (row.DimensCount > 0) {
        AResult.IdentType = 2;
        AResult.SizeExpArrayAsString = GetSizeExpArrayAsString(row.TypeName, row.SizeText);
    }
    if (ALocal)
        AResult.Scope = -11;
}

// Finds what a name stands for and records the kind in IdentType: 1 or 2 for variables, 3 for a
// constant, 4 for a function, 5 for an enumeration value. The order decides when a name is
// declared twice, so a variable hides a constant and a constant hides a function.
TIdentInfo TParserHelper::GetIdentInfo(const QString &AIdentName)
{
    TIdentInfo result = GetVarInfo(AIdentName);
    if (result.IdentType != -1)
        return result;
    // The type's derived facts are worked out once, for the kind of identifier found (an
    // unknown one is looked up three times).
    int type = GetConstType(AIdentName);
    if (type != -3) {
        result.SetType(type);
        result.IdentType = 3;
        result.Value = GetConstValue(AIdentName);
        return result;
    }
    type = GetUserFunctionType(AIdentName);
    if (type != -3) {
        result.SetType(type);
        result.IdentType = 4;
        return result;
    }
    type = GetEnumeratedType(AIdentName);
    // This runs for an unknown name too: the type is then -3, its text is the one for unknown
    // types, and IdentType stays -1.
    result.SetType(type);
    if (type != -3)
        result.IdentType = 5;
    return result;
}

// Tells whether a name is in use at all, in a wider sense than GetIdentInfo: the fields of records
// count as well, although they mean nothing without their record.
bool TParserHelper::IsDeclared(const QString &AIdentName)
{
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return false;
    // Record fields and enumeration values count as declared everywhere.
    const QList<TUserTypeInfo> userTypes = source->UserDataTypes();
    const bool caseSensitive = source->CaseSensitiveSyntax();
    for (const TUserTypeInfo &userType : userTypes) {
        for (const TFieldInfo &field : userType.Fields) {
            if (field.NameValid && SameTrimmed(field.Name, AIdentName, caseSensitive))
                return true;
        }
    }
    return GetVarInfo(AIdentName).FType != -3 || GetConstType(AIdentName) != -3 ||
           GetUserFunctionType(AIdentName) != -3;
}

QString TParserHelper::GetConstValue(const QString &AConstName)
{
    const IIdentSource *source = GetIdentSource();
    QString value;
    if (source && source->HasProject() && source->FindGlobalConstant(AConstName, value))
        return value;
    return QString();
}

int TParserHelper::GetConstType(const QString &AConstName)
{
    // A constant with an empty value cannot be told from a missing one, so both give -3.
    const QString value = GetConstValue(AConstName);
    if (value.isEmpty())
        return -3;
    // The source needs no test here: a value that is not empty can only have come from it.
    return GetIdentSource()->GetConstantType(value);
}

int TParserHelper::GetUserFunctionType(const QString &AName)
{
    const IIdentSource *source = GetIdentSource();
    if (!source || !source->HasProject())
        return -3;
    const std::optional<TFuncHeaderInfo> header = source->FindUserFunction(AName);
    if (!header || !header->NameValid)
        return -3;
    // A function whose return type name does not resolve gives -2. Since callers compare with -3,
    // it is still recognised as a function.
    return GetType(header->ReturnTypeName);
}

int TParserHelper::GetUserFunctionType()
{
    const IIdentSource *source = GetIdentSource();
    if (!source || !source->HasProject())
        return -3;
    // This form asks about the function whose block is being checked, not about one given by name.
    // In a block outside a function there is no header, and the answer is -3.
    const std::optional<TFuncHeaderInfo> header = source->CheckedBlockFunction();
    if (!header || !header->NameValid)
        return -3;
    return GetType(header->ReturnTypeName);
}

// Gives the type that a value belongs to. If two enumerations share a value name, the first in the
// list wins.
int TParserHelper::GetEnumeratedType(const QString &AValue)
{
    const IIdentSource *source = GetIdentSource();
    if (!source || !source->HasProject())
        return -3;
    const QList<TUserTypeInfo> userTypes = source->UserDataTypes();
    const bool caseSensitive = source->CaseSensitiveSyntax();
    for (const TUserTypeInfo &userType : userTypes) {
        if (userType.Kind != dtEnum)
            continue;
        for (const TFieldInfo &value : userType.Fields) {
            if (value.NameValid && SameTrimmed(value.Name, AValue, caseSensitive))
                return GetType(userType.Name.trimmed());
        }
    }
    return -3;
}

int TParserHelper::GetFieldType(const QString &AVarName, const QString &AFieldName)
{
    // The original type is used, so for an array of records this finds the field in its element
    // type.
    return GetFieldType(GetVarInfo(AVarName).FTypeOriginal, AFieldName);
}

int TParserHelper::GetFieldType(int AType, const QString &AFieldName)
{
    const IIdentSource *source = GetIdentSource();
    // The record is found by its name, so an id that has no name cannot be looked up. For such an
    // id GetTypeAsString gives the text for unknown types, which serves as the sign to stop.
    const QString typeName = GetTypeAsString(AType);
    if (!source || typeName == UnknownText())
        return -3;
    const std::optional<TUserTypeInfo> userType = source->FindUserDataType(typeName);
    if (!userType || userType->Kind != dtRecord)
        return -3;
    const bool caseSensitive = source->CaseSensitiveSyntax();
    for (const TFieldInfo &field : userType->Fields) {
        if (!field.NameValid || !SameTrimmed(field.Name, AFieldName, caseSensitive))
            continue;
        // A field of an array type, by its size or by its type, is indexed as arrays are.
        const QString fieldType = field.TypeName.trimmed();
        const bool unbounded = GInfra && GInfra->CurrentLang()->AllowUnboundedArrays;
        // A negative count from the size text is taken as no dimensions, or it would cancel those
        // that the field's type adds below.
        int dimensions = qMax(0, SizeSyntax::DimensionCount(field.SizeText, unbounded));
        if (const std::optional<TUserTypeInfo> arrayType = source->FindUserDataType(fieldType))
            dimensions += arrayType->DimensionCount;
        // A field with one dimension and the type 4 gives 104, the same form a variable has, so
        // the result can be handed to TParseContext::Index directly.
        return EncodeArrayType(GetType(fieldType), dimensions);
    }
    return -3;
}

// Looks among the native types of the given language first, by the language's rule for case, and
// then in the project's type list, ignoring case. Both give a position as the id, but
// GetTypeAsString reads names from the project's list alone. That list therefore has to begin with
// the current language's native types in the same order, or an id would turn into another name.
int TParserHelper::GetType(const QString &ATypeName, const QString &ALangName)
{
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return -2;
    if (const QList<TNativeTypeInfo> *natives = source->NativeDataTypes(ALangName)) {
        const bool caseSensitive = source->CaseSensitiveSyntax();
        for (qsizetype i = 0; i < natives->size(); ++i) {
            if (SameText(natives->at(i).Name, ATypeName, caseSensitive))
                return static_cast<int>(i);
        }
    }
    if (!source->HasProject())
        return -2;
    const QStringList *typeList = source->DataTypeList();
    if (!typeList)
        return -2;
    for (qsizetype i = 0; i < typeList->size(); ++i) {
        if (SameNoCase(typeList->at(i), ATypeName))
            return static_cast<int>(i);
    }
    return -2;
}

int TParserHelper::GetType(const QString &ATypeName)
{
    const IIdentSource *source = GetIdentSource();
    return GetType(ATypeName, source ? source->CurrentLangName() : QString());
}

// Turns an id back into a name. A position in the project's list comes first; ids beyond the list
// are then told apart, 99 as "pointer" and those with dimensions as "array", so the element type
// of an array does not show in its name.
QString TParserHelper::GetTypeAsString(int AType)
{
    const IIdentSource *source = GetIdentSource();
    if (source && source->HasProject()) {
        const QStringList *typeList = source->DataTypeList();
        if (typeList && AType >= 0 && AType < typeList->size())
            return typeList->at(AType);
    }
    if (AType == 99)
        return QStringLiteral("pointer");
    if (DecodeArrayDimension(AType) > 0)
        return QStringLiteral("array");
    return UnknownText();
}

int TParserHelper::EncodeArrayType(int AType, int ADimensionCount)
{
    // A negative id is an error and must stay recognisable, and an id of 100 or more already
    // carries dimensions. Both come back unchanged, as does a type without dimensions.
    if (AType < 0 || AType >= 100 || ADimensionCount <= 0)
        return AType;
    // A count no declaration can reach would overflow the id; keep the largest that fits.
    const int dimensions =
        ADimensionCount > INT_MAX / 100 - 1 ? INT_MAX / 100 - 1 : ADimensionCount;
    // Type 3 with two dimensions gives 203. The largest count kept is 21474835, which with a type
    // of 99 gives 2147483599 and still fits an int.
    return AType + 100 * dimensions;
}

// Reduces a type to the one behind it: a native type to the one its table row names, an array type
// to its element type, another to what the language gives. A type for which none of these applies
// is returned as it is, so callers get a usable id in that case too.
int TParserHelper::GetOriginalType(int AType)
{
    const IIdentSource *source = GetIdentSource();
    if (!source || !source->HasProject())
        return AType;
    const QString typeName = GetTypeAsString(AType);
    // A native type without an entry for its original is its own original.
    if (const TNativeTypeInfo *native = FindNative(*source, source->CurrentLangName(), typeName))
        return GetType(native->OrigTypeName.isEmpty() ? native->Name : native->OrigTypeName);
    if (const std::optional<TUserTypeInfo> userType = source->FindUserDataType(typeName);
        userType && userType->DimensionCount > 0)
        return UserTypeOriginal(*userType);
    if (const std::optional<QString> original = source->GetLangOriginalType(typeName))
        return GetType(*original);
    return AType;
}

// The step goes through names: the id becomes a type name, the source gives the name of the
// pointer to it, and that is looked up again. If there is none in the lists the result is -2.
int TParserHelper::GetPointerType(int AType)
{
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return -2;
    return GetType(source->GetPointerTypeName(GetTypeAsString(AType)));
}

// The order of the arguments matters: AType1 is the type that receives and AType2 the one given. A
// real takes an integer here, but the reverse gets no such rule and is left to the language's own
// answer at the end, where no answer counts as incompatible.
bool TParserHelper::AreTypesCompatible(int AType1, int AType2)
{
    if (AType1 == AType2)
        return true;
    if (IsRealType(AType1) && (IsRealType(AType2) || IsIntegerType(AType2)))
        return true;
    if ((IsIntegerType(AType1) && IsIntegerType(AType2)) ||
        (IsBoolType(AType1) && IsBoolType(AType2)) ||
        (IsStringType(AType1) && IsStringType(AType2)))
        return true;
    // 99 is the pointer without a particular target, so it fits any pointer type that receives it.
    if (AType2 == 99 && IsPointerType(AType1))
        return true;
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return false;
    return source->LangTypesCompatible(AType1, AType2).value_or(false);
}

bool TParserHelper::IsGenericType(const QString &ATypeName)
{
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return false;
    const TNativeTypeInfo *native = FindNative(*source, source->CurrentLangName(), ATypeName);
    return native && native->IsGeneric;
}

// A library named by the native type comes first, then one named by the user type, then the
// default. An empty library name counts as none and lets the search go on.
QString TParserHelper::GetLibForType(const QString &ATypeName, const QString &ADefault)
{
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return ADefault;
    if (const TNativeTypeInfo *native = FindNative(*source, source->CurrentLangName(), ATypeName)) {
        if (!native->Lib.isEmpty())
            return native->Lib;
    }
    if (source->HasProject()) {
        if (const std::optional<TUserTypeInfo> userType = source->FindUserDataType(ATypeName);
            userType && !userType->Lib.isEmpty())
            return userType->Lib;
    }
    return ADefault;
}

QString TParserHelper::GetSizeExpArrayAsString(const QString &ATypeAsString,
                                               const QString &ASizeAsString)
{
    // An open array parameter arrives with an empty text, and the result stays empty even if its
    // element type has dimensions.
    if (ASizeAsString.isEmpty())
        return QString();
    const IIdentSource *source = GetIdentSource();
    if (source && source->HasProject()) {
        if (const std::optional<TUserTypeInfo> userType = source->FindUserDataType(ATypeAsString);
            userType && !userType->Dimensions.isEmpty()) {
            // "1" is the size of a single variable and not a dimension, so only those of its type
            // are shown. Otherwise the variable's own come first: "[5]" with a type of "[2][3]"
            // gives "[5][2][3]".
            if (ASizeAsString == QLatin1String("1"))
                return userType->Dimensions;
            return ASizeAsString + userType->Dimensions;
        }
    }
    return ASizeAsString;
}

// Checks the number and types of the arguments against the function's header. A function that is
// not found fails like one with wrong arguments, so callers cannot tell these apart by the result.
bool TParserHelper::ValidateUserFunctionParms(const QString &AName, const QList<int> &AParmList)
{
    const IIdentSource *source = GetIdentSource();
    if (!source || !source->HasProject())
        return false;
    const std::optional<TFuncHeaderInfo> header = source->FindUserFunction(AName);
    if (!header || header->Params.size() != AParmList.size())
        return false;
    for (qsizetype i = 0; i < AParmList.size(); ++i) {
        const TParamInfo &parameter = header->Params.at(i);
        const int parameterType = GetType(parameter.TypeName);
        const int argumentType = AParmList.at(i);
        // A single value need only be compatible, so an integer passes for a real. An array must
        // have exactly the parameter's type as its base: an array of integers is refused where an
        // array of reals is expected.
        if (DecodeArrayDimension(argumentType) <= 0) {
            // An open array parameter also takes a single value of its element type.
            if (!AreTypesCompatible(parameterType, argumentType))
                return false;
        } else if (DecodeArrayType(argumentType) != parameterType ||
                   !(parameter.IsArray || IsArrayType(parameterType))) {
            return false;
        } else if (parameter.IsArray && !IsArrayType(parameterType) &&
                   DecodeArrayDimension(argumentType) != 1) {
            // An open array parameter takes arrays of one dimension.
            return false;
        }
    }
    return true;
}

bool TParserHelper::IsInLoop()
{
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return false;
    const QList<TBlockType> chain = source->CheckedBlockChain();
    // The whole chain is searched, so a block inside an if inside a while still counts as being in
    // a loop.
    for (const TBlockType kind : chain) {
        if (kind == blWhile || kind == blRepeat || kind == blFor)
            return true;
    }
    return false;
}

bool TParserHelper::IsDuplicatedCase()
{
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return false;
    const QList<TBlockType> chain = source->CheckedBlockChain();
    // Only the first block of the chain counts, and the source is asked about duplicates only when
    // that block is a case.
    return !chain.isEmpty() && chain.first() == blCase && source->IsDuplicatedCaseValue();
}

int TParserHelper::GetForVarType()
{
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return -3;
    const QList<TBlockType> chain = source->CheckedBlockChain();
    // The chain is first checked for a for block at its head, since the variable of another kind
    // of block is not a loop counter. The result -3 can mean either that there is no such block or
    // that its variable is unknown.
    if (chain.isEmpty() || chain.first() != blFor)
        return -3;
    return GetVarInfo(source->CheckedBlockVariable().trimmed()).FType;
}

int TParserHelper::GetCaseVarType()
{
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return -3;
    const QList<TBlockType> chain = source->CheckedBlockChain();
    if (chain.isEmpty() || chain.first() != blCase)
        return -3;
    const int type = GetVarInfo(source->CheckedBlockVariable().trimmed()).FType;
    // An unknown variable gives 0 here, so that -3 is left to say that the block being checked is
    // not a case.
    return type == -3 ? 0 : type;
}
