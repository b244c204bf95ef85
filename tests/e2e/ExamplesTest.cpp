// The example projects of the start panel, as they ship: each loads, exports a picture of its
// main page, and its program compiles and prints what is expected, in every language it comes
// in.
#include "E2ERun.h"
#include "services/Examples.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// This path is handed over as a folder, while ExampleRuns below ends in a slash because file names
// are appended to it directly.
const QString ShippedExamples = QStringLiteral(TESSALINE_SOURCE_DIR "/data/examples");
const QString ExampleRuns = QStringLiteral(TESSALINE_FIXTURES_DIR "/examples/");

struct TExampleCase
{
    std::string Folder; // "pascal", "c", "java", "python"
    std::string Name;   // "gcd"
    std::string Path;
};

// GoogleTest finds this function by its name and argument type and uses it in its messages, which
// then show "pascal/gcd" instead of the raw bytes of the struct.
void PrintTo(const TExampleCase &ACase, std::ostream *AOut)
{
    *AOut << ACase.Folder << "/" << ACase.Name;
}

// Flattens the languages and their examples into one list, so each pair of language and example
// becomes a test of its own.
std::vector<TExampleCase> ShippedCases()
{
    std::vector<TExampleCase> cases;
    for (const TExampleLanguage &language : Examples::Find(ShippedExamples)) {
        for (const TExample &example : language.Examples)
            cases.push_back({language.Folder.toStdString(), example.Name.toStdString(),
                             example.FilePath.toStdString()});
    }
    return cases;
}

struct TToolchain
{
    const char *Folder;
    const char *Source;
    const char *Compiler;
};

const TToolchain Toolchains[] = {{"pascal", "prog.pas", "fpc"},
                                 {"c", "prog.c", "gcc"},
                                 {"java", "Main.java", "javac"},
                                 {"python", "prog.py", "python3"}};

// The result points into the static table and is not to be freed; it is nullptr for a folder the
// table doesn't have, which the caller must check.
const TToolchain *ToolchainOf(const std::string &AFolder)
{
    for (const TToolchain &toolchain : Toolchains) {
        if (AFolder == toolchain.Folder)
            return &toolchain;
    }
    return nullptr;
}

class ShippedExample : public ::testing::TestWithParam<TExampleCase>
{
};

// Both comparisons cover order as well as content: the languages in this order, and in each
// language the examples in the order of KnownNames. It also notices when Find returns nothing, a
// case in which the parameterized tests would have no examples to run on.
TEST(ShippedExamples, EveryExampleComesInPascalCJavaAndPython)
{
    const QList<TExampleLanguage> languages = Examples::Find(ShippedExamples);
    QStringList names;
    for (const TExampleLanguage &language : languages)
        names.append(language.LanguageName);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Pascal"), QStringLiteral("ANSI C"),
                                  QStringLiteral("Java"), QStringLiteral("Python 3")}));
    for (const TExampleLanguage &language : languages) {
        QStringList listed;
        for (const TExample &example : language.Examples)
            listed.append(example.Name);
        EXPECT_EQ(listed, Examples::KnownNames()) << language.Folder.toStdString();
    }
}

TEST_P(ShippedExample, ExportsAPictureOfItsMainPage)
{
    const TExampleCase &example = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString picture = work.filePath(QStringLiteral("page.png"));
    const TRun exported = RunProgram(
        QStringLiteral(TESSALINE_EXPORT_PATH),
        {QString::fromStdString(example.Path), QStringLiteral("--image"), picture,
         QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions")},
        work.path());
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();
    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.height(), 150);
}

// Exports the example, compiles and runs it, and then compares the output in one of two ways: byte
// for byte with a stored file, or by its shape when the output depends on chance.
TEST_P(ShippedExample, ProgramCompilesAndPrintsTheExpectedOutput)
{
    const TExampleCase &example = GetParam();
    const TToolchain *toolchain = ToolchainOf(example.Folder);
    ASSERT_NE(toolchain, nullptr) << "no compiler known for " << example.Folder;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString source = work.filePath(QString::fromLatin1(toolchain->Source));
    // The program is named after the example's own file, as the user gets it.
    const TRun exported = RunProgram(
        QStringLiteral(TESSALINE_EXPORT_PATH),
        {QString::fromStdString(example.Path), QStringLiteral("--strict"), QStringLiteral("-o"),
         source,
         QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions")},
        work.path());
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();
    // Follows the check of the export, so that part is tested even where the compiler is absent.
    if (QStandardPaths::findExecutable(QString::fromLatin1(toolchain->Compiler)).isEmpty())
        GTEST_SKIP() << toolchain->Compiler << " is not installed";

    const QString name = QString::fromStdString(example.Name);
    const QByteArray input = ReadTextFile(ExampleRuns + name + QStringLiteral(".input")).toUtf8();
    std::string failure;
    // The name goes along as the Java class to start, so for an example "gcd" the exported class
    // has to be called gcd. The other languages ignore it.
    const TRun program = CompileAndRun(QString::fromStdString(example.Folder), source, work.path(),
                                       input, failure, name);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(program.Started);
    EXPECT_EQ(program.ExitCode, 0) << program.Err.toStdString();
    const QString output = QString::fromUtf8(program.Out);
    const QString expectedFile = ExampleRuns + name + QStringLiteral(".expected");
    // One expected file serves an example in all its languages, since its name has no language in
    // it.
    if (QFile::exists(expectedFile)) {
        EXPECT_EQ(output.toStdString(), ReadTextFile(expectedFile).toStdString())
            << ReadTextFile(source).toStdString();
        return;
    }
    // The guessing game draws its number at random: guessed 1, 2, 3 and on, it answers "too
    // small" until the number comes, then counts every guess.
    ASSERT_EQ(name, QStringLiteral("guessing")) << "no expected output for " << example.Name;
    // Prompt and answer stand on one line because input that comes through a pipe is not echoed.
    // The first group takes all the "Too small" lines together and may be empty, when the number
    // is 1; the second takes the reported count.
    static const QRegularExpression shape(
        QStringLiteral("^I am thinking of a number from 1 to 100\\.\\n((?:Your guess: Too "
                       "small\\.\\n)*)Your guess: Right! You needed (\\d+) tries\\.\\n$"));
    const QRegularExpressionMatch match = shape.match(output);
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    // Each wrong guess gives one line, so the line breaks count them. For the number 3 the group
    // holds two lines, the guesses 1 and 2, and the program must report 2 + 1 = 3 tries.
    const int tooSmall = static_cast<int>(match.captured(1).count(QLatin1Char('\n')));
    EXPECT_EQ(match.captured(2).toInt(), tooSmall + 1);
    // Guessing upwards from 1 reaches the highest number, 100, at the hundredth try at the latest.
    EXPECT_LE(tooSmall + 1, 100);
}

// Joins the parts unchanged, so folder and example names must consist of letters, digits and
// underscores, as GoogleTest demands of test names.
std::string CaseName(const ::testing::TestParamInfo<TExampleCase> &AInfo)
{
    return AInfo.param.Folder + "_" + AInfo.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedExample, ::testing::ValuesIn(ShippedCases()), CaseName);

} // namespace
