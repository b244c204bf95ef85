/* Grammar of flowchart statements with the type checks of every rule. Pure: the parse keeps
   its state in the TParseContext it is given. The statement kinds all share one start symbol;
   the mode is checked once the whole text has been reduced. Expressions follow the operator
   levels of Pascal: comparisons below "+", "-", "or", "xor", below "*", "/", "div", "mod",
   "and", below "not" and the signs. */

%require "3.5"
%define api.pure full
%define api.prefix {pascal_}
%define api.value.type {TYYValue}
%define parse.error simple
%token-table
%expect 0

%parse-param {TParseContext &ctx} {void *scanner}
%lex-param {void *scanner}

%code requires {
#include "validation/ParseContext.h"
}

%code top {
/* Deeper nesting ends the parse as rejected. */
#define YYMAXDEPTH 2048
#define YYINITDEPTH 256
}

%code {
static int pascal_lex(TYYValue *AValue, void *AScanner)
{
    return PascalScannerNext(AScanner, AValue);
}

static void pascal_error(TParseContext &ctx, void *, const char *AMessage)
{
    ctx.ParserError(AMessage);
}

/* Runs one checking action. A failed check keeps its message and the parse goes on: a
   syntax error anywhere in the text makes the statement a syntax error. */
#define ACT(action) \
    do {            \
        action;     \
    } while (0)

/* Builds a node of the statement tree when the parse was asked for one; costs one test
   otherwise. */
#define NODE(value, kind, text, ...)                                                  \
    do {                                                                              \
        if (ctx.Tree)                                                                 \
            (value).Node = ctx.Tree->Add((kind), (text), (value).yyInteger, {__VA_ARGS__}); \
    } while (0)
#define LIST(value, kind, list, kid)                              \
    do {                                                          \
        if (ctx.Tree)                                             \
            (value).Node = ctx.Tree->Append((kind), (list), (kid)); \
    } while (0)
#define ROOT(value)                       \
    do {                                  \
        if (ctx.Tree)                     \
            ctx.Tree->Root = (value).Node; \
    } while (0)
#define NONE QString()
/* A width after a width is the decimals: one skWidth node holds value, width, decimals. */
#define WIDTH(value, item, width)                                                     \
    do {                                                                              \
        if (ctx.Tree) {                                                               \
            if ((item) && ctx.Tree->At(item).Kind == skWidth &&                       \
                ctx.Tree->At(item).Kids.size() == 2) {                                \
                ctx.Tree->At(item).Kids.append(width);                                \
                (value).Node = (item);                                                \
            } else {                                                                  \
                (value).Node = ctx.Tree->Add(skWidth, QString(), -3, {(item), (width)}); \
            }                                                                         \
        }                                                                             \
    } while (0)
/* A call or an indexed place takes the kids of its argument list. */
#define CALL(value, name, args)                                                        \
    do {                                                                               \
        if (ctx.Tree)                                                                  \
            (value).Node = ctx.Tree->Add(skCall, (name), (value).yyInteger,            \
                                         (args) ? ctx.Tree->At(args).Kids : QList<int>()); \
    } while (0)
#define INDEX(value, place, indexes)                                                   \
    do {                                                                               \
        if (ctx.Tree) {                                                                \
            QList<int> kids{(place)};                                                  \
            if (indexes)                                                               \
                kids += ctx.Tree->At(indexes).Kids;                                    \
            (value).Node = ctx.Tree->Add(skIndex, QString(), (value).yyInteger, kids); \
        }                                                                              \
    } while (0)
#define IDENT(value) ctx.Text((value).yyString)
}

%token T_NOT T_OR T_AND T_DIV T_MOD T_LTGT T_GE T_LE T_NE T_ASSIGN T_DOTDOT
%token T_REAL T_BOOL T_HEX T_IDENT T_INT T_STRING
%token T_READLN T_WRITELN T_READ T_WRITE T_ILLEGAL
%token T_NEW T_DISPOSE T_BREAK T_CONTINUE T_EXIT
%token T_NIL T_XOR T_SHL T_SHR T_IN T_PLUSEQ T_MINUSEQ T_STAREQ T_SLASHEQ T_POWER

%%

statement
    : item_list                      { ACT(ctx.Statement($1)); ROOT($1); }
    | input_stmt semis               { ACT(ctx.CheckMode({yymInput, yymAssign, yymFuncCall})); ROOT($1); }
    | output_stmt semis              { ACT(ctx.CheckMode({yymOutput, yymAssign, yymFuncCall})); ROOT($1); }
    | value_list                     { ACT(ctx.ValueList($1)); ROOT($1); }
    ;

