#pragma once

#include "services/Types.h"
#include "validation/NativeRoutines.h"
#include "validation/ParserHelper.h"
#include "validation/StatementTree.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <QHash>

#include <deque>
#include <memory>
#include <initializer_list>
#include <vector>

// Value of one token or grammar symbol. Plain data on purpose: the generated parser moves its
// stack with memcpy.
struct TYYValue
{
    // Integer literal: its value; expression, designator: its type id; index list: the number
    // of indexes.
    int yyInteger;
    // Identifier, string literal: index of its text in the parse's text pool; designator: the
    // variable's name when it is a plain variable, else -1.
    int yyString;
    // Argument list: index of its argument list in the parse's list pool.
    int Args;
    // Expression: 1 when every operand in it is a literal or a declared constant.
    int IsConst;
    // TYYFlags of an expression or designator; counts of an item list.
    int Flags;
    // Expression with yfValue: its integer value (a character's code).
    int Value;
    // Its node in the statement tree when the parse builds one, else 0.
    int Node;
};

// What is known about an expression beyond its type.
enum TYYFlags
{
    yfValue = 1,        // Value holds the constant's integer value
    yfCall = 2,         // a routine call standing alone
    yfCompare = 4,      // a comparison not in brackets
    yfPlain = 8,        // a plain variable name (yyString)
    yfDerefPlain = 16,  // a plain pointer variable followed by "^"
    yfVariable = 32,    // a place that can be assigned or passed by reference
    yfWidth = 64,       // an output item with a width
    yfDecimals = 128,   // an output item with decimal places
    yfBool = 256,       // a boolean operand not in brackets that joins comparisons
    yfDynamic = 512,    // a plain array variable declared without a size
    yfStdConst = 1024,  // a standard constant of the language (maxint)
    yfRange = 2048,     // a set constructor holding a range
    yfNil = 4096,       // the literal nil
    yfOwnResult = 8192, // the name of the function being checked, whose result it also holds
};

enum TYYFlag
{
    yyfnone,
    yyfaccept,
    yyfabort,
    yyferror
};

// A constant every Pascal program knows without declaring it.
struct TStandardConstant
{
    const char *Name;
    // Its type, as the definition names it.
    const char *Type;
    bool HasValue;
    int Value;
};

// The standard constant of that name (any letter case); null for another name.
const TStandardConstant *FindStandardConstant(const QString &AName);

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
// failing check of an action leaves its message.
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
    // Set while a parse also builds the tree of the statement (the translator asks for it).
    TStmtTree *Tree = nullptr;
    TYYFlag yyflag = yyfnone;
    int SyntaxErrors = 0;
    // The last parser error text (syntax error, stack overflow); it is never shown.
    QString LastParserError;

    // A check failed: the first failure keeps its message, and the parse goes on so that a
    // syntax error later in the text is still reported as one.
    bool Failed() const { return yyflag == yyferror; }
    // After a syntax error: the mode's generic message replaces any other.
    void SyntaxError();
    void ParserError(const char *AMessage);
    // The localized generic message of a mode (empty for yymVarSize).
    static QString GenericMessage(TYYMode AMode);

    // Scanner side.
    int AddText(const char *AText, int ALength);
    const QString &Text(int AIndex) const;
    // Tokens longer than this make the statement invalid.
    static constexpr int MaxTokenLength = 1024;

    // Before the parse: a decision or loop written into an instruction or call block is refused
    // (a teaching rule); true when it was.
    bool RefuseControlStatement(const QByteArray &AText);
    // The whole statement: its form must suit the mode.
    void CheckMode(std::initializer_list<TYYMode> AAllowed);
    void Statement(const TYYValue &AItems);
    void ValueList(const TYYValue &AValues);
    // Items of a statement list: empty, an assignment, an expression, a jump.
    TYYValue EmptyItem() const { return TYYValue{0, -1, -1, 0, 0, 0, 0}; }
    TYYValue Assign(const TYYValue &APlace, const TYYValue &AExpr);
    // "x += e" and its kin: x := x op e.
    TYYValue OpAssign(const TYYValue &APlace, char AOperator, const TYYValue &AExpr);
    TYYValue ExprItem(const TYYValue &AExpr) const;
    TYYValue BreakStmt();
    TYYValue ContinueStmt();
    TYYValue JumpItem() const { return TYYValue{3, -1, -1, 0, 0, 0, 0}; }
    TYYValue PointerProc(const TYYValue &AArg, const char *AFunction);
    TYYValue ItemFirst(const TYYValue &AItem) const;
    TYYValue ItemNext(const TYYValue &AList, const TYYValue &AItem) const;
    // Case values: one, a range, the next of a list.
    TYYValue ValueSingle(const TYYValue &AExpr);
    TYYValue ValueRange(const TYYValue &ALow, const TYYValue &AHigh);
    TYYValue ValueNext(const TYYValue &AList, const TYYValue &AValue);
    // Input items.
    void InputItem(const TYYValue &APlace);
    // Operands: literals, designators, calls, addresses.
    TYYValue IntLiteral(const TYYValue &AToken) const;
    TYYValue RealLiteral() const { return Constant(FBase.Real); }
    TYYValue BoolLiteral() const { return Constant(FBase.Boolean); }
    TYYValue NilLiteral() const
    {
        TYYValue result = Constant(99);
        result.Flags = yfNil;
        return result;
    }
    TYYValue StringLiteral(const TYYValue &AToken);
    TYYValue DesignatorExpr(const TYYValue &APlace);
    TYYValue AddressOf(const TYYValue &APlace);
    TYYValue Bracketed(const TYYValue &AExpr) const;
    // Operators.
    TYYValue Negate(const TYYValue &AExpr, const char *AOperator);
    TYYValue Not(const TYYValue &AExpr);
    TYYValue Add(const TYYValue &ALeft, const TYYValue &ARight);
    TYYValue Arith(const TYYValue &ALeft, const TYYValue &ARight, char AOperator);
    TYYValue Divide(const TYYValue &ALeft, const TYYValue &ARight);
    TYYValue Power(const TYYValue &ALeft, const TYYValue &ARight);
    TYYValue DivMod(const TYYValue &ALeft, const TYYValue &ARight, const char *AOperator);
    TYYValue Logic(const TYYValue &ALeft, const TYYValue &ARight, const char *AOperator);
    TYYValue Compare(const TYYValue &ALeft, const TYYValue &ARight);
    // Sets: "x in [a, b..c]".
    TYYValue InSet(const TYYValue &AValue, const TYYValue &ASet);
    TYYValue SetEmpty() const;
    TYYValue SetElement(const TYYValue &ALow, const TYYValue &AHigh);
    TYYValue SetRange(const TYYValue &ALow, const TYYValue &AHigh);
    TYYValue SetFirst(const TYYValue &AElement) const;
    TYYValue SetNext(const TYYValue &ASet, const TYYValue &AElement);
    // The type id of a set value; its Value holds the element type (-2 for the empty set).
    static constexpr int SetType = -20;
    // The type id of a type name standing as a value (the argument of sizeof, low, high); its
    // Value holds the named type.
    static constexpr int TypeNameType = -21;
    // After the parse: a type name no routine took is an unknown identifier.
    void Finish();
    // Designators: a name, an element, a field, a pointed-to value.
    TYYValue Name(const TYYValue &AIdent);
    TYYValue Index(const TYYValue &APlace, const TYYValue &AIndexes);
    TYYValue Field(const TYYValue &APlace, const TYYValue &AField);
    TYYValue Deref(const TYYValue &APlace);
    // Calls of user functions and standard routines.
    TYYValue Call(const TYYValue &AName, const TYYValue &AArgs);
    TYYValue ArgsFirst(const TYYValue &AExpr);
    TYYValue ArgsAppend(const TYYValue &AArgs, const TYYValue &AExpr);
    TYYValue ArgsEmpty();
    TYYValue IndexFirst(const TYYValue &AExpr);
    TYYValue IndexNext(const TYYValue &AList, const TYYValue &AExpr);
    // Output items, widths and lists.
    TYYValue OutputItem(const TYYValue &AExpr);
    TYYValue OutputWidth(const TYYValue &AItem, const TYYValue &AWidth);
    TYYValue OutputList(const TYYValue &AItem, const TYYValue &ARest);

