/*
 * Checks the meaning of one statement, condition, size or similar text, in the mode given to
 * Reset, while a parser calls these methods piece by piece. Values travel as TYYValue: yyInteger
 * holds a type id, yyString an index into the stored texts, Flags and Value what else is known.
 * Operand and operator methods build such values bottom up, and Statement, SingleExpr or the value
 * list methods judge the result by mode. They share yymode, yyflag and yyerrmsg, where the first
 * failure is kept while parsing goes on. Reset must run before each text, because it drops the
 * texts and cached identifiers.
 */
#include "validation/ParseContext.h"

#include "services/LocalizationManager.h"
#include "validation/ParseContext_Shared.h"
#include "validation/IdentSource.h"
#include "validation/TeachingRules.h"

#include <algorithm>

namespace {

using H = TParserHelper;

// Without a localization manager the key itself goes through FormatText, so messages can still be
// built when no translations are loaded.
QString Localized(const char *AKey, const QVariantList &AArgs)
{
    const QString key = QString::fromLatin1(AKey);
    return i18Manager ? i18Manager->GetFormattedString(key, AArgs) : FormatText(key, AArgs);
}

} // namespace

using ParseContextShared::Dims;
using ParseContextShared::Latin;

// The name is compared without regard to case, so "MaxInt" finds "maxint". The result points into
// a static table: it stays valid for the whole run, is not to be freed, and is nullptr for a name
// outside the table.
const TStandardConstant *FindStandardConstant(const QString &AName)
{
    // The constants of the system unit learners use; integer is 32 bits wide in objfpc mode.
    static const TStandardConstant constants[] = {
        {"maxint", "integer", true, 2147483647},
        {"maxlongint", "longint", true, 2147483647},
        {"maxsmallint", "integer", true, 32767},
        {"lineending", "string", false, 0},
    };
    for (const TStandardConstant &constant : constants) {
        if (AName.compare(Latin(constant.Name), Qt::CaseInsensitive) == 0)
            return &constant;
    }
    return nullptr;
}

// The ids are asked for under the name "Pascal", whatever language is current. They depend on the
// identifier source in place at the time, so Reset repeats the lookup when the source generation
// changes.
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

// Clears everything that belongs to one text. Indexes handed out by AddText before this call no
// longer refer to their texts afterwards. The base type ids and the routine table survive, since
// parsing every signature again for each text would be wasted work.
void TParseContext::Reset(TYYMode AMode)
{
    yymode = AMode;
    yyerrmsg.clear();
    yyflag = yyfnone;
    SyntaxErrors = 0;
    LastParserError.clear();
    FTexts.clear();
    FArgLists.clear();
    FIdents.clear();
    FPendingTypeNames = 0;
    FPendingTypeName = -1;
    // The Pascal ids and routines only change with the source that answers them.
    if (FBaseGeneration != IdentSourceGeneration()) {
        FBase = TPascalBaseTypes::Lookup();
        FRoutines.clear();
        const IIdentSource *source = GetIdentSource();
        const QList<TNativeFunctionInfo> *functions =
            source ? source->NativeFunctions(QStringLiteral("Pascal")) : nullptr;
        for (const TNativeFunctionInfo &function :
             functions ? *functions : QList<TNativeFunctionInfo>()) {
            // A routine whose signature is empty or malformed gives no overloads and stays out of
            // the table. The key is the lower-case name, while Name keeps the spelling of the
            // definition.
            TRoutine routine{function.Name, ParseRoutineSignature(function.Signature)};
            if (!routine.Overloads.isEmpty())
                FRoutines.insert(function.Name.toLower(), routine);
        }
        // Stored last, once both the ids and the routines match this generation; the next Reset
        // with the same generation skips the whole block.
        FBaseGeneration = IdentSourceGeneration();
    }
}

// Only records the parser's own text and counts it. It leaves yyflag and yyerrmsg alone; the
// message for the user is set by SyntaxError or Fail.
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
    // Size mode has no general message, so Reject and SyntaxError set the error flag with an empty
    // text there.
    case yymVarSize:
        break;
    }
    return QString();
}

// The returned index is what tokens carry in yyString, and Text turns it back into the string. The
// bytes are read as Latin-1, so each byte becomes one character.
int TParseContext::AddText(const char *AText, int ALength)
{
    FTexts.push_back(QString::fromLatin1(AText, ALength));
    return static_cast<int>(FTexts.size() - 1);
}

const QString &TParseContext::Text(int AIndex) const
{
    // Values that name nothing carry -1 in yyString. Such an index, or one past the end, gives
    // this shared empty string, which is static because the method returns a reference.
    static const QString empty;
    if (AIndex < 0 || static_cast<size_t>(AIndex) >= FTexts.size())
        return empty;
    return FTexts[static_cast<size_t>(AIndex)];
}

TParseContext::TCachedIdent &TParseContext::Cached(const QString &AName)
{
    // A linear search by exact spelling: "Count" and "count" get separate entries even in a
    // language that ignores case, which costs a second lookup but does not mix up answers.
    for (TCachedIdent &entry : FIdents) {
        if (entry.Name == AName)
            return entry;
    }
    FIdents.push_back(TCachedIdent{AName, false, TIdentInfo()});
    return FIdents.back();
}

// Asks the identifier source once per spelling and answers later calls from the cache. Reset
// empties the cache, so a declaration changed between two texts is seen, but one changed during a
// text is not.
const TIdentInfo &TParseContext::Info(int ATextIndex)
{
    TCachedIdent &entry = Cached(Text(ATextIndex));
    if (!entry.HasInfo) {
        entry.Info = H::GetIdentInfo(entry.Name);
        entry.HasInfo = true;
    }
    return entry.Info;
}

// The first failure wins: later calls change nothing, so callers may go on building values after
// an error without hiding its cause.
void TParseContext::Fail(const char *AKey, const QVariantList &AArgs)
{
    if (Failed())
        return;
    // A type name used where a value belongs is what went wrong.
    if (FPendingTypeNames > 0)
        yyerrmsg = Localized("UnknId", {Text(FPendingTypeName)});
    else
        yyerrmsg = Localized(AKey, AArgs);
    yyflag = yyferror;
}

