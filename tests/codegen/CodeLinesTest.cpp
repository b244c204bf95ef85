/*
 * Exercises the helpers that assemble a generated program from lines, where a line is a text plus
 * a pointer to the QObject it belongs to, and the readers that tell whether a text is a number or
 * boolean literal. The line tests build a list with TextToLines, change it in place and then
 * compare the texts through Texts and the owners through Obj. The table-driven tests stream the
 * input into the failure message, so a broken row names itself. The tests share no state and can
 * run in any order.
 */
#include "support/TestSupport.h"

#include "lang/CodeLines.h"

#include <QObject>

namespace {

// Leaves the owners out, so a whole list compares in one step; where the owner matters, the tests
// check Obj separately.
QStringList Texts(const TOutputLines &ALines)
{
    QStringList result;
    for (const TOutputLine &line : ALines)
        result << line.Text;
    return result;
}

TEST(CodeLines, PlaceholderAloneOnItsLineGoesWithIt)
{
    TOutputLines program = TextToLines(QStringLiteral("program x;\n%s5\nbegin"));
    // The result is the index of the line that held the placeholder. An empty section takes that
    // line away, so "begin" moves up to index 1.
    EXPECT_EQ(InsertTemplateLines(program, QStringLiteral("%s5"), TOutputLines()), 1);
    EXPECT_EQ(Texts(program), (QStringList{QStringLiteral("program x;"), QStringLiteral("begin")}));

    TOutputLines withText = TextToLines(QStringLiteral("  uses %s3;"));
    QObject marker;
    // With other text around it, only the placeholder goes: the line stays, blanks included, and
    // takes the object passed along.
    InsertTemplateLines(withText, QStringLiteral("%s3"), QString(), &marker);
    EXPECT_EQ(Texts(withText), QStringList{QStringLiteral("  uses ;")});
    EXPECT_EQ(withText[0].Obj, &marker);
}

TEST(CodeLines, InsertedLinesRepeatTheTextAroundThePlaceholder)
{
    // The template says %S2 and the call below %s2, so the placeholder is found regardless of
    // case.
    TOutputLines program = TextToLines(QStringLiteral("a\n    %S2\nz"));
    QObject owner;
    const TOutputLines section{{QStringLiteral("one"), &owner},
                               {QStringLiteral("two"), nullptr},
                               {QStringLiteral("three"), nullptr}};
    EXPECT_EQ(InsertTemplateLines(program, QStringLiteral("%s2"), section), 1);
    EXPECT_EQ(Texts(program), (QStringList{QStringLiteral("a"), QStringLiteral("    one"),
                                           QStringLiteral("    two"), QStringLiteral("    three"),
                                           QStringLiteral("z")}));
    // Without an object argument the inserted lines keep the owners they had in the section, a
    // null one included.
    EXPECT_EQ(program[1].Obj, &owner);
    EXPECT_EQ(program[2].Obj, nullptr);
    QObject forced;
    TOutputLines other = TextToLines(QStringLiteral("x %s1 y"));
    // The text on both sides is repeated, giving "x one y". The line made from "three" has no
    // owner of its own and gets the forced one.
    InsertTemplateLines(other, QStringLiteral("%s1"), section, &forced);
    EXPECT_EQ(other[0].Text, QStringLiteral("x one y"));
    EXPECT_EQ(other[2].Obj, &forced);
    // A placeholder that does not occur is reported as -1.
    EXPECT_EQ(InsertTemplateLines(other, QStringLiteral("%s9"), section), -1);
}

TEST(CodeLines, LinesAreInsertedOrAppended)
{
    TOutputLines dest = TextToLines(QStringLiteral("a\nd"));
    // The index is where the first new line ends up, so "d" moves from 1 to 3. An index of -1,
    // used below, appends.
    InsertLinesIntoList(dest, TextToLines(QStringLiteral("b\nc")), 1);
    EXPECT_EQ(Texts(dest), (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                        QStringLiteral("c"), QStringLiteral("d")}));
    InsertLinesIntoList(dest, TextToLines(QStringLiteral("e")), -1);
    EXPECT_EQ(dest.last().Text, QStringLiteral("e"));
}

TEST(CodeLines, InstructionEndIsStrippedWhereItWouldBeWrong)
{
    // One ending goes when it is doubled or when nothing but blanks stands before it. "x := 1;;"
    // loses one semicolon, while "x := 1;" keeps its only one. "a endend" shows that case is
    // ignored, and "END END" stays because " END" occurs there just once.
    const struct
    {
        const char *Line, *InstrEnd, *Expected;
    } cases[] = {{"x := 1;;", ";", "x := 1;"}, {"    ;", ";", "    "},
                 {"x := 1;", ";", "x := 1;"},  {"", ";", ""},
                 {"x;;", "", "x;;"},           {"END END", " END", "END END"},
                 {"a endend", "END", "a end"}};
    for (const auto &testCase : cases)
        EXPECT_EQ(StripInstrEnd(QString::fromLatin1(testCase.Line),
                                QString::fromLatin1(testCase.InstrEnd)),
                  QString::fromLatin1(testCase.Expected))
            << testCase.Line;
}

TEST(CodeLines, IndentationHelpers)
{
    // The leading blanks and TABs are returned as they stand; the blank between x and y is past
    // the first other character and does not count.
    EXPECT_EQ(ExtractIndentString(QStringLiteral("  \tx y")), QStringLiteral("  \t"));
    TOutputLines lines = TextToLines(QStringLiteral("    a\n  b  \nc"));
    // One TAB replaces one leading blank, so four blanks become four TABs. Blanks after the text
    // stay.
    IndentSpacesToTabs(lines);
    EXPECT_EQ(Texts(lines), (QStringList{QStringLiteral("\t\t\t\ta"), QStringLiteral("\t\tb  "),
                                         QStringLiteral("c")}));
}