private:
    struct TCachedIdent
    {
        QString Name;
        bool HasInfo = false;
        TIdentInfo Info;
    };
    struct TArg
    {
        int Type;
        int Flags;
        int IsConst;
        int Value;
    };
    // Whether every argument given for a parameter passed by reference ("var") is a variable:
    // a literal or a computed value has no place the routine could change.
    bool VariablesForReferences(const QString &AName, const QList<TArg> &AArgs) const;

    static TYYValue Constant(int AType) { return TYYValue{AType, -1, -1, 1, 0, 0, 0}; }
    static TYYValue Computed(int AType) { return TYYValue{AType, -1, -1, 0, 0, 0, 0}; }
    TCachedIdent &Cached(const QString &AName);
    // The current identifier: what the lookups say about a name (cached for the parse).
    const TIdentInfo &Info(int ATextIndex);
    void Fail(const char *AKey, const QVariantList &AArgs = {});
    void Reject();
    static QString TypeName(int AType) { return TParserHelper::GetTypeAsString(AType); }
    // The checks of one expression standing alone in the modes that take one.
    void SingleExpr(const TYYValue &AExpr);
    void CaseValue(const TYYValue &AExpr);
    // A case selector and the values of its branches are of one kind; a value not worked out
    // from its text alone is passed over.
    void SelectorFitsValues(int AType);
    int CaseValueType(const QString &AValue);
    // Type rules.
    bool Assignable(int APlace, int AValue) const;
    bool IsCharLike(int AType) const;
    bool IsOrdinal(int AType) const;
    int UserDimensions(int AType) const;
    bool FitsKind(const QString &AKind, const TArg &AArg) const;
    TYYValue RoutineCall(const TRoutine &ARoutine, const QList<TArg> &AArgs);
    // A call of a routine the compiler works out from constant arguments is a constant.
    void FoldConstantCall(const QString &AName, const QList<TArg> &AArgs, TYYValue &AResult) const;
    // What an open array parameter takes: an array of one dimension (its element type) or a
    // single value (its type).
    bool OneDimensional(int AType, int &AElement) const;
    TYYValue TypeCast(int AType, const TArg &AArg);
    const TRoutine *FindRoutine(const QString &AName);
    // An argument list for a user function with array constructors in place of open arrays.
    QList<int> UserArgTypes(const QString &AName, const QList<TArg> &AArgs) const;

    bool &FRandomUsed;
    TPascalBaseTypes FBase;
    int FBaseGeneration = -1;
    std::vector<QString> FTexts;
    std::vector<QList<TArg>> FArgLists;
    std::deque<TCachedIdent> FIdents;
    // Type names standing as values that no routine has taken yet, and the first one's text.
    int FPendingTypeNames = 0;
    int FPendingTypeName = -1;
    // The standard routines of the Pascal definition, by lower-case name.
    TRoutineTable FRoutines;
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
