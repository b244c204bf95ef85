/*
 * Checks the text functions behind the editor window on plain strings, with no window or project:
 * searching, replacing, comment layout, compiler command lines, indentation, file encoding and
 * help text. Most tests are a table or a short list of calls with literal results. The comment
 * layout runs as a parameterised suite, where one test body serves every CommentCase and the
 * markers, caret column and target rows decide the shape.
 */
#include "support/TestSupport.h"

#include "editor/EditorText.h"

#include <QStringDecoder>

namespace {

using namespace EditorText;

// The search down starts at SelStart + SelLength: with 0 and 2 selected in "aaaa" it starts at 2
// and finds the pair there. An empty search text gives -1 and not a match of no length.
TEST(EditorTextTest, FindDownStartsAfterTheSelectionAndFindUpBeforeIt)
{
    const struct
    {
        const char *Text;
        const char *Search;
        int SelStart;
        int SelLength;
        bool Down;
        bool MatchCase;
        int Expected;
    } cases[] = {
        {"aaaa", "aa", 0, 0, true, false, 0},   // the first search selects 1 and 2,
        {"aaaa", "aa", 0, 2, true, false, 2},   // the next 3 and 4,
        {"aaaa", "aa", 2, 2, true, false, -1},  // then nothing more
        {"aaaa", "aa", 0, 0, false, false, -1}, // upward from the start finds nothing
        {"aaaa", "aa", 4, 0, false, false, 2},  // occurrences counted without overlap
        {"aaa", "aa", 3, 0, false, false, 0},
        {"x Begin begin", "begin", 0, 0, true, true, 8},
        {"x Begin begin", "begin", 0, 0, true, false, 2},
        {"abc", "", 0, 0, true, false, -1},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.Text);
        const QString search = QString::fromLatin1(c.Search);
        // FindUp takes no selection length, as only the text before SelStart counts. In "aaa" from
        // 3 the result is 0: the pair at 0 is counted first, and the one at 1 overlaps it.
        const int found = c.Down ? FindDown(text, search, c.SelStart, c.SelLength, c.MatchCase)
                                 : FindUp(text, search, c.SelStart, c.MatchCase);
        EXPECT_EQ(found, c.Expected) << c.Text << " / " << c.Search << " from " << c.SelStart;
    }
}

TEST(EditorTextTest, ReplaceAllGoesOnAfterEachReplacement)
{
    const struct
    {
        const char *Text, *Search, *Replace;
        bool MatchCase;
        const char *Expected;
        int Count;
    } cases[] = {
        {"aaaa", "a", "b", false, "bbbb", 4},
        {"aa", "a", "aa", false, "aaaa", 2}, // the inserted text is not searched again
        {"Ab ab", "ab", "x", true, "Ab x", 1},
        {"Ab ab", "ab", "x", false, "x x", 2},
        {"abc", "z", "y", false, "abc", 0},
    };
    for (const auto &c : cases) {
        // The start value differs from every expected count, so the "abc" row also proves that
        // ReplaceAll writes 0 when nothing matches.
        int count = -1;
        EXPECT_EQ(ReplaceAll(QString::fromLatin1(c.Text), QString::fromLatin1(c.Search),
                             QString::fromLatin1(c.Replace), c.MatchCase, &count),
                  QString::fromLatin1(c.Expected))
            << c.Text;
        EXPECT_EQ(count, c.Count) << c.Text;
    }
}