// A type name still pending at the end of the text was never used up as a type, so it is reported.
// The key needs no arguments here, because Fail itself puts in the pending name.
void TParseContext::Finish()
{
    if (FPendingTypeNames > 0)
        Fail("UnknId");
}

// Refuses the text with the general message of the mode, for cases that have no more exact reason.
// Like Fail, it leaves an earlier message in place.
void TParseContext::Reject()
{
    if (Failed())
        return;
    yyerrmsg = GenericMessage(yymode);
    yyflag = yyferror;
}

// Unlike Reject, this replaces a message that is already there: text that does not parse is
// reported as such, whatever the checks found on the way.
void TParseContext::SyntaxError()
{
    yyerrmsg = GenericMessage(yymode);
    yyflag = yyferror;
}

// ---- type rules ------------------------------------------------------------------------------

bool TParseContext::IsCharLike(int AType) const
{
    // The sign is tested first, so a negative type id cannot match FBase.Char even if that lookup
    // gave a negative id too.
    return AType >= 0 && (AType == FBase.Char || H::IsStringType(AType));
}

bool TParseContext::IsOrdinal(int AType) const
{
    // Ids from 100 up are never ordinal. Real numbers, strings and pointers fall through all the
    // tests, so they are refused as loop variables and set elements.
    return AType >= 0 && AType < 100 &&
           (H::IsIntegerType(AType) || AType == FBase.Char || H::IsBoolType(AType) ||
            H::IsEnumType(AType));
}

int TParseContext::UserDimensions(int AType) const
{
    // Gives 0 for a type that is not a user array, and also when there is no source or the source
    // does not know the name, so 0 does not prove that the type exists.
    if (!H::IsArrayType(AType))
        return 0;
    const IIdentSource *source = GetIdentSource();
    const std::optional<TUserTypeInfo> type =
        source ? source->FindUserDataType(TypeName(AType)) : std::nullopt;
    return type ? type->DimensionCount : 0;
}

// May a value of type AValue be stored in a place of type APlace: the same type (whole arrays
// and records included), or one of the conversions of the general rules.
bool TParseContext::Assignable(int APlace, int AValue) const
{
    // Negative ids are not real types. They match only themselves, and -2 and -3 not even that, so
    // an operand that already failed fits nothing. A value of -2 in a real place goes on and is
    // refused below.
    if (APlace < 0 || (AValue < 0 && AValue != -2))
        return APlace == AValue && APlace != -2 && APlace != -3;
    if (APlace == AValue)
        return true;
    // Whole arrays got through above only with exactly the same id. From here on a type with
    // dimensions is refused, so an array never reaches the conversion rules for single values.
    if (Dims(APlace) > 0 || Dims(AValue) > 0 || AValue == -2)
        return false;
    // 99 is the untyped pointer, as given by AddressOf. It fits a place of any pointer type and
    // nothing else.
    if (AValue == 99)
        return H::IsPointerType(APlace);
    // Two pointer types with different ids still match when they lead to the same original type.
    // This must come before the general rule, which would otherwise decide about pointers.
    if (H::IsPointerType(APlace) && H::IsPointerType(AValue))
        return H::GetOriginalType(APlace) == H::GetOriginalType(AValue);
    return H::AreTypesCompatible(APlace, AValue);
}

// ---- statements -----------------------------------------------------------------------------

namespace {

// Counts and kinds of a statement list, in the Flags of its value.
enum TItemListFlags
{
    ilItems = 0xFF,        // number of items, empty ones included
    ilNonEmpty = 0xFF00,   // number of items that are not empty (times 0x100)
    ilAssign = 0x10000,    // an assignment
    ilJump = 0x20000,      // break, continue or exit
    ilOtherExpr = 0x40000, // an expression that is not a call
    ilCall = 0x80000,      // a call
};

} // namespace

// An expression keeps its type in yyInteger, where other items keep their kind, so the kind goes
// into Args instead: 2 marks an expression for ItemFirst.
TYYValue TParseContext::ExprItem(const TYYValue &AExpr) const
{
    TYYValue item = AExpr;
    item.Args = 2;
    return item;
}

// Turns one item into a list of one. The kinds are 0 for an empty item, 1 for an assignment, 2 for
// an expression and 3 for a jump. An assignment gives the flags 0x10101: one item, one that is not
// empty, and ilAssign.
TYYValue TParseContext::ItemFirst(const TYYValue &AItem) const
{
    // The list keeps its first item's expression, for a statement of one expression.
    TYYValue list = AItem;
    const int kind = AItem.Args == 2 ? 2 : AItem.yyInteger;
    list.Args = kind;
    int flags = 1;
    if (kind != 0)
        flags += 0x100;
    if (kind == 1)
        flags |= ilAssign;
    if (kind == 3)
        flags |= ilJump;
    if (kind == 2)
        flags |= (AItem.Flags & yfCall) ? ilCall : ilOtherExpr;
    list.Flags = flags | ((AItem.Flags & yfCall) ? 0x1000000 : 0);
    if (kind == 2) {
        // 0x2000000 says that the list carries an expression, which Statement needs to see before
        // it reads the type and value as such. 0x1000000 says that this expression is a call.
        list.Flags |= 0x2000000;
        // The expression's own flags travel in Value's upper half.
        list.Value = AItem.Value;
        // Flags now holds the counts of the list, so the expression's flags are kept in yyString
        // until Statement puts them back. The text index that was there is lost.
        list.yyString = AItem.Flags;
    }
    return list;
}

// Joins one more item to a list. "a := 1; b := 2;" with an empty item at the end comes to 3 items,
// 2 of them not empty, and ilAssign: 0x10203.
TYYValue TParseContext::ItemNext(const TYYValue &AList, const TYYValue &AItem) const
{
    const TYYValue next = ItemFirst(AItem);
    TYYValue list = AList;
    const int count = (AList.Flags & ilItems) + 1;
    const int nonEmpty = ((AList.Flags & ilNonEmpty) >> 8) + ((next.Flags & ilNonEmpty) >> 8);
    // The kind bits of both sides are merged, while the counts are taken out and written anew.
    // Each count stops at 0xFF, since a carry out of its byte would change the neighbouring count
    // or set a false kind bit.
    list.Flags = (AList.Flags & ~(ilItems | ilNonEmpty)) |
                 (next.Flags & (ilAssign | ilJump | ilOtherExpr | ilCall)) | qMin(count, 0xFF) |
                 (qMin(nonEmpty, 0xFF) << 8);
    // A later lone expression replaces an empty first item.
    if ((AList.Flags & ilNonEmpty) == 0 && (next.Flags & ilNonEmpty) != 0) {
        list.yyInteger = next.yyInteger;
        list.IsConst = next.IsConst;
        list.Value = next.Value;
        list.yyString = next.yyString;
        list.Args = next.Args;
        list.Flags = (list.Flags & ~0x3000000) | (next.Flags & 0x3000000);
    }
    return list;
}

