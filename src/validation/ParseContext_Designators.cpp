// TParseContext's designators (names, indexes, fields, dereferences) and calls.
#include "validation/ParseContext.h"

#include "validation/IdentSource.h"
#include "validation/ParseContext_Shared.h"
#include "validation/TeachingRules.h"

#include <algorithm>

namespace {

using H = TParserHelper;

// Carriage return and line feed, the line break inside some messages.
const QString LineBreak = QStringLiteral("\r\n");

} // namespace

using ParseContextShared::Base;
using ParseContextShared::Dims;
using ParseContextShared::Latin;

// ---- designators ------------------------------------------------------------------------------

TYYValue TParseContext::Name(const TYYValue &AIdent)
{
    // IdentType is the kind TParserHelper::GetIdentInfo gives: 1 a variable, 2 an array variable,
    // 3 a constant, 4 a user function, 5 an enumeration value. Names of the project are settled in
    // this switch, so they hide a built-in routine, constant or type of the same name, which are
    // looked up only after it.
    const TIdentInfo &info = Info(AIdent.yyString);
    const QString &name = Text(AIdent.yyString);
    TYYValue result = Computed(-3);
    result.yyString = AIdent.yyString;
    switch (info.IdentType) {
    case 1:
    case 2:
        result.yyInteger = H::EncodeArrayType(info.FType, info.DimensCount);
        result.Flags = yfPlain | yfVariable;
        // Spaces are dropped first, so "[ ]" counts like "[]". The yfDynamic flag matters later:
        // FitsKind accepts such a variable for a "dynamic" argument, and FoldConstantCall does not
        // treat its bounds as constant.
        if (info.DimensCount > 0 &&
            QString(info.SizeAsString).remove(QLatin1Char(' ')).startsWith(QLatin1String("[]")))
            result.Flags |= yfDynamic;
        return result;
    case 3: {
        result.yyInteger = H::EncodeArrayType(info.FType, info.DimensCount);
        result.IsConst = 1;
        result.Flags = yfPlain;
        bool isNumber = false;
        // toInt takes the whole text or nothing, so a constant "12" gets a known value, while one
        // such as "6 * 2" or one too large for an int stays a constant without yfValue.
        const int value = info.Value.trimmed().toInt(&isNumber);
        if (isNumber && H::IsIntegerType(info.FType)) {
            result.Flags |= yfValue;
            result.Value = value;
        } else if (info.FType == FBase.Char) {
            const QString text = info.Value.trimmed();
            // The middle one of three characters is taken, the outer two being the quotes: 'A'
            // gives 65. A text of another length keeps its type but gets no value.
            if (text.size() == 3) {
                result.Flags |= yfValue;
                result.Value = text[1].unicode();
            }
        }
        return result;
    }
    case 5: {
        result.yyInteger = info.FType;
        result.IsConst = 1;
        result.Flags = yfPlain;
        // Its position among the values of its type is its ordinal value.
        const IIdentSource *source = GetIdentSource();
        const std::optional<TUserTypeInfo> type =
            source ? source->FindUserDataType(TypeName(info.FType)) : std::nullopt;
        // Positions count from zero, so the third value of an enumeration gets 2. If the type is
        // not found the loop does not run and the name stays a constant without a value.
        for (qsizetype k = 0; type && k < type->Fields.size(); ++k) {
            if (type->Fields[k].Name.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                result.Flags |= yfValue;
                result.Value = static_cast<int>(k);
                break;
            }
        }
        return result;
    }
    case 4: {
        result.yyInteger = info.FType;
        result.Flags = yfCall;
        // In its own body a function's name is also the place of its result; read, it is a call.
        const IIdentSource *source = GetIdentSource();
        const std::optional<TFuncHeaderInfo> own =
            source ? source->CheckedBlockFunction() : std::nullopt;
        // The test on FType leaves out a function whose return type does not resolve (GetType
        // gives -2): its name has no result to stand for and goes on to the check of a call.
        if (own && info.FType >= 0 && own->Name.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            result.Flags |= yfOwnResult;
            return result;
        }
        // A user function named without brackets is called without arguments.
        if (!H::ValidateUserFunctionParms(name, {}))
            Fail("BadFuncParms", {name});
        return result;
    }
    default:
        break;
    }
    // A routine named without brackets goes through the same choice of overload as one with them,
    // with an empty argument list, so it is refused unless some overload takes no arguments.
    if (const TRoutine *routine = FindRoutine(name)) {
        result = RoutineCall(*routine, {});
        result.yyString = AIdent.yyString;
        return result;
    }
    if (const TStandardConstant *constant = FindStandardConstant(name)) {
        // The constant's type is looked up among the native types of "Pascal", whatever the
        // current language is. A name that is not found gives a negative id, which is replaced by
        // the integer type so that the constant can still be used in expressions.
        result = Constant(H::GetType(Latin(constant->Type), QStringLiteral("Pascal")));
        if (result.yyInteger < 0)
            result.yyInteger = FBase.Integer;
        result.yyString = AIdent.yyString;
        result.Flags = yfStdConst | (constant->HasValue ? yfValue : 0);
        result.Value = constant->Value;
        return result;
    }
    // A type name stands as a value only as the argument of a routine that takes one.
    if (const int type = H::GetType(name); type >= 0) {
        // The id of the named type travels in Value, while yyInteger holds the marker
        // TypeNameType. FitsKind, RoutineCall and Name depend on this split.
        result = Constant(TypeNameType);
        result.yyString = AIdent.yyString;
        result.Value = type;
        // The count goes up for a type name read here and down in RoutineCall for one that turns
        // out to be an argument. The name is stored only when the count was zero, so it is the
        // first of those still waiting.
        if (FPendingTypeNames++ == 0)
            FPendingTypeName = AIdent.yyString;
        return result;
    }
    // The body of a function with a return type holds its result as "Result".
    const int resultType = name.compare(QLatin1String("result"), Qt::CaseInsensitive) == 0
                               ? H::GetUserFunctionType()
                               : -3;
    // Outside a function the type is -3, and in one whose return type does not resolve it is -2.
    // Both are refused here, so "result" is then reported as an unknown name.
    if (resultType >= 0) {
        result.yyInteger = resultType;
        result.Flags = yfVariable;
        return result;
    }
    Fail("UnknId", {name});
    return result;
}

