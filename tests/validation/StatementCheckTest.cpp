/*
 * Feeds short Pascal texts to a statement parser and compares the verdict and the exact error text
 * with the expected ones. A row names a grammar mode, a text and a verdict, plus the message when
 * the text must be refused; CheckAll passes rows to Check, which parses the text and then asks the
 * same parser for its message. Blocks, loops and functions around a text are set beforehand with
 * CheckIn, and that place holds for the rows after it until the next CheckIn. Verdicts also rest
 * on the types of the identifiers the fixture supplies, so a changed declaration there can turn
 * rows here. Later tests call the parser directly to look at the state it keeps between
 * statements.
 */
#include "validation/ValidationFixture.h"

#include "services/LocalizationManager.h"
#include "validation/TeachingRules.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so a place set with CheckIn in one test
// has to be set again in another that needs it. Within one test the rows share FParser and run in
// the order written.
class StatementCheckTest : public TValidationFixture
{
protected:
    // Uses EXPECT checks only, so a failing row is reported and the rows after it still run. The
    // row itself is streamed into the failure text, because the line number reported is the one in
    // here and not that of the row.
    void Check(const TStatementCase &ACase)
    {
        // Parse comes first because GetErrMsg tells about the latest statement this parser took;
        // another Parse on FParser between the two would replace the message being tested.
        const bool valid = FParser->Parse(QString::fromUtf8(ACase.Text), ACase.Mode);
        // The parser's message is printed as well, so when a text that should pass is refused the
        // log tells why.
        EXPECT_EQ(valid, ACase.Valid)
            << ACase << " message: " << FParser->GetErrMsg().toStdString();
        // The message counts only when a refusal was both expected and given. With a wrong verdict
        // the check above has already failed, and a second failure about the text would add
        // nothing. For a row expected to pass, the message is not looked at.
        if (!ACase.Valid && !valid) {
            // The whole text is compared, so quotes, capitals and the \r\n inside some messages
            // matter. A refused row with an empty message demands an empty message; it does not
            // mean that any message will do.
            EXPECT_EQ(FParser->GetErrMsg(), QString::fromUtf8(ACase.Message)) << ACase;
        }
    }
    // The initializer list lets a test write its rows as plain braces, with the message left out
    // where the text is accepted.
    void CheckAll(std::initializer_list<TStatementCase> ACases)
    {
        for (const TStatementCase &testCase : ACases)
            Check(testCase);
    }
};

// The rules run one way: an integer goes into a real (r := i) and a char into a string (s := c),
// while i := 1.5 is refused. The target is judged before the value: N := i = 1 is reported as an
// operation on a constant, although a boolean would not fit an integer either.
TEST_F(StatementCheckTest, Assignments)
{
    // A type clash names the target first and the value second, so i := 1.5 gives "integer and
    // real". Where two operands clash inside the value, they are named instead: i := s * 2 gives
    // "string and integer". Two chars joined make a string, which is why i := 'a' + 'b' reports a
    // string. Empty text and doubled semicolons count as empty statements and pass.
    CheckAll({
        {yymAssign, "", true},
        {yymAssign, ";", true},
        {yymAssign, "i := 1; j := 2;", true},
        {yymAssign, "i:=1;;j:=2", true},
        {yymAssign, "r := i", true},
        {yymAssign, "s := c", true},
        {yymAssign, "s := s + 'ab'", true},
        {yymAssign, "b := i = 1", true},
        {yymAssign, "b := (i < j) and not (r = 1.5)", true},
        {yymAssign, "p^ := 5", true},
        {yymAssign, "p := nil", true},
        {yymAssign, "p := @i", true},
        {yymAssign, "pt.x := 1", true},
        {yymAssign, "pp^.y := 2.5", true},
        {yymAssign, "pt.x := pp^.x", true},
        {yymAssign, "col := green", true},
        {yymAssign, "i := N * 2 + K", true},
        {yymAssign, "s := MSG", true},
        {yymAssign, "i := i div 2 mod 3", true},
        {yymAssign, "i := $FF", true},
        {yymAssign, "r := pi", true},
        {yymAssign, "r := -r * 2", true},
        {yymAssign, "i = 1", false, "Invalid syntax of assign statement"},
        {yymAssign, "i := ", false, "Invalid syntax of assign statement"},
        {yymAssign, "x := 1", false, "Unknown identifier \"x\""},
        {yymAssign, "N := 1", false, "Invalid operation on constant \"N\""},
        {yymAssign, "N := i = 1", false, "Invalid operation on constant \"N\""},
        {yymAssign, "N^ := 1", false, "Invalid operation on constant \"N\""},
        {yymAssign, "f := 1", false, "Invalid operation on variable \"f\""},
        {yymAssign, "red := 1", false, "Invalid assignment to enumeration value \"red\""},
        {yymAssign, "i := 1.5", false, "Incompatible types: integer and real"},
        {yymAssign, "i := 'a' + 'b'", false, "Incompatible types: integer and string"},
        {yymAssign, "s := 'a' + 'b'", true},
        {yymAssign, "s := s + c", true},
        {yymAssign, "i := +1", true},
        {yymAssign, "r := 3.", true},
        {yymAssign, "s := 'it''s'", true},
        {yymAssign, "c := #65", true},
        {yymAssign, "i := 1 { one }", true},
        {yymAssign, "i :=\t1", true},
        {yymAssign, "a := a", true},
        {yymAssign, "a := 1", false, "Incompatible types: array and integer"},
        {yymAssign, "i := i div 0", false, "Division by zero"},
        {yymAssign, "i := i + s", false, "Incompatible types: integer and string"},
        {yymAssign, "i := pt", false, "Incompatible types: integer and TPoint"},
        {yymAssign, "i := a", false, "Incompatible types: integer and array"},
        {yymAssign, "b := i", false, "Incompatible types: boolean and integer"},
        {yymAssign, "i := i = 1", false, "Incompatible types: integer and boolean"},
        {yymAssign, "p^ := 1.5", false, "Incompatible types: ^integer and real"},
        {yymAssign, "a[1] := 'x'", false, "Incompatible types: integer and char"},
        {yymAssign, "pt.x := 1.5", false, "Incompatible types: integer and real"},
        {yymAssign, "i^ := 1", false, "Variable \"i\" is not of pointer type"},
        {yymAssign, "i := -s", false, "Incompatible type (string) of argument of \"-\" operator"},
        {yymAssign, "i := r mod 2", false,
         "Incompatible type (real) of argument of \"mod\" operator"},
        {yymAssign, "i := 2 div r", false,
         "Incompatible type (real) of argument of \"div\" operator"},
        {yymAssign, "i := s * 2", false, "Incompatible types: string and integer"},
        {yymAssign, "r := s / 2", false, "Incompatible types: string and integer"},
        {yymAssign, "i", false, "Invalid syntax of assign statement"},
    });
}