/* Case values: a range, or several values and ranges separated by commas. */
value_list
    : expr T_DOTDOT expr             { ACT($$ = ctx.ValueRange($1, $3)); NODE($$, skRange, NONE, $1.Node, $3.Node); LIST($$, skValues, 0, $$.Node); }
    | expr ',' value                 { ACT($$ = ctx.ValueNext(ctx.ValueSingle($1), $3)); LIST($$, skValues, 0, $1.Node); LIST($$, skValues, $$.Node, $3.Node); }
    | value_list ',' value           { int list = $1.Node; ACT($$ = ctx.ValueNext($1, $3)); LIST($$, skValues, list, $3.Node); }
    ;

value
    : expr                           { ACT($$ = ctx.ValueSingle($1)); $$.Node = $1.Node; }
    | expr T_DOTDOT expr             { ACT($$ = ctx.ValueRange($1, $3)); NODE($$, skRange, NONE, $1.Node, $3.Node); }
    ;

semis
    : %empty
    | semis ';'
    ;

/* Statements separated by ";", any of them empty: assignments, calls, jumps. */
item_list
    : item                           { $$ = ctx.ItemFirst($1); LIST($$, skItems, 0, $1.Node); }
    | item_list ';' item             { int list = $1.Node; $$ = ctx.ItemNext($1, $3); LIST($$, skItems, list, $3.Node); }
    ;

item
    : %empty                         { $$ = ctx.EmptyItem(); NODE($$, skEmpty, NONE); }
    | designator T_ASSIGN expr       { ACT($$ = ctx.Assign($1, $3)); NODE($$, skAssign, NONE, $1.Node, $3.Node); }
    | designator T_PLUSEQ expr       { ACT($$ = ctx.OpAssign($1, '+', $3)); NODE($$, skOpAssign, "+", $1.Node, $3.Node); }
    | designator T_MINUSEQ expr      { ACT($$ = ctx.OpAssign($1, '-', $3)); NODE($$, skOpAssign, "-", $1.Node, $3.Node); }
    | designator T_STAREQ expr       { ACT($$ = ctx.OpAssign($1, '*', $3)); NODE($$, skOpAssign, "*", $1.Node, $3.Node); }
    | designator T_SLASHEQ expr      { ACT($$ = ctx.OpAssign($1, '/', $3)); NODE($$, skOpAssign, "/", $1.Node, $3.Node); }
    | expr                           { $$ = ctx.ExprItem($1); NODE($$, skExprItem, NONE, $1.Node); }
    | T_BREAK                        { ACT($$ = ctx.BreakStmt()); NODE($$, skBreak, NONE); }
    | T_CONTINUE                     { ACT($$ = ctx.ContinueStmt()); NODE($$, skContinue, NONE); }
    | T_EXIT                         { $$ = ctx.JumpItem(); NODE($$, skExit, NONE); }
    | T_NEW '(' expr ')'             { ACT($$ = ctx.PointerProc($3, "New")); NODE($$, skNew, "New", $3.Node); }
    | T_DISPOSE '(' expr ')'         { ACT($$ = ctx.PointerProc($3, "Dispose")); NODE($$, skNew, "Dispose", $3.Node); }
    ;

input_stmt
    : T_READLN '(' input_list ')'    { NODE($$, skInput, "readln", $3.Node); }
    | T_READ '(' input_list ')'      { NODE($$, skInput, "read", $3.Node); }
    | T_READLN '(' ')'               { NODE($$, skInput, "readln"); }
    | T_READLN                       { NODE($$, skInput, "readln"); }
    | T_READ '(' ')'                 { NODE($$, skInput, "read"); }
    | T_READ                         { NODE($$, skInput, "read"); }
    ;

input_list
    : input_item                     { LIST($$, skArgs, 0, $1.Node); }
    | input_list ',' input_item      { LIST($$, skArgs, $1.Node, $3.Node); }
    ;

input_item
    : designator                     { ACT(ctx.InputItem($1)); }
    ;

output_stmt
    : T_WRITELN '(' output_list ')'  { NODE($$, skOutput, "writeln", $3.Node); }
    | T_WRITE '(' output_list ')'    { NODE($$, skOutput, "write", $3.Node); }
    | T_WRITELN '(' ')'              { NODE($$, skOutput, "writeln"); }
    | T_WRITE '(' ')'                { NODE($$, skOutput, "write"); }
    | T_WRITELN                      { NODE($$, skOutput, "writeln"); }
    | T_WRITE                        { NODE($$, skOutput, "write"); }
    ;