// Looks at the first word only and returns true when it has set a failure, so that a learner who
// types a control statement into an assignment or call block gets a hint instead of a general
// error. Other modes are left alone.
bool TParseContext::RefuseControlStatement(const QByteArray &AText)
{
    if (yymode != yymAssign && yymode != yymFuncCall)
        return false;
    qsizetype start = 0;
    while (start < AText.size() && (AText[start] == ' ' || AText[start] == '\t'))
        ++start;
    qsizetype end = start;
    while (end < AText.size() && QChar::isLetter(static_cast<uchar>(AText[end])))
        ++end;
    // A whole word: "for" but not "format".
    if (end < AText.size() &&
        (QChar::isLetterOrNumber(static_cast<uchar>(AText[end])) || AText[end] == '_'))
        return false;
    static const char *const words[] = {"if", "while", "repeat", "for", "case", "begin"};
    const QByteArray word = AText.mid(start, end - start).toLower();
    // "with" has its own hint, so it is tested apart from the other words. The word is in lower
    // case by now, so "With" is found too.
    if (word == "with") {
        Fail(TeachingKey(trWithInBlock));
        return true;
    }
    for (const char *control : words) {
        if (word == control) {
            Fail(TeachingKey(trControlInBlock));
            return true;
        }
    }
    return false;
}

// For constructs that belong to certain modes only. In any other mode the text is refused with the
// general message of that mode, unless it has failed already.
void TParseContext::CheckMode(std::initializer_list<TYYMode> AAllowed)
{
    if (std::find(AAllowed.begin(), AAllowed.end(), yymode) == AAllowed.end())
        Reject();
}

// Judges a whole item list by mode. A single expression in a mode that asks for a value goes to
// SingleExpr; what reaches the switch is a list of statements, an empty text or several items.
void TParseContext::Statement(const TYYValue &AItems)
{
    const int count = AItems.Flags & ilItems;
    const int nonEmpty = (AItems.Flags & ilNonEmpty) >> 8;
    const bool loneExpr = count == 1 && nonEmpty == 1 && (AItems.Flags & 0x2000000);
    if (loneExpr && yymode != yymAssign && yymode != yymFuncCall) {
        // Rebuilds the expression as it was before ItemFirst: its flags come back from yyString,
        // and -1 there says that it names no text.
        TYYValue expr = AItems;
        expr.Flags = AItems.yyString;
        expr.yyString = -1;
        SingleExpr(expr);
        return;
    }
    switch (yymode) {
    case yymAssign:
        // Assignments, calls and jumps; an expression that does nothing is no statement.
        if (AItems.Flags & ilOtherExpr)
            Reject();
        return;
    // A lone expression never gets here, so what is left is one empty item, or a list, which no
    // return can take.
    case yymReturn:
        // An empty return leaves a procedure or the program; a function needs its value.
        if (nonEmpty != 0 || count != 1)
            Reject();
        else if (H::GetUserFunctionType() >= 0)
            Fail("ReturnValNeeded");
        return;
    // Empty items do not count, so "show(1);" is still one call. Two calls or any assignment give
    // the hint about one call per block, and a text with nothing in it gets the general message.
    case yymFuncCall:
        if (AItems.Flags & ilOtherExpr)
            Reject();
        else if (nonEmpty > 1 || (AItems.Flags & ilAssign))
            Fail(TeachingKey(trOneCallPerBlock));
        else if (nonEmpty == 0)
            Reject();
        return;
    default:
        Reject();
        return;
    }
}

// The checks run from the special to the general, because Fail keeps the first message: a constant
// is reported as a constant before its type is compared. The item comes back as an assignment even
// after a failure, so the list above it can go on.
TYYValue TParseContext::Assign(const TYYValue &APlace, const TYYValue &AExpr)
{
    TYYValue item = EmptyItem();
    item.yyInteger = 1;
    // The function's own name on the left stands for its result. It is handled before the test for
    // calls, which would refuse a place that carries both flags.
    if (APlace.Flags & yfOwnResult) {
        if (!Assignable(APlace.yyInteger, AExpr.yyInteger))
            Fail("IncTypes", {TypeName(APlace.yyInteger), TypeName(AExpr.yyInteger)});
        return item;
    }
    if (APlace.Flags & yfCall) {
        Reject();
        return item;
    }
    const QString name = Text(APlace.yyString);
    if (APlace.Flags & yfStdConst) {
        Fail("BadConstOp", {name});
        return item;
    }
    // A dynamic array is emptied with nil (or given any untyped pointer).
    if ((APlace.Flags & yfDynamic) && AExpr.yyInteger == 99)
        return item;
    // Only a plain name is looked up; an element or a field is judged by its type further down.
    // Constants (3) and enumeration values (5) cannot take a value, and a text file variable takes
    // only another text file.
    if (APlace.Flags & yfPlain) {
        const TIdentInfo &info = Info(APlace.yyString);
        if (info.IdentType == 3) {
            Fail("BadConstOp", {name});
            return item;
        }
        if (info.FType == FBase.Text && AExpr.yyInteger != FBase.Text) {
            Fail("BadVarOper", {name});
            return item;
        }
        if (info.IdentType == 5) {
            Fail("BadEnumOper", {name});
            return item;
        }
    }
    // An open array parameter is never assigned whole.
    if ((APlace.Flags & yfPlain) && Dims(APlace.yyInteger) > 0) {
        // Scope -12, no size text and a type that is not a user array type together mark the open
        // array parameter. Even an array of the same type is refused here, which the later type
        // check would let through.
        const TIdentInfo &place = Info(APlace.yyString);
        if (place.Scope == -12 && place.SizeAsString.isEmpty() && !H::IsArrayType(place.FType)) {
            Fail("IncTypes", {TypeName(APlace.yyInteger), TypeName(AExpr.yyInteger)});
            return item;
        }
    }
    // A dynamic array and one with a size are not copied into each other.
    const bool dynamicMix = Dims(APlace.yyInteger) > 0 &&
                            ((APlace.Flags ^ AExpr.Flags) & yfDynamic) != 0 &&
                            (AExpr.Flags & (yfVariable | yfDynamic)) != 0;
    // One dynamic side and one with a size are refused although their type ids may be equal, which
    // Assignable alone would accept. The mix only counts when the value is a variable or is itself
    // dynamic.
    if (dynamicMix || !Assignable(APlace.yyInteger, AExpr.yyInteger)) {
        const QString placeType = (APlace.Flags & yfDerefPlain)
                                      ? Info(APlace.yyString).FTypeAsString
                                      : TypeName(APlace.yyInteger);
        Fail("IncTypes", {placeType, TypeName(AExpr.yyInteger)});
    }
    return item;
}