TEST(EditorTextTest, CommentLinesDropControlCharactersAndKeepAnUnfinishedLastLine)
{
    // The tab vanishes without leaving a blank, so "b\tc" becomes "bc", and the carriage return
    // goes as well. A final line break ends the last line and does not open an empty one, as the
    // next check shows.
    EXPECT_EQ(CommentLines(QStringLiteral("a\r\nb\tc\nd")),
              (QStringList{QStringLiteral("a"), QStringLiteral("bc"), QStringLiteral("d")}));
    EXPECT_EQ(CommentLines(QStringLiteral("a\n")), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(CommentLines(QString()).isEmpty());
}

// One layout case: Rows are the existing target rows that the comment lines meet in order, and
// NewRows is the flag expected on every piece of the case.
struct CommentCase
{
    const char *Name;
    const char *Begin;
    const char *End;
    int CaretCol;
    QStringList Rows;
    QStringList Expected;
    bool NewRows;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommentCase. Failures then show the case name instead of raw bytes.
void PrintTo(const CommentCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Name;
}

class CommentPiecesTest : public ::testing::TestWithParam<CommentCase>
{
};

TEST_P(CommentPiecesTest, PiecesFollowTheMarkersAndTheTargetRows)
{
    const CommentCase &c = GetParam();
    // The blanks around "b" show the trimming: next to a marker it gives "{ b }", and as the
    // middle line of a block it gives " b", with one leading blank and none behind.
    const QStringList lines{QStringLiteral("a"), QStringLiteral(" b "), QStringLiteral("c")};
    const QList<TCommentPiece> pieces = CommentPieces(
        lines, c.Rows, c.CaretCol, QString::fromLatin1(c.Begin), QString::fromLatin1(c.End));
    QStringList texts;
    for (const TCommentPiece &piece : pieces) {
        texts << piece.Text;
        EXPECT_EQ(piece.NewRow, c.NewRows);
    }
    EXPECT_EQ(texts, c.Expected);
}

// The rows are 13, 16 and 4 characters long, so caret column 3 lies inside each of them and column
// 30 beyond them all. Shortening "end." below the caret column would change what the first two
// cases test.
const QStringList LongRows{QStringLiteral("begin x := 1;"), QStringLiteral("  y := 2; z := 3"),
                           QStringLiteral("end.")};

// A begin and end marker enclose the whole comment once when its pieces get new rows, but each
// piece when they go beside existing rows. The lambda puts Name into the test name, so names must
// be unique and hold no blanks or punctuation. With no target rows, column 1 already lies beyond
// an empty row, so NewRows is false.
INSTANTIATE_TEST_SUITE_P(
    ThreeShapes, CommentPiecesTest,
    ::testing::Values(
        CommentCase{"BeginAndEndMarkersInLongRows",
                    "{",
                    "}",
                    3,
                    LongRows,
                    {QStringLiteral("{ a"), QStringLiteral(" b"), QStringLiteral(" c }")},
                    true},
        CommentCase{"BeginMarkerOnlyInLongRows",
                    "//",
                    "",
                    3,
                    LongRows,
                    {QStringLiteral("// a"), QStringLiteral("// b"), QStringLiteral("// c")},
                    true},
        CommentCase{"CaretBeyondEveryTargetRow",
                    "{",
                    "}",
                    30,
                    LongRows,
                    {QStringLiteral("{ a }"), QStringLiteral("{ b }"), QStringLiteral("{ c }")},
                    false},
        CommentCase{"MissingRowsCountAsEmpty",
                    "#",
                    "",
                    1,
                    {},
                    {QStringLiteral("# a"), QStringLiteral("# b"), QStringLiteral("# c")},
                    false}),
    [](const auto &AInfo) { return std::string(AInfo.param.Name); });

// %s1 is the file name, %s2 the name up to its first dot ("prog.x.c" gives "prog"), and %s3 in the
// no-main command stands for the main command. The placeholder letter may be upper case. The words
// are split before the file name goes in, so its blanks and quotes cannot split an argument, while
// %s3 expands to several words.
TEST(EditorTextTest, CompileArgumentsFillTheirPlaceholdersInsideSingleWords)
{
    const struct
    {
        const char *Command, *NoMain;
        bool HasMain;
        const char *File;
        QStringList Expected;
    } cases[] = {
        {"gcc %s1 -o %S2", "", true, "prog.x.c", {"gcc", "prog.x.c", "-o", "prog"}},
        // Without a main block an empty no-main command leaves the command as it is.
        {"gcc %s1", "", false, "p.c", {"gcc", "p.c"}},
        {"gcc %s1", "wrap %s3 --lib", false, "p.c", {"wrap", "gcc", "p.c", "--lib"}},
        {"gcc %s1", "wrap %s3 --lib", true, "p.c", {"gcc", "p.c"}},
        // A file name with blanks, quotes or shell characters is one argument as it is.
        {"fpc %s1", "", true, "my 'odd' prog;rm x.pas", {"fpc", "my 'odd' prog;rm x.pas"}},
        {"cc -o%s2 %s1", "", true, "a b.c", {"cc", "-oa b", "a b.c"}},
        {"cc \"%s1\"", "", true, "x\".c", {"cc", "x\".c"}},
        // A lone percent sign or another digit stays as written.
        {"run %s9 100%", "", true, "p.c", {"run", "%s9", "100%"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CompileArguments(QString::fromLatin1(c.Command), QString::fromLatin1(c.NoMain),
                                   c.HasMain, QString::fromLatin1(c.File)),
                  c.Expected)
            << c.Command;
    }
}

TEST(EditorTextTest, CommandLineSplitsIntoWordsWithoutAnyShellMeaning)
{
    EXPECT_EQ(
        SplitCommandLine(QStringLiteral(" fpc  -O2 \"my prog.pas\" ")),
        (QStringList{QStringLiteral("fpc"), QStringLiteral("-O2"), QStringLiteral("my prog.pas")}));
    // A quoted part joins the characters that touch it, so 'a b.c';rm is one word, and the
    // semicolon separates nothing.
    EXPECT_EQ(SplitCommandLine(QStringLiteral("gcc 'a b.c';rm -rf x")),
              (QStringList{QStringLiteral("gcc"), QStringLiteral("a b.c;rm"), QStringLiteral("-rf"),
                           QStringLiteral("x")}));
    // A backslash keeps the next blank inside the word, and an empty pair of quotes still yields
    // an empty argument.
    EXPECT_EQ(SplitCommandLine(QStringLiteral("cc $(whoami) a\\ b \"\"")),
              (QStringList{QStringLiteral("cc"), QStringLiteral("$(whoami)"), QStringLiteral("a b"),
                           QString()}));
}

TEST(EditorTextTest, IndentLevelCountsIndentCharactersPerLevel)
{
    EXPECT_EQ(IndentLevel(QStringLiteral("\t\t\t\tx"), QLatin1Char('\t'), 2), 2);
    // Five blanks at two per level make 2 levels: the odd blank is dropped.
    EXPECT_EQ(IndentLevel(QStringLiteral("     x"), QLatin1Char(' '), 2), 2);
    EXPECT_EQ(IndentLevel(QStringLiteral("x"), QLatin1Char(' '), 2), 0);
}

TEST(EditorTextTest, SourceBytesFollowTheEncodingWithItsByteOrderMark)
{
    const QStringList rows{QStringLiteral("x := 'é';"), QStringLiteral("end.")};
    const QByteArray utf8 = EncodeSource(rows, feUtf8);
    EXPECT_TRUE(utf8.startsWith("\xEF\xBB\xBF"));
    // Skipping the three mark bytes leaves the rows joined by line feeds, with none after the last
    // row.
    EXPECT_EQ(QString::fromUtf8(utf8.mid(3)), rows.join(QLatin1Char('\n')));
    const QByteArray latin1 = EncodeSource(rows, feAnsi);
    EXPECT_EQ(latin1, QByteArray("x := '\xE9';\nend."));
    const QByteArray utf16 = EncodeSource(rows, feUtf16LE);
    EXPECT_TRUE(utf16.startsWith("\xFF\xFE"));
    // Calling the decoder returns a lazy object, so the conversion is spelled out to give the
    // comparison a real QString.
    EXPECT_EQ(QStringDecoder(QStringConverter::Utf16LE)(utf16.mid(2)).operator QString(),
              rows.join(QLatin1Char('\n')));
    // ASCII has no é, so a question mark takes its place and the length in characters stays the
    // same.
    EXPECT_EQ(EncodeSource(rows, feAscii), QByteArray("x := '?';\nend."));
}

TEST(EditorTextTest, HelpTextTurnsMarksIntoRules)
{
    // The blank before the marks goes, each row gains a leading blank and a line feed, and the
    // marks here become 55 dashes.
    EXPECT_EQ(BuildHelpText({QStringLiteral("Keys: ##"), QStringLiteral("Ctrl+Y")}),
              QStringLiteral(" Keys:") + QString(55, QLatin1Char('-')) +
                  QStringLiteral("\n Ctrl+Y\n"));
}

} // namespace
