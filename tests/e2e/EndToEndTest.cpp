/*
 * Runs the exporter as a separate process on fixture projects found on disk and checks what comes
 * out: the program's behaviour, its exact text, its picture, and the choice of language. FindCases
 * turns folders into parameters, and FindGoldenCases narrows them to cases with a hand-written
 * program, so a new fixture folder becomes a test without a change here. Each test writes into its
 * own temporary folder. The tests that run a program export it first, then hand the source to
 * CompileAndRun and compare its output with expected.txt.
 */
#include "E2ERun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QSvgRenderer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <string>
#include <vector>

namespace {

// One fixture: tests/fixtures/e2e/<language folder>/<case>/project.xml with expected.txt and,
// when the program reads, input.txt; a case may also hold golden.<extension>, the whole program
// text as a teacher would write it by hand.
struct TCase
{
    std::string Language; // folder name
    std::string Name;
};

QString CaseDir(const TCase &ACase)
{
    return QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/") + QString::fromStdString(ACase.Language) +
           QLatin1Char('/') + QString::fromStdString(ACase.Name);
}

// The hand-written program of a case; empty when it has none.
QString GoldenFile(const TCase &ACase)
{
    // Sorted by name, so a case with several golden files gives the same one on each run: golden.c
    // comes before golden.pas.
    const QStringList found =
        QDir(CaseDir(ACase)).entryList({QStringLiteral("golden.*")}, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : CaseDir(ACase) + QLatin1Char('/') + found.first();
}

// Walks two levels, language folder and then case folder, both sorted by name so that the order of
// the tests is stable. The language folders are not checked here; an unknown one fails later, in
// the test that looks up its toolchain.
std::vector<TCase> FindCases()
{
    std::vector<TCase> cases;
    const QDir root(QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e"));
    for (const QString &language : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir languageDir(root.filePath(language));
        for (const QString &name :
             languageDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            // A case folder without project.xml is passed over silently and gives no test.
            if (QFile::exists(languageDir.filePath(name + QStringLiteral("/project.xml"))))
                cases.push_back({language.toStdString(), name.toStdString()});
        }
    }
    return cases;
}

class EndToEnd : public ::testing::TestWithParam<TCase>
{
};

// Exports the project to a source file, then takes one of three ways: a language without a
// compiler has its text compared, a missing compiler skips the test, and otherwise the program is
// compiled, run and compared.
TEST_P(EndToEnd, GeneratedProgramPrintsTheExpectedOutput)
{
    const TCase &testCase = GetParam();
    const QString caseDir = QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/") +
                            QString::fromStdString(testCase.Language) + QLatin1Char('/') +
                            QString::fromStdString(testCase.Name);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString language = QString::fromStdString(testCase.Language);
    struct TToolchain
    {
        const char *Folder;
        const char *Source;
        const char *Compiler;
    };
    // Folder must equal the fixture's language folder. Source is the file name the exporter writes
    // to; CompileAndRun expects the Pascal one to be prog.pas, because it starts "prog"
    // afterwards. A null Compiler marks a language whose programs are not run here.
    static const TToolchain toolchains[] = {{"pascal", "prog.pas", "fpc"},
                                            {"c", "prog.c", "gcc"},
                                            {"java", "Main.java", "javac"},
                                            {"python", "prog.py", "python3"},
                                            {"tibasic", "prog.txt", nullptr}};
    const TToolchain *toolchain = nullptr;
    for (const TToolchain &candidate : toolchains) {
        if (language == QLatin1String(candidate.Folder))
            toolchain = &candidate;
    }
    // Has to stop the test, since toolchain is dereferenced on the next line.
    ASSERT_NE(toolchain, nullptr) << "unknown language folder " << testCase.Language;
    const QString source = work.filePath(QString::fromLatin1(toolchain->Source));

    const TRun exported = RunProgram(
        QStringLiteral(TESSALINE_EXPORT_PATH),
        {caseDir + QStringLiteral("/project.xml"), QStringLiteral("-o"), source,
         QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions")},
        work.path());
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();
    const QByteArray expected = ReadTextFile(caseDir + QStringLiteral("/expected.txt")).toUtf8();
    const QByteArray input = ReadTextFile(caseDir + QStringLiteral("/input.txt")).toUtf8();

    // For such a language expected.txt holds the program text itself, not what the program prints.
    // Returning here also keeps the case away from CompileAndRun, which would treat an unknown
    // language as Python.
    if (!toolchain->Compiler) {
        EXPECT_EQ(ReadTextFile(source).toStdString(), expected.toStdString());
        return;
    }
    // Comes after the export, so a failing exporter is still reported on a machine without the
    // compiler.
    if (QStandardPaths::findExecutable(QString::fromLatin1(toolchain->Compiler)).isEmpty())
        GTEST_SKIP() << toolchain->Compiler << " is not installed";

    // Every program compiles with the strictest warnings of its compiler and without one.
    std::string failure;
    // No main class is passed, so Java starts the default "project", which fits because each
    // fixture is a project.xml.
    const TRun program = CompileAndRun(language, source, work.path(), input, failure);
    // Checked before Started: after a compile error the program is not started either, and only
    // this message carries the compiler's complaint and the source.
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(program.Started);
    EXPECT_EQ(program.ExitCode, 0) << program.Err.toStdString();
    EXPECT_EQ(program.Out.toStdString(), expected.toStdString())
        << ReadTextFile(source).toStdString();
}

// Every fixture also exports its main page as a picture that opens again with the flowchart's
// size, in a bitmap and in a vector format.
TEST_P(EndToEnd, MainPagePictureOpensAgain)
{
    const TCase &testCase = GetParam();
    const QString project = QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/") +
                            QString::fromStdString(testCase.Language) + QLatin1Char('/') +
                            QString::fromStdString(testCase.Name) + QStringLiteral("/project.xml");
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString png = work.filePath(QStringLiteral("page.png"));
    const QString svg = work.filePath(QStringLiteral("page.svg"));
    // The two runs differ only in the file name, so its extension is all that tells the exporter
    // which format to write.
    for (const QString &picture : {png, svg}) {
        const TRun exported = RunProgram(
            QStringLiteral(TESSALINE_EXPORT_PATH),
            {project, QStringLiteral("--relayout"), QStringLiteral("--image"), picture,
             QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions")},
            work.path());
        ASSERT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();
    }
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // START, at least one block and STOP: well over one block's height.
    EXPECT_GT(image.height(), 150);
    EXPECT_GT(image.width(), 100);
    const QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // The vector picture is the same drawing, in its own units.
    const double bitmapAspect = double(image.width()) / image.height();
    // Comparing proportions makes the unit of each format irrelevant: a bitmap of 400 by 800 and a
    // drawing of 300 by 600 both give 0.5. The cast to double matters, as 400 / 800 in integers
    // would be 0. The tolerance leaves room for sizes rounded to whole numbers.
    const double vectorAspect =
        double(renderer.defaultSize().width()) / renderer.defaultSize().height();
    EXPECT_NEAR(vectorAspect, bitmapAspect, 0.02);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so a case
// "while-loop" in folder "c" becomes c_while_loop. Names must also be unique: "a-b" and "a_b" in
// one language folder would both become a_b and stop the test program.
std::string CaseName(const ::testing::TestParamInfo<TCase> &AInfo)
{
    std::string name = AInfo.param.Language + "_" + AInfo.param.Name;
    for (char &c : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for bytes outside ASCII.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EndToEnd, ::testing::ValuesIn(FindCases()), CaseName);

// Reuses FindCases, so a golden file in a folder without project.xml is not picked up.
std::vector<TCase> FindGoldenCases()
{
    std::vector<TCase> cases;
    for (const TCase &testCase : FindCases()) {
        if (!GoldenFile(testCase).isEmpty())
            cases.push_back(testCase);
    }
    return cases;
}

class GoldenProgram : public ::testing::TestWithParam<TCase>
{
};

// The whole generated text, line by line, is the program a teacher wrote by hand for the same
// flowchart: no filler statements, no empty comments, plain declarations.
TEST_P(GoldenProgram, GeneratedTextIsTheHandWrittenProgram)
{
    const TCase &testCase = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The text is only compared, never compiled, so one file name serves all the languages.
    const QString source = work.filePath(QStringLiteral("program.txt"));
    const TRun exported = RunProgram(
        QStringLiteral(TESSALINE_EXPORT_PATH),
        {CaseDir(testCase) + QStringLiteral("/project.xml"), QStringLiteral("-o"), source,
         QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions")},
        work.path());
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();
    const QStringList generated = ReadTextFile(source).split(QLatin1Char('\n'));
    const QStringList golden = ReadTextFile(GoldenFile(testCase)).split(QLatin1Char('\n'));
    // Runs to the end of the longer text, and value() gives an empty string past the end of the
    // shorter one. With 12 generated and 14 golden lines, rows 12 and 13 compare an empty string
    // with the golden text. EXPECT_EQ does not stop the loop, so one run lists all the lines that
    // differ.
    for (qsizetype row = 0; row < qMax(generated.size(), golden.size()); ++row) {
        EXPECT_EQ(generated.value(row).toStdString(), golden.value(row).toStdString())
            << "line " << row + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenProgram, ::testing::ValuesIn(FindGoldenCases()), CaseName);
// GoogleTest reports a parameterized suite that ends up without tests as a failure; this exempts
// EndToEnd.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndToEnd);

// The languages of the exporter, read from a copy of the definitions folder that also holds a
// definition file that does not parse.
class ExportLanguages : public ::testing::Test
{
protected:
    // Works on a copy so that the broken file never enters the source tree. The folder must be
    // made first, because QFile::copy does not create it.
    void SetUp() override
    {
        ASSERT_TRUE(FWork.isValid());
        const QDir source(QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions"));
        ASSERT_TRUE(QDir().mkpath(Definitions()));
        for (const QString &file : source.entryList({QStringLiteral("*.xml")}, QDir::Files))
            ASSERT_TRUE(
                QFile::copy(source.filePath(file), Definitions() + QLatin1Char('/') + file));
        // The closing language tag is left out, which makes the file malformed XML.
        WriteTextFile(Definitions() + QStringLiteral("/Broken.xml"),
                      QStringLiteral("<language><Name>Broken</Name>"));
    }
    QString Definitions() const { return FWork.filePath(QStringLiteral("definitions")); }
    // Takes the list by value in order to append the definitions folder to it. Without "-o" among
    // the arguments, the exported program is read from Out.
    TRun Export(QStringList AArguments) const
    {
        AArguments << QStringLiteral("-langDefinitionsDir=") + Definitions();
        return RunProgram(QStringLiteral(TESSALINE_EXPORT_PATH), AArguments, FWork.path());
    }

    QTemporaryDir FWork;
};

TEST_F(ExportLanguages, AnotherLanguageGivesTheProgramOfAProjectSavedInIt)
{
    // A C project whose variables are of a record and an enumeration type, and its copy saved
    // as a Java project (same file name, so the same program name).
    const QString project = CaseDir({"c", "records"}) + QStringLiteral("/project.xml");
    QString text = ReadTextFile(project);
    // Guards the replacement below: if the attribute were spelled differently, replace would
    // change nothing and the copy would still be a C project.
    ASSERT_TRUE(text.contains(QStringLiteral("language=\"ANSI C\"")));
    text.replace(QStringLiteral("language=\"ANSI C\""), QStringLiteral("language=\"Java\""));
    const QString asJava = FWork.filePath(QStringLiteral("java/project.xml"));
    WriteTextFile(asJava, text);

    // Two ways to the same text: the project marked as Java, and the C project converted by the
    // "--lang" option. Comparing them with each other needs no stored Java text.
    const TRun saved = Export({asJava});
    const TRun converted = Export({project, QStringLiteral("--lang"), QStringLiteral("Java")});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Err.toStdString();
    ASSERT_EQ(converted.ExitCode, 0) << converted.Err.toStdString();
    EXPECT_EQ(converted.Out.toStdString(), saved.Out.toStdString());
    // The broken definition file is reported and stops nothing.
    EXPECT_TRUE(converted.Err.contains("Broken.xml")) << converted.Err.toStdString();
}

// The same five names are looked for in two places: as whole lines of the list on standard output,
// and anywhere in the error message for the unknown language.
TEST_F(ExportLanguages, AnUnknownNameAndTheListShowTheLanguagesThatLoaded)
{
    const QString project = CaseDir({"c", "records"}) + QStringLiteral("/project.xml");
    const TRun unknown = Export({project, QStringLiteral("--lang"), QStringLiteral("Cobol")});
    EXPECT_EQ(unknown.ExitCode, 1);
    EXPECT_TRUE(unknown.Out.isEmpty());
    const TRun listed = Export({QStringLiteral("--list-languages")});
    EXPECT_EQ(listed.ExitCode, 0) << listed.Err.toStdString();
    const QStringList names =
        QString::fromUtf8(listed.Out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const char *name : {"ANSI C", "Java", "Pascal", "Python 3", "TIBASIC"}) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(unknown.Err.contains(name)) << name;
    }
    // Only the list is checked for this name. Standard error may well contain it, since the
    // exporter reports Broken.xml there.
    EXPECT_FALSE(names.contains(QStringLiteral("Broken")));
}

} // namespace
