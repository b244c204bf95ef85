/*
 * Pins down, in two tables, how a build command becomes an argument list and how a project name
 * becomes a source file name. Nothing is executed; results are only compared.
 */
#include "support/TestSupport.h"

#include "build/BuildCommand.h"

namespace {

struct TExpandCase
{
    const char *Name;
    const char *Command;
    const char *File;
    const char *NoMain;
    // Compared as a whole, so the number and order of the arguments count, not just their text.
    QStringList Expected;
};

TEST(BuildCommand, ExpandsPlaceholdersInsideArguments)
{
    // The rows show that splitting comes before substitution: the file name with blanks stays one
    // argument. %s3 alone spreads into several arguments, but inside "--cmd=%s3" it is joined with
    // blanks into one. A no-main text of blanks counts as empty.
    const TExpandCase cases[] = {
        {"plain", "fpc -vewn %s1", "prog.pas", "", {"fpc", "-vewn", "prog.pas"}},
        {"base name before the first dot",
         "gcc -o %s2 %S1",
         "prog.x.c",
         "",
         {"gcc", "-o", "prog", "prog.x.c"}},
        {"a quoted placeholder", "fpc \"%s1\"", "prog.pas", "", {"fpc", "prog.pas"}},
        // A file name never splits into more arguments nor reaches a shell.
        {"a name with blanks and shell characters",
         "python3 %s1",
         "my prog;rm -rf x.py",
         "",
         {"python3", "my prog;rm -rf x.py"}},
        {"no-main wrapper around the command",
         "gcc -c %s1",
         "lib.c",
         "wrap %s3 --done",
         {"wrap", "gcc", "-c", "lib.c", "--done"}},
        {"no-main placeholder inside an argument",
         "gcc -c %s1",
         "lib.c",
         "sh-free --cmd=%s3",
         {"sh-free", "--cmd=gcc -c lib.c"}},
        {"empty no-main command keeps the command",
         "javac %s1",
         "project.java",
         "  ",
         {"javac", "project.java"}},
        {"empty command", "", "x.c", "", {}},
    };
    for (const TExpandCase &testCase : cases) {
        // Names the row in a failure message, since all rows share one expectation.
        SCOPED_TRACE(testCase.Name);
        EXPECT_EQ(BuildCommand::Expand(QString::fromUtf8(testCase.Command),
                                       QString::fromUtf8(testCase.File),
                                       QString::fromUtf8(testCase.NoMain)),
                  testCase.Expected);
    }
}

TEST(BuildCommand, SourceFileNameIsAPlainIdentifier)
{
    // Each character unfit for an identifier becomes one underscore: "../../" gives six, and the
    // later slash one more. A leading digit gets an underscore in front, and an empty name becomes
    // "program".
    const std::pair<const char *, const char *> cases[] = {
        {"project", "project.pas"}, {"my-gcd", "my_gcd.pas"}, {"my gcd", "my_gcd.pas"},
        {"1st", "_1st.pas"},        {"", "program.pas"},      {"../../etc/x", "______etc_x.pas"},
    };
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(BuildCommand::SourceFileName(QString::fromUtf8(name), QStringLiteral("pas")),
                  QString::fromUtf8(expected));
    }
}

} // namespace