// Works out the type left after indexing. A type id holds the number of dimensions in its
// hundreds, and AIndexes brings the number of indexes in yyInteger and, for a single index, its
// value if known. On failure the result keeps the place's own type, so the rest of the expression
// can still be checked. Only yfVariable is carried over: an indexed place is no longer plain or
// dynamic.
TYYValue TParseContext::Index(const TYYValue &APlace, const TYYValue &AIndexes)
{
    const int type = APlace.yyInteger;
    const int count = AIndexes.yyInteger;
    const QString name = (APlace.Flags & yfPlain) ? Text(APlace.yyString) : QString();
    TYYValue result = Computed(type);
    result.Flags = APlace.Flags & yfVariable;
    if (APlace.Flags & yfCall) {
        Reject();
        return result;
    }
    const int dimensions = Dims(type);
    const int base = Base(type);
    if (dimensions == 0) {
        // A string without dimensions takes one index and gives a character. A known index below
        // 1, as in s[0], is refused, while one whose value is not known here passes.
        if (H::IsStringType(base)) {
            if (count == 1 && (AIndexes.Flags & yfValue) && AIndexes.Value < 1)
                Fail("StrIndexFrom1", {name});
            else if (count == 1)
                result.yyInteger = FBase.Char;
            else
                Fail("BadIndxNumber", {count, name, LineBreak, 1});
            return result;
        }
        Fail("BadArrExp", {LineBreak, name});
        return result;
    }
    // The dimensions of a variable include those that its array type has of its own. The number of
    // the latter tells when the indexes have used up the variable's dimensions and begin to go
    // into the type.
    const int own = UserDimensions(base);
    const int element = own > 0 ? H::GetOriginalType(base) : base;
    if (count <= dimensions) {
        // For example, a base type 20 with two dimensions of its own and element type 3, in a
        // variable with one more dimension, has the id 320. One index leaves 2, not fewer than the
        // type's own, so the result is 220, still of type 20. Two leave 1, which is part of the
        // type, so the result is 103. Three leave the element, 3.
        const int rest = dimensions - count;
        if (rest == 0)
            result.yyInteger = element;
        else if (own > 0 && rest < own)
            result.yyInteger = H::EncodeArrayType(element, rest);
        else
            result.yyInteger = H::EncodeArrayType(base, rest);
        return result;
    }
    // One more index reaches a character of a string element.
    if (count == dimensions + 1 && H::IsStringType(element) && FBase.Char >= 0) {
        result.yyInteger = FBase.Char;
        return result;
    }
    Fail("BadIndxNumber", {count, name, LineBreak, dimensions});
    return result;
}