// "x += e" is checked as "x := x + e", so the operator rules and the assignment rules both apply.
// As Divide always gives a real number, "/=" needs a place that takes one.
TYYValue TParseContext::OpAssign(const TYYValue &APlace, char AOperator, const TYYValue &AExpr)
{
    const TYYValue current = DesignatorExpr(APlace);
    switch (AOperator) {
    case '+':
        return Assign(APlace, Add(current, AExpr));
    case '/':
        return Assign(APlace, Divide(current, AExpr));
    default:
        return Assign(APlace, Arith(current, AExpr, AOperator));
    }
}

// The jump item is returned even after a failure, so the list is built as usual and the message
// set here stays the one shown.
TYYValue TParseContext::BreakStmt()
{
    if (!H::IsInLoop())
        Fail("BreakErr");
    return JumpItem();
}

TYYValue TParseContext::ContinueStmt()
{
    if (!H::IsInLoop())
        Fail("ContErr");
    return JumpItem();
}

// The argument must be a pointer and also a variable, since the procedure changes it. The result
// is dressed as a call expression, kind 2 with yfCall, so Statement counts it like any other call;
// its yyInteger is the item kind, not a type.
TYYValue TParseContext::PointerProc(const TYYValue &AArg, const char *AFunction)
{
    if (!H::IsPointerType(AArg.yyInteger) || !(AArg.Flags & yfVariable))
        Fail("BadFuncParmU", {Latin(AFunction)});
    TYYValue item = EmptyItem();
    item.yyInteger = 2;
    item.Args = 2;
    item.Flags = yfCall;
    return item;
}

// ---- expressions standing alone ---------------------------------------------------------------

void TParseContext::SingleExpr(const TYYValue &AExpr)
{
    const int type = AExpr.yyInteger;
    switch (yymode) {
    case yymCondition:
        if (!H::IsBoolType(type))
            Fail("IncTypes", {QStringLiteral("boolean"), TypeName(type)});
        return;
    // A size must be constant, an integer and at least 1, tested in that order. The lower limit is
    // checked only when the value is known: "0" fails with SizeFrom1, while a constant whose value
    // was not worked out passes.
    case yymVarSize:
        if (!AExpr.IsConst)
            Fail("NotConst");
        else if (!H::IsIntegerType(type))
            Reject();
        else if ((AExpr.Flags & yfValue) && AExpr.Value < 1)
            Fail("SizeFrom1");
        return;
    // The return type is the place and the expression is the value, so the conversions allowed in
    // an assignment are allowed here too.
    case yymReturn: {
        const int returnType = H::GetUserFunctionType();
        if (!Assignable(returnType, type))
            Fail("IncTypes", {TypeName(type), TypeName(returnType)});
        return;
    }
    case yymFor: {
        const int forType = H::GetForVarType();
        // The control variable counts in steps of one: it is of an ordinal type.
        if (!IsOrdinal(forType) || !IsOrdinal(type) || !Assignable(forType, type))
            Fail("IncTypes", {TypeName(forType), TypeName(type)});
        return;
    }
    case yymCase:
        // In objfpc mode a case also goes over a string.
        if (!IsOrdinal(type) && !(type >= 0 && Dims(type) == 0 && H::IsStringType(type)))
            Fail("IncTypes", {TypeName(type), QStringLiteral("integer")});
        else
            SelectorFitsValues(type);
        return;
    // A repeated value is reported before its type is looked at.
    case yymCaseValue:
        if (H::IsDuplicatedCase()) {
            Fail("DupCaseVal");
            return;
        }
        CaseValue(AExpr);
        return;
    default:
        Reject();
        return;
    }
}

namespace {

// The number of characters of a string literal (quoted parts, a doubled quote being one, and
// "#65" codes), and the code of its first one.
int QuotedLength(const QString &text, int &firstCode)
{
    // Counts characters, not source letters: 'it''s' has 4, and #65 and #$41 have 1 each with code
    // 65. firstCode is written only when the first character is met, so for '' it keeps the
    // caller's value.
    int length = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == QLatin1Char('\'')) {
            ++i;
            while (i < text.size()) {
                if (text[i] == QLatin1Char('\'')) {
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\'')) {
                        if (length++ == 0)
                            firstCode = '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (length++ == 0)
                    firstCode = text[i].unicode();
                ++i;
            }
        } else {
            // "#" and a decimal or "$" hexadecimal code.
            ++i;
            const bool hex = i < text.size() && text[i] == QLatin1Char('$');
            if (hex)
                ++i;
            const qsizetype start = i;
            while (i < text.size() && text[i] != QLatin1Char('#') && text[i] != QLatin1Char('\''))
                ++i;
            if (length++ == 0)
                firstCode = text.mid(start, i - start).toInt(nullptr, hex ? 16 : 10);
        }
    }
    return length;
}

