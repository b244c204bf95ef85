// Broken and extreme files through tessaline-export: each is refused with a clear message or
// handled, never a crash, a hang or a quiet loss. The sanitizer build runs the same files.
#include "lang/XMLFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// What one run of the exporter left behind. Out stays as raw bytes, while Err is decoded from
// UTF-8 so that messages with characters beyond ASCII can be searched as text.
struct TExport
{
    // Stays -1 when the program did not start, ran out of time or crashed, so a test that expects
    // 0 or 1 fails in all three cases.
    int ExitCode = -1;
    QByteArray Out;
    QString Err;
};

// Runs the exporter to its end and collects its streams. Each wait has a limit, so a hang becomes
// a failed expectation instead of a stuck test run.
TExport RunExport(const QStringList &AArguments)
{
    QProcess process;
    process.start(QStringLiteral(TESSALINE_EXPORT_PATH), AArguments);
    TExport result;
    if (!process.waitForStarted(20000))
        return result;
    // With its standard input closed, a program that reads from it gets end of file at once
    // instead of waiting for the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        // The second wait lets the killed process end before the QProcess is destroyed. ExitCode
        // keeps its -1, and Err gets a text of its own, since the streams are not read on this
        // path.
        process.kill();
        process.waitForFinished();
        result.Err = QStringLiteral("tessaline-export did not end");
        return result;
    }
    // exitCode() means something only after a normal exit; a crash is turned into -1 here.
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = process.readAllStandardOutput();
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Must stay above the instantiation of BrokenFile: FindBrokenFiles reads it, and objects of one
// source file are initialised in the order of their definition.
const QString BrokenDir = QStringLiteral(TESSALINE_FIXTURES_DIR "/broken");