// A field can be taken only from a single record that is not the result of a call. An array of
// records has to be indexed first, which takes the dimensions out of its id.
TYYValue TParseContext::Field(const TYYValue &APlace, const TYYValue &AField)
{
    const int type = APlace.yyInteger;
    const QString &field = Text(AField.yyString);
    const bool plain = APlace.Flags & yfPlain;
    const QString name = plain ? Text(APlace.yyString) : QString();
    TYYValue result = Computed(-3);
    result.Flags = APlace.Flags & yfVariable;
    if (Dims(type) == 0 && H::IsRecordType(type) && !(APlace.Flags & yfCall)) {
        // GetFieldType gives -3 only when it finds no such field. A field that exists but whose
        // type does not resolve comes back as -2 and is not reported as missing.
        result.yyInteger = H::GetFieldType(type, field);
        if (result.yyInteger == -3)
            Fail("NoFieldStruct", {TypeName(type), field});
        return result;
    }
    // The message depends on what can be named: an array of records used without an index, then a
    // named or dereferenced variable that is no record, and last a computed place, which has no
    // name to show.
    if (plain && Dims(type) > 0 && H::IsRecordType(Base(type)))
        Fail("BadVarOper", {name});
    else if (plain || (APlace.Flags & yfDerefPlain))
        Fail("NotStructType", {Text(APlace.yyString)});
    else
        Fail("BadVarOper", {QString()});
    return result;
}

// Gives what a pointer points to, marked as a variable so that it can be assigned or passed by
// reference. A plain name is judged by its declaration, which allows a separate message for a
// constant, a non-pointer and an array of pointers. A computed place is judged by its type id
// alone.
TYYValue TParseContext::Deref(const TYYValue &APlace)
{
    const int type = APlace.yyInteger;
    TYYValue result = Computed(-3);
    result.Flags = yfVariable;
    if (APlace.Flags & yfPlain) {
        const TIdentInfo &info = Info(APlace.yyString);
        const QString &name = Text(APlace.yyString);
        // The name is kept along with yfDerefPlain so that Field can still name the variable when
        // the target is not a record.
        result.yyString = APlace.yyString;
        result.Flags |= yfDerefPlain;
        if (info.IdentType == 3)
            Fail("BadConstOp", {name});
        else if (!info.FIsPointer)
            Fail("NotPtrType", {name});
        else if (info.DimensCount >= 1)
            Fail("BadPtrArray", {name});
        else
            result.yyInteger = info.FTypeOriginal;
        return result;
    }
    // An indexed place arrives here, because Index drops yfPlain: for an array p of pointers,
    // p[1]^ is accepted while p^ is refused above as an array.
    if (Dims(type) == 0 && H::IsPointerType(type))
        result.yyInteger = H::GetOriginalType(type);
    else
        Fail("IncTypes", {TypeName(type), QStringLiteral("pointer")});
    return result;
}

// ---- calls ------------------------------------------------------------------------------------

const TRoutine *TParseContext::FindRoutine(const QString &AName)
{
    // The table is searched by the lower-case name, so its keys have to be in lower case. The
    // pointer returned refers to the entry inside the table and must not outlive it.
    const auto found = FRoutines.constFind(AName.toLower());
    return found == FRoutines.constEnd() ? nullptr : &found.value();
}