// Where the string literal at the start of AText ends.
qsizetype QuotedEnd(const QString &AText)
{
    // A doubled quote needs no special care here: 'a''b' is read as two quoted parts side by side,
    // and the end comes out the same. With no closing quote, i steps past the text, so the result
    // is cut back to its length.
    qsizetype i = 0;
    while (i < AText.size()) {
        if (AText[i] == QLatin1Char('\'')) {
            ++i;
            while (i < AText.size() && AText[i] != QLatin1Char('\''))
                ++i;
            ++i;
        } else if (AText[i] == QLatin1Char('#')) {
            ++i;
            while (i < AText.size() &&
                   (AText[i].isLetterOrNumber() || AText[i] == QLatin1Char('$')))
                ++i;
        } else {
            break;
        }
    }
    return qMin(i, AText.size());
}

} // namespace

// Works out the type of a case branch from its text alone, without the parser; -3 means that it
// cannot tell. "'a', 'b'" gives char, "'ab'" string, "-3" integer, and "f(2)" gives -3.
int TParseContext::CaseValueType(const QString &AValue)
{
    const QString text = AValue.trimmed();
    if (text.isEmpty())
        return -3;
    const QChar first = text[0];
    if (first == QLatin1Char('\'') || first == QLatin1Char('#')) {
        // The first value of a list or a range decides; a quote inside it ends nothing early.
        int firstCode = 0;
        const qsizetype end = QuotedEnd(text);
        return QuotedLength(text.left(end), firstCode) == 1 ? FBase.Char : FBase.String;
    }
    if (first.isDigit() || first == QLatin1Char('$') || first == QLatin1Char('-') ||
        first == QLatin1Char('+'))
        return FBase.Integer;
    if (!first.isLetter() && first != QLatin1Char('_'))
        return -3;
    qsizetype end = 0;
    while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == QLatin1Char('_')))
        ++end;
    // A call or an expression is not worked out here.
    const QString rest = text.mid(end).trimmed();
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(',')) &&
        !rest.startsWith(QLatin1String("..")))
        return -3;
    const QString name = text.left(end);
    if (name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return FBase.Boolean;
    // Only constants (3) and enumeration values (5) without dimensions have a type that a branch
    // can use. Other names, unknown ones included, are left for the check of the branch itself.
    const TIdentInfo info = H::GetIdentInfo(name);
    if ((info.IdentType == 3 || info.IdentType == 5) && info.DimensCount == 0)
        return info.FType;
    return -3;
}

// Compares the selector with the first branch whose type can be told, and stops there. With an
// integer selector and the branches "f(2)" and "'a'", the first is skipped and the second fails as
// integer against char.
void TParseContext::SelectorFitsValues(int AType)
{
    const IIdentSource *source = GetIdentSource();
    if (!source)
        return;
    for (const QString &value : source->CheckedCaseValues()) {
        const int valueType = CaseValueType(value);
        if (valueType < 0)
            continue;
        bool fits = false;
        // Integer types are interchangeable, a string selector also takes characters, and a char
        // selector takes only characters. Anything else, such as an enumeration, needs exactly the
        // same type.
        if (H::IsIntegerType(AType))
            fits = H::IsIntegerType(valueType);
        else if (AType == FBase.Char)
            fits = valueType == FBase.Char;
        else if (H::IsStringType(AType))
            fits = IsCharLike(valueType);
        else
            fits = valueType == AType;
        if (!fits)
            Fail("IncTypes", {TypeName(AType), TypeName(valueType)});
        return;
    }
}

// Checks one branch value, or one end of a range, against the selector's type. With a string
// selector, a number does not enter the first test, passes as an ordinal constant, and fails at
// the last comparison of types.
void TParseContext::CaseValue(const TYYValue &AExpr)
{
    const int type = AExpr.yyInteger;
    const int caseType = H::GetCaseVarType();
    // A case over a string takes string and character constants.
    if (caseType >= 0 && Dims(caseType) == 0 && H::IsStringType(caseType) && IsCharLike(type) &&
        Dims(type) == 0) {
        if (!AExpr.IsConst)
            Fail("NotConst");
        return;
    }
    if (!IsOrdinal(type)) {
        Fail("IncTypes", {TypeName(type), QStringLiteral("integer")});
        return;
    }
    if (!AExpr.IsConst) {
        Fail("NotConst");
        return;
    }
    if (type != caseType && !(H::IsIntegerType(type) && H::IsIntegerType(caseType)))
        Fail("IncTypes", {TypeName(caseType), TypeName(type)});
}

// Starts a value list. Args counts the values from here on, and ValueNext adds one for each
// further value.
TYYValue TParseContext::ValueSingle(const TYYValue &AExpr)
{
    if (yymode == yymCaseValue)
        CaseValue(AExpr);
    TYYValue list = AExpr;
    list.Args = 1;
    return list;
}

TYYValue TParseContext::ValueRange(const TYYValue &ALow, const TYYValue &AHigh)
{
    if (yymode == yymCaseValue) {
        CaseValue(ALow);
        if (!Failed())
            CaseValue(AHigh);
        // The order can be tested only when both ends are known numbers or characters. 5..3 fails,
        // 3..3 passes, and 'a'..'z' passes as 97..122.
        if (!Failed() && (ALow.Flags & yfValue) && (AHigh.Flags & yfValue) &&
            ALow.Value > AHigh.Value)
            Fail("CaseRangeOrder");
    }
    TYYValue list = ALow;
    list.Args = 1;
    return list;
}

// The new value is not looked at, because ValueSingle and ValueRange have already checked it. A
// size is a single number, so a second value fails at once in that mode.
TYYValue TParseContext::ValueNext(const TYYValue &AList, const TYYValue &)
{
    if (yymode == yymVarSize)
        Fail("SizeList");
    TYYValue list = AList;
    list.Args = AList.Args + 1;
    return list;
}

// Lists are meant for case values: a size gets its own message and all other modes the general
// one. The types were checked value by value, so only the test for duplicates is left.
void TParseContext::ValueList(const TYYValue &)
{
    if (yymode != yymCaseValue && yymode != yymVarSize) {
        Reject();
        return;
    }
    if (yymode == yymVarSize) {
        Fail("SizeList");
        return;
    }
    if (H::IsDuplicatedCase())
        Fail("DupCaseVal");
}

// ---- input and output -------------------------------------------------------------------------