// Gives an empty array both for an empty file and for one that cannot be opened; the callers
// notice either through a check on the content.
QByteArray ReadFile(const QString &APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if every byte was accepted. An existing file is cut to nothing first, and the file is
// closed on return, before the exporter is started on it.
bool WriteFile(const QString &APath, const QByteArray &AData)
{
    QFile file(APath);
    return file.open(QIODevice::WriteOnly) && file.write(AData) == AData.size();
}

// tests/fixtures/broken/<case>.xml with <case>.expect: the exit status on the first line, then
// texts that standard error must contain.
std::vector<std::string> FindBrokenFiles()
{
    std::vector<std::string> names;
    // The .expect files decide which cases exist: an .xml without one is not run. completeBaseName
    // drops only the last suffix, so "a.b.expect" gives the case "a.b".
    for (const QFileInfo &info :
         QDir(BrokenDir).entryInfoList({QStringLiteral("*.expect")}, QDir::Files, QDir::Name))
        names.push_back(info.completeBaseName().toStdString());
    return names;
}

class BrokenFile : public ::testing::TestWithParam<std::string>
{
};

TEST_P(BrokenFile, IsRefusedWithItsMessage)
{
    const QString name = QString::fromStdString(GetParam());
    // Skipping empty parts drops the piece after the final newline; an empty text would be
    // contained in any output and so test nothing.
    QStringList expected =
        QString::fromUtf8(ReadFile(BrokenDir + QLatin1Char('/') + name + QStringLiteral(".expect")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Stops here when the .expect file is missing or empty, because takeFirst needs a non-empty
    // list.
    ASSERT_FALSE(expected.isEmpty());
    // Taking the status out leaves just the message texts in the list for the loop below.
    const int exitCode = expected.takeFirst().toInt();

    const TExport result =
        RunExport({BrokenDir + QLatin1Char('/') + name + QStringLiteral(".xml")});

    EXPECT_EQ(result.ExitCode, exitCode) << result.Err.toStdString();
    for (const QString &text : expected)
        EXPECT_TRUE(result.Err.contains(text)) << result.Err.toStdString();
}

// GoogleTest accepts only letters, digits and underscores in a test name, so "var-type-unknown"
// becomes "var_type_unknown". Two fixtures that differ only in punctuation would get the same
// name, which GoogleTest refuses.
std::string BrokenName(const ::testing::TestParamInfo<std::string> &AInfo)
{
    std::string name = AInfo.param;
    for (char &c : name) {
        // The cast matters: std::isalnum is undefined for a negative value, which a plain char can
        // hold for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenFile, ::testing::ValuesIn(FindBrokenFiles()), BrokenName);

TEST(StrictExport, ExitsWithOneWhenTheProjectHasErrors)
{
    const QString project = BrokenDir + QStringLiteral("/var-type-unknown.xml");

    const TExport strict = RunExport({project, QStringLiteral("--strict")});
    // The counterpart without errors shows that the status 1 comes from the project and not from
    // the option itself.
    const TExport clean =
        RunExport({BrokenDir + QStringLiteral("/../e2e/pascal/arithmetic/project.xml"),
                   QStringLiteral("--strict")});

    EXPECT_EQ(strict.ExitCode, 1) << strict.Err.toStdString();
    // The program is still written although the status is 1.
    EXPECT_TRUE(strict.Out.contains("kept")) << strict.Out.toStdString();
    EXPECT_EQ(clean.ExitCode, 0) << clean.Err.toStdString();
}

// A project saved with its windows open (the code editor, the navigator, the explorer, the
// declarations) opens them in the exporter too; its standard error holds only its own lines.
TEST(QuietExport, WindowsOfTheFileLeaveNoPlatformNoticeOnStandardError)
{
    const TExport result = RunExport({BrokenDir + QStringLiteral("/../files/every-attribute.xml")});
    // Without this check a run that never started would pass, since its empty standard error gives
    // the loop nothing to look at.
    ASSERT_NE(result.ExitCode, -1) << result.Err.toStdString();
    for (const QString &line : result.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith(QLatin1String("tessaline-export: "))) << line.toStdString();
}

// The export says which variables have an unknown type and are left out: in every language the
// code declares exactly the others (the file's types are Pascal's, so other languages may know
// fewer of them).
TEST(UnknownTypeExport, TheVariablesSaidToBeLeftOutAreNotDeclared)
{
    const QString project = BrokenDir + QStringLiteral("/var-type-unknown.xml");
    for (const char *language : {"Pascal", "ANSI C", "Java", "Python 3", "TIBASIC"}) {
        // Names the language in each failure message, as the loop runs all five within one test.
        SCOPED_TRACE(language);
        const TExport result =
            RunExport({project, QStringLiteral("--lang"), QString::fromLatin1(language)});
        EXPECT_TRUE(result.Err.contains(QStringLiteral("variable lost has an unknown type")))
            << result.Err.toStdString();
        for (const char *name : {"lost", "kept"}) {
            const bool leftOut = result.Err.contains(
                QStringLiteral("variable %1 has an unknown type and is left out")
                    .arg(QLatin1String(name)));
            // The flowchart's output statement names "kept" too.
            bool declared = false;
            // A name counts as declared when some line holds it without "writeln".
            for (const QByteArray &line : result.Out.split('\n'))
                declared = declared || (line.contains(name) && !line.contains("writeln"));
            // Exactly one of the two must hold. A variable reported as left out but present in the
            // code fails, and so does one that is missing without a report.
            EXPECT_NE(leftOut, declared) << name << "\n"
                                         << result.Err.toStdString() << result.Out.toStdString();
        }
    }
}

// A project whose main flowchart holds ADepth if blocks, each inside the branch of the one
// before; the innermost holds an output block.
QByteArray NestedProject(int ADepth)
{
    // The branch of the main block is left open here and closed at the end, so everything added
    // between lies inside it. A depth of 0 puts the output block straight into that branch.
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<project language=\"Pascal\" var_win_h=\"300\" var_win_w=\"500\">"
                      "<pages><page name=\"mainPage#!\" hScrollRange=\"800\" vScrollRange=\"600\" "
                      "hScrollPos=\"0\" vScrollPos=\"0\"/></pages><routine>"
                      "<block type=\"blMain\" frame=\"0\" x=\"10\" y=\"10\" h=\"200\" w=\"200\" "
                      "bh=\"50\" brx=\"50\" bry=\"59\" fontsize=\"8\" fontstyle=\"0\" memW=\"280\" "
                      "memH=\"182\" mem_vscroll=\"1\" mem_hscroll=\"0\" mem_wordwrap=\"1\" "
                      "fw=\"140\" fh=\"91\" folded=\"0\" ZOrdVal=\"0\"><branch hash=\"1\">";
    const QByteArray ifOpen =
        "<block type=\"blIf\" frame=\"0\" x=\"0\" y=\"0\" h=\"120\" w=\"200\" brx=\"100\" "
        "bry=\"60\" th=\"30\" fontsize=\"8\" fontstyle=\"0\" memW=\"280\" memH=\"182\" "
        "mem_vscroll=\"1\" mem_hscroll=\"0\" mem_wordwrap=\"1\" fw=\"140\" fh=\"91\" "
        "folded=\"0\"><text>1 = 1</text><branch hash=\"-1\">";
    for (int i = 0; i < ADepth; ++i)
        text += ifOpen;
    text += "<block type=\"blOutput\" frame=\"0\" x=\"0\" y=\"0\" h=\"51\" w=\"140\" "
            "fontsize=\"8\" fontstyle=\"0\"><text>writeln('deep')</text></block>";
    // Each round closes one branch and its block, matching the opening loop one for one.
    for (int i = 0; i < ADepth; ++i)
        text += "</branch></block>";
    text += "</branch></block></routine></project>\n";
    return text;
}

// project, routine, the main block and its branch, then two levels per if block, then the
// output block.
constexpr int DeepestIfs = (MaxXMLDepth - 5) / 2;

TEST(DeepProject, AtTheDepthLimitGeneratesEveryLevel)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.xml"));
    ASSERT_TRUE(WriteFile(path, NestedProject(DeepestIfs)));

    const TExport result = RunExport({path});

    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    // An exact count catches a single lost level, and the output statement shows that the
    // innermost branch was reached as well.
    EXPECT_EQ(result.Out.count("if 1 = 1 then"), DeepestIfs);
    EXPECT_TRUE(result.Out.contains("writeln('deep')"));
}

// One if more than the deepest allowed adds two levels. With a limit of 100, DeepestIfs is 95 / 2
// = 47 and gives 5 + 94 = 99 levels; 48 gives 101. The rounding therefore never hides the step
// over the limit.
TEST(DeepProject, BeyondTheDepthLimitIsRefusedBeforeItIsBuilt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deeper.xml"));
    ASSERT_TRUE(WriteFile(path, NestedProject(DeepestIfs + 1)));

    const TExport result = RunExport({path});

    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(result.Err.contains(
        QStringLiteral("elements are nested deeper than %1 levels").arg(MaxXMLDepth)))
        << result.Err.toStdString();
}

// The elements carry no known name, so the refusal cannot depend on blocks being recognised. The
// file is only about 700 kB, far below the size limit, which leaves the depth as the reason.
TEST(DeepProject, AHundredThousandBareElementsAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bare.xml"));
    ASSERT_TRUE(WriteFile(path, "<project language=\"Pascal\">" +
                                    QByteArray("<a>").repeated(100000) +
                                    QByteArray("</a>").repeated(100000) + "</project>"));

    const TExport result = RunExport({path});

    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(result.Err.contains(QStringLiteral("nested deeper"))) << result.Err.toStdString();
}

// Files too big or too odd to read whole.
TEST(LargeInput, AFileAboveTheSizeLimitIsRefusedWithTheLimitNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sparse: a gigabyte of zeros that takes no room on the disk.
    ASSERT_TRUE(file.resize(qint64(1) << 30));
    // Closed before the run, so that the exporter meets the file at its full size, twice the limit
    // named in the message.
    file.close();

    const TExport result = RunExport({path});

    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(result.Err.contains(QStringLiteral("larger than 512 MB")))
        << result.Err.toStdString();
}

// The name is 1,048,576 letters long. The message must show its beginning, followed by an
// ellipsis, and not carry the whole name to standard error.
TEST(LargeInput, AHugeLanguageNameIsRefusedAndShownCutShort)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("language.xml"));
    ASSERT_TRUE(WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project language=\"" +
                                    QByteArray(1 << 20, 'P') + "\"/>\n"));

    const TExport result = RunExport({path});

    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(result.Err.contains(QStringLiteral("PPP\u2026 language is not supported")))
        << result.Err.left(2000).toStdString();
    // Bounds the whole of standard error, so a second message repeating the name in full would
    // fail too.
    EXPECT_LT(result.Err.size(), 2000);
}

// Writing -o onto something other than a regular file.
class ExportOutput : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on the
    // folder.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString Project() const
    {
        return BrokenDir + QStringLiteral("/../e2e/pascal/arithmetic/project.xml");
    }
    // Each test gets its own fixture object and thus a fresh folder, which is removed with its
    // contents afterwards.
    QTemporaryDir FDir;
};

