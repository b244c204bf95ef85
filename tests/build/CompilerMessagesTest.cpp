/*
 * Feeds recorded output of compilers and of the Python interpreter to ParseCompilerOutput and
 * compares the messages it gives with a table. No tool is run. The table cases read their text
 * from fixture files, while the two Python tests at the end pass short texts of their own to
 * settle when a traceback counts and which frame gives the line.
 */
#include "support/TestSupport.h"

#include "build/CompilerMessages.h"

#include <vector>

namespace {

// A Column of 0 means that the output names no column. TextStart is only the beginning of the
// message, so the rest may differ.
struct TExpected
{
    const char *File;
    int Line;
    int Column;
    TMessageSeverity Severity;
    const char *TextStart;
};

struct TOutputCase
{
    const char *Fixture; // output captured from the real tool, in tests/fixtures/build
    // Handed to the parser with the output, as the name of the program's own source file.
    const char *SourceName;
    std::vector<TExpected> Messages;
};

void PrintTo(const TOutputCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Fixture;
}

class CompilerOutput : public ::testing::TestWithParam<TOutputCase>
{
};

TEST_P(CompilerOutput, GivesEveryMessageWithItsPlace)
{
    const TOutputCase &testCase = GetParam();
    const QString output = ReadTextFile(QStringLiteral(TESSALINE_FIXTURES_DIR "/build/") +
                                        QString::fromLatin1(testCase.Fixture));
    // An empty fixture is reported here and not as a wrong number of messages.
    ASSERT_FALSE(output.isEmpty());
    const QList<TCompilerMessage> messages =
        ParseCompilerOutput(output, QString::fromLatin1(testCase.SourceName));
    // Has to end the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(messages.size(), static_cast<qsizetype>(testCase.Messages.size()));
    for (size_t i = 0; i < testCase.Messages.size(); ++i) {
        const TExpected &expected = testCase.Messages[i];
        const TCompilerMessage &message = messages[static_cast<qsizetype>(i)];
        // Adds the message's text to a failure, which would otherwise show only two differing
        // values.
        SCOPED_TRACE(message.Text.toStdString());
        EXPECT_EQ(message.File, QString::fromLatin1(expected.File));
        EXPECT_EQ(message.Line, expected.Line);
        EXPECT_EQ(message.Column, expected.Column);
        EXPECT_EQ(message.Severity, expected.Severity);
        // Read as UTF-8 because gcc's messages hold curly quotes.
        EXPECT_TRUE(message.Text.startsWith(QString::fromUtf8(expected.TextStart)));
    }
}

constexpr auto E = TMessageSeverity::Error;
constexpr auto W = TMessageSeverity::Warning;
constexpr auto N = TMessageSeverity::Note;

INSTANTIATE_TEST_SUITE_P(
    RealTools, CompilerOutput,
    ::testing::Values(
        TOutputCase{"fpc.txt",
                    "prog.pas",
                    {{"prog.pas", 4, 8, E, "Identifier not found \"x\""},
                     {"prog.pas", 5, 8, E, "Incompatible types"},
                     // The closing count of errors is no error of its own.
                     {"prog.pas", 7, 0, N, "There were 2 errors"}}},
        TOutputCase{"fpc_warning.txt", "w.pas", {{"w.pas", 2, 5, N, "Local variable \"i\""}}},
        TOutputCase{"gcc.txt",
                    "prog.c",
                    {{"prog.c", 3, 11, E, "\u2018y\u2019 undeclared"},
                     {"prog.c", 3, 11, N, "each undeclared identifier"},
                     {"prog.c", 4, 11, E, "expected \u2018;\u2019"},
                     {"prog.c", 3, 7, W, "unused variable"}}},
        TOutputCase{"clang.txt",
                    "prog.c",
                    {{"prog.c", 3, 11, E, "use of undeclared identifier 'y'"},
                     {"prog.c", 4, 11, E, "expected ';' after return"}}},
        TOutputCase{"javac.txt",
                    "project.java",
                    {{"project.java", 3, 13, E, "cannot find symbol"},
                     {"project.java", 4, 16, E, "incompatible types"}}},
        TOutputCase{
            "py_compile.txt", "prog.py", {{"prog.py", 2, 0, E, "SyntaxError: expected ':'"}}},
        // The innermost frame of the traceback is the one that failed.
        TOutputCase{"python_traceback.txt",
                    "run.py",
                    {{"/tmp/cm/run.py", 2, 0, E, "ZeroDivisionError: division by zero"}}},
        TOutputCase{"c_assert.txt", "a.c", {{"a.c", 2, 0, E, "Assertion `1 == 2' failed."}}}));

TEST(CompilerOutputPython, TracebackLandsInTheProgramNotInALibrary)
{
    const QString output =
        QStringLiteral("Traceback (most recent call last):\n"
                       "  File \"/b/prog.py\", line 7, in <module>\n"
                       "    n = int(s)\n"
                       "  File \"/usr/lib/python3.11/x.py\", line 40, in f\n"
                       "    raise ValueError(s)\n"
                       "ValueError: invalid literal for int() with base 10: 'a'\n");
    const QList<TCompilerMessage> messages = ParseCompilerOutput(output, QStringLiteral("prog.py"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].Line, 7);
    EXPECT_TRUE(messages[0].Text.startsWith(QStringLiteral("ValueError")));
}

TEST(CompilerOutputPython, ProgramOutputWithoutTracebackGivesNoMessage)
{
    // Both lines look like errors, but no traceback header comes before them, so they count as
    // plain output of the program.
    EXPECT_TRUE(
        ParseCompilerOutput(QStringLiteral("Error: 3\nValueError: printed by the program\n"),
                            QStringLiteral("prog.py"))
            .isEmpty());
}

} // namespace
