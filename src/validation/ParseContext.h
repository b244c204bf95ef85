#pragma once

#include "services/Types.h"
#include "validation/ParserHelper.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <deque>
#include <initializer_list>
#include <vector>

// Value of one token or grammar symbol. Plain data on purpose: the generated parser moves its
// stack with memcpy.
struct TYYValue
{
    // Integer literal: its value; expression: its type id; index list: the number of indexes.
    int yyInteger;
    // Identifier, string literal, "pi", name: index of its text in the parse's text pool.
    int yyString;
    // Argument list: index of its type list in the parse's list pool.
    int Args;
    // Expression: 1 when every operand in it is a literal or a declared constant.
    int IsConst;
};

enum TYYFlag
{
    yyfnone,
    yyfaccept,
    yyfabort,
    yyferror
};

// Type ids of the Pascal types the checks name, looked up in the definition named "Pascal";
// -2 for a type the definition does not declare.
struct TPascalBaseTypes
{
    int Integer = -2;
    int Real = -2;
    int String = -2;
    int Boolean = -2;
    int Char = -2;
    int IntegerPtr = -2;
    int RealPtr = -2;
    int StringPtr = -2;
    int Text = -2;

    static TPascalBaseTypes Lookup();
};

// The state of one statement parse and the semantic action of every grammar rule. The first
// failing check of an action leaves its message and asks the parse to stop.
class TParseContext final
{
public:
    explicit TParseContext(bool &ARandomUsed)
        : FRandomUsed(ARandomUsed)
    {
    }

    // Before each parse: the mode, an empty message, empty pools.
    void Reset(TYYMode AMode);

    TYYMode yymode = yymUndefined;
    QString yyerrmsg;
    TYYFlag yyflag = yyfnone;
    int SyntaxErrors = 0;
    // The last parser error text (syntax error, stack overflow); it is never shown.
    QString LastParserError;

    bool Aborted() const { return yyflag == yyfabort; }
    void ParserError(const char *AMessage);
    // The localized generic message of a mode (empty for yymVarSize).
    static QString GenericMessage(TYYMode AMode);

    // Scanner side.
    int AddText(const char *AText, int ALength);
    const QString &Text(int AIndex) const;
    // Tokens longer than this make the statement invalid.
    static constexpr int MaxTokenLength = 1024;

