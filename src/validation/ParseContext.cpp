#include "validation/ParseContext.h"

#include "services/LocalizationManager.h"
#include "validation/IdentSource.h"

#include <algorithm>

namespace {

using H = TParserHelper;

QString Localized(const char *AKey, const QVariantList &AArgs)
{
    const QString key = QString::fromLatin1(AKey);
    return i18Manager ? i18Manager->GetFormattedString(key, AArgs) : FormatText(key, AArgs);
}

QString Latin(const char *AText)
{
    return QString::fromLatin1(AText);
}

// Carriage return and line feed, the line break inside some messages.
const QString LineBreak = QStringLiteral("\r\n");

} // namespace

TPascalBaseTypes TPascalBaseTypes::Lookup()
{
    const QString pascal = QStringLiteral("Pascal");
    TPascalBaseTypes types;
    types.Integer = H::GetType(QStringLiteral("integer"), pascal);
    types.Real = H::GetType(QStringLiteral("real"), pascal);
    types.String = H::GetType(QStringLiteral("string"), pascal);
    types.Boolean = H::GetType(QStringLiteral("boolean"), pascal);
    types.Char = H::GetType(QStringLiteral("char"), pascal);
    types.IntegerPtr = H::GetType(QStringLiteral("^integer"), pascal);
    types.RealPtr = H::GetType(QStringLiteral("^real"), pascal);
    types.StringPtr = H::GetType(QStringLiteral("^string"), pascal);
    types.Text = H::GetType(QStringLiteral("text"), pascal);
    return types;
}

void TParseContext::Reset(TYYMode AMode)
{
    yymode = AMode;
    yyerrmsg.clear();
    yyflag = yyfnone;
    SyntaxErrors = 0;
    LastParserError.clear();
    FLiteralLength = 0;
    FTexts.clear();
    FArgLists.clear();
    FIdents.clear();
    // The Pascal ids only change with the source that answers them.
    if (FBaseGeneration != IdentSourceGeneration()) {
        FBase = TPascalBaseTypes::Lookup();
        FBaseGeneration = IdentSourceGeneration();
    }
}

void TParseContext::ParserError(const char *AMessage)
{
    ++SyntaxErrors;
    LastParserError = Latin(AMessage);
}

QString TParseContext::GenericMessage(TYYMode AMode)
{
    switch (AMode) {
    case yymUndefined:
        return Localized("BadGeneric", {});
    case yymCondition:
        return Localized("BadCondition", {});
    case yymAssign:
        return Localized("BadAssign", {});
    case yymInput:
        return Localized("BadInput", {});
    case yymOutput:
        return Localized("BadOutput", {});
    case yymFor:
        return Localized("BadFor", {});
    case yymFuncCall:
        return Localized("BadFunction", {});
    case yymCase:
    case yymCaseValue:
        return Localized("BadCase", {});
    case yymReturn:
        return Localized("BadReturnVal", {});
    case yymVarSize:
        break;
    }
    return QString();
}

int TParseContext::AddText(const char *AText, int ALength)
{
    FTexts.push_back(QString::fromLatin1(AText, ALength));
    return static_cast<int>(FTexts.size() - 1);
}

const QString &TParseContext::Text(int AIndex) const
{
    static const QString empty;
    if (AIndex < 0 || static_cast<size_t>(AIndex) >= FTexts.size())
        return empty;
    return FTexts[static_cast<size_t>(AIndex)];
}

TParseContext::TCachedIdent &TParseContext::Cached(const QString &AName)
{
    for (TCachedIdent &entry : FIdents) {
        if (entry.Name == AName)
            return entry;
    }
    FIdents.push_back(TCachedIdent{AName, false, TIdentInfo(), -1});
    return FIdents.back();
}

const TIdentInfo &TParseContext::Info(const TYYValue &AName)
{
    TCachedIdent &entry = Cached(Text(AName.yyString));
    if (!entry.HasInfo) {
        entry.Info = H::GetIdentInfo(entry.Name);
        entry.HasInfo = true;
    }
    return entry.Info;
}

bool TParseContext::Declared(const TYYValue &AName)
{
    TCachedIdent &entry = Cached(Text(AName.yyString));
    if (entry.Declared < 0)
        entry.Declared = H::IsDeclared(entry.Name) ? 1 : 0;
    return entry.Declared == 1;
}

void TParseContext::Fail(const char *AKey, const QVariantList &AArgs)
{
    yyerrmsg = Localized(AKey, AArgs);
    yyflag = yyfabort;
}

