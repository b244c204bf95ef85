/*
 * Checks, by exact text, how Pascal statements come out in Python, C and Java. The fixture
 * supplies the process and a fixed set of identifiers; a test then sets with CheckIn the block and
 * function the statement stands in, builds a translator for one language, fills the Scope it needs
 * and calls Translate or TranslateForEnd. Both calls return whether they succeeded and hand back
 * the text in result, or the grounds for a refusal in reason. Simple statements are rows of one
 * table, run against the three languages; function results, buffered input and loop ends need
 * other settings and have tests of their own.
 */
#include "ValidationFixture.h"

#include "validation/StatementTranslator.h"

#include <ostream>

namespace {

// A Pascal statement of the test project and its translation into each language; an empty
// translation means the statement is refused there.
struct TTranslationCase
{
    // Used twice: it is passed to Translate, and it picks the block in which the statement is
    // checked.
    TYYMode Mode;
    const char *Pascal;
    // Python separates the statements of one row by a line break where C and Java use "; ": "i :=
    // i + 1; j := 0" becomes "i = i + 1\nj = 0" here.
    const char *Python;
    const char *C;
    const char *Java;
};

// GoogleTest prints a failing parameter with this operator, which it finds because it stands in
// the same namespace as the type; without it the row would be shown as raw bytes.
std::ostream &operator<<(std::ostream &AStream, const TTranslationCase &ACase)
{
    return AStream << ModeName(ACase.Mode) << " \"" << ACase.Pascal << '"';
}

// Texts are compared character by character, so blanks and brackets count. Whole-number division
// shows why Python's forms are long: with i = -7, -7 // 2 is -4, but -(-i // 2) is -(7 // 2) = -3,
// as in Pascal. Joining MSG + s in C needs the buffer because strcpy(s, MSG) would overwrite s
// before it is appended. Rounding in C sends halves to the even neighbour: for 2.5 the floor 2 is
// even and stays 2, for 3.5 the floor 3 is odd and becomes 4.
const TTranslationCase translations[] = {
    // Operators and their precedence; division of whole numbers and of reals.
    // Python's // and % round toward minus infinity, Pascal's div and mod toward zero.
    {yymAssign, "i := i div 2 + j mod 3",
     "i = (i // 2 if i >= 0 else -(-i // 2)) + (j % 3 if j >= 0 else -(-j % 3))",
     "i = i / 2 + j % 3", "i = i / 2 + j % 3"},
    {yymAssign, "i := i div j", "i = (i // j if i * j >= 0 else -(-i // j))", "i = i / j",
     "i = i / j"},
    {yymAssign, "i := (i + 1) mod j", "i = ((i + 1) % j if (i + 1) * j >= 0 else (i + 1) % -j)",
     "i = (i + 1) % j", "i = (i + 1) % j"},
    {yymAssign, "i := 7 div 2", "i = 7 // 2", "i = 7 / 2", "i = 7 / 2"},
    {yymCondition, "i mod 2 = 0", "i % 2 == 0", "i % 2 == 0", "i % 2 == 0"},
    {yymAssign, "i := sum(i, 1) mod j", "", "i = sum(i, 1) % j", "i = sum(i, 1) % j"},
    {yymAssign, "r := i / j", "r = i / j", "r = (double) i / j", "r = (double) i / j"},
    {yymAssign, "r := r / 2", "r = r / 2", "r = r / 2", "r = r / 2"},
    {yymAssign, "i := (i + 1) * (j - 2)", "i = (i + 1) * (j - 2)", "i = (i + 1) * (j - 2)",
     "i = (i + 1) * (j - 2)"},
    {yymAssign, "i := -i", "i = -i", "i = -i", "i = -i"},
    {yymAssign, "r := 3", "r = 3", "r = 3.0", "r = 3.0"},
    {yymCondition, "(i > 0) and not b or (j <> 2)", "(i > 0) and not b or (j != 2)",
     "(i > 0) && !b || (j != 2)", "(i > 0) && !b || (j != 2)"},
    {yymCondition, "i = j", "i == j", "i == j", "i == j"},
    {yymCondition, "b xor (i > 0)", "b != (i > 0)", "b != (i > 0)", "b != (i > 0)"},
    {yymAssign, "i := i and 6", "i = i & 6", "i = i & 6", "i = i & 6"},
    {yymCondition, "i in [1, 3..5]", "(i == 1 or 3 <= i <= 5)", "(i == 1 || (i >= 3 && i <= 5))",
     "(i == 1 || (i >= 3 && i <= 5))"},
    // Strings and characters: literals, joining, comparing, indexing from 1.
    {yymAssign, "s := 'it''s'", "s = 'it\\'s'", "strcpy(s, \"it's\")", "s = \"it's\""},
    {yymAssign, "s := 'x'", "s = 'x'", "strcpy(s, \"x\")", "s = \"x\""},
    {yymAssign, "c := 'x'", "c = 'x'", "c = 'x'", "c = 'x'"},
    {yymAssign, "s := s + '!'", "s = s + '!'", "strcat(s, \"!\")", "s = s + '!'"},
    // C joins strings into the place itself, or in a buffer where the place stands later.
    {yymAssign, "s := MSG + s", "s = MSG + s",
     "{ char _text[256]; strcpy(_text, MSG); strcat(_text, s); strcpy(s, _text); }", "s = MSG + s"},
    {yymAssign, "s := s + c", "s = s + c", "strncat(s, &c, 1)", "s = s + c"},
    {yymCondition, "s = 'abc'", "s == 'abc'", "strcmp(s, \"abc\") == 0", "s.equals(\"abc\")"},
    {yymCondition, "s < MSG", "s < MSG", "strcmp(s, MSG) < 0", "s.compareTo(MSG) < 0"},
    {yymAssign, "c := s[i]", "c = s[i - 1]", "c = s[i - 1]", "c = s.charAt(i - 1)"},
    {yymAssign, "i := length(s)", "i = len(s)", "i = (int) strlen(s)", "i = s.length()"},
    {yymAssign, "s := copy(s, 2, 3)", "s = s[2 - 1:2 - 1 + 3]",
     "{ char _text[256]; _text[0] = '\\0'; strncat(_text, s + (2 - 1 < (int) strlen(s) ? 2 - 1 : "
     "(int) strlen(s)), 3); strcpy(s, _text); }",
     "s = s.substring(Math.min(2 - 1, s.length()), Math.min(2 - 1 + 3, s.length()))"},
    {yymAssign, "i := pos('b', s)", "i = s.find('b') + 1",
     "i = (strstr(s, \"b\") ? (int) (strstr(s, \"b\") - s) + 1 : 0)", "i = s.indexOf(\"b\") + 1"},
    {yymAssign, "i := ord(c)", "i = ord(c)", "i = (int) c", "i = (int) c"},
    {yymAssign, "c := chr(i + 65)", "c = chr(i + 65)", "c = (char) (i + 65)",
     "c = (char) (i + 65)"},
    {yymAssign, "c := upcase(c)", "c = c.upper()", "c = toupper(c)",
     "c = Character.toUpperCase(c)"},
    // Arrays count from 1 in Pascal, from 0 in the others; records and their fields.
    {yymAssign, "a[i] := m[1, j + 1]", "a[i - 1] = m[0][j]", "a[i - 1] = m[0][j]",
     "a[i - 1] = m[0][j]"},
    {yymAssign, "pt.x := pt.x + 1", "pt.x = pt.x + 1", "pt.x = pt.x + 1", "pt.setX(pt.getX() + 1)"},
    {yymAssign, "col := green", "col = TColor.green", "col = green", "col = TColor.GREEN"},
    // Standard routines and the math unit.
    {yymAssign, "r := sqrt(sqr(r) + 1)", "r = math.sqrt(r * r + 1)", "r = sqrt(r * r + 1)",
     "r = Math.sqrt(r * r + 1)"},
    {yymAssign, "i := abs(i) + trunc(r) + round(r)", "i = abs(i) + int(r) + round(r)",
     "i = abs(i) + (int) r + (int) (floor(r) + (r - floor(r) > 0.5 || (r - floor(r) == 0.5 && "
     "fmod(floor(r), 2.0) != 0.0)))",
     "i = Math.abs(i) + (int) r + (int) Math.rint(r)"},
    {yymAssign, "r := abs(r)", "r = abs(r)", "r = fabs(r)", "r = Math.abs(r)"},
    {yymAssign, "r := pi * r", "r = math.pi * r", "r = 3.14159265358979323846 * r",
     "r = Math.PI * r"},
    {yymAssign, "r := power(r, 2) + r ** 3", "r = math.pow(r, 2) + r ** 3",
     "r = pow(r, 2) + pow(r, 3)", "r = Math.pow(r, 2) + Math.pow(r, 3)"},
    {yymAssign, "i := max(i, j)", "i = max(i, j)", "i = (i > j ? i : j)", "i = Math.max(i, j)"},
    {yymCondition, "odd(i)", "i % 2 != 0", "i % 2 != 0", "i % 2 != 0"},
    {yymFuncCall, "inc(i)", "i += 1", "i += 1", "i += 1"},
    {yymFuncCall, "dec(i, 2)", "i -= 2", "i -= 2", "i -= 2"},
    {yymAssign, "i := i + 1; j := 0", "i = i + 1\nj = 0", "i = i + 1; j = 0", "i = i + 1; j = 0"},
    // Input and output as the blocks of each language write them.
    {yymInput, "readln(i)", "i = int(input())", "scanf(\"%d\", &i)", "i = scanner.nextInt()"},
    {yymInput, "readln(i, r)", "_line = input().split()\ni, r = int(_line[0]), float(_line[1])",
     "scanf(\"%d %lf\", &i, &r)", "i = scanner.nextInt(); r = scanner.nextDouble()"},
    {yymInput, "readln(s)", "s = input()", "scanf(\"%s\", s)", "s = scanner.next()"},
    {yymInput, "read(i)", "", "scanf(\"%d\", &i)", "i = scanner.nextInt()"},
    {yymOutput, "writeln('i = ', i)", "print('i = ', i, sep='')", "printf(\"i = %d\\n\", i)",
     "System.out.println(\"i = \" + i)"},
    {yymOutput, "write(i, j)", "print(i, j, sep='', end='')", "printf(\"%d%d\", i, j)",
     "System.out.print(\"\" + i + j)"},
    {yymOutput, "writeln", "print()", "printf(\"\\n\")", "System.out.println()"},
    {yymOutput, "writeln(r:0:2, i:4)", "print(format(r, '.2f'), str(i).rjust(4), sep='')",
     "printf(\"%.2f%4d\\n\", r, i)",
     "System.out.println(String.format(java.util.Locale.ROOT, \"%.2f\", r) + "
     "String.format(java.util.Locale.ROOT, \"%4d\", i))"},
    {yymOutput, "writeln(b)", "print(str(b).upper())",
     "printf(\"%s\\n\", b ? \"TRUE\" : \"FALSE\")",
     "System.out.println((b ? \"TRUE\" : \"FALSE\"))"},
    // Pascal writes a real without a format in its own exponent form, with three exponent digits
    // ("-2.5000000000000000E+000"), which each target is made to write; with a width alone the
    // number of digits changes, which none follows.
    {yymOutput, "writeln(r)",
     "print((lambda t: t[0] + 'E' + t[1][0] + t[1][1:].zfill(3))(('% .16E' % r).split('E')))",
     "{ char _real[40]; char *_e; sprintf(_real, \"% .16E\", r); _e = strchr(_real, 'E') + 2; "
     "if (strlen(_e) < 3) { memmove(_e + 1, _e, strlen(_e) + 1); *_e = '0'; } "
     "printf(\"%s\\n\", _real); }",
     "System.out.println(String.format(java.util.Locale.ROOT, \"% .16E\", r).replaceAll("
     "\"E([+-])(\\\\d\\\\d)$\", \"E$10$2\"))"},
    {yymOutput, "writeln(r:10)", "", "", ""},
    // Case values.
    // Case values: Python's template compares the selector with the first value.
    {yymCaseValue, "1, 3", "1 or i == 3", "1: case 3", "1, 3"},
    {yymCaseValue, "2..4", "2 or 2 <= i <= 4", "2: case 3: case 4", "2, 3, 4"},
    // Calls: "var" parameters are addresses in C and one-element holders in Java and Python.
    {yymFuncCall, "show(i + 1)", "show(i + 1)", "show(i + 1)", "show(i + 1)"},
    {yymFuncCall, "swap(i, j)",
     "_ref1 = [i]\n_ref2 = [j]\nswap(_ref1, _ref2)\ni = _ref1[0]\nj = _ref2[0]", "swap(&i, &j)",
     "{ int[] _ref1 = {i}; int[] _ref2 = {j}; swap(_ref1, _ref2); i = _ref1[0]; j = _ref2[0]; }"},
    {yymFuncCall, "swap(a[i], j)",
     "_ref1 = [a[i - 1]]\n_ref2 = [j]\nswap(_ref1, _ref2)\na[i - 1] = _ref1[0]\nj = _ref2[0]",
     "swap(&a[i - 1], &j)",
     "{ int[] _ref1 = {a[i - 1]}; int[] _ref2 = {j}; swap(_ref1, _ref2); a[i - 1] = _ref1[0]; "
     "j = _ref2[0]; }"},
    {yymAssign, "i := random(6)", "i = random.randrange(6)", "i = rand() % 6",
     "i = (int) (Math.random() * 6)"},
    {yymAssign, "randomize", "random.seed()", "srand((unsigned) time(NULL))", "Math.random()"},
    {yymFuncCall, "randomize()", "random.seed()", "srand((unsigned) time(NULL))", "Math.random()"},
    {yymAssign, "i := sum(i, 2)", "i = sum(i, 2)", "i = sum(i, 2)", "i = sum(i, 2)"},
};

// Adds the table row to the common fixture, so SetUp and TearDown run around each row and no row
// sees identifiers or a checked block left by another.
class StatementTranslation : public TValidationFixture,
                             public ::testing::WithParamInterface<TTranslationCase>
{
};

// Each row is one test that covers the three languages. The checks are EXPECT and not ASSERT, so a
// wrong text in one language still lets the others be compared.
TEST_P(StatementTranslation, WritesEachLanguage)
{
    const TTranslationCase &row = GetParam();
    // A condition is checked as part of an if, input and output in their own blocks, and the
    // remaining modes in an instruction block: "odd(i)" goes to blIf, "inc(i)" to blInstr.
    CheckIn({row.Mode == yymCondition ? blIf
             : row.Mode == yymInput   ? blInput
             : row.Mode == yymOutput  ? blOutput
                                      : blInstr});
    // Case values are checked inside a case block whose variable is i. The same name is given to
    // the translator as CaseSelector below, and the expected Python text "1 or i == 3" repeats it,
    // so the three must change together.
    if (row.Mode == yymCaseValue)
        CheckIn({blCase}, QString(), QStringLiteral("i"));
    const struct
    {
        TTargetLang Target;
        const char *Expected;
    } targets[] = {
        {TTargetLang::Python, row.Python}, {TTargetLang::C, row.C}, {TTargetLang::Java, row.Java}};
    for (const auto &target : targets) {
        // A new translator for each language keeps whatever a translation leaves in Scope from
        // reaching the next one.
        TStatementTranslator translator(target.Target);
        // One flag for each parameter, true where it is a "var" parameter. The flags repeat the
        // headers that the fixture declares for swap, show and sum, and must be kept in step with
        // them: with {true, true} the call swap(i, j) is expected as swap(&i, &j) in C.
        translator.Scope.RefParams.insert(QStringLiteral("swap"), {true, true});
        translator.Scope.RefParams.insert(QStringLiteral("show"), {false});
        translator.Scope.RefParams.insert(QStringLiteral("sum"), {false, false});
        // Lets an enumeration value be written with its type: green becomes TColor.green in Python
        // and TColor.GREEN in Java, while C keeps the bare name.
        translator.Scope.EnumOfValue.insert(QStringLiteral("green"), QStringLiteral("TColor"));
        // Python's case text follows a comparison with the first value, so "2..4" gives "2 or 2 <=
        // i <= 4", which reads as "i == 2 or 2 <= i <= 4" once in place; the later part needs the
        // selector's name.
        translator.Scope.CaseSelector = QStringLiteral("i");
        QString result;
        QString reason;
        const bool translated =
            translator.Translate(QString::fromUtf8(row.Pascal), row.Mode, result, reason);
        const QString expected = QString::fromUtf8(target.Expected);
        // Checks both directions: a row with a translation must succeed, and a row without one
        // must be refused. The language appears in the message as the number of its enumerator.
        EXPECT_EQ(translated, !expected.isEmpty())
            << static_cast<int>(target.Target) << ": " << reason.toStdString();
        // Also runs after a refusal, where it demands that no partial text is left in result.
        EXPECT_EQ(result.toStdString(), expected.toStdString()) << static_cast<int>(target.Target);
        if (!translated) {
            EXPECT_FALSE(reason.isEmpty());
        }
    }
}

// Makes one test of each table row, named by its index; a row inserted in the middle therefore
// shifts the names of the rows after it.
INSTANTIATE_TEST_SUITE_P(Table, StatementTranslation, ::testing::ValuesIn(translations));

// A function's result assigned by its name or to Result lives in a variable of its own, which
// "exit" returns; a statement the checker rejects is refused with its reason.
TEST_F(TValidationFixture, FunctionResultsAndRejectedStatements)
{
    // The statements are checked inside half, whose parameter x is real; x is not among the
    // fixture's global variables. As x is real, "x / 2" needs no cast in C or Java, unlike "i / j"
    // in the table.
    CheckIn({blInstr}, QStringLiteral("half"));
    for (const TTargetLang target : {TTargetLang::Python, TTargetLang::C, TTargetLang::Java}) {
        TStatementTranslator translator(target);
        // The translator needs the name as well, to tell an assignment to the function's result
        // from one to an ordinary variable.
        translator.Scope.Function = QStringLiteral("half");
        QString result;
        QString reason;
        EXPECT_TRUE(
            translator.Translate(QStringLiteral("half := x / 2"), yymAssign, result, reason))
            << reason.toStdString();
        EXPECT_EQ(result.toStdString(), "result = x / 2");
        // The flag is read after Translate, since it reports that the translated text uses the
        // separate result variable.
        EXPECT_TRUE(translator.Scope.UsesResult);
        EXPECT_TRUE(translator.Translate(QStringLiteral("Result := Result * 2; exit"), yymAssign,
                                         result, reason))
            << reason.toStdString();
        EXPECT_EQ(result.toStdString(), target == TTargetLang::Python
                                            ? "result = result * 2\nreturn result"
                                            : "result = result * 2; return result");
        // The same result string still holds the text of the previous statement, so this also
        // proves that a refusal empties it.
        EXPECT_FALSE(translator.Translate(QStringLiteral("x := := 1"), yymAssign, result, reason));
        EXPECT_TRUE(result.isEmpty());
        EXPECT_FALSE(reason.isEmpty());
    }
}

// Where a program reads values of a line one by one, Python reads word by word from a buffer
// of the line; readln drops the rest of its line.
TEST_F(TValidationFixture, PythonReadsWordByWordWhereTheProgramDoes)
{
    CheckIn({blInput});
    TStatementTranslator translator(TTargetLang::Python);
    translator.Scope.BufferedInput = true;
    QString result;
    QString reason;
    ASSERT_TRUE(translator.Translate(QStringLiteral("read(i, r)"), yymInput, result, reason))
        << reason.toStdString();
    // The loop before each value reads a line only when the buffer is empty. For the line "3 2.5"
    // the first loop stores both words, i takes 3, the second loop is skipped and r takes 2.5. If
    // the numbers stand on two lines, the second loop reads the next one; blank lines add no words
    // and are passed over.
    EXPECT_EQ(result.toStdString(), "while not _words: _words.extend(input().split())\n"
                                    "i = int(_words.pop(0))\n"
                                    "while not _words: _words.extend(input().split())\n"
                                    "r = float(_words.pop(0))");
    ASSERT_TRUE(translator.Translate(QStringLiteral("readln(i)"), yymInput, result, reason));
    // Only the ending is compared. For the line "4 5 6" i takes 4, then clearing drops 5 and 6, so
    // the next read starts on a new line.
    EXPECT_TRUE(result.endsWith(QLatin1String("\n_words.clear()"))) << result.toStdString();
    // The table expects "s = input()" for this statement without buffering. A buffer of words
    // split at blanks no longer holds the line as it was typed, and here the statement must be
    // refused.
    EXPECT_FALSE(translator.Translate(QStringLiteral("readln(s)"), yymInput, result, reason));
    EXPECT_FALSE(reason.isEmpty());
}

// Python's range() stops before its end: the bound moves one step, a descending loop gets its
// step; C and Java keep the bound.
TEST_F(TValidationFixture, ForLoopEndsKeepTheirInclusiveEndAndDirection)
{
    CheckIn({blFor}, QString(), QStringLiteral("i"));
    const struct
    {
        TTargetLang Target;
        const char *End;
        bool Descending;
        // For Python this is the end of range() together with the step, if there is one. A
        // descending loop to 1 gets "0, -1", so that 1 is still reached. With j = -7, "j div 2"
        // gives -3 and the bound becomes -4, so the last value is -3. Literal bounds are computed,
        // 10 giving 11, while a named one stays an expression, "N + 1".
        const char *Expected;
    } rows[] = {
        {TTargetLang::Python, "10", false, "11"},
        {TTargetLang::Python, "1", true, "0, -1"},
        {TTargetLang::Python, "N", false, "N + 1"},
        {TTargetLang::Python, "j div 2", true, "(j // 2 if j >= 0 else -(-j // 2)) - 1, -1"},
        {TTargetLang::C, "N", false, "N"},
        {TTargetLang::Java, "length(s)", true, "s.length()"},
    };
    for (const auto &row : rows) {
        TStatementTranslator translator(row.Target);
        QString result;
        QString reason;
        // A refusal ends the whole test, as there is no text to compare; a wrong text lets the
        // later rows run.
        ASSERT_TRUE(translator.TranslateForEnd(QString::fromLatin1(row.End), row.Descending, result,
                                               reason))
            << reason.toStdString();
        EXPECT_EQ(result.toStdString(), row.Expected) << row.End;
    }
}

} // namespace