void TParseContext::InputItem(const TYYValue &APlace)
{
    // A constant is tested before the general test for a variable, so that it gets the message
    // with its name.
    const int type = APlace.yyInteger;
    const bool plain = APlace.Flags & yfPlain;
    const QString name = plain ? Text(APlace.yyString) : QString();
    if (plain && Info(APlace.yyString).IdentType == 3) {
        Fail("BadConstOp", {name});
        return;
    }
    if (!(APlace.Flags & yfVariable)) {
        Reject();
        return;
    }
    // Single numbers, characters, strings and enumerations can be read. A text variable passes as
    // well, since it names the file to read from. Whole arrays, booleans, records and pointers are
    // refused.
    const bool readable =
        type >= 0 && Dims(type) == 0 &&
        (H::IsNumericType(type) || IsCharLike(type) || H::IsEnumType(type) || type == FBase.Text);
    if (!readable)
        Fail("BadInOper", {name});
}

TYYValue TParseContext::OutputItem(const TYYValue &AExpr)
{
    const int type = AExpr.yyInteger;
    if (type < 0 || Dims(type) > 0 || H::IsPointerType(type) || H::IsRecordType(type) ||
        H::IsArrayType(type) || type == 99)
        Fail("BadOutput");
    // A fresh value carries none of the expression's flags, so only OutputWidth decides whether a
    // width or decimals have been given.
    TYYValue item = Computed(type);
    return item;
}

// Called once for each ":n" after an item. For "r:8:2" the first call sets yfWidth and the second
// yfDecimals, which only a real number may have; a third one is rejected.
TYYValue TParseContext::OutputWidth(const TYYValue &AItem, const TYYValue &AWidth)
{
    TYYValue item = AItem;
    if (AItem.Flags & yfDecimals) {
        Reject();
        return item;
    }
    if (!H::IsIntegerType(AWidth.yyInteger)) {
        Fail("BadFuncParm", {TypeName(AWidth.yyInteger), QStringLiteral("Writeln")});
        return item;
    }
    if (AItem.Flags & yfWidth) {
        if (!H::IsRealType(AItem.yyInteger))
            Fail("DecimalsReal", {TypeName(AItem.yyInteger)});
        item.Flags |= yfDecimals;
    }
    item.Flags |= yfWidth;
    return item;
}

TYYValue TParseContext::OutputList(const TYYValue &AItem, const TYYValue &ARest)
{
    // A text file may stand only at the front. The list carries the type of its first item, so in
    // "a, f, b" the rest "f, b" arrives with the file type and is refused, while "f, a, b" passes.
    if (ARest.yyInteger == FBase.Text)
        Fail("BadOutput");
    return Computed(AItem.yyInteger);
}

// ---- operands ---------------------------------------------------------------------------------

TYYValue TParseContext::IntLiteral(const TYYValue &AToken) const
{
    // yfValue marks Value as known. Size limits, range order, division by zero and folding all
    // depend on that flag and do not read a number without it.
    TYYValue result = Constant(FBase.Integer);
    result.Flags = yfValue;
    result.Value = AToken.yyInteger;
    return result;
}

TYYValue TParseContext::StringLiteral(const TYYValue &AToken)
{
    const QString &text = Text(AToken.yyString);
    int firstCode = 0;
    const int length = QuotedLength(text, firstCode);
    // One character makes a char, so 'a' has the known value 97 and can stand in a case range.
    // Both '' and 'ab' are strings, which have no known value.
    TYYValue result = Constant(length == 1 ? FBase.Char : FBase.String);
    if (length == 1) {
        result.Flags = yfValue;
        result.Value = firstCode;
    }
    return result;
}

// Turns a place into a value to read. Reading a function's own name calls it without arguments, so
// that fails when the function needs some, although the same name may stand on the left of an
// assignment.
TYYValue TParseContext::DesignatorExpr(const TYYValue &APlace)
{
    if ((APlace.Flags & yfOwnResult) && !H::ValidateUserFunctionParms(Text(APlace.yyString), {}))
        Fail("BadFuncParms", {Text(APlace.yyString)});
    TYYValue result = APlace;
    result.yyString = -1;
    // Only the flags that still mean something for a value are kept; marks that concern the place
    // alone, such as yfOwnResult and yfStdConst, end here.
    result.Flags &= yfValue | yfCall | yfVariable | yfDynamic;
    if (APlace.Flags & yfPlain)
        result.Flags |= APlace.Flags & yfPlain;
    return result;
}

// Needs something that has an address: a constant or a computed value is refused. After a failure
// the type is -3, which fits no place.
TYYValue TParseContext::AddressOf(const TYYValue &APlace)
{
    if ((APlace.Flags & yfPlain) && Info(APlace.yyString).IdentType == 3) {
        Fail("BadConstOp", {Text(APlace.yyString)});
        return Computed(-3);
    }
    if (!(APlace.Flags & yfVariable)) {
        Reject();
        return Computed(-3);
    }
    // Without typed addresses "@" gives an untyped pointer, which fits every pointer.
    return Computed(99);
}

TYYValue TParseContext::Bracketed(const TYYValue &AExpr) const
{
    // A call in brackets is still a call: "(show(1))" is a call statement.
    TYYValue result = AExpr;
    // Dropping yfCompare and yfBool lets "(a > b) = c" pass without the hint about brackets.
    // Dropping yfPlain and yfVariable keeps "(x)" from counting as a variable. A known value stays
    // known.
    result.Flags &= ~(yfCompare | yfPlain | yfVariable | yfBool);
    return result;
}

// ---- operators --------------------------------------------------------------------------------

TYYValue TParseContext::Negate(const TYYValue &AExpr, const char *AOperator)
{
    // Serves both signs. A known value is carried along, so "-5" is the constant -5 and fails as a
    // size with SizeFrom1.
    if (!H::IsNumericType(AExpr.yyInteger))
        Fail("BadOperArg", {TypeName(AExpr.yyInteger), Latin(AOperator)});
    TYYValue result = Computed(AExpr.yyInteger);
    result.IsConst = AExpr.IsConst;
    if (AExpr.Flags & yfValue) {
        result.Flags = yfValue;
        result.Value = *AOperator == '-' ? -AExpr.Value : AExpr.Value;
    }
    return result;
}