// Forms the compiler takes that the first grammar lacked.
TEST_F(StatementCheckTest, SetsShiftsAndCompoundAssignments)
{
    // The operator decides the result type: i /= 2 yields a real and cannot go back into i, while
    // r /= 2 can; 2 ** 3 stays an integer, but r ** 2 is real. In i in ['a', 1] the clash is
    // between the elements, hence "char and integer" although i is an integer. The fixed array a
    // and the dynamic dyn do not mix either way, and the message calls both just "array".
    CheckAll({
        {yymCondition, "c in ['a'..'z', '_']", true},
        {yymCondition, "i in [1, 3, 5..7]", true},
        {yymCondition, "col in [red, blue]", true},
        {yymCondition, "i in []", true},
        {yymCondition, "c in [1, 2]", false, "Incompatible types: char and integer"},
        {yymCondition, "i in ['a', 1]", false, "Incompatible types: char and integer"},
        {yymCondition, "r in [1]", false, "Incompatible types: real and integer"},
        {yymCondition, "i in i", false, "Incompatible types: set and integer"},
        {yymAssign, "i := [1]", false, "Incompatible types: integer and unknown"},
        {yymAssign, "i := i shl 2 shr 1", true},
        {yymAssign, "i := r shl 1", false,
         "Incompatible type (real) of argument of \"shl\" operator"},
        {yymAssign, "i += 1; r *= 2; r /= 2; s += 'x'", true},
        {yymAssign, "i /= 2", false, "Incompatible types: integer and real"},
        {yymAssign, "s -= 'x'", false, "Incompatible types: string and char"},
        {yymAssign, "i := high(a) + low(s); c := high(c)", true},
        {yymAssign, "p := @r; pp := @i", true},
        {yymAssign, "i := 2 ** 3; r := r ** 0.5", true},
        {yymAssign, "i := r ** 2", false, "Incompatible types: integer and real"},
        {yymAssign, "col := TColor(i); c := char(65); i := integer(c)", true},
        {yymAssign, "i := integer(s)", false, "Incompatible types: integer and string"},
        {yymAssign, "f := f", true},
        {yymAssign, "f := s", false, "Invalid operation on variable \"f\""},
        {yymAssign, "c := s[0]", false, "The characters of string \"s\" are counted from 1"},
        {yymAssign, "a := dyn", false, "Incompatible types: array and array"},
        {yymAssign, "dyn := a", false, "Incompatible types: array and array"},
        {yymAssign, "dyn := dyn", true},
        // Decisions and loops have blocks of their own.
        {yymAssign, "while i > 0 do i := i - 1", false,
         "Draw decisions and loops with their own blocks (If, While, Repeat, For, Case) rather "
         "than writing them in an instruction"},
        {yymFuncCall, " Begin show(1) end", false,
         "Draw decisions and loops with their own blocks (If, While, Repeat, For, Case) rather "
         "than writing them in an instruction"},
        {yymAssign, "format := 1", false, "Unknown identifier \"format\""},
        {yymFuncCall, "(show(1))", true},
        {yymFuncCall, "str(r:0:2, s)", true},
        {yymFuncCall, "show(i:2)", false, "Invalid syntax of function call"},
        {yymAssign, "halt; halt(1)", true},
        {yymCondition, "if i > 0", false, "Invalid syntax of condition statement"},
    });
    // The list starts with the block that holds the text and goes on with the blocks around it.
    // Here an instruction block sits in a While, so break is accepted as the second statement of
    // an assignment text.
    CheckIn({blInstr, blWhile});
    Check({yymAssign, "i := i + 1; break", true});
    // Inside sum, a and b mean its parameters. The global a is an array and b a boolean, so result
    // := a + b could not pass with those. The name result takes the function's integer type, which
    // the refused char shows.
    CheckIn({blInstr}, QStringLiteral("sum"));
    Check({yymAssign, "result := a + b", true});
    Check({yymAssign, "result := 'x'", false, "Incompatible types: integer and char"});
    // show gives no value, so result is not a known name inside it.
    CheckIn({blInstr}, QStringLiteral("show"));
    Check({yymAssign, "result := 1", false, "Unknown identifier \"result\""});
    // An open array parameter cannot be assigned as a whole, not even from an array that fill
    // accepts as its argument, but a single element can be, starting at index 0.
    CheckIn({blInstr}, QStringLiteral("fill"));
    Check({yymAssign, "arr := a", false, "Incompatible types: array and array"});
    Check({yymAssign, "arr[0] := 1", true});
    // Leaves the function again: with no function named, the text belongs to the main program,
    // where result is unknown as well.
    CheckIn({blInstr});
    Check({yymAssign, "result := 1", false, "Unknown identifier \"result\""});
}