TEST_F(ExportOutput, OntoAFifoWritesThroughItAndKeepsIt)
{
    const QString fifo = FDir.filePath(QStringLiteral("out.pas"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reader holds the FIFO open for reading, so the writer neither blocks nor fails.
    QFile reader(fifo);
    QProcess cat;
    cat.setStandardOutputFile(FDir.filePath(QStringLiteral("received.pas")));
    // Has to run before the exporter: opening a FIFO for writing normally blocks until someone
    // opens it for reading.
    cat.start(QStringLiteral("cat"), {fifo});
    ASSERT_TRUE(cat.waitForStarted());

    const TExport result = RunExport({Project(), QStringLiteral("-o"), fifo});
    // cat ends when the writing side is closed. Only then is received.pas complete enough to be
    // checked.
    ASSERT_TRUE(cat.waitForFinished(60000));

    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    // Fails if the exporter put a regular file in the place of the FIFO, even if the text itself
    // were right.
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(
        ReadFile(FDir.filePath(QStringLiteral("received.pas"))).contains("program project;"));
}

TEST_F(ExportOutput, OntoAFolderIsRefusedAndKeepsIt)
{
    const QString folder = FDir.filePath(QStringLiteral("out.pas"));
    // The folder bears the name of an output file, so the refusal has to come from what the path
    // is and not from its suffix.
    ASSERT_TRUE(QDir().mkpath(folder));

    const TExport result = RunExport({Project(), QStringLiteral("-o"), folder});

    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(result.Err.contains(QStringLiteral("is not a regular file")))
        << result.Err.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ExportOutput, OntoARegularFileReplacesIt)
{
    const QString file = FDir.filePath(QStringLiteral("out.pas"));
    ASSERT_TRUE(WriteFile(file, "old"));

    const TExport result = RunExport({Project(), QStringLiteral("-o"), file});

    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_TRUE(ReadFile(file).contains("program project;"));
}

// Definitions folders with things that are no definition files.
class DefinitionsFolder : public ::testing::Test
{
protected:
    // Starts each test with one working definition, the one the project needs; the test then adds
    // a single odd entry beside it.
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions/Pascal.xml"),
                        FDir.filePath(QStringLiteral("Pascal.xml"))));
    }
    // Points the exporter at the prepared folder, so call it after the odd entry has been added.
    TExport Run()
    {
        return RunExport(
            {QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/pascal/arithmetic/project.xml"),
             QStringLiteral("-langDefinitionsDir=") + FDir.path()});
    }
    QTemporaryDir FDir;
};

TEST_F(DefinitionsFolder, AFifoNamedLikeADefinitionIsPassedOver)
{
    // Nobody ever writes to this FIFO, so a plain open for reading would block. RunExport would
    // then report -1 after its time limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(FDir.filePath(QStringLiteral("A.xml"))).constData(), 0600),
              0);

    const TExport result = Run();

    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_TRUE(result.Out.contains("program project;"));
}

TEST_F(DefinitionsFolder, ALinkToADeviceIsPassedOver)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), FDir.filePath(QStringLiteral("Z.xml"))));

    const TExport result = Run();

    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_TRUE(result.Out.contains("program project;"));
}

// The copy has another file name but the same content, hence the same language name. That is only
// reported: the export still ends with 0.
TEST_F(DefinitionsFolder, ADuplicateLanguageNameIsReported)
{
    ASSERT_TRUE(QFile::copy(FDir.filePath(QStringLiteral("Pascal.xml")),
                            FDir.filePath(QStringLiteral("Pascal2.xml"))));

    const TExport result = Run();

    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_TRUE(result.Err.contains(QStringLiteral("Pascal2.xml names the language \"Pascal\"")))
        << result.Err.toStdString();
}

} // namespace