// Tests one argument against the word that describes a parameter in a routine's overload. The
// kinds for type names and arrays come first, since they have rules of their own; the rest share
// the checks on the type id below.
bool TParseContext::FitsKind(const QString &AKind, const TArg &AArg) const
{
    const int type = AArg.Type;
    if (AKind == QLatin1String("type"))
        return type == TypeNameType;
    // The marker alone says that a type name was given; which type it is stands in Value, and that
    // one has to be ordinal.
    if (AKind == QLatin1String("ordtype"))
        return type == TypeNameType && IsOrdinal(AArg.Value);
    if (AKind == QLatin1String("intarray") || AKind == QLatin1String("realarray") ||
        AKind == QLatin1String("numarray")) {
        int element = -2;
        if (!OneDimensional(type, element))
            return false;
        if (AKind == QLatin1String("intarray"))
            return H::IsIntegerType(element);
        if (AKind == QLatin1String("realarray"))
            return H::IsRealType(element);
        return H::IsNumericType(element);
    }
    // From here on an unknown or failed type, which has a negative id, fits nothing, not even
    // "any".
    if (type < 0 && type != 99)
        return false;
    const bool scalar = Dims(type) == 0;
    if (AKind == QLatin1String("any"))
        return true;
    if (AKind == QLatin1String("integer"))
        return scalar && H::IsIntegerType(type);
    // Integers are numeric too, so a "real" parameter also takes an integer. A "realarray" is
    // stricter and needs real elements.
    if (AKind == QLatin1String("real") || AKind == QLatin1String("number"))
        return scalar && H::IsNumericType(type);
    if (AKind == QLatin1String("ordinal"))
        return IsOrdinal(type);
    if (AKind == QLatin1String("char"))
        return type == FBase.Char;
    if (AKind == QLatin1String("string"))
        return IsCharLike(type);
    if (AKind == QLatin1String("boolean"))
        return scalar && H::IsBoolType(type);
    if (AKind == QLatin1String("text"))
        return type == FBase.Text;
    // 99 is the id that GetTypeAsString names "pointer"; it belongs to no particular target type
    // and fits here as well.
    if (AKind == QLatin1String("pointer"))
        return scalar && (H::IsPointerType(type) || type == 99);
    if (AKind == QLatin1String("value"))
        return scalar && !H::IsRecordType(type) && !H::IsArrayType(type) &&
               !H::IsPointerType(type) && type != 99 && type != FBase.Text;
    if (AKind == QLatin1String("sized"))
        return IsCharLike(type) || Dims(type) > 0 || H::IsArrayType(type);
    // Strings can change their length, and so can a variable that Name marked yfDynamic. An array
    // with a fixed size has neither property and is refused.
    if (AKind == QLatin1String("dynamic"))
        return (scalar && H::IsStringType(type)) || (AArg.Flags & yfDynamic);
    // A kind word not listed above fits no argument, so an overload that uses one can match only a
    // call that leaves that argument out.
    return false;
}