void TParseContext::Reject()
{
    yyerrmsg = GenericMessage(yymode);
    yyflag = yyfabort;
}

void TParseContext::CheckMode(std::initializer_list<TYYMode> AAllowed)
{
    if (std::find(AAllowed.begin(), AAllowed.end(), yymode) == AAllowed.end())
        Reject();
}

void TParseContext::BreakStmt()
{
    if (!H::IsInLoop())
        Fail("BreakErr");
}

void TParseContext::ContinueStmt()
{
    if (!H::IsInLoop())
        Fail("ContErr");
}

void TParseContext::AssignVar(const TYYValue &AVar, const TYYValue &AExpr)
{
    const TIdentInfo &info = Info(AVar);
    const QString &name = Text(AVar.yyString);
    if (info.IdentType == 3)
        Fail("BadConstOp", {name});
    else if (info.FType == FBase.Text)
        Fail("BadVarOper", {name});
    else if (info.IdentType == 5)
        Fail("BadEnumOper", {name});
    else if (!H::AreTypesCompatible(info.FType, AExpr.yyInteger))
        Fail("IncTypes", {info.FTypeAsString, TypeName(AExpr.yyInteger)});
}

void TParseContext::AssignDeref(const TYYValue &AVar, const TYYValue &AExpr)
{
    const TIdentInfo &info = Info(AVar);
    const QString &name = Text(AVar.yyString);
    if (info.IdentType == 3) {
        Fail("BadConstOp", {name});
    } else if (info.FIsPointer) {
        if (!H::AreTypesCompatible(info.FTypeOriginal, AExpr.yyInteger))
            Fail("IncTypes", {info.FTypeAsString, TypeName(AExpr.yyInteger)});
    } else {
        Fail("NotPtrType", {name});
    }
}

void TParseContext::AssignPart(const TYYValue &APart, const TYYValue &AExpr)
{
    if (!H::AreTypesCompatible(APart.yyInteger, AExpr.yyInteger))
        Fail("IncTypes", {TypeName(APart.yyInteger), TypeName(AExpr.yyInteger)});
}

void TParseContext::AssignCondition(const TYYValue &AVar)
{
    const TIdentInfo &info = Info(AVar);
    if (info.IdentType == 3)
        Fail("BadConstOp", {Text(AVar.yyString)});
    else if (info.FType != FBase.Boolean)
        Fail("IncTypes", {info.FTypeAsString, QStringLiteral("boolean")});
}

void TParseContext::InputVar(const TYYValue &AVar)
{
    const TIdentInfo &info = Info(AVar);
    const QString &name = Text(AVar.yyString);
    // A whole array is not read at once, whether its dimensions come from its size or its type.
    if (info.IdentType == 3)
        Fail("BadConstOp", {name});
    else if (info.FType == FBase.Boolean || info.FIsPointer || info.FIsRecord ||
             info.DimensCount > 0)
        Fail("BadInOper", {name});
}

void TParseContext::InputDeref(const TYYValue &AVar)
{
    const TIdentInfo &info = Info(AVar);
    const QString &name = Text(AVar.yyString);
    if (info.IdentType == 3) {
        Fail("BadConstOp", {name});
        return;
    }
    if (info.FIsPointer && info.DimensCount > 0)
        Fail("BadInOper", {name});
    if (!info.FIsPointer)
        Fail("NotPtrType", {name});
}

void TParseContext::InputElem(const TYYValue &AElem)
{
    const int type = AElem.yyInteger;
    if (type == FBase.Boolean || H::IsPointerType(type) || H::IsRecordType(type))
        Fail("BadInOper", {QString()});
}

TYYValue TParseContext::StringLiteral(const TYYValue &AToken)
{
    FLiteralLength = static_cast<int>(Text(AToken.yyString).size()) - 2;
    return Constant(FLiteralLength == 1 ? FBase.Char : FBase.String);
}

TYYValue TParseContext::VarExpr(const TYYValue &AVar)
{
    const TIdentInfo &info = Info(AVar);
    TYYValue result = Computed(H::EncodeArrayType(info.FType, info.DimensCount));
    result.IsConst = info.IdentType == 3 ? 1 : 0;
    return result;
}

TYYValue TParseContext::DerefExpr(const TYYValue &AVar)
{
    const TIdentInfo &info = Info(AVar);
    const QString &name = Text(AVar.yyString);
    if (info.IdentType == 3) {
        Fail("BadConstOp", {name});
    } else if (info.FIsPointer) {
        if (info.DimensCount >= 1)
            Fail("BadPtrArray", {name});
    } else {
        Fail("NotPtrType", {name});
    }
    return Computed(info.FTypeOriginal);
}

