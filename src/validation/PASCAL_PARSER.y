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
}

%token T_NOT T_OR T_AND T_DIV T_MOD T_LTGT T_GE T_LE T_NE T_ASSIGN T_DOTDOT
%token T_REAL T_BOOL T_HEX T_IDENT T_INT T_STRING
%token T_READLN T_WRITELN T_READ T_WRITE T_ILLEGAL
%token T_NEW T_DISPOSE T_BREAK T_CONTINUE T_EXIT
%token T_NIL T_XOR T_SHL T_SHR T_IN T_PLUSEQ T_MINUSEQ T_STAREQ T_SLASHEQ T_POWER

%%

statement
    : item_list                      { ACT(ctx.Statement($1)); }
    | input_stmt semis               { ACT(ctx.CheckMode({yymInput, yymAssign, yymFuncCall})); }
    | output_stmt semis              { ACT(ctx.CheckMode({yymOutput, yymAssign, yymFuncCall})); }
    | value_list                     { ACT(ctx.ValueList($1)); }
    ;

/* Case values: a range, or several values and ranges separated by commas. */
value_list
    : expr T_DOTDOT expr             { ACT($$ = ctx.ValueRange($1, $3)); }
    | expr ',' value                 { ACT($$ = ctx.ValueNext(ctx.ValueSingle($1), $3)); }
    | value_list ',' value           { ACT($$ = ctx.ValueNext($1, $3)); }
    ;

value
    : expr                           { ACT($$ = ctx.ValueSingle($1)); }
    | expr T_DOTDOT expr             { ACT($$ = ctx.ValueRange($1, $3)); }
    ;

semis
    : %empty
    | semis ';'
    ;

/* Statements separated by ";", any of them empty: assignments, calls, jumps. */
item_list
    : item                           { $$ = ctx.ItemFirst($1); }
    | item_list ';' item             { $$ = ctx.ItemNext($1, $3); }
    ;

item
    : %empty                         { $$ = ctx.EmptyItem(); }
    | designator T_ASSIGN expr       { ACT($$ = ctx.Assign($1, $3)); }
    | designator T_PLUSEQ expr       { ACT($$ = ctx.OpAssign($1, '+', $3)); }
    | designator T_MINUSEQ expr      { ACT($$ = ctx.OpAssign($1, '-', $3)); }
    | designator T_STAREQ expr       { ACT($$ = ctx.OpAssign($1, '*', $3)); }
    | designator T_SLASHEQ expr      { ACT($$ = ctx.OpAssign($1, '/', $3)); }
    | expr                           { $$ = ctx.ExprItem($1); }
    | T_BREAK                        { ACT($$ = ctx.BreakStmt()); }
    | T_CONTINUE                     { ACT($$ = ctx.ContinueStmt()); }
    | T_EXIT                         { $$ = ctx.JumpItem(); }
    | T_NEW '(' expr ')'             { ACT($$ = ctx.PointerProc($3, "New")); }
    | T_DISPOSE '(' expr ')'         { ACT($$ = ctx.PointerProc($3, "Dispose")); }
    ;

input_stmt
    : T_READLN '(' input_list ')'
    | T_READ '(' input_list ')'
    | T_READLN '(' ')'
    | T_READLN
    | T_READ '(' ')'
    | T_READ
    ;

input_list
    : input_item
    | input_list ',' input_item
    ;

input_item
    : designator                     { ACT(ctx.InputItem($1)); }
    ;

output_stmt
    : T_WRITELN '(' output_list ')'
    | T_WRITE '(' output_list ')'
    | T_WRITELN '(' ')'
    | T_WRITE '(' ')'
    | T_WRITELN
    | T_WRITE
    ;

/* ":" binds tighter than ","; the items after a comma form the right part. */
output_list
    : output_item
    | output_item ',' output_list    { ACT($$ = ctx.OutputList($1, $3)); }
    ;

output_item
    : expr                           { ACT($$ = ctx.OutputItem($1)); }
    | output_item ':' expr           { ACT($$ = ctx.OutputWidth($1, $3)); }
    ;