// Takes the first overload, in the order of the list, that fits both the number and the kinds of
// the arguments, so a narrower overload has to stand before a wider one. If none fits, the message
// comes from the first overload that at least took the number of arguments.
TYYValue TParseContext::RoutineCall(const TRoutine &ARoutine, const QList<TArg> &AArgs)
{
    const int count = static_cast<int>(AArgs.size());
    const QString name = ARoutine.Name.left(1).toUpper() + ARoutine.Name.mid(1);
    // The type names among the arguments are taken here, fitting or not.
    for (const TArg &arg : AArgs)
        FPendingTypeNames -= arg.Type == TypeNameType ? 1 : 0;
    // The count must not go below zero, or Name would not see zero at the next type name and would
    // fail to store it.
    FPendingTypeNames = qMax(FPendingTypeNames, 0);
    if (ARoutine.Name.compare(QLatin1String("randomrange"), Qt::CaseInsensitive) == 0)
        FRandomUsed = true;
    if (ARoutine.Name.compare(QLatin1String("random"), Qt::CaseInsensitive) == 0) {
        FRandomUsed = true;
        // Only a value known here can be judged, so random(-5) is refused and random(n) with a
        // variable n passes. The result is still an integer, which keeps the surrounding
        // expression from failing a second time.
        if (count == 1 && (AArgs[0].Flags & yfValue) && AArgs[0].Value < 0) {
            Fail(TeachingKey(trRandomNegative));
            return Computed(FBase.Integer);
        }
    }
    const TRoutineOverload *countFits = nullptr;
    int badArg = -1;
    for (const TRoutineOverload &overload : ARoutine.Overloads) {
        // A negative maximum means that the overload has no upper limit.
        const int max = overload.MaxArgs();
        if (count < overload.MinArgs() || (max >= 0 && count > max))
            continue;
        int mismatch = -1;
        for (int i = 0; i < count && mismatch < 0; ++i) {
            // The last parameter described stands for all further arguments: with two descriptions
            // and four arguments, the third and fourth are tested against the second.
            const TRoutineArg &arg =
                overload.Args[qMin(i, static_cast<int>(overload.Args.size()) - 1)];
            // A var parameter needs a place that can be written, so a constant or a computed value
            // fails here even if its type fits.
            if (!FitsKind(arg.Kind, AArgs[i]) || (arg.IsVar && !(AArgs[i].Flags & yfVariable)))
                mismatch = i;
        }
        if (mismatch < 0) {
            TYYValue result = Computed(-2);
            result.Flags = yfCall;
            // "same" takes the type of the first argument. For a type name this is the type it
            // names, so low(TColor) has the type TColor and not the marker. An empty Result leaves
            // -2, a call that gives no value.
            if (overload.Result == QLatin1String("same"))
                result.yyInteger = AArgs.isEmpty()                 ? -2
                                   : AArgs[0].Type == TypeNameType ? AArgs[0].Value
                                                                   : AArgs[0].Type;
            else if (!overload.Result.isEmpty())
                result.yyInteger = H::GetType(overload.Result, QStringLiteral("Pascal"));
            FoldConstantCall(ARoutine.Name, AArgs, result);
            return result;
        }
        // Later overloads do not replace the first near fit, so the argument reported belongs to
        // that overload.
        if (!countFits) {
            countFits = &overload;
            badArg = mismatch;
        }
    }
    // No overload took this number of arguments, so there is no single argument to blame and the
    // message names the routine alone.
    if (!countFits) {
        Fail("BadFuncParms", {name});
    } else {
        const TRoutineArg &arg =
            countFits->Args[qMin(badArg, static_cast<int>(countFits->Args.size()) - 1)];
        if (arg.Kind == QLatin1String("dynamic"))
            Fail("SetLenDynArr");
        else
            Fail("BadFuncParm", {TypeName(AArgs[badArg].Type), name});
    }
    TYYValue result = Computed(-3);
    result.Flags = yfCall;
    return result;
}

// Tells whether a type can pass as an array of one dimension and, only when it can, fills AElement
// with its element type. For example, 105 gives element 5 when 5 is not itself an array type,
// while 205 is refused.
bool TParseContext::OneDimensional(int AType, int &AElement) const
{
    if (AType < 0)
        return false;
    const int dimensions = Dims(AType);
    const int base = Base(AType);
    // A variable of an array data type counts the type's own dimensions among its own.
    const int own = UserDimensions(base);
    // An open array parameter also takes a single value of its element type.
    if (dimensions == 0 && own == 0) {
        AElement = AType;
        return true;
    }
    // An id without dimensions may still name an array data type, and then the type's own
    // dimensions decide.
    if ((dimensions > 0 ? dimensions : own) != 1)
        return false;
    AElement = own > 0 ? H::GetOriginalType(base) : base;
    return true;
}

// Marks the result of a call as constant when its argument allows it, and adds the value where it
// can be worked out. These are separate steps: a result may be constant without a known value.
void TParseContext::FoldConstantCall(const QString &AName, const QList<TArg> &AArgs,
                                     TYYValue &AResult) const
{
    const QString name = AName.toLower();
    if (name == QLatin1String("pi") || name == QLatin1String("sizeof")) {
        AResult.IsConst = 1;
        return;
    }
    // The compiler works these out from constants, and the bounds of an array with a size.
    static const QStringList folded{
        QStringLiteral("ord"),    QStringLiteral("chr"),   QStringLiteral("succ"),
        QStringLiteral("pred"),   QStringLiteral("low"),   QStringLiteral("high"),
        QStringLiteral("length"), QStringLiteral("abs"),   QStringLiteral("sqr"),
        QStringLiteral("odd"),    QStringLiteral("trunc"), QStringLiteral("round"),
        QStringLiteral("lo"),     QStringLiteral("hi")};
    if (AArgs.size() != 1 || !folded.contains(name))
        return;
    const TArg &arg = AArgs.first();
    const bool bounds = name == QLatin1String("low") || name == QLatin1String("high") ||
                        name == QLatin1String("length");
    // The bounds of an array with a size do not depend on its contents, so low, high and length of
    // it are constant even when the array is a variable.
    const bool sizedArray = bounds && arg.Type >= 0 && !(arg.Flags & yfDynamic) &&
                            (Dims(arg.Type) > 0 || H::IsArrayType(arg.Type));
    if (!arg.IsConst && !sizedArray)
        return;
    AResult.IsConst = 1;
    if (!(arg.Flags & yfValue))
        return;
    // The wider type leaves room for succ of INT_MAX and abs of INT_MIN, which would overflow an
    // int before the range check below.
    long long value = arg.Value;
    // With a known value, succ(4) gives 5, pred(4) gives 3 and abs(-4) gives 4, while ord and chr
    // keep the number: ord('A') is 65. For the other routines in the list the result stays
    // constant without a value.
    if (name == QLatin1String("succ"))
        ++value;
    else if (name == QLatin1String("pred"))
        --value;
    else if (name == QLatin1String("abs"))
        value = value < 0 ? -value : value;
    else if (name != QLatin1String("ord") && name != QLatin1String("chr"))
        return;
    // A result outside the range of int leaves the call constant, but no value is claimed for it.
    if (value < INT_MIN || value > INT_MAX)
        return;
    AResult.Flags |= yfValue;
    AResult.Value = static_cast<int>(value);
}

