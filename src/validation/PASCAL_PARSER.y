/* Grammar of flowchart statements with the type checks of every rule. Pure: the parse keeps
   its state in the TParseContext it is given. The statement kinds all share one start symbol;
   the mode is checked once the whole text has been reduced. */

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

/* Runs one action; a failed check ends the parse once the action is done. */
#define ACT(action)          \
    do {                     \
        action;              \
        if (ctx.Aborted())   \
            YYABORT;         \
    } while (0)
}

%token T_NOT T_OR T_AND T_DIV T_MOD T_LTGT T_GE T_LE T_NE T_ASSIGN T_DOTDOT
%token T_REAL T_BOOL T_HEX T_IDENT T_INT T_STRING
%token T_READLN T_WRITELN T_READ T_WRITE T_ILLEGAL
%token T_SIN T_COS T_TAN T_COTAN T_SQR T_EXP T_LN T_ABS T_SQRT T_LENGTH T_RANDOM T_TRUNC
%token T_NEW T_DISPOSE T_BREAK T_CONTINUE T_EXIT
%token T_ASSIGNFILE T_RESET T_REWRITE T_APPEND T_CLOSE T_EOF T_EOLN
%token T_SETLENGTH T_NIL T_ORD T_CHR T_PI

/* A lone identifier inside "length(...)" is the variable form, and "random(-" with a lone
   integer is the negative form: the shorter reading yields to the closing bracket. */
%precedence PREFER_SHIFT
%precedence ')'
/* The right operand of "div" and "mod" runs to the end of the arithmetic expression. */
%precedence DIV_RIGHT
%precedence '+' '-'
%precedence '*' '/'
/* "not" applies to everything after it up to the enclosing bracket or the end. */
%precedence NOT_RIGHT
%left T_OR
%left T_AND

%%

statement
    : assign_list   { ACT(ctx.CheckMode({yymAssign})); }
    | condition     { ACT(ctx.CheckMode({yymCondition})); }
    | input_stmt    { ACT(ctx.CheckMode({yymInput})); }
    | output_stmt   { ACT(ctx.CheckMode({yymOutput})); }
    | case_range    { ACT(ctx.CheckMode({yymCaseValue})); }
    | expr_list     { ACT(ctx.CheckMode({yymFor, yymCase, yymCaseValue, yymReturn, yymVarSize})); }
    | call_stmt     { ACT(ctx.CheckMode({yymFuncCall, yymReturn})); }
    ;

call_stmt
    : T_BREAK       { ACT(ctx.BreakStmt()); }
    | T_EXIT
    | T_CONTINUE    { ACT(ctx.ContinueStmt()); }
    | func_call
    | call_stmt ';'
    ;

/* Assignments separated by ";", any of them empty. */
assign_list
    : assign_item
    | assign_list ';' assign_item
    ;

assign_item
    : %empty                         { $$ = TYYValue{-2, -1, -1, 0}; }
    | var_ref T_ASSIGN expr          { ACT(ctx.AssignVar($1, $3)); }
    | var_ref '^' T_ASSIGN expr      { ACT(ctx.AssignDeref($1, $4)); }
    | array_elem T_ASSIGN expr       { ACT(ctx.AssignPart($1, $3)); }
    | field_ref T_ASSIGN expr        { ACT(ctx.AssignPart($1, $3)); }
    | var_ref T_ASSIGN condition     { ACT(ctx.AssignCondition($1)); }
    ;

input_stmt
    : T_READLN '(' input_list ')'
    | T_READ '(' input_list ')'
    | T_READLN '(' ')'
    | T_READLN
    | T_READ '(' ')'
    | T_READ
    | input_stmt ';'
    ;

input_list
    : input_item
    | input_item ',' input_list
    ;

input_item
    : var_ref       { ACT(ctx.InputVar($1)); }
    | var_ref '^'   { ACT(ctx.InputDeref($1)); }
    | array_elem    { ACT(ctx.InputElem($1)); }
    ;

output_stmt
    : T_WRITELN '(' output_list ')'
    | T_WRITE '(' output_list ')'
    | T_WRITELN '(' ')'
    | T_WRITE '(' ')'
    | T_WRITELN
    | T_WRITE
    | output_stmt ';'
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

/* Arithmetic: "+" and "-" below "*" and "/", both to the left; "div" and "mod" take the
   operand before them and the whole rest of the arithmetic expression after them. */
expr
    : term %prec DIV_RIGHT
    | expr '+' term                  { ACT($$ = ctx.Add($1, $3)); }
    | expr '-' term                  { ACT($$ = ctx.SubtractMultiply($1, $3)); }
    ;