// Follows a variable through indexes, fields and pointers, where every step has to fit the type
// reached so far. The message tells which step failed: i.x fails since i is no record, pt.w since
// the record lacks that field, and pt^.x since pt is no pointer.
TEST_F(StatementCheckTest, PointersRecordsAndArrays)
{
    // m[1][2] and m[1, 2] reach the same element, while m[1] alone is still an array and does not
    // fit an integer. A string takes one index like a one-dimensional array, so s[1, 2] reports 2
    // indexes where 1 is expected. An array of pointers has to be indexed before ^ is applied,
    // which is why pa^ is refused.
    CheckAll({
        {yymAssign, "a[i] := j", true},
        {yymAssign, "a[a[1]] := 1", true},
        {yymAssign, "m[1, 2] := 3", true},
        {yymAssign, "pts[1].x := 2", true},
        {yymAssign, "v[2] := r", true},
        {yymAssign, "g[1, 2] := i", true},
        {yymAssign, "c := s[1]", true},
        {yymAssign, "i := x", false, "Unknown identifier \"x\""},
        {yymAssign, "i := i.x", false, "Variable \"i\" is not of structural type"},
        {yymAssign, "i := pt.w", false, "Structural type \"TPoint\" doesn't define field \"w\""},
        {yymAssign, "i := pt.nosuch", false,
         "Structural type \"TPoint\" doesn't define field \"nosuch\""},
        {yymAssign, "i := pt^.x", false, "Variable \"pt\" is not of pointer type"},
        {yymAssign, "i := p^.x", false, "Variable \"p\" is not of structural type"},
        {yymAssign, "i := ppa^.x", false, "Invalid pointer operation on array \"ppa\""},
        {yymAssign, "i := pp^.w", false, "Structural type \"TPoint\" doesn't define field \"w\""},
        {yymAssign, "i := a[1].x", false, "Invalid operation on variable \"\""},
        {yymAssign, "i := pts[1].w", false,
         "Structural type \"TPoint\" doesn't define field \"w\""},
        {yymAssign, "i := pt.x^", false, "Incompatible types: integer and pointer"},
        {yymAssign, "i := a[1]^", false, "Incompatible types: integer and pointer"},
        {yymAssign, "i := a[r]", false, "Invalid type (real) of array index"},
        {yymAssign, "i := a[1, s]", false, "Invalid type (string) of array index"},
        {yymAssign, "i := i[1]", false, "Invalid array expression.\r\n\"i\" is not an array"},
        {yymAssign, "i := m[1]", false, "Incompatible types: integer and array"},
        {yymAssign, "i := m[1][2]", true},
        {yymAssign, "i := m[1, 2, 3]", false,
         "Incorrect number (3) of indexes for array \"m\"\r\nExpected number: 2"},
        {yymAssign, "c := s[1, 2]", false,
         "Incorrect number (2) of indexes for array \"s\"\r\nExpected number: 1"},
        {yymAssign, "i := pa^", false, "Invalid pointer operation on array \"pa\""},
        {yymAssign, "i := i^", false, "Variable \"i\" is not of pointer type"},
        {yymAssign, "i := N^", false, "Invalid operation on constant \"N\""},
        {yymAssign, "p := @N", false, "Invalid operation on constant \"N\""},
        {yymAssign, "p := @a[1]", true},
        {yymAssign, "pp := @pt", true},
    });
}

// One index more than the array has dimensions picks a character out of the string found there:
// names[2] is a string and names[2, 1] a char.
TEST_F(StatementCheckTest, ArraysOfStringsGiveStringsAndTheirCharacters)
{
    // With three indexes the message still expects 1, since it counts the dimensions of the array
    // and leaves out the extra character index.
    CheckAll({
        {yymAssign, "names[2] := 'bob'", true},
        {yymAssign, "s := names[2]", true},
        {yymAssign, "c := names[2, 1]", true},
        {yymAssign, "c := names[2]", false, "Incompatible types: char and string"},
        {yymAssign, "c := names[1, 2, 3]", false,
         "Incorrect number (3) of indexes for array \"names\"\r\nExpected number: 1"},
    });
}

// An element of pa has the type ^integer: it takes the pointer p, gives an integer through ^, and
// refuses the plain number 5.
TEST_F(StatementCheckTest, ArraysOfPointersHoldPointers)
{
    CheckAll({
        {yymAssign, "pa[1] := p", true},
        {yymAssign, "i := pa[1]^", true},
        {yymAssign, "pa[1] := 5", false, "Incompatible types: ^integer and integer"},
    });
}

// Fields belong to the elements. pts[1].x is accepted in the record rows above, but without an
// index pts is an array and has no x.
TEST_F(StatementCheckTest, WholeArraysOfRecordsHaveNoFields)
{
    Check({yymAssign, "i := pts.x", false, "Invalid operation on variable \"pts\""});
}

// Covers calls as statements and as values. The place is left as the fixture sets it up, and there
// break and continue are refused; the test on loops further down covers where they are allowed.
TEST_F(StatementCheckTest, Calls)
{
    // Arguments must fit the parameters in number and type: sum(1) and sum(1.5, 2) get the same
    // message. Array elements do not widen as single values do, so total(v) passes with reals
    // while total(a) with integers fails, although r := i is fine. A function named without
    // brackets is still called: r := title fails on its string result, and i := sum on its absent
    // arguments.
    CheckAll({
        {yymFuncCall, "sum(1, 2)", true},
        {yymFuncCall, "sum(1, 2);", true},
        {yymFuncCall, "show(1)", true},
        {yymFuncCall, "title()", true},
        {yymFuncCall, "exit", true},
        {yymFuncCall, "new(p)", true},
        {yymFuncCall, "dispose(pp)", true},
        {yymFuncCall, "fill(a)", true},
        {yymFuncCall, "fill(dyn)", true},
        {yymFuncCall, "assign(f, 'data.txt')", true},
        {yymFuncCall, "reset(f)", true},
        {yymFuncCall, "setlength(dyn, 3)", true},
        {yymFuncCall, "setlength(s, i)", true},
        {yymAssign, "r := half(i) * 2", true},
        {yymAssign, "r := total(v)", true},
        {yymAssign, "i := sum(1, sum(2, 3))", true},
        {yymAssign, "p := getp()", true},
        {yymFuncCall, "break", false, "BREAK not allowed here"},
        {yymFuncCall, "continue", false, "CONTINUE not allowed here"},
        {yymFuncCall, "sum", false, "Invalid list of arguments for function \"sum\""},
        {yymFuncCall, "1", false, "Invalid syntax of function call"},
        {yymFuncCall, "writeln(i)", true},
        {yymFuncCall, "sum(1)", false, "Invalid list of arguments for function \"sum\""},
        {yymFuncCall, "sum(1, 'a')", false, "Invalid list of arguments for function \"sum\""},
        {yymFuncCall, "sum(1.5, 2)", false, "Invalid list of arguments for function \"sum\""},
        // An open array parameter takes a single value too.
        {yymFuncCall, "fill(i)", true},
        {yymFuncCall, "fill(r)", false, "Invalid list of arguments for function \"fill\""},
        {yymFuncCall, "fill(m)", false, "Invalid list of arguments for function \"fill\""},
        {yymAssign, "r := total(a)", false, "Invalid list of arguments for function \"total\""},
        {yymFuncCall, "nosuch(1)", false, "Unknown identifier \"nosuch\""},
        {yymFuncCall, "i(1)", false, "Unknown identifier \"i\""},
        {yymAssign, "i := sum", false, "Invalid list of arguments for function \"sum\""},
        {yymAssign, "r := title", false, "Incompatible types: real and string"},
        {yymAssign, "i := show(1)", false, "Incompatible types: integer and unknown"},
    });
}