/* ":" binds tighter than ","; the items after a comma form the right part. */
output_list
    : output_item                    { LIST($$, skArgs, 0, $1.Node); }
    | output_item ',' output_list    { ACT($$ = ctx.OutputList($1, $3)); if (ctx.Tree) { ctx.Tree->At($3.Node).Kids.prepend($1.Node); $$.Node = $3.Node; } }
    ;

output_item
    : expr                           { ACT($$ = ctx.OutputItem($1)); $$.Node = $1.Node; }
    | output_item ':' expr           { int item = $1.Node; ACT($$ = ctx.OutputWidth($1, $3)); WIDTH($$, item, $3.Node); }
    ;

expr
    : simple
    | expr '=' simple                { ACT($$ = ctx.Compare($1, $3)); NODE($$, skBinary, "=", $1.Node, $3.Node); }
    | expr T_NE simple               { ACT($$ = ctx.Compare($1, $3)); NODE($$, skBinary, "<>", $1.Node, $3.Node); }
    | expr T_LTGT simple             { ACT($$ = ctx.Compare($1, $3)); NODE($$, skBinary, IDENT($2), $1.Node, $3.Node); }
    | expr T_GE simple               { ACT($$ = ctx.Compare($1, $3)); NODE($$, skBinary, ">=", $1.Node, $3.Node); }
    | expr T_LE simple               { ACT($$ = ctx.Compare($1, $3)); NODE($$, skBinary, "<=", $1.Node, $3.Node); }
    | expr T_IN simple               { ACT($$ = ctx.InSet($1, $3)); NODE($$, skBinary, "in", $1.Node, $3.Node); }
    ;

simple
    : term
    | simple '+' term                { ACT($$ = ctx.Add($1, $3)); NODE($$, skBinary, "+", $1.Node, $3.Node); }
    | simple '-' term                { ACT($$ = ctx.Arith($1, $3, '-')); NODE($$, skBinary, "-", $1.Node, $3.Node); }
    | simple T_OR term               { ACT($$ = ctx.Logic($1, $3, "or")); NODE($$, skBinary, "or", $1.Node, $3.Node); }
    | simple T_XOR term              { ACT($$ = ctx.Logic($1, $3, "xor")); NODE($$, skBinary, "xor", $1.Node, $3.Node); }
    ;

term
    : factor
    | term '*' factor                { ACT($$ = ctx.Arith($1, $3, '*')); NODE($$, skBinary, "*", $1.Node, $3.Node); }
    | term '/' factor                { ACT($$ = ctx.Divide($1, $3)); NODE($$, skBinary, "/", $1.Node, $3.Node); }
    | term T_DIV factor              { ACT($$ = ctx.DivMod($1, $3, "div")); NODE($$, skBinary, "div", $1.Node, $3.Node); }
    | term T_MOD factor              { ACT($$ = ctx.DivMod($1, $3, "mod")); NODE($$, skBinary, "mod", $1.Node, $3.Node); }
    | term T_AND factor              { ACT($$ = ctx.Logic($1, $3, "and")); NODE($$, skBinary, "and", $1.Node, $3.Node); }
    | term T_SHL factor              { ACT($$ = ctx.DivMod($1, $3, "shl")); NODE($$, skBinary, "shl", $1.Node, $3.Node); }
    | term T_SHR factor              { ACT($$ = ctx.DivMod($1, $3, "shr")); NODE($$, skBinary, "shr", $1.Node, $3.Node); }
    ;

factor
    : power
    | '-' factor                     { ACT($$ = ctx.Negate($2, "-")); NODE($$, skUnary, "-", $2.Node); }
    | '+' factor                     { ACT($$ = ctx.Negate($2, "+")); NODE($$, skUnary, "+", $2.Node); }
    | T_NOT factor                   { ACT($$ = ctx.Not($2)); NODE($$, skUnary, "not", $2.Node); }
    | '@' designator                 { ACT($$ = ctx.AddressOf($2)); NODE($$, skAddress, NONE, $2.Node); }
    | '(' expr ')'                   { $$ = ctx.Bracketed($2); NODE($$, skParen, NONE, $2.Node); }
    ;