term
    : factor
    | term '*' factor                { ACT($$ = ctx.SubtractMultiply($1, $3)); }
    | term '/' factor                { ACT($$ = ctx.Divide($1, $3)); }
    ;

factor
    : '-' factor                     { ACT($$ = ctx.Negate($2)); }
    | operand
    ;

operand
    : primary
    | primary T_DIV expr %prec DIV_RIGHT { ACT($$ = ctx.DivMod($1, $3, "div")); }
    | primary T_MOD expr %prec DIV_RIGHT { ACT($$ = ctx.DivMod($1, $3, "mod")); }
    ;

primary
    : T_INT %prec PREFER_SHIFT       { $$ = ctx.IntLiteral(); }
    | T_REAL                         { $$ = ctx.RealLiteral(); }
    | T_BOOL                         { $$ = ctx.BoolLiteral(); }
    | T_NIL                          { $$ = ctx.NilLiteral(); }
    | var_ref %prec PREFER_SHIFT     { ACT($$ = ctx.VarExpr($1)); }
    | func_call                      { $$ = ctx.PartExpr($1); }
    | array_elem                     { $$ = ctx.PartExpr($1); }
    | T_STRING                       { $$ = ctx.StringLiteral($1); }
    | T_HEX                          { $$ = ctx.IntLiteral(); }
    | field_ref                      { $$ = ctx.PartExpr($1); }
    | T_PI                           { $$ = ctx.RealLiteral(); }
    | common_primary
    ;

/* The same arithmetic at the start of a statement, where a call standing alone is a call
   statement and not an expression. */
expr_nc
    : term_nc %prec DIV_RIGHT
    | expr '+' term                  { ACT($$ = ctx.Add($1, $3)); }
    | expr '-' term                  { ACT($$ = ctx.SubtractMultiply($1, $3)); }
    ;

term_nc
    : factor_nc
    | term '*' factor                { ACT($$ = ctx.SubtractMultiply($1, $3)); }
    | term '/' factor                { ACT($$ = ctx.Divide($1, $3)); }
    ;

factor_nc
    : '-' factor                     { ACT($$ = ctx.Negate($2)); }
    | operand_nc
    ;

operand_nc
    : primary_nc
    | primary T_DIV expr %prec DIV_RIGHT { ACT($$ = ctx.DivMod($1, $3, "div")); }
    | primary T_MOD expr %prec DIV_RIGHT { ACT($$ = ctx.DivMod($1, $3, "mod")); }
    ;

primary_nc
    : T_INT                          { $$ = ctx.IntLiteral(); }
    | T_REAL                         { $$ = ctx.RealLiteral(); }
    | T_BOOL                         { $$ = ctx.BoolLiteral(); }
    | T_NIL                          { $$ = ctx.NilLiteral(); }
    | var_ref                        { ACT($$ = ctx.VarExpr($1)); }
    | array_elem                     { $$ = ctx.PartExpr($1); }
    | T_STRING                       { $$ = ctx.StringLiteral($1); }
    | T_HEX                          { $$ = ctx.IntLiteral(); }
    | field_ref                      { $$ = ctx.PartExpr($1); }
    | T_PI                           { $$ = ctx.RealLiteral(); }
    | common_primary
    ;

common_primary
    : var_ref '^'                    { ACT($$ = ctx.DerefExpr($1)); }
    | '@' var_ref                    { ACT($$ = ctx.AddressOfVar($2)); }
    | '@' array_elem                 { $$ = ctx.AddressOfPart($2); }
    | '@' field_ref                  { $$ = ctx.AddressOfPart($2); }
    | '(' expr ')'                   { $$ = $2; }
    ;

/* Comparisons do not chain; "and" binds tighter than "or". */
condition
    : T_NOT condition %prec NOT_RIGHT
    | condition T_AND condition
    | condition T_OR condition
    | expr '=' expr                  { ACT(ctx.Equality($1, $3)); }
    | expr T_LTGT expr               { ACT(ctx.Ordering($1, $3)); }
    | expr T_GE expr                 { ACT(ctx.Ordering($1, $3)); }
    | expr T_LE expr                 { ACT(ctx.Ordering($1, $3)); }
    | expr T_NE expr                 { ACT(ctx.Equality($1, $3)); }
    | '(' condition ')'
    ;

name
    : T_IDENT                        { ACT($$ = ctx.Name($1)); }
    ;

var_ref
    : name                           { ACT($$ = ctx.VarRef($1)); }
    ;