// Each statement the compiler takes but the checker refuses for teaching is refused with the
// message that says what to write instead.
TEST_F(StatementCheckTest, TeachingRulesRefuseTheirExamples)
{
    // Goes through the rule table itself, so a rule added there is tested here without a new row.
    // Its example must be refused in the rule's own mode.
    for (const TTeachingRule &rule : TeachingRules) {
        EXPECT_FALSE(FParser->Parse(QString::fromLatin1(rule.Example), rule.Mode)) << rule.Key;
        // The expected text is looked up by key in the same localization manager, so this check
        // follows the loaded wording instead of repeating it.
        EXPECT_EQ(FParser->GetErrMsg(), i18Manager->GetString(QString::fromLatin1(rule.Key)))
            << rule.Key;
        // Needed beside the comparison above: if the lookup and the parser both gave an empty
        // text, the two would be equal and the rule would seem to have a message.
        EXPECT_FALSE(FParser->GetErrMsg().isEmpty()) << rule.Key;
    }
    // A closing semicolon after one call is accepted, as sum(1, 2); shows in the call rows. The
    // refusal starts with a second statement, be it another call or an assignment.
    CheckAll({
        {yymFuncCall, "sum(1, 2); show(1)", false,
         "A function call block holds one call: write assignments in an instruction block and "
         "each call in a block of its own"},
        {yymFuncCall, "show(1); i := 2", false,
         "A function call block holds one call: write assignments in an instruction block and "
         "each call in a block of its own"},
    });
}

// Shows that the loop need not be the nearest block. The places differ only in their outermost
// block, so that block alone decides the verdict.
TEST_F(StatementCheckTest, BreakAndContinueInsideLoops)
{
    for (const TBlockType loop : {blWhile, blRepeat, blFor}) {
        // The If stands between the call and the loop, so the search for a loop has to go on
        // outwards past blocks that are not loops.
        CheckIn({blFuncCall, blIf, loop});
        Check({yymFuncCall, "break", true});
        Check({yymFuncCall, "continue;", true});
    }
    // Case replaces the loop here. It encloses the call as the loops did but does not count as
    // one, so break is refused.
    CheckIn({blFuncCall, blIf, blCase});
    Check({yymFuncCall, "break", false, "BREAK not allowed here"});
}

// A missing first argument breaks the grammar, so it gets the syntax message and not the one about
// a wrong argument list that sum(1) gets.
TEST_F(StatementCheckTest, AnArgumentListNeverStartsWithAComma)
{
    Check({yymFuncCall, "sum(, 1)", false, "Invalid syntax of function call"});
}

// An inner call must hand the outer one a single value and keep its own arguments to itself. If 2
// and 3 were also counted for the outer sum, sum(1, sum(2, 3)) would have too many arguments and
// be refused.
TEST_F(StatementCheckTest, ArgumentsOfNestedCallsStayApart)
{
    // The nested call stands once as the last and once as the first argument, so arguments
    // gathered before it and after it are both covered. In the last row the count is right, but
    // half gives a real where sum wants an integer.
    CheckAll({
        {yymFuncCall, "sum(1, sum(2, 3))", true},
        {yymFuncCall, "sum(sum(2, 3), 1)", true},
        {yymFuncCall, "sum(half(1), 1)", false, "Invalid list of arguments for function \"sum\""},
    });
}

// Standard functions have argument rules of their own and name themselves in the message, unlike
// declared functions, which share one message about the argument list.
TEST_F(StatementCheckTest, StandardFunctions)
{
    // abs and sqr keep the type of their argument: sqr(li) fits i, but sqr(r) is a real and is
    // refused by the assignment, not by the function. inc takes a char as well as an integer, but
    // no real and no constant. In setlength(a, r) both arguments are wrong and the first one
    // decides the message. Only a limit such as -1 is refused for random; without brackets it
    // gives a real.
    CheckAll({
        {yymAssign, "r := sin(i) + cos(r) + tan(1) + cotan(1) + sqrt(2) + ln(r) + exp(d)", true},
        {yymAssign, "i := abs(i) + sqr(li) + trunc(r)", true},
        {yymAssign, "i := length(s) + length(a) + length(MSG + s)", true},
        {yymAssign, "i := random(10) + ord(c) + ord(col)", true},
        {yymAssign, "c := chr(65)", true},
        {yymAssign, "b := eof(f) or eoln(f)", true},
        {yymAssign, "i := round(r) + trunc(i) + ord(i)", true},
        {yymAssign, "inc(i); dec(i, 2); inc(c)", true},
        {yymAssign, "s := copy(s, 1, 3) + upcase(c)", true},
        {yymAssign, "r := random", true},
        {yymAssign, "c := chr(li)", true},
        {yymAssign, "inc(N)", false, "Incompatible argument (integer) for Inc function"},
        {yymAssign, "inc(r)", false, "Incompatible argument (real) for Inc function"},
        {yymAssign, "b := eof(f)", true},
        {yymFuncCall, "new(i)", false, "Incompatible argument for New function"},
        {yymFuncCall, "dispose(1)", false, "Incompatible argument for Dispose function"},
        {yymAssign, "i := abs(s)", false, "Incompatible argument (string) for Abs function"},
        {yymAssign, "i := abs(r)", false, "Incompatible types: integer and real"},
        {yymAssign, "i := length(i)", false, "Incompatible argument (integer) for Length function"},
        {yymAssign, "i := length(i + 1)", false,
         "Incompatible argument (integer) for Length function"},
        {yymAssign, "i := random(-1)", false,
         "random takes a positive limit: random(10) gives 0 to 9"},
        {yymAssign, "i := random(r)", false, "Incompatible argument (real) for Random function"},
        {yymAssign, "i := sqr(s)", false, "Incompatible argument (string) for Sqr function"},
        {yymAssign, "i := sqr(r)", false, "Incompatible types: integer and real"},
        {yymFuncCall, "assign(f, i)", false, "Incompatible argument (integer) for Assign function"},
        {yymFuncCall, "assign(i, 'x')", false,
         "Incompatible argument (integer) for Assign function"},
        {yymFuncCall, "close(i)", false, "Incompatible argument (integer) for Close function"},
        {yymFuncCall, "reset(s)", false, "Incompatible argument (string) for Reset function"},
        {yymFuncCall, "rewrite(r)", false, "Incompatible argument (real) for Rewrite function"},
        {yymFuncCall, "append(c)", false, "Incompatible argument (char) for Append function"},
        {yymAssign, "b := eof(i)", false, "Incompatible argument (integer) for Eof function"},
        {yymAssign, "b := eoln(b)", false, "Incompatible argument (boolean) for Eoln function"},
        {yymFuncCall, "setlength(a, 5)", false,
         "Function SetLength is applicable only to dynamic arrays (with no size declared) or "
         "variables of string type"},
        {yymFuncCall, "setlength(dyn, r)", false,
         "Incompatible argument (real) for Setlength function"},
        {yymFuncCall, "setlength(a, r)", false,
         "Function SetLength is applicable only to dynamic arrays (with no size declared) or "
         "variables of string type"},
        {yymAssign, "i := ord(r)", false, "Incompatible argument (real) for Ord function"},
    });
    // Function is the spelling put into the statement and Name the spelling expected in the
    // message. The error names the function with a capital even when the statement writes it in
    // lower case.
    const struct
    {
        const char *Function, *Name;
    } realFunctions[] = {{"sin", "Sin"},   {"cos", "Cos"}, {"tan", "Tan"}, {"cotan", "Cotan"},
                         {"sqrt", "Sqrt"}, {"ln", "Ln"},   {"exp", "Exp"}};
    for (const auto &function : realFunctions) {
        // For sin this builds r := sin(s), where the string argument must be refused with
        // "Incompatible argument (string) for Sin function".
        const QString text = QStringLiteral("r := %1(s)").arg(QLatin1String(function.Function));
        EXPECT_FALSE(FParser->Parse(text, yymAssign)) << function.Function;
        EXPECT_EQ(FParser->GetErrMsg(),
                  QStringLiteral("Incompatible argument (string) for %1 function")
                      .arg(QLatin1String(function.Name)));
        // Here the argument is fine, since these functions take an integer, but the result is a
        // real. The refusal therefore comes from assigning to i and reads the same for the whole
        // table.
        const QString realText = QStringLiteral("i := %1(i)").arg(QLatin1String(function.Function));
        EXPECT_FALSE(FParser->Parse(realText, yymAssign)) << function.Function;
        EXPECT_EQ(FParser->GetErrMsg(), QStringLiteral("Incompatible types: integer and real"));
    }
}