// Gives the argument types in the form ValidateUserFunctionParms compares. A bracketed list
// arrives as SetType and is turned into an array type where the parameter is an open array.
QList<int> TParseContext::UserArgTypes(const QString &AName, const QList<TArg> &AArgs) const
{
    QList<int> types;
    types.reserve(AArgs.size());
    for (const TArg &arg : AArgs)
        types.append(arg.Type);
    if (std::none_of(AArgs.cbegin(), AArgs.cend(),
                     [](const TArg &AArg) { return AArg.Type == SetType; }))
        return types;
    const IIdentSource *source = GetIdentSource();
    const std::optional<TFuncHeaderInfo> header =
        source ? source->FindUserFunction(AName) : std::nullopt;
    // Without a matching header the types stay as they are, and ValidateUserFunctionParms refuses
    // the call. The equal counts also make the access to Params by position below valid.
    if (!header || header->Params.size() != AArgs.size())
        return types;
    // Values in square brackets, without ranges, build an array for an open array parameter.
    for (qsizetype k = 0; k < AArgs.size(); ++k) {
        const TParamInfo &parameter = header->Params.at(k);
        const int type = H::GetType(parameter.TypeName);
        const TArg &arg = AArgs[k];
        if (arg.Type != SetType || (arg.Flags & yfRange) || !parameter.IsArray ||
            H::IsArrayType(type))
            continue;
        // For a bracketed list Value holds the element type, and -2 is accepted for whatever the
        // parameter holds. With a parameter of type 3, [1, 2] becomes 103, which the validation
        // accepts as an array of one dimension.
        if (arg.Value == -2 || H::AreTypesCompatible(type, arg.Value))
            types[k] = H::EncodeArrayType(type, 1);
    }
    return types;
}

// Checks that arguments for reference parameters are places that can be written. Types and counts
// are left to ValidateUserFunctionParms, which Call runs first, so a missing header is no failure
// here.
bool TParseContext::VariablesForReferences(const QString &AName, const QList<TArg> &AArgs) const
{
    const IIdentSource *source = GetIdentSource();
    const std::optional<TFuncHeaderInfo> header =
        source ? source->FindUserFunction(AName) : std::nullopt;
    if (!header)
        return true;
    for (qsizetype k = 0; k < AArgs.size() && k < header->Params.size(); ++k) {
        if (header->Params.at(k).IsReference && !(AArgs[k].Flags & yfVariable))
            return false;
    }
    return true;
}