/* "**" (unit math) binds tighter than the signs and groups to the right. */
power
    : primary
    | primary T_POWER power          { ACT($$ = ctx.Power($1, $3)); NODE($$, skBinary, "**", $1.Node, $3.Node); }
    ;

primary
    : T_INT                          { int value = $1.yyInteger; $$ = ctx.IntLiteral($1); NODE($$, skInt, QString::number(value)); }
    | T_HEX                          { int value = $1.yyInteger; $$ = ctx.IntLiteral($1); NODE($$, skInt, QString::number(value)); }
    | T_REAL                         { int text = $1.yyString; $$ = ctx.RealLiteral(); NODE($$, skReal, ctx.Text(text)); }
    | T_BOOL                         { int text = $1.yyString; $$ = ctx.BoolLiteral(); NODE($$, skBool, ctx.Text(text)); }
    | T_NIL                          { $$ = ctx.NilLiteral(); NODE($$, skNil, NONE); }
    | T_STRING                       { int text = $1.yyString; $$ = ctx.StringLiteral($1); NODE($$, skString, ctx.Text(text)); }
    | designator                     { ACT($$ = ctx.DesignatorExpr($1)); $$.Node = $1.Node; if (ctx.Tree && $$.Node) ctx.Tree->At($$.Node).Type = $$.yyInteger; }
    | T_IDENT '(' arg_list ')'       { int args = $3.Node; ACT($$ = ctx.Call($1, $3)); CALL($$, IDENT($1), args); }
    | '[' ']'                        { $$ = ctx.SetEmpty(); NODE($$, skSet, NONE); }
    | '[' set_list ']'               { $$ = $2; if (ctx.Tree) ctx.Tree->At($$.Node).Kind = skSet; }
    ;

/* The elements of a set: values and ranges of one ordinal type. */
set_list
    : set_item                       { int item = $1.Node; ACT($$ = ctx.SetFirst($1)); LIST($$, skArgs, 0, item); }
    | set_list ',' set_item          { int list = $1.Node; ACT($$ = ctx.SetNext($1, $3)); LIST($$, skArgs, list, $3.Node); }
    ;

set_item
    : expr                           { ACT($$ = ctx.SetElement($1, $1)); $$.Node = $1.Node; }
    | expr T_DOTDOT expr             { ACT($$ = ctx.SetRange($1, $3)); NODE($$, skRange, NONE, $1.Node, $3.Node); }
    ;

/* A variable, and what is reached from it: elements, fields, pointed-to values. */
designator
    : T_IDENT                        { ACT($$ = ctx.Name($1)); NODE($$, skName, IDENT($1)); }
    | designator '[' index_list ']'  { int place = $1.Node; int indexes = $3.Node; ACT($$ = ctx.Index($1, $3)); INDEX($$, place, indexes); }
    | designator '.' T_IDENT         { int place = $1.Node; ACT($$ = ctx.Field($1, $3)); NODE($$, skField, IDENT($3), place); }
    | designator '^'                 { int place = $1.Node; ACT($$ = ctx.Deref($1)); NODE($$, skDeref, NONE, place); }
    ;

/* No argument, or arguments separated by commas. */
arg_list
    : %empty                         { $$ = ctx.ArgsEmpty(); $$.Node = 0; }
    | args
    ;

args
    : arg                            { int arg = $1.Node; $$ = ctx.ArgsFirst($1); LIST($$, skArgs, 0, arg); }
    | args ',' arg                   { int list = $1.Node; $$ = ctx.ArgsAppend($1, $3); LIST($$, skArgs, list, $3.Node); }
    ;

/* A value with a width and decimal places is taken by str only. */
arg
    : expr
    | arg ':' expr                   { int item = $1.Node; ACT($$ = ctx.OutputWidth($1, $3)); WIDTH($$, item, $3.Node); }
    ;

index_list
    : expr                           { int index = $1.Node; ACT($$ = ctx.IndexFirst($1)); LIST($$, skArgs, 0, index); }
    | index_list ',' expr            { int list = $1.Node; ACT($$ = ctx.IndexNext($1, $3)); LIST($$, skArgs, list, $3.Node); }
    ;

%%

int PascalParse(TParseContext &AContext, void *AScanner)
{
    return pascal_parse(AContext, AScanner);
}

QString PascalTokenName(int AToken)
{
    if (AToken == 0)
        return QStringLiteral("end");
    const int symbol = YYTRANSLATE(AToken);
    return QString::fromLatin1(yytname[symbol]);
}