TYYValue TParseContext::AddressOfVar(const TYYValue &AVar)
{
    const TIdentInfo &info = Info(AVar);
    if (info.IdentType == 3)
        Fail("BadConstOp", {Text(AVar.yyString)});
    return Computed(info.FTypePointer);
}

TYYValue TParseContext::AddressOfPart(const TYYValue &APart)
{
    return Computed(H::GetPointerType(APart.yyInteger));
}

TYYValue TParseContext::Negate(const TYYValue &AExpr)
{
    if (!H::IsNumericType(AExpr.yyInteger))
        Fail("BadOperArg", {TypeName(AExpr.yyInteger), QStringLiteral("-")});
    return AExpr;
}

TYYValue TParseContext::Add(const TYYValue &ALeft, const TYYValue &ARight)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    TYYValue result = Computed(FBase.Integer);
    result.IsConst = ALeft.IsConst && ARight.IsConst;
    if (!H::IsNumericType(left) || !H::IsNumericType(right)) {
        if (left == FBase.String && right == FBase.String) {
            result.yyInteger = FBase.String;
            return result;
        }
        Fail("IncTypes", {TypeName(left), TypeName(right)});
    }
    if (H::IsRealType(left) || H::IsRealType(right))
        result.yyInteger = FBase.Real;
    return result;
}

TYYValue TParseContext::SubtractMultiply(const TYYValue &ALeft, const TYYValue &ARight)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    if (!H::IsNumericType(left) || !H::IsNumericType(right))
        Fail("IncTypes", {TypeName(left), TypeName(right)});
    TYYValue result =
        Computed(H::IsRealType(left) || H::IsRealType(right) ? FBase.Real : FBase.Integer);
    result.IsConst = ALeft.IsConst && ARight.IsConst;
    return result;
}

TYYValue TParseContext::Divide(const TYYValue &ALeft, const TYYValue &ARight)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    if (!H::IsNumericType(left) || !H::IsNumericType(right))
        Fail("IncTypes", {TypeName(left), TypeName(right)});
    TYYValue result = Computed(FBase.Real);
    result.IsConst = ALeft.IsConst && ARight.IsConst;
    return result;
}

TYYValue TParseContext::DivMod(const TYYValue &ALeft, const TYYValue &ARight, const char *AOperator)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    if (H::IsIntegerType(left) && !H::IsIntegerType(right))
        Fail("BadOperArg", {TypeName(right), Latin(AOperator)});
    if (!H::IsIntegerType(left))
        Fail("BadOperArg", {TypeName(left), Latin(AOperator)});
    TYYValue result = Computed(FBase.Integer);
    result.IsConst = ALeft.IsConst && ARight.IsConst;
    return result;
}

void TParseContext::Equality(const TYYValue &ALeft, const TYYValue &ARight)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    if (left == FBase.Text || right == FBase.Text) {
        Fail("BadCmpr");
        return;
    }
    const bool charAndString = (left == FBase.Char && right == FBase.String) ||
                               (left == FBase.String && right == FBase.Char);
    if (left == right || (H::IsNumericType(left) && H::IsNumericType(right)) ||
        (H::IsPointerType(left) && right == 99) || (H::IsPointerType(right) && left == 99) ||
        (charAndString && FLiteralLength == 1))
        return;
    Fail("IncTypes", {TypeName(left), TypeName(right)});
}

void TParseContext::Ordering(const TYYValue &ALeft, const TYYValue &ARight)
{
    if (!H::IsNumericType(ALeft.yyInteger) || !H::IsNumericType(ARight.yyInteger))
        Fail("BadCmpr");
}

TYYValue TParseContext::Name(const TYYValue &AIdent)
{
    if (!Declared(AIdent))
        Fail("UnknId", {Text(AIdent.yyString)});
    return AIdent;
}

TYYValue TParseContext::VarRef(const TYYValue &AName)
{
    const int kind = Info(AName).IdentType;
    if (kind != 1 && kind != 2 && kind != 3 && kind != 5)
        Fail("UnknId", {Text(AName.yyString)});
    return AName;
}