// A condition must come out as a boolean, so b alone passes while i alone is refused as "boolean
// and integer". Arrays, records and files have no comparison, not even with themselves.
TEST_F(StatementCheckTest, Conditions)
{
    // The operator and binds tighter than a comparison, so i > 0 and j < 10 would group 0 with j;
    // the parser answers with advice on brackets instead of a type error. When a bare not is
    // involved too, the advice about not is given first. Comparing is looser than assigning: c =
    // 'ab' passes here, though c := 'ab' is refused. nil goes with either pointer, but p and pp
    // point to different types and do not compare.
    CheckAll({
        {yymCondition, "i = 1", true},
        {yymCondition, "(i < j) and not (r = 1.5)", true},
        {yymCondition, "i + 1 >= j * 2", true},
        {yymCondition, "i <> j", true},
        {yymCondition, "r > li", true},
        {yymCondition, "i <= 1.5", true},
        {yymCondition, "s = 'a'", true},
        {yymCondition, "'a' = s", true},
        {yymCondition, "c = 'x'", true},
        {yymCondition, "s = MSG", true},
        {yymCondition, "p = nil", true},
        {yymCondition, "nil = pp", true},
        {yymCondition, "b = true", true},
        {yymCondition, "col = red", true},
        {yymCondition, "((i = 1))", true},
        {yymCondition, "b", true},
        {yymCondition, "true", true},
        {yymCondition, "(b)", true},
        {yymCondition, "not b", true},
        {yymCondition, "s < 'b'", true},
        {yymCondition, "b >= b", true},
        {yymCondition, "c = s", true},
        {yymCondition, "c = 'ab'", true},
        {yymCondition, "c >= 'a'", true},
        {yymCondition, "col > red", true},
        {yymCondition, "(i > 0) and (j < 10)", true},
        {yymCondition, "i > 0 and j < 10", false,
         "Put each comparison in brackets: (a > 0) and (b < 10)"},
        {yymCondition, "not i = 1 and j = 2", false,
         "For the opposite of a comparison put it in brackets: not (a > 0)"},
        {yymCondition, "i = 1 and not j = 2 or r = 3", false,
         "For the opposite of a comparison put it in brackets: not (a > 0)"},
        {yymCondition, "i = j = 1", false, "Put each comparison in brackets: (a > 0) and (b < 10)"},
        {yymCondition, "a = a", false, "Invalid comparison"},
        {yymCondition, "pt = pt", false, "Invalid comparison"},
        {yymCondition, "i", false, "Incompatible types: boolean and integer"},
        {yymCondition, "i := 1", false, "Invalid syntax of condition statement"},
        {yymCondition, "f = f", false, "Invalid comparison"},
        {yymCondition, "i <> f", false, "Invalid comparison"},
        {yymCondition, "i = s", false, "Incompatible types: integer and string"},
        {yymCondition, "b = 1", false, "Incompatible types: boolean and integer"},
        {yymCondition, "p = pp", false, "Incompatible types: ^integer and ^TPoint"},
    });
}