expr
    : simple
    | expr '=' simple                { ACT($$ = ctx.Compare($1, $3)); }
    | expr T_NE simple               { ACT($$ = ctx.Compare($1, $3)); }
    | expr T_LTGT simple             { ACT($$ = ctx.Compare($1, $3)); }
    | expr T_GE simple               { ACT($$ = ctx.Compare($1, $3)); }
    | expr T_LE simple               { ACT($$ = ctx.Compare($1, $3)); }
    | expr T_IN simple               { ACT($$ = ctx.InSet($1, $3)); }
    ;

simple
    : term
    | simple '+' term                { ACT($$ = ctx.Add($1, $3)); }
    | simple '-' term                { ACT($$ = ctx.Arith($1, $3, '-')); }
    | simple T_OR term               { ACT($$ = ctx.Logic($1, $3, "or")); }
    | simple T_XOR term              { ACT($$ = ctx.Logic($1, $3, "xor")); }
    ;

term
    : factor
    | term '*' factor                { ACT($$ = ctx.Arith($1, $3, '*')); }
    | term '/' factor                { ACT($$ = ctx.Divide($1, $3)); }
    | term T_DIV factor              { ACT($$ = ctx.DivMod($1, $3, "div")); }
    | term T_MOD factor              { ACT($$ = ctx.DivMod($1, $3, "mod")); }
    | term T_AND factor              { ACT($$ = ctx.Logic($1, $3, "and")); }
    | term T_SHL factor              { ACT($$ = ctx.DivMod($1, $3, "shl")); }
    | term T_SHR factor              { ACT($$ = ctx.DivMod($1, $3, "shr")); }
    ;

factor
    : power
    | '-' factor                     { ACT($$ = ctx.Negate($2, "-")); }
    | '+' factor                     { ACT($$ = ctx.Negate($2, "+")); }
    | T_NOT factor                   { ACT($$ = ctx.Not($2)); }
    | '@' designator                 { ACT($$ = ctx.AddressOf($2)); }
    | '(' expr ')'                   { $$ = ctx.Bracketed($2); }
    ;

/* "**" (unit math) binds tighter than the signs and groups to the right. */
power
    : primary
    | primary T_POWER power          { ACT($$ = ctx.Power($1, $3)); }
    ;

primary
    : T_INT                          { $$ = ctx.IntLiteral($1); }
    | T_HEX                          { $$ = ctx.IntLiteral($1); }
    | T_REAL                         { $$ = ctx.RealLiteral(); }
    | T_BOOL                         { $$ = ctx.BoolLiteral(); }
    | T_NIL                          { $$ = ctx.NilLiteral(); }
    | T_STRING                       { $$ = ctx.StringLiteral($1); }
    | designator                     { ACT($$ = ctx.DesignatorExpr($1)); }
    | T_IDENT '(' arg_list ')'       { ACT($$ = ctx.Call($1, $3)); }
    | '[' ']'                        { $$ = ctx.SetEmpty(); }
    | '[' set_list ']'               { $$ = $2; }
    ;

/* The elements of a set: values and ranges of one ordinal type. */
set_list
    : set_item                       { ACT($$ = ctx.SetFirst($1)); }
    | set_list ',' set_item          { ACT($$ = ctx.SetNext($1, $3)); }
    ;

set_item
    : expr                           { ACT($$ = ctx.SetElement($1, $1)); }
    | expr T_DOTDOT expr             { ACT($$ = ctx.SetRange($1, $3)); }
    ;

/* A variable, and what is reached from it: elements, fields, pointed-to values. */
designator
    : T_IDENT                        { ACT($$ = ctx.Name($1)); }
    | designator '[' index_list ']'  { ACT($$ = ctx.Index($1, $3)); }
    | designator '.' T_IDENT         { ACT($$ = ctx.Field($1, $3)); }
    | designator '^'                 { ACT($$ = ctx.Deref($1)); }
    ;

/* No argument, or arguments separated by commas. */
arg_list
    : %empty                         { $$ = ctx.ArgsEmpty(); }
    | args
    ;

args
    : arg                            { $$ = ctx.ArgsFirst($1); }
    | args ',' arg                   { $$ = ctx.ArgsAppend($1, $3); }
    ;

/* A value with a width and decimal places is taken by str only. */
arg
    : expr
    | arg ':' expr                   { ACT($$ = ctx.OutputWidth($1, $3)); }
    ;

index_list
    : expr                           { ACT($$ = ctx.IndexFirst($1)); }
    | index_list ',' expr            { ACT($$ = ctx.IndexNext($1, $3)); }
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