    // The whole statement: its form must suit the mode.
    void CheckMode(std::initializer_list<TYYMode> AAllowed);
    // break, continue.
    void BreakStmt();
    void ContinueStmt();
    // Assignments: to a variable, through a pointer, to an element or field, of a condition.
    void AssignVar(const TYYValue &AVar, const TYYValue &AExpr);
    void AssignDeref(const TYYValue &AVar, const TYYValue &AExpr);
    void AssignPart(const TYYValue &APart, const TYYValue &AExpr);
    void AssignCondition(const TYYValue &AVar);
    // Input items: a variable, a dereferenced pointer, an array element.
    void InputVar(const TYYValue &AVar);
    void InputDeref(const TYYValue &AVar);
    void InputElem(const TYYValue &AElem);
    // Operands: literals, variables, calls, elements, fields, dereferences, addresses.
    TYYValue IntLiteral() const { return Constant(FBase.Integer); }
    TYYValue RealLiteral() const { return Constant(FBase.Real); }
    TYYValue BoolLiteral() const { return Constant(FBase.Boolean); }
    TYYValue NilLiteral() const { return Constant(99); }
    TYYValue StringLiteral(const TYYValue &AToken);
    TYYValue VarExpr(const TYYValue &AVar);
    TYYValue PartExpr(const TYYValue &APart) const { return Computed(APart.yyInteger); }
    TYYValue DerefExpr(const TYYValue &AVar);
    TYYValue AddressOfVar(const TYYValue &AVar);
    TYYValue AddressOfPart(const TYYValue &APart);
    // Arithmetic.
    TYYValue Negate(const TYYValue &AExpr);
    TYYValue Add(const TYYValue &ALeft, const TYYValue &ARight);
    TYYValue SubtractMultiply(const TYYValue &ALeft, const TYYValue &ARight);
    TYYValue Divide(const TYYValue &ALeft, const TYYValue &ARight);
    TYYValue DivMod(const TYYValue &ALeft, const TYYValue &ARight, const char *AOperator);
    // Comparisons: "=" and "<>"; "<", ">", ">=", "<=".
    void Equality(const TYYValue &ALeft, const TYYValue &ARight);
    void Ordering(const TYYValue &ALeft, const TYYValue &ARight);
    // Names, variable references, user function calls.
    TYYValue Name(const TYYValue &AIdent);
    TYYValue VarRef(const TYYValue &AName);
    TYYValue UserCall(const TYYValue &AName, const TYYValue &AArgs);
    // The standard routines.
    TYYValue PointerProc(const TYYValue &AArg, const char *AFunction);
    TYYValue RealFunc(const TYYValue &AArg, const char *AFunction);
    TYYValue AbsFunc(const TYYValue &AArg);
    TYYValue LengthExpr(const TYYValue &AArg);
    TYYValue LengthVar(const TYYValue &AVar);
    TYYValue RandomNegative();
    TYYValue RandomFunc(const TYYValue &AArg);
    TYYValue SqrFunc(const TYYValue &AArg);
    TYYValue TruncFunc(const TYYValue &AArg);
    TYYValue AssignFile(const TYYValue &AVar, const TYYValue &AName);
    TYYValue FileProc(const TYYValue &AVar, const char *AFunction);
    TYYValue FileFunc(const TYYValue &AVar, const char *AFunction);
    TYYValue SetLength(const TYYValue &AVar, const TYYValue &ALength);
    TYYValue OrdFunc(const TYYValue &AArg);
    TYYValue ChrFunc(const TYYValue &AArg);
    // Argument lists of user function calls.
    TYYValue ArgsFirst(const TYYValue &AExpr);
    TYYValue ArgsAppend(const TYYValue &AArgs, const TYYValue &AExpr);
    TYYValue ArgsEmpty();
    // Field access, dereferences of parts, index lists and array elements.
    TYYValue FieldOfVar(const TYYValue &AVar, const TYYValue &AField);
    TYYValue FieldOfDeref(const TYYValue &AVar, const TYYValue &AField);
    TYYValue FieldOfElem(const TYYValue &AElem, const TYYValue &AField);
    TYYValue DerefPart(const TYYValue &APart);
    TYYValue IndexFirst(const TYYValue &AExpr);
    TYYValue IndexNext(const TYYValue &AList, const TYYValue &AExpr);
    TYYValue ArrayElem(const TYYValue &AVar, const TYYValue &AIndexes);
    // Output items, widths and lists.
    TYYValue OutputItem(const TYYValue &AExpr);
    TYYValue OutputWidth(const TYYValue &AItem, const TYYValue &AWidth);
    TYYValue OutputList(const TYYValue &AItem, const TYYValue &ARest);
    // The expressions of a list: the first one, and each one after a comma.
    void SingleExpr(const TYYValue &AExpr);
    void ListItem(const TYYValue &AExpr);

private:
    struct TCachedIdent
    {
        QString Name;
        bool HasInfo = false;
        TIdentInfo Info;
        int Declared = -1;
    };

    static TYYValue Constant(int AType) { return TYYValue{AType, -1, -1, 1}; }
    static TYYValue Computed(int AType) { return TYYValue{AType, -1, -1, 0}; }
    TCachedIdent &Cached(const QString &AName);
    // The current identifier: what the lookups say about a name (cached for the parse).
    const TIdentInfo &Info(const TYYValue &AName);
    bool Declared(const TYYValue &AName);
    void Fail(const char *AKey, const QVariantList &AArgs = {});
    void Reject();
    static QString TypeName(int AType) { return TParserHelper::GetTypeAsString(AType); }

    bool &FRandomUsed;
    TPascalBaseTypes FBase;
    int FBaseGeneration = -1;
    int FLiteralLength = 0;
    std::vector<QString> FTexts;
    std::vector<QList<int>> FArgLists;
    std::deque<TCachedIdent> FIdents;
};

// Scanner entry points (reentrant; one scanner per parser).
void *PascalScannerCreate(TParseContext *AContext);
void PascalScannerDestroy(void *AScanner);
// Loads a copy of the bytes and rewinds; the previous text is released.
void PascalScannerLoad(void *AScanner, const char *AData, int ALength);
int PascalScannerNext(void *AScanner, TYYValue *AValue);
// The parser over the loaded text: 0 accepted, else rejected.
int PascalParse(TParseContext &AContext, void *AScanner);
// Token name as the grammar declares it ("T_IDENT", "'('"); "end" for 0.
QString PascalTokenName(int AToken);