TYYValue TParseContext::Not(const TYYValue &AExpr)
{
    const int type = AExpr.yyInteger;
    if (H::IsIntegerType(type)) {
        // The compiler flips the bits of a number; a learner means the opposite of a comparison.
        Fail(TeachingKey(trNotOnNumber));
        return Computed(type);
    }
    if (!H::IsBoolType(type))
        Fail("BadOperArg", {TypeName(type), QStringLiteral("not")});
    TYYValue result = Computed(FBase.Boolean);
    result.IsConst = AExpr.IsConst;
    return result;
}

namespace {

// Both known: the value of an operation on them; overflow and division by zero leave it unknown.
bool Fold(const TYYValue &ALeft, const TYYValue &ARight, char AOperator, int &AValue)
{
    if (!(ALeft.Flags & yfValue) || !(ARight.Flags & yfValue))
        return false;
    // The operands are widened first, so that no sum or product of two ints can overflow before
    // the range test below.
    const long long left = ALeft.Value;
    const long long right = ARight.Value;
    long long value = 0;
    switch (AOperator) {
    case '+':
        value = left + right;
        break;
    case '-':
        value = left - right;
        break;
    case '*':
        value = left * right;
        break;
    case 'd':
        if (right == 0)
            return false;
        // The quotient is cut toward zero, like Pascal's div: -7 div 2 gives -3, and -7 mod 2
        // gives -1.
        value = left / right;
        break;
    case 'm':
        if (right == 0)
            return false;
        value = left % right;
        break;
    default:
        return false;
    }
    // 2147483647 + 1 ends here, and so does the lowest int divided by -1. AValue is left
    // untouched, and the caller then does not set yfValue.
    if (value < INT_MIN || value > INT_MAX)
        return false;
    AValue = static_cast<int>(value);
    return true;
}

} // namespace

// Characters and strings in any mix join to a string, so 'a' + 'b' is a string and no longer a
// char. Everything else is left to Arith.
TYYValue TParseContext::Add(const TYYValue &ALeft, const TYYValue &ARight)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    if (IsCharLike(left) && IsCharLike(right)) {
        TYYValue result = Computed(FBase.String);
        result.IsConst = ALeft.IsConst && ARight.IsConst;
        return result;
    }
    return Arith(ALeft, ARight, '+');
}

// One real operand makes the result real, and only integer results are folded. In "2 + 3 * 4" the
// product is folded to 12 and the sum to 14. After a type error a numeric result still comes back,
// so the outer operators have a type to work with.
TYYValue TParseContext::Arith(const TYYValue &ALeft, const TYYValue &ARight, char AOperator)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    if (!H::IsNumericType(left) || !H::IsNumericType(right))
        Fail("IncTypes", {TypeName(left), TypeName(right)});
    TYYValue result =
        Computed(H::IsRealType(left) || H::IsRealType(right) ? FBase.Real : FBase.Integer);
    result.IsConst = ALeft.IsConst && ARight.IsConst;
    if (result.yyInteger == FBase.Integer && Fold(ALeft, ARight, AOperator, result.Value))
        result.Flags = yfValue;
    return result;
}

TYYValue TParseContext::Divide(const TYYValue &ALeft, const TYYValue &ARight)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    // A real division by zero gives an infinite value, not an error.
    if (!H::IsNumericType(left) || !H::IsNumericType(right))
        Fail("IncTypes", {TypeName(left), TypeName(right)});
    // Real even for two integers: 6 / 2 is not an integer and cannot be a size. No value is kept,
    // only whether it is constant.
    TYYValue result = Computed(FBase.Real);
    result.IsConst = ALeft.IsConst && ARight.IsConst;
    return result;
}

TYYValue TParseContext::Power(const TYYValue &ALeft, const TYYValue &ARight)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    if (!H::IsNumericType(left) || !H::IsNumericType(right))
        Fail("IncTypes", {TypeName(left), TypeName(right)});
    // Two integers give an integer, anything else a real number.
    TYYValue result =
        Computed(H::IsIntegerType(left) && H::IsIntegerType(right) ? FBase.Integer : FBase.Real);
    // The result may be constant but its value is never worked out, so checks that need the
    // number, such as the lower limit of a size, do not apply to it.
    result.IsConst = ALeft.IsConst && ARight.IsConst;
    return result;
}

// The operator's first letter tells the cases apart: "d" and "m" are folded, while one that starts
// with "s" is neither folded nor checked for a zero on the right. 7 div 2 gives 3 and 7 mod 2
// gives 1; a zero divisor is reported only when its value is known.
TYYValue TParseContext::DivMod(const TYYValue &ALeft, const TYYValue &ARight, const char *AOperator)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    if (!H::IsIntegerType(left))
        Fail("BadOperArg", {TypeName(left), Latin(AOperator)});
    else if (!H::IsIntegerType(right))
        Fail("BadOperArg", {TypeName(right), Latin(AOperator)});
    else if (AOperator[0] != 's' && (ARight.Flags & yfValue) && ARight.Value == 0)
        Fail("DivByZero");
    TYYValue result = Computed(FBase.Integer);
    result.IsConst = ALeft.IsConst && ARight.IsConst;
    if (AOperator[0] != 's' && Fold(ALeft, ARight, AOperator[0] == 'd' ? 'd' : 'm', result.Value))
        result.Flags = yfValue;
    return result;
}

TYYValue TParseContext::Logic(const TYYValue &ALeft, const TYYValue &ARight, const char *AOperator)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    TYYValue result = Computed(FBase.Boolean);
    result.IsConst = ALeft.IsConst && ARight.IsConst;
    // yfBool remembers that the value came from a logical operator. If Compare then cannot compare
    // it, as in "a and b = 5" with two booleans, it suggests brackets instead of naming the types.
    if (H::IsBoolType(left) && H::IsBoolType(right)) {
        result.Flags = yfBool;
        return result;
    }
    // Two integers are joined bit by bit, and the result is an integer with no known value.
    if (H::IsIntegerType(left) && H::IsIntegerType(right)) {
        result.yyInteger = FBase.Integer;
        return result;
    }
    // "b and i > 0" joins b with i before the comparison.
    if ((H::IsBoolType(left) && H::IsIntegerType(right)) ||
        (H::IsIntegerType(left) && H::IsBoolType(right)))
        Fail("BracketCmp");
    else
        Fail("BadOperArg", {TypeName(H::IsBoolType(left) || H::IsIntegerType(left) ? right : left),
                            Latin(AOperator)});
    return result;
}