TYYValue TParseContext::UserCall(const TYYValue &AName, const TYYValue &AArgs)
{
    const TIdentInfo &info = Info(AName);
    const QString &name = Text(AName.yyString);
    if (info.IdentType == 4) {
        static const QList<int> noArguments;
        const QList<int> &arguments =
            AArgs.Args >= 0 ? FArgLists[static_cast<size_t>(AArgs.Args)] : noArguments;
        if (!H::ValidateUserFunctionParms(name, arguments))
            Fail("BadFuncParms", {name});
    } else {
        Fail("UnknId", {name});
    }
    return Computed(info.FType);
}

TYYValue TParseContext::PointerProc(const TYYValue &AArg, const char *AFunction)
{
    if (!H::IsPointerType(AArg.yyInteger))
        Fail("BadFuncParmU", {Latin(AFunction)});
    return Computed(-2);
}

TYYValue TParseContext::RealFunc(const TYYValue &AArg, const char *AFunction)
{
    if (!H::IsNumericType(AArg.yyInteger))
        Fail("BadFuncParm", {TypeName(AArg.yyInteger), Latin(AFunction)});
    return Computed(FBase.Real);
}

TYYValue TParseContext::AbsFunc(const TYYValue &AArg)
{
    if (!H::IsNumericType(AArg.yyInteger))
        Fail("BadFuncParm", {TypeName(AArg.yyInteger), QStringLiteral("Abs")});
    return Computed(H::IsRealType(AArg.yyInteger) ? FBase.Real : FBase.Integer);
}

TYYValue TParseContext::LengthExpr(const TYYValue &AArg)
{
    if (AArg.yyInteger != FBase.String)
        Fail("BadFuncParm", {TypeName(AArg.yyInteger), QStringLiteral("Length")});
    return Computed(FBase.Integer);
}

TYYValue TParseContext::LengthVar(const TYYValue &AVar)
{
    const TIdentInfo &info = Info(AVar);
    if (info.DimensCount <= 0 && info.FType != FBase.String)
        Fail("BadFuncParmU", {QStringLiteral("Length")});
    return Computed(FBase.Integer);
}

TYYValue TParseContext::RandomNegative()
{
    FRandomUsed = true;
    Fail("BadFuncParmU", {QStringLiteral("random")});
    return Computed(FBase.Integer);
}

TYYValue TParseContext::RandomFunc(const TYYValue &AArg)
{
    FRandomUsed = true;
    if (!H::IsIntegerType(AArg.yyInteger))
        Fail("BadFuncParm", {TypeName(AArg.yyInteger), QStringLiteral("Random")});
    return Computed(FBase.Integer);
}

TYYValue TParseContext::SqrFunc(const TYYValue &AArg)
{
    const int type = AArg.yyInteger;
    if (!H::IsIntegerType(type) && !H::IsRealType(type))
        Fail("BadFuncParm", {TypeName(type), QStringLiteral("Sqr")});
    return Computed(H::IsIntegerType(type) ? FBase.Integer : FBase.Real);
}

TYYValue TParseContext::TruncFunc(const TYYValue &AArg)
{
    if (!H::IsRealType(AArg.yyInteger))
        Fail("BadFuncParm", {TypeName(AArg.yyInteger), QStringLiteral("Trunc")});
    return Computed(FBase.Integer);
}

TYYValue TParseContext::AssignFile(const TYYValue &AVar, const TYYValue &AName)
{
    const TIdentInfo &info = Info(AVar);
    if (info.FType == FBase.Text) {
        if (AName.yyInteger != FBase.String)
            Fail("BadFuncParm", {TypeName(AName.yyInteger), QStringLiteral("Assign")});
    } else {
        Fail("BadFuncParm", {info.FTypeAsString, QStringLiteral("assign")});
    }
    return Computed(-2);
}

TYYValue TParseContext::FileProc(const TYYValue &AVar, const char *AFunction)
{
    const TIdentInfo &info = Info(AVar);
    if (info.FType != FBase.Text)
        Fail("BadFuncParm", {info.FTypeAsString, Latin(AFunction)});
    return Computed(-2);
}

TYYValue TParseContext::FileFunc(const TYYValue &AVar, const char *AFunction)
{
    FileProc(AVar, AFunction);
    return Computed(FBase.Boolean);
}

TYYValue TParseContext::SetLength(const TYYValue &AVar, const TYYValue &ALength)
{
    const TIdentInfo &info = Info(AVar);
    QString size = info.SizeAsString;
    size.remove(QLatin1Char(' '));
    const bool isString = info.FType == FBase.String && info.DimensCount == 0;
    const bool isDynamicArray = info.DimensCount > 0 && size.startsWith(QLatin1String("[]"));
    if (!isString && !isDynamicArray)
        Fail("SetLenDynArr");
    if (!H::IsIntegerType(ALength.yyInteger))
        Fail("BadFuncParm", {TypeName(ALength.yyInteger), QStringLiteral("SetLength")});
    return Computed(-2);
}