func_call
    : name '(' arg_list ')'                  { ACT($$ = ctx.UserCall($1, $3)); }
    | T_NEW '(' expr ')'                     { ACT($$ = ctx.PointerProc($3, "New")); }
    | T_DISPOSE '(' expr ')'                 { ACT($$ = ctx.PointerProc($3, "Dispose")); }
    | T_SIN '(' expr ')'                     { ACT($$ = ctx.RealFunc($3, "Sin")); }
    | T_COS '(' expr ')'                     { ACT($$ = ctx.RealFunc($3, "Cos")); }
    | T_TAN '(' expr ')'                     { ACT($$ = ctx.RealFunc($3, "Tan")); }
    | T_COTAN '(' expr ')'                   { ACT($$ = ctx.RealFunc($3, "Cotan")); }
    | T_ABS '(' expr ')'                     { ACT($$ = ctx.AbsFunc($3)); }
    | T_SQRT '(' expr ')'                    { ACT($$ = ctx.RealFunc($3, "Sqrt")); }
    | T_LN '(' expr ')'                      { ACT($$ = ctx.RealFunc($3, "Ln")); }
    | T_EXP '(' expr ')'                     { ACT($$ = ctx.RealFunc($3, "Exp")); }
    | T_LENGTH '(' expr ')'                  { ACT($$ = ctx.LengthExpr($3)); }
    | T_LENGTH '(' var_ref ')'               { ACT($$ = ctx.LengthVar($3)); }
    | T_RANDOM '(' '-' T_INT ')'             { ACT($$ = ctx.RandomNegative()); }
    | T_RANDOM '(' expr ')'                  { ACT($$ = ctx.RandomFunc($3)); }
    | T_SQR '(' expr ')'                     { ACT($$ = ctx.SqrFunc($3)); }
    | T_TRUNC '(' expr ')'                   { ACT($$ = ctx.TruncFunc($3)); }
    | T_ASSIGNFILE '(' var_ref ',' expr ')'  { ACT($$ = ctx.AssignFile($3, $5)); }
    | T_CLOSE '(' var_ref ')'                { ACT($$ = ctx.FileProc($3, "Close")); }
    | T_RESET '(' var_ref ')'                { ACT($$ = ctx.FileProc($3, "Reset")); }
    | T_REWRITE '(' var_ref ')'              { ACT($$ = ctx.FileProc($3, "Rewrite")); }
    | T_APPEND '(' var_ref ')'               { ACT($$ = ctx.FileProc($3, "Append")); }
    | T_EOF '(' var_ref ')'                  { ACT($$ = ctx.FileFunc($3, "Eof")); }
    | T_EOLN '(' var_ref ')'                 { ACT($$ = ctx.FileFunc($3, "Eoln")); }
    | T_SETLENGTH '(' var_ref ',' expr ')'   { ACT($$ = ctx.SetLength($3, $5)); }
    | T_ORD '(' expr ')'                     { ACT($$ = ctx.OrdFunc($3)); }
    | T_CHR '(' expr ')'                     { ACT($$ = ctx.ChrFunc($3)); }
    ;

/* No argument, or arguments separated by commas. */
arg_list
    : %empty                         { $$ = ctx.ArgsEmpty(); }
    | args
    ;

args
    : expr                           { $$ = ctx.ArgsFirst($1); }
    | args ',' expr                  { $$ = ctx.ArgsAppend($1, $3); }
    ;

field_ref
    : var_ref '.' name               { ACT($$ = ctx.FieldOfVar($1, $3)); }
    | var_ref '^' '.' name           { ACT($$ = ctx.FieldOfDeref($1, $4)); }
    | array_elem '.' name            { ACT($$ = ctx.FieldOfElem($1, $3)); }
    | field_ref '^'                  { ACT($$ = ctx.DerefPart($1)); }
    ;

index_list
    : expr                           { ACT($$ = ctx.IndexFirst($1)); }
    | index_list ',' expr            { ACT($$ = ctx.IndexNext($1, $3)); }
    ;

array_elem
    : var_ref '[' index_list ']'     { ACT($$ = ctx.ArrayElem($1, $3)); }
    | array_elem '^'                 { ACT($$ = ctx.DerefPart($1)); }
    ;

/* An expression list; a call standing alone may start it only when more follows. */
expr_list
    : expr_nc                        { ACT(ctx.SingleExpr($1)); }
    | lone_call ',' expr             { ACT(ctx.ListItem($3)); }
    | expr_list ',' expr             { ACT(ctx.ListItem($3)); }
    ;

lone_call
    : func_call                      { $$ = ctx.PartExpr($1); ACT(ctx.SingleExpr($$)); }
    ;

/* A range of case values; a comma after ".." belongs to the list on its right. */
case_range
    : expr_list T_DOTDOT range_end
    | lone_call T_DOTDOT range_end
    ;

range_end
    : expr                           { ACT(ctx.SingleExpr($1)); }
    | range_end ',' expr             { ACT(ctx.ListItem($3)); }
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