// Each argument has to be a place that can be read into: integers, reals, strings and chars pass,
// including an element, a field or the target of a pointer. Booleans, pointers and whole records
// do not.
TEST_F(StatementCheckTest, InputStatements)
{
    // An expression such as i + 1 is no place to store a value, so it fails as syntax and not as a
    // type. N^ is reported as a constant while i^ is reported as no pointer, so the check for
    // constants comes before the one for pointers.
    CheckAll({
        {yymInput, "readln(i)", true},
        {yymInput, "read(i, r, s)", true},
        {yymInput, "readln", true},
        {yymInput, "readln()", true},
        {yymInput, "read", true},
        {yymInput, "read()", true},
        {yymInput, "readln(i);", true},
        {yymInput, "readln(a[1], c)", true},
        {yymInput, "readln(p^)", true},
        {yymInput, "readln(N)", false, "Invalid operation on constant \"N\""},
        {yymInput, "readln(N^)", false, "Invalid operation on constant \"N\""},
        {yymInput, "readln(b)", false, "Invalid input operation on variable \"b\""},
        {yymInput, "readln(p)", false, "Invalid input operation on variable \"p\""},
        {yymInput, "readln(pt)", false, "Invalid input operation on variable \"pt\""},
        {yymInput, "readln(i^)", false, "Variable \"i\" is not of pointer type"},
        {yymInput, "readln(pts[1])", false, "Invalid input operation on variable \"\""},
        {yymInput, "readln(i.x)", false, "Variable \"i\" is not of structural type"},
        {yymInput, "readln(pt.x, pts[1].y)", true},
        {yymInput, "readln(i + 1)", false, "Invalid syntax of input statement"},
        {yymInput, "readln(i", false, "Invalid syntax of input statement"},
        {yymInput, "writeln(i)", false, "Invalid syntax of input statement"},
    });
}

// Elements can be read one at a time, as readln(a[1], c) shows, but not the array at once. pa^
// fails earlier, at the pointer step, and so gets a different message.
TEST_F(StatementCheckTest, WholeArraysAreNotRead)
{
    CheckAll({
        {yymInput, "readln(a)", false, "Invalid input operation on variable \"a\""},
        {yymInput, "readln(v)", false, "Invalid input operation on variable \"v\""},
        {yymInput, "readln(pa^)", false, "Invalid pointer operation on array \"pa\""},
    });
}

// A file may only lead the list: writeln(f, i) writes to f, while in writeln(i, f) it would be a
// value to print and is refused.
TEST_F(StatementCheckTest, OutputStatements)
{
    // Width and decimals after a colon must be integers, and the message names the type of the
    // offending one: i:r reports real, r:s reports string. A call without a result, such as
    // show(1), cannot be printed. Starting with readln is a syntax error in this mode, just as
    // writeln is in input mode.
    CheckAll({
        {yymOutput, "writeln", true},
        {yymOutput, "write()", true},
        {yymOutput, "writeln(i, s, r:5:2)", true},
        {yymOutput, "writeln(f, i)", true},
        {yymOutput, "write('x');", true},
        {yymOutput, "writeln(a[1] : 3, pt.x)", true},
        {yymOutput, "writeln(i, f)", false, "Invalid syntax of output statement"},
        {yymOutput, "writeln(p)", false, "Invalid syntax of output statement"},
        {yymOutput, "writeln(pt)", false, "Invalid syntax of output statement"},
        {yymOutput, "writeln(show(1))", false, "Invalid syntax of output statement"},
        {yymOutput, "writeln(i:r)", false, "Incompatible argument (real) for Writeln function"},
        {yymOutput, "writeln(i:2, r:s)", false,
         "Incompatible argument (string) for Writeln function"},
        {yymOutput, "writeln(x)", false, "Unknown identifier \"x\""},
        {yymOutput, "writeln(", false, "Invalid syntax of output statement"},
        {yymOutput, "readln(i)", false, "Invalid syntax of output statement"},
    });
}

TEST_F(StatementCheckTest, ForBounds)
{
    // The third argument gives the loop variable, and the bounds are checked against its type. The
    // text holds one bound only, so an assignment, a list and an empty text are all refused with
    // the same message.
    CheckIn({blFor}, QString(), QStringLiteral("i"));
    CheckAll({
        {yymFor, "1", true},
        {yymFor, "N + 1", true},
        {yymFor, "li", true},
        {yymFor, "length(s) - 1", true},
        {yymFor, "length(s)", true},
        {yymFor, "r", false, "Incompatible types: integer and real"},
        {yymFor, "'a'", false, "Incompatible types: integer and char"},
        {yymFor, "i := 1", false, "Invalid syntax or type of statement"},
        {yymFor, "1, 2", false, "Invalid syntax or type of statement"},
        {yymFor, "", false, "Invalid syntax or type of statement"},
    });
    // With a char as the loop variable the verdicts turn round: 'a', refused above, is accepted,
    // and 1 is refused.
    CheckIn({blFor}, QString(), QStringLiteral("c"));
    CheckAll({
        {yymFor, "'a'", true},
        {yymFor, "1", false, "Incompatible types: char and integer"},
    });
}

// Checks the selector first and then the values of its branches, which depend on the selector
// given to CheckIn.
TEST_F(StatementCheckTest, CaseSelectorsAndValues)
{
    // A selector needs a type whose values can be listed. Integers, chars, enumerations, strings
    // and comparisons pass, a real does not, and a range belongs to the values and not to the
    // selector.
    CheckAll({
        {yymCase, "i", true},
        {yymCase, "c", true},
        {yymCase, "col", true},
        {yymCase, "i + 1", true},
        {yymCase, "s", true},
        {yymCase, "r", false, "Incompatible types: real and integer"},
        {yymCase, "i = 1", true},
        {yymCase, "ord(c)", true},
        {yymCase, "1..2", false, "Incorrect syntax or type of case statement"},
    });
    // For a Case block the third argument is the selector's text. Values must be constants of its
    // type: N passes and the variable j is refused. The variable r fails on its type before that
    // matters, so it gets the type message. Range ends are compared by value, so 1..5 passes and
    // 5..1 does not.
    CheckIn({blCase}, QString(), QStringLiteral("i"));
    CheckAll({
        {yymCaseValue, "5", true},
        {yymCaseValue, "1..5", true},
        {yymCaseValue, "N", true},
        {yymCaseValue, "-1", true},
        {yymCaseValue, "1, 2", true},
        {yymCaseValue, "1..2, 3", true},
        {yymCaseValue, "1..2, 3..4", true},
        {yymCaseValue, "5..1", false, "The smaller value of a case range comes first: 1..5"},
        {yymCaseValue, "j", false, "Constant expression expected"},
        {yymCaseValue, "'a'", false, "Incompatible types: integer and char"},
        {yymCaseValue, "1..'b'", false, "Incompatible types: integer and char"},
        {yymCaseValue, "r", false, "Incompatible types: real and integer"},
    });
    // The values of an enumeration are its own names; a plain number is refused and the message
    // uses the type's name, TColor.
    CheckIn({blCase}, QString(), QStringLiteral("col"));
    CheckAll({
        {yymCaseValue, "red", true},
        {yymCaseValue, "1", false, "Incompatible types: TColor and integer"},
    });
    // A selector that is no variable compares as an integer.
    CheckIn({blCase}, QString(), QStringLiteral("i + 1"));
    CheckAll({
        {yymCaseValue, "5", true},
        {yymCaseValue, "'a'", false, "Incompatible types: integer and char"},
    });
    // Selector and value are those of the first row that passed above. Only the last argument
    // differs, and it makes the value count as already used in the same Case.
    CheckIn({blCase}, QString(), QStringLiteral("i"), true);
    Check({yymCaseValue, "5", false, "Duplicated case label"});
}