TYYValue TParseContext::OrdFunc(const TYYValue &AArg)
{
    const int type = AArg.yyInteger;
    if (type != FBase.Char && !H::IsEnumType(type))
        Fail("BadFuncParm", {TypeName(type), QStringLiteral("Ord")});
    return Computed(FBase.Integer);
}

TYYValue TParseContext::ChrFunc(const TYYValue &AArg)
{
    if (AArg.yyInteger != FBase.Integer)
        Fail("BadFuncParm", {TypeName(AArg.yyInteger), QStringLiteral("Chr")});
    return Computed(FBase.Char);
}

TYYValue TParseContext::ArgsFirst(const TYYValue &AExpr)
{
    FArgLists.push_back(QList<int>{AExpr.yyInteger});
    TYYValue result = Computed(-2);
    result.Args = static_cast<int>(FArgLists.size() - 1);
    return result;
}

TYYValue TParseContext::ArgsAppend(const TYYValue &AArgs, const TYYValue &AExpr)
{
    FArgLists[static_cast<size_t>(AArgs.Args)].append(AExpr.yyInteger);
    return AArgs;
}

TYYValue TParseContext::ArgsEmpty()
{
    FArgLists.emplace_back();
    TYYValue result = Computed(-2);
    result.Args = static_cast<int>(FArgLists.size() - 1);
    return result;
}

TYYValue TParseContext::FieldOfVar(const TYYValue &AVar, const TYYValue &AField)
{
    const TIdentInfo &info = Info(AVar);
    const QString &field = Text(AField.yyString);
    // The field lookup goes by the variable only, never by a constant of that name.
    const bool isVariable = info.IdentType == 1 || info.IdentType == 2;
    const int fieldType = isVariable ? H::GetFieldType(info.FTypeOriginal, field) : -3;
    if (info.FIsRecord) {
        // An array of records needs an index before its field.
        if (info.DimensCount > 0)
            Fail("BadVarOper", {Text(AVar.yyString)});
        else if (fieldType == -3)
            Fail("NoFieldStruct", {info.FTypeAsString, field});
    } else {
        Fail("NotStructType", {Text(AVar.yyString)});
    }
    return Computed(fieldType);
}

TYYValue TParseContext::FieldOfDeref(const TYYValue &AVar, const TYYValue &AField)
{
    const TIdentInfo &info = Info(AVar);
    const QString &name = Text(AVar.yyString);
    const QString &field = Text(AField.yyString);
    const bool isVariable = info.IdentType == 1 || info.IdentType == 2;
    const int fieldType = isVariable ? H::GetFieldType(info.FTypeOriginal, field) : -3;
    const bool pointsToRecord = H::IsRecordType(info.FTypeOriginal);
    if (pointsToRecord) {
        if (info.FIsPointer && info.DimensCount > 0)
            Fail("BadVarOper", {name});
        else if (fieldType == -3)
            Fail("NoFieldStruct", {TypeName(info.FTypeOriginal), field});
    }
    if (!info.FIsPointer)
        Fail("NotPtrType", {name});
    if (!pointsToRecord)
        Fail("NotStructType", {name});
    return Computed(fieldType);
}

TYYValue TParseContext::FieldOfElem(const TYYValue &AElem, const TYYValue &AField)
{
    const int type = AElem.yyInteger;
    const QString &field = Text(AField.yyString);
    const int fieldType = H::GetFieldType(type, field);
    if (H::IsRecordType(type)) {
        if (fieldType == -3)
            Fail("NoFieldStruct", {TypeName(type), field});
    } else {
        Fail("BadVarOper", {QString()});
    }
    return Computed(fieldType);
}

TYYValue TParseContext::DerefPart(const TYYValue &APart)
{
    if (!H::IsPointerType(APart.yyInteger))
        Fail("IncTypes", {TypeName(APart.yyInteger), QStringLiteral("pointer")});
    return Computed(H::GetOriginalType(APart.yyInteger));
}

TYYValue TParseContext::IndexFirst(const TYYValue &AExpr)
{
    if (!H::IsIntegerType(AExpr.yyInteger))
        Fail("BadIndx", {TypeName(AExpr.yyInteger)});
    return Computed(1);
}