// Resolves a name with brackets in a fixed order: a user function, then a built-in routine, then a
// type conversion. A name that is declared as something else, such as a variable, does not reach
// the last two and is reported as unknown.
TYYValue TParseContext::Call(const TYYValue &AName, const TYYValue &AArgs)
{
    const TIdentInfo &info = Info(AName.yyString);
    const QString &name = Text(AName.yyString);
    static const QList<TArg> noArguments;
    const QList<TArg> &arguments =
        AArgs.Args >= 0 ? FArgLists[static_cast<size_t>(AArgs.Args)] : noArguments;
    // Only str takes a width: str(r:0:2, s).
    for (qsizetype k = 0; k < arguments.size(); ++k) {
        if ((arguments[k].Flags & yfWidth) &&
            (k != 0 || name.compare(QLatin1String("str"), Qt::CaseInsensitive) != 0))
            Reject();
    }
    if (info.IdentType == 4) {
        if (!H::ValidateUserFunctionParms(name, UserArgTypes(name, arguments)) ||
            !VariablesForReferences(name, arguments))
            Fail("BadFuncParms", {name});
        TYYValue result = Computed(info.FType);
        result.Flags = yfCall;
        return result;
    }
    if (info.IdentType < 0) {
        if (const TRoutine *routine = FindRoutine(name))
            return RoutineCall(*routine, arguments);
        // A type name with one value in brackets converts the value: TColor(2), char(65).
        const int castType = H::GetType(name);
        // A conversion takes exactly one value; a type name with none or several falls through to
        // the message for an unknown name.
        if (castType >= 0 && arguments.size() == 1)
            return TypeCast(castType, arguments.first());
    }
    Fail("UnknId", {name});
    TYYValue result = Computed(-3);
    result.Flags = yfCall;
    return result;
}

// Allows a conversion between ordinal types, from a number to a real, from a character or string
// to a string, and between pointers. The result has the target type even after a failure. It stays
// constant if the argument was, but the value is not passed on, so TColor(2) is a constant without
// a known value.
TYYValue TParseContext::TypeCast(int AType, const TArg &AArg)
{
    const int from = AArg.Type;
    const bool fits = (IsOrdinal(AType) && IsOrdinal(from)) ||
                      (H::IsRealType(AType) && H::IsNumericType(from) && Dims(from) == 0) ||
                      (H::IsStringType(AType) && IsCharLike(from)) ||
                      (H::IsPointerType(AType) && (H::IsPointerType(from) || from == 99));
    if (!fits)
        Fail("IncTypes", {TypeName(AType), TypeName(from)});
    TYYValue result = Computed(AType);
    result.IsConst = AArg.IsConst;
    return result;
}

// Starts a new list for the arguments of one call and hands back its position in FArgLists. In
// f(a, g(b)) the list with a is begun first, g's gets the next position, and the result of g is
// then appended to the first. Positions keep such nested calls apart and stay valid while the
// store grows.
TYYValue TParseContext::ArgsFirst(const TYYValue &AExpr)
{
    FArgLists.push_back(
        QList<TArg>{TArg{AExpr.yyInteger, AExpr.Flags, AExpr.IsConst, AExpr.Value}});
    TYYValue result = Computed(-2);
    result.Args = static_cast<int>(FArgLists.size() - 1);
    return result;
}

TYYValue TParseContext::ArgsAppend(const TYYValue &AArgs, const TYYValue &AExpr)
{
    FArgLists[static_cast<size_t>(AArgs.Args)].append(
        TArg{AExpr.yyInteger, AExpr.Flags, AExpr.IsConst, AExpr.Value});
    // The list grew in place, so the same position is handed on.
    return AArgs;
}

TYYValue TParseContext::ArgsEmpty()
{
    FArgLists.emplace_back();
    TYYValue result = Computed(-2);
    result.Args = static_cast<int>(FArgLists.size() - 1);
    return result;
}

// Checks one index and begins the count. Booleans and characters are refused although they are
// ordinal. After a failure the count is still 1, so that Index does not add a message about a
// wrong number.
TYYValue TParseContext::IndexFirst(const TYYValue &AExpr)
{
    if (!IsOrdinal(AExpr.yyInteger) || H::IsBoolType(AExpr.yyInteger) ||
        AExpr.yyInteger == FBase.Char)
        Fail("BadIndx", {TypeName(AExpr.yyInteger)});
    // The first index's value travels with the count, for the bounds of a string.
    TYYValue result = Computed(1);
    result.Flags = AExpr.Flags & yfValue;
    result.Value = AExpr.Value;
    return result;
}

TYYValue TParseContext::IndexNext(const TYYValue &AList, const TYYValue &AExpr)
{
    // Called for its check alone; its result is dropped. The new count carries no value, since the
    // bounds of a string are checked only for a single index.
    IndexFirst(AExpr);
    return Computed(AList.yyInteger + 1);
}