// Return values are checked against the result type of the function that CheckIn names. Here a
// clash names the value first and the function's type second, the other way round from
// assignments.
TEST_F(StatementCheckTest, ReturnValues)
{
    // Inside sum the name i is a local real, hence "real and integer", although the global i is an
    // integer. Empty text and a lone semicolon are refused with different messages: the first asks
    // for a value, the second is not a valid one.
    CheckIn({blReturn}, QStringLiteral("sum"));
    CheckAll({
        {yymReturn, "a + b", true},
        {yymReturn, "1", true},
        {yymReturn, "exit", false, "Invalid return value"},
        {yymReturn, "half(1)", false, "Incompatible types: real and integer"},
        {yymReturn, "i", false, "Incompatible types: real and integer"},
        {yymReturn, "1.5", false, "Incompatible types: real and integer"},
        {yymReturn, "(half(1))", false, "Incompatible types: real and integer"},
        {yymReturn, "tmp", false, "Incompatible types: string and integer"},
        {yymReturn, "i := 1", false, "Invalid return value"},
        {yymReturn, "1, 2", false, "Invalid return value"},
        {yymReturn, "", false, "The function returns a value: write the value to return"},
        {yymReturn, ";", false, "Invalid return value"},
    });
    // An empty return leaves a procedure, or the main program.
    CheckIn({blReturn}, QStringLiteral("show"));
    Check({yymReturn, "", true});
    // half returns a real, and an integer widens to it: 1 passes here, while sum above refused
    // 1.5.
    CheckIn({blReturn}, QStringLiteral("half"));
    CheckAll({
        {yymReturn, "x * 2", true},
        {yymReturn, "1", true},
    });
    // A pointer result takes nil or a pointer to the same type. pp points to a TPoint and is
    // refused.
    CheckIn({blReturn}, QStringLiteral("getp"));
    CheckAll({
        {yymReturn, "nil", true},
        {yymReturn, "p", true},
        {yymReturn, "pp", false, "Incompatible types: ^TPoint and ^integer"},
    });
    // The main program has no result type, so a value clashes with "unknown" and only the empty
    // return is left.
    CheckIn({blReturn});
    Check({yymReturn, "1", false, "Incompatible types: integer and unknown"});
    Check({yymReturn, "", true});
}

// A size must be an integer known without running the program: N + 1 passes because N is a
// constant, while i + 1 and a call to sum do not.
TEST_F(StatementCheckTest, ArraySizes)
{
    // Some refusals carry no message, and the empty text in those rows is checked as such. A list
    // and a range get the same advice on brackets, because either would put more than one number
    // into a single dimension.
    CheckAll({
        {yymVarSize, "10", true},
        {yymVarSize, "10, 20", false, "Write each dimension in its own brackets: [10][20]"},
        {yymVarSize, "N + 1", true},
        {yymVarSize, "N * 2, 5", false, "Write each dimension in its own brackets: [10][20]"},
        {yymVarSize, "$10", true},
        {yymVarSize, "i + 1", false, "Constant expression expected"},
        {yymVarSize, "2.5", false, ""},
        {yymVarSize, "PI2", false, ""},
        {yymVarSize, "MSG", false, ""},
        {yymVarSize, "x", false, "Unknown identifier \"x\""},
        {yymVarSize, "1..2", false, "Write each dimension in its own brackets: [10][20]"},
        {yymVarSize, "sum(1, 2)", false, "Constant expression expected"},
        {yymVarSize, "", false, ""},
    });
}

// The advice on brackets comes before any complaint about the second size. Alone, 2.5 is refused
// with an empty message, but after a comma the comma is what gets reported.
TEST_F(StatementCheckTest, ASizeHoldsOneDimension)
{
    CheckAll({
        {yymVarSize, "10, i", false, "Write each dimension in its own brackets: [10][20]"},
        {yymVarSize, "10, 2.5", false, "Write each dimension in its own brackets: [10][20]"},
    });
}

// The texts are ones that other modes accept, such as the empty text and i := 1 as assignments or
// exit as a call, so the refusal comes from the mode and not from the text.
TEST_F(StatementCheckTest, UndefinedModeRejectsEverything)
{
    CheckAll({
        {yymUndefined, "", false, "Invalid syntax of statement"},
        {yymUndefined, "i := 1", false, "Invalid syntax of statement"},
        {yymUndefined, "1", false, "Invalid syntax of statement"},
        {yymUndefined, "exit", false, "Invalid syntax of statement"},
    });
}

// Looks up the same names inside a function and again outside it, so a scope that stayed behind
// after leaving the function would show.
TEST_F(StatementCheckTest, LocalsAndParametersShadowGlobals)
{
    // In sum, i is a real and takes 1.5, a is a number and not the global array, and tmp is a
    // local string.
    CheckIn({blInstr}, QStringLiteral("sum"));
    CheckAll({
        {yymAssign, "i := 1.5", true},
        {yymAssign, "a := 1; tmp := 'x'", true},
    });
    // Back in the main program the first row turns to a refusal because i is the global integer
    // again, and tmp is no longer known.
    CheckIn({blInstr});
    CheckAll({
        {yymAssign, "i := 1.5", false, "Incompatible types: integer and real"},
        {yymAssign, "tmp := 'x'", false, "Unknown identifier \"tmp\""},
    });
    // scale has a K of its own that can be assigned. Outside it the name means the global
    // constant, which the last row refuses.
    CheckIn({blInstr}, QStringLiteral("scale"));
    Check({yymAssign, "K := 1.5", true});
    CheckIn({blInstr});
    Check({yymAssign, "K := 1.5", false, "Invalid operation on constant \"K\""});
}