TEST(CodeLines, LastRowAndDeletion)
{
    QObject a, b;
    TOutputLines lines{{QStringLiteral("1"), &a},
                       {QStringLiteral("2"), &b},
                       {QStringLiteral("3"), &a},
                       {QStringLiteral("x4"), &b}};
    // The search does not stop at a row of another owner: row 1 belongs to b, yet the last row of
    // a is 2. If no row matches, as for nullptr, the start row comes back.
    EXPECT_EQ(FindLastRow(&a, 0, lines), 2);
    EXPECT_EQ(FindLastRow(&a, 2, lines), 2);
    EXPECT_EQ(FindLastRow(nullptr, 1, lines), 1);
    DeleteLinesContaining(lines, QStringLiteral("x"));
    EXPECT_EQ(lines.size(), 3);
    EXPECT_NE(GetLibObject(), nullptr);
    // Repeated calls must give the same object, because library lines are recognised by comparing
    // their owner with it.
    EXPECT_EQ(GetLibObject(), GetLibObject());
}

TEST(CodeLines, TextToLinesKeepsInnerEmptyLines)
{
    EXPECT_TRUE(TextToLines(QString()).isEmpty());
    // CR LF counts as one break, and the break at the end opens no further line.
    EXPECT_EQ(Texts(TextToLines(QStringLiteral("a\r\n\r\nb\n"))),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(TextToLines(QStringLiteral("\n")).size(), 1);
}

// A text cannot end the comment a template puts it in, nor open a nested one.
TEST(CodeLines, CommentTextCannotEndItsComment)
{
    // In a block comment a blank parts an asterisk from a slash. Braces turn into (* *) when the
    // text holds a closing brace, and the asterisk pairs in the text are then parted too. Between
    // triple quotes, backslashes, runs of three quotes and a final quote are escaped. A line
    // comment repeats its prefix for further lines, and a template without a comment leaves the
    // text alone.
    const struct
    {
        const char *Template, *Text, *Expected;
        // Java reads a backslash followed by u as a Unicode escape even inside comments, so the
        // two must be parted there.
        bool Java;
    } cases[] = {
        {"/* %s1 */", "a */ b /* c", "/* a * / b / * c */", false},
        {"/*\n * %s1\n */", "x */\ny", "/*\n * x * /\n * y\n */", false},
        {"/** %s1 */", "C:\\users", "/** C:\\ users */", true},
        {"{ %s1 }", "plain", "{ plain }", false},
        {"{ %s1 }", "a } b (* c *)", "(* a } b ( * c * ) *)", false},
        {"\"\"\"%s1\"\"\"", "say \"\"\" and \\n \"q\"",
         "\"\"\"say \\\"\\\"\\\" and \\\\n \"q\\\"\"\"\"", false},
        {"# %s1", "one\ntwo", "# one\n# two", false},
        {"%s1", "as it is */", "as it is */", false},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(FillCommentTemplate(QString::fromLatin1(testCase.Template), QStringLiteral("%s1"),
                                      QString::fromLatin1(testCase.Text), testCase.Java)
                      .toStdString(),
                  testCase.Expected)
            << testCase.Template;
}

TEST(LiteralReaders, IntegersFloatsAndBooleans)
{
    // Blanks are accepted before the number but not after it. The prefixes $, 0x and x introduce
    // hexadecimal digits, and at least one digit must follow. The limits are those of a signed
    // 32-bit integer.
    const std::pair<const char *, bool> integers[] = {
        {"5", true},           {"  -12", true},        {"+7", true},         {"$1F", true},
        {"0x1f", true},        {"x10", true},          {"2147483647", true}, {"2147483648", false},
        {"-2147483648", true}, {"-2147483649", false}, {"1.5", false},       {"", false},
        {"5 ", false},         {"$", false},           {"12a", false},       {"'x'", false}};
    for (const auto &[text, expected] : integers)
        EXPECT_EQ(IsIntegerLiteral(QString::fromLatin1(text)), expected) << text;
    EXPECT_TRUE(IsInt64Literal(QStringLiteral("2147483648")));
    EXPECT_TRUE(IsInt64Literal(QStringLiteral("-9223372036854775808")));
    EXPECT_FALSE(IsInt64Literal(QStringLiteral("9223372036854775808")));

    // Digits may be missing on one side of the separator, as in "-2." and ".5", but an exponent
    // needs a number before it.
    const std::pair<const char *, bool> floats[] = {
        {"1.5", true},  {"-2.", true}, {".5", true}, {"1e10", true},  {"1.5E-3", true},
        {"1,5", false}, {"e5", false}, {"", false},  {"1.5.2", false}};
    for (const auto &[text, expected] : floats)
        EXPECT_EQ(IsFloatLiteral(QString::fromLatin1(text), QLatin1Char('.')), expected) << text;
    // The decimal separator is an argument: with a comma, "1,5" is a float and "1.5" no longer is.
    EXPECT_TRUE(IsFloatLiteral(QStringLiteral("1,5"), QLatin1Char(',')));
    EXPECT_FALSE(IsFloatLiteral(QStringLiteral("1.5"), QLatin1Char(',')));
    EXPECT_TRUE(IsBoolLiteral(QStringLiteral("TRUE")));
    EXPECT_TRUE(IsBoolLiteral(QStringLiteral("False")));
    EXPECT_FALSE(IsBoolLiteral(QStringLiteral("yes")));
}

} // namespace