TYYValue TParseContext::IndexNext(const TYYValue &AList, const TYYValue &AExpr)
{
    IndexFirst(AExpr);
    return Computed(AList.yyInteger + 1);
}

TYYValue TParseContext::ArrayElem(const TYYValue &AVar, const TYYValue &AIndexes)
{
    const TIdentInfo &info = Info(AVar);
    const QString &name = Text(AVar.yyString);
    const int indexCount = AIndexes.yyInteger;
    const int dimensions = info.DimensCount;
    // The element of an array user type is its original type; any other variable's elements
    // have the declared type itself (an array of pointers holds pointers, not their targets).
    const int elementType = H::IsArrayType(info.FType) ? info.FTypeOriginal : info.FType;
    if (elementType == FBase.String) {
        if (info.IdentType == 1) {
            if (indexCount == 1)
                return Computed(FBase.Char);
            Fail("BadIndxNumber", {indexCount, name, LineBreak, 1});
            return Computed(elementType);
        }
        // An array of strings: all its indexes give a string, one more a character of it.
        if (indexCount == dimensions)
            return Computed(elementType);
        if (indexCount == dimensions + 1 && FBase.Char >= 0)
            return Computed(FBase.Char);
        Fail("BadIndxNumber", {indexCount, name, LineBreak, dimensions});
        return Computed(elementType);
    }
    if (info.IdentType != 2)
        Fail("BadArrExp", {LineBreak, name});
    if (indexCount != dimensions)
        Fail("BadIndxNumber", {indexCount, name, LineBreak, dimensions});
    return Computed(elementType);
}

TYYValue TParseContext::OutputItem(const TYYValue &AExpr)
{
    const int type = AExpr.yyInteger;
    if (H::IsPointerType(type) || H::IsRecordType(type) || type == -2)
        Fail("BadOutput");
    return Computed(type);
}

TYYValue TParseContext::OutputWidth(const TYYValue &AItem, const TYYValue &AWidth)
{
    if (!H::IsIntegerType(AWidth.yyInteger))
        Fail("BadFuncParm", {TypeName(AWidth.yyInteger), QStringLiteral("Writeln")});
    return Computed(AItem.yyInteger);
}

TYYValue TParseContext::OutputList(const TYYValue &AItem, const TYYValue &ARest)
{
    if (ARest.yyInteger == FBase.Text)
        Fail("BadOutput");
    return Computed(AItem.yyInteger);
}

void TParseContext::SingleExpr(const TYYValue &AExpr)
{
    const int type = AExpr.yyInteger;
    if (yymode == yymVarSize && !AExpr.IsConst) {
        Fail("NotConst");
        return;
    }
    if (yymode == yymReturn) {
        const int returnType = H::GetUserFunctionType();
        if (type == returnType)
            return;
        const bool pointerNil = H::IsPointerType(returnType) && type == 99;
        const bool numeric = H::IsNumericType(returnType) && H::IsNumericType(type) &&
                             !(H::IsIntegerType(returnType) && H::IsRealType(type));
        if (!pointerNil && !numeric)
            Fail("IncTypes", {TypeName(type), TypeName(returnType)});
        return;
    }
    if (yymode == yymFor) {
        const int forType = H::GetForVarType();
        if (type != forType && !(H::IsIntegerType(type) && H::IsIntegerType(forType)))
            Fail("IncTypes", {TypeName(forType), TypeName(type)});
    }
    if (yymode == yymVarSize && !H::IsIntegerType(type))
        Reject();
    if (yymode == yymCase || yymode == yymCaseValue) {
        if (yymode == yymCaseValue && H::IsDuplicatedCase()) {
            Fail("DupCaseVal");
            return;
        }
        if (type != FBase.Char && !H::IsIntegerType(type) && !H::IsEnumType(type)) {
            Fail("IncTypes", {TypeName(type), QStringLiteral("integer")});
            return;
        }
        if (yymode == yymCaseValue) {
            const int caseType = H::GetCaseVarType();
            if (type != caseType && !(H::IsIntegerType(type) && H::IsIntegerType(caseType)))
                Fail("IncTypes", {TypeName(caseType), TypeName(type)});
        }
    }
}

void TParseContext::ListItem(const TYYValue &AExpr)
{
    if (yymode != yymVarSize) {
        Reject();
        return;
    }
    // Every dimension of a size list must be a constant integer, not only the first.
    SingleExpr(AExpr);
}