// Each case holds only under the grouping the language fixes; another grouping gives another
// verdict or another message.
TEST_F(StatementCheckTest, GroupingShowsInTypes)
{
    // The pair of types in a message shows which operands met first. For s + c * i, grouping from
    // the left would join s and c to a string and report "string and integer"; "char and integer"
    // proves that c * i was taken first.
    CheckAll({
        // "*" before "+": s + (c * i).
        {yymAssign, "s := s + c * i", false, "Incompatible types: char and integer"},
        // div before "+": (i div 2) + 1.5 is a real number.
        {yymAssign, "r := i div 2 + 1.5", true},
        {yymAssign, "i := i div 2 + 1.5", false, "Incompatible types: integer and real"},
        // Left to right on one level: ((i * i) div i) * r.
        {yymAssign, "r := i * i div i * r", true},
        // (i mod r) div i.
        {yymAssign, "i := i mod r div i", false,
         "Incompatible type (real) of argument of \"mod\" operator"},
        // Unary minus takes the operand: (-s) * i.
        {yymAssign, "i := -s * i", false,
         "Incompatible type (string) of argument of \"-\" operator"},
        // and binds tighter than a comparison: i > (0 and j) < 10.
        {yymCondition, "i > 0 and j < 10", false,
         "Put each comparison in brackets: (a > 0) and (b < 10)"},
        {yymCondition, "b and (i > 0)", true},
        // Arithmetic binds tighter than comparisons: i = (s + 1).
        {yymCondition, "i = s + 1", false, "Incompatible types: string and integer"},
        // Brackets around a variable leave it a value.
        {yymAssign, "i := length(a)", true},
        {yymAssign, "i := length((a))", true},
        // ":" binds tighter than ",".
        {yymOutput, "writeln(f, r:5:2)", true},
        // A call is an expression like any other.
        {yymCase, "ord(c)", true},
        {yymCase, "ord(c) + 0", true},
        {yymAssign, "i := random(-1 + 2)", true},
    });
}

TEST_F(StatementCheckTest, RandomIsRecordedUntilCleared)
{
    // The flag starts out unset, so what follows is caused by the statements parsed here.
    EXPECT_FALSE(FParser->IsRandomUsed());
    // The statement is refused for its negative limit, yet the use of random is recorded all the
    // same.
    EXPECT_FALSE(FParser->Parse(QStringLiteral("i := random(-1)"), yymAssign));
    EXPECT_TRUE(FParser->IsRandomUsed());
    // A later statement without random does not reset the flag. It gathers over many statements
    // until ClearRandomUsed is called.
    EXPECT_TRUE(FParser->Parse(QStringLiteral("i := 1"), yymAssign));
    EXPECT_TRUE(FParser->IsRandomUsed());
    FParser->ClearRandomUsed();
    EXPECT_FALSE(FParser->IsRandomUsed());
    EXPECT_TRUE(FParser->Parse(QStringLiteral("i := random(5)"), yymAssign));
    EXPECT_TRUE(FParser->IsRandomUsed());
    FParser->ClearRandomUsed();
    // randomrange sets the flag as random does; the clear just before is what makes this row show
    // it.
    EXPECT_TRUE(FParser->Parse(QStringLiteral("i := randomrange(1, 7)"), yymAssign));
    EXPECT_TRUE(FParser->IsRandomUsed());

    // FParser's flag is set at this point, so a flag shared between parsers would show up as true
    // in the new one. The new parser also knows i without being given a source, so identifiers do
    // not come from the parser object.
    TPascalParser other;
    EXPECT_TRUE(other.Parse(QStringLiteral("i := 1"), yymAssign));
    EXPECT_FALSE(other.IsRandomUsed());
}

// Both parsers fail, in different modes, before either message is read. With shared state the
// first would answer with the second one's message and mode.
TEST_F(StatementCheckTest, ParsersKeepTheirOwnState)
{
    TPascalParser other;
    EXPECT_FALSE(FParser->Parse(QStringLiteral("x := 1"), yymAssign));
    EXPECT_FALSE(other.Parse(QStringLiteral("i := 1"), yymCondition));
    EXPECT_EQ(FParser->GetErrMsg(), QStringLiteral("Unknown identifier \"x\""));
    EXPECT_EQ(other.GetErrMsg(), QStringLiteral("Invalid syntax of condition statement"));
    EXPECT_EQ(FParser->Mode(), yymAssign);
}

// A quoted literal of one character counts as a char and a longer one as a string. The length must
// come from the statement being parsed and not from a literal seen before it.
TEST_F(StatementCheckTest, LiteralLengthBelongsToTheStatement)
{
    // The one-character literal goes first on purpose: if its length were kept, 'ab' would pass as
    // a char in the next check. The second pair tries the reverse, with a long literal before a
    // short one.
    EXPECT_TRUE(FParser->Parse(QStringLiteral("s = 'a'"), yymCondition));
    Check({yymAssign, "c := 'ab'", false, "Incompatible types: char and string"});
    EXPECT_TRUE(FParser->Parse(QStringLiteral("s := 'ab'"), yymAssign));
    Check({yymAssign, "c := 'a'", true});
}

TEST_F(StatementCheckTest, WithoutAProjectEveryNameIsUnknown)
{
    // With the project closed, even i is no longer found. The empty statement still passes because
    // it has no name to look up.
    FSource->SetProjectOpen(false);
    CheckAll({
        {yymAssign, "i := 1", false, "Unknown identifier \"i\""},
        {yymAssign, "", true},
    });
}

TEST_F(StatementCheckTest, WithoutASourceTheCheckerStillAnswers)
{
    // Takes the source away altogether, so looking up a name has to cope with a null pointer. The
    // result must be an ordinary "Unknown identifier" refusal and not a crash.
    SetIdentSource(nullptr);
    TPascalParser parser;
    EXPECT_FALSE(parser.Parse(QStringLiteral("i := 1"), yymAssign));
    EXPECT_EQ(parser.GetErrMsg(), QStringLiteral("Unknown identifier \"i\""));
    // A null QString counts as empty text and is accepted like the empty assignment row at the
    // top.
    EXPECT_TRUE(parser.Parse(QString(), yymAssign));
}

} // namespace