// Checks whether two operands can be compared. The result is always boolean and carries yfCompare,
// by which the next comparison in the same expression notices that it follows another one.
TYYValue TParseContext::Compare(const TYYValue &ALeft, const TYYValue &ARight)
{
    const int left = ALeft.yyInteger;
    const int right = ARight.yyInteger;
    TYYValue result = Computed(FBase.Boolean);
    result.IsConst = ALeft.IsConst && ARight.IsConst;
    result.Flags = yfCompare;
    if (left == FBase.Text || right == FBase.Text) {
        Fail("BadCmpr");
        return result;
    }
    const bool leftBool = H::IsBoolType(left);
    const bool rightBool = H::IsBoolType(right);
    // "i > 0 and j < 10" compares i > (0 and j) and then that with 10.
    if ((ALeft.Flags & yfCompare) && !(leftBool && rightBool)) {
        Fail("BracketCmp");
        return result;
    }
    // Both sides are boolean here, as in "a < b = c" with a boolean c. The types would match, but
    // the chain rarely means what a learner expects, so it gets its own hint.
    if (ALeft.Flags & yfCompare) {
        Fail(TeachingKey(trChainedCompare));
        return result;
    }
    const bool pointers =
        (H::IsPointerType(left) || left == 99) && (H::IsPointerType(right) || right == 99);
    bool comparable = false;
    // A dynamic array may be compared with nil. This must come before the next test, which refuses
    // everything that has dimensions.
    if (((ALeft.Flags & yfDynamic) && right == 99) || ((ARight.Flags & yfDynamic) && left == 99))
        comparable = true;
    else if (Dims(left) > 0 || Dims(right) > 0 || H::IsRecordType(left) || H::IsRecordType(right) ||
             H::IsArrayType(left) || H::IsArrayType(right))
        comparable = false;
    else if (H::IsNumericType(left) && H::IsNumericType(right))
        comparable = true;
    else if (leftBool && rightBool)
        comparable = true;
    else if (IsCharLike(left) && IsCharLike(right))
        comparable = true;
    else if (left == right && H::IsEnumType(left))
        comparable = true;
    else if (pointers)
        comparable = left == right || left == 99 || right == 99 ||
                     H::GetOriginalType(left) == H::GetOriginalType(right);
    if (comparable)
        return result;
    // Picks the most useful message: brackets when a logical operator took part, BadCmpr when the
    // types are equal but cannot be compared, such as two records, and otherwise both type names.
    if ((ALeft.Flags | ARight.Flags) & yfBool)
        Fail("BracketCmp");
    else if (left == right)
        Fail("BadCmpr");
    else
        Fail("IncTypes", {TypeName(left), TypeName(right)});
    return result;
}

// ---- sets -------------------------------------------------------------------------------------

namespace {

// Two ordinal types whose values go in one set: integers together, else the same type.
bool SameOrdinalKind(int ALeft, int ARight)
{
    return ALeft == ARight || (H::IsIntegerType(ALeft) && H::IsIntegerType(ARight));
}

} // namespace

// For a set, Value holds the type id of its elements, not a number. -2 stands for no element type
// yet, which InSet accepts for every ordinal value.
TYYValue TParseContext::SetEmpty() const
{
    TYYValue result = Constant(SetType);
    result.Value = -2;
    return result;
}

// Both bounds must be ordinal and of one kind: 1..5 passes, 1..'a' does not. The low bound gives
// the element type that SetNext and InSet compare with.
TYYValue TParseContext::SetElement(const TYYValue &ALow, const TYYValue &AHigh)
{
    for (const TYYValue *bound : {&ALow, &AHigh}) {
        if (!IsOrdinal(bound->yyInteger)) {
            Fail("IncTypes", {TypeName(bound->yyInteger), QStringLiteral("integer")});
            return SetEmpty();
        }
    }
    if (!SameOrdinalKind(ALow.yyInteger, AHigh.yyInteger))
        Fail("IncTypes", {TypeName(ALow.yyInteger), TypeName(AHigh.yyInteger)});
    TYYValue result = Computed(SetType);
    result.IsConst = ALow.IsConst && AHigh.IsConst;
    result.Value = ALow.yyInteger;
    return result;
}

TYYValue TParseContext::SetRange(const TYYValue &ALow, const TYYValue &AHigh)
{
    TYYValue result = SetElement(ALow, AHigh);
    result.Flags |= yfRange;
    return result;
}

TYYValue TParseContext::SetFirst(const TYYValue &AElement) const
{
    return AElement;
}

// The first element fixes the type of the set, and each later one is compared with it, so [1, 'a']
// fails. yfRange stays set once any element is a range.
TYYValue TParseContext::SetNext(const TYYValue &ASet, const TYYValue &AElement)
{
    if (!SameOrdinalKind(ASet.Value, AElement.Value))
        Fail("IncTypes", {TypeName(ASet.Value), TypeName(AElement.Value)});
    TYYValue result = ASet;
    result.IsConst = ASet.IsConst && AElement.IsConst;
    result.Flags |= AElement.Flags & yfRange;
    return result;
}

// The result counts as a comparison, so "x in s = b" with a boolean b gets the hint about chained
// comparisons. A char tested against [1, 2] fails with both type names, while an empty set takes
// any ordinal value.
TYYValue TParseContext::InSet(const TYYValue &AValue, const TYYValue &ASet)
{
    TYYValue result = Computed(FBase.Boolean);
    result.IsConst = AValue.IsConst && ASet.IsConst;
    result.Flags = yfCompare;
    if (ASet.yyInteger != SetType) {
        Fail("IncTypes", {QStringLiteral("set"), TypeName(ASet.yyInteger)});
        return result;
    }
    if (!IsOrdinal(AValue.yyInteger))
        Fail("IncTypes", {TypeName(AValue.yyInteger), QStringLiteral("integer")});
    else if (ASet.Value != -2 && !SameOrdinalKind(AValue.yyInteger, ASet.Value))
        Fail("IncTypes", {TypeName(AValue.yyInteger), TypeName(ASet.Value)});
    return result;
}
