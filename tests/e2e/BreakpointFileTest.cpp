// Breakpoints in the project file: an optional attribute of a block that only the editor's
// walk through a trace reads. A file with them, or with an attribute no reader knows, gives the
// same program, and the exporter keeps the breakpoints when it saves the project.
#include "E2ERun.h"
#include "support/TestSupport.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>

namespace {

const char *const Definitions = "-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions";

QString Exported(const QString &AProject, const QString &AWork, const QStringList &AOptions)
{
    const TRun run = RunProgram(
        QStringLiteral(TESSALINE_EXPORT_PATH),
        QStringList{AProject} + AOptions + QStringList{QString::fromLatin1(Definitions)}, AWork);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    return QString::fromUtf8(run.Out);
}

// The ids of the blocks of AFile that carry a breakpoint.
QStringList BreakpointIds(const QString &AFile)
{
    QDomDocument document;
    QFile file(AFile);
    QStringList ids;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return ids;
    const QDomNodeList blocks = document.elementsByTagName(QStringLiteral("block"));
    for (int i = 0; i < blocks.size(); ++i) {
        const QDomElement block = blocks.at(i).toElement();
        if (block.attribute(QStringLiteral("breakpoint")) == QLatin1String("1"))
            ids << block.attribute(QStringLiteral("hash"));
    }
    return ids;
}

class BreakpointFileTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(BreakpointFileTest, AFileWithBreakpointsGivesTheSameProgramAndKeepsThem)
{
    const QString original = QStringLiteral(TESSALINE_FIXTURES_DIR "/trace/%1/project.xml")
                                 .arg(QString::fromStdString(GetParam()));
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // Every instruction block gets a breakpoint, every other block an attribute of a later
    // version.
    QString text = ReadTextFile(original);
    text.replace(QRegularExpression(QStringLiteral("<block type=\"blInstr\"")),
                 QStringLiteral("<block breakpoint=\"1\" type=\"blInstr\""));
    text.replace(QRegularExpression(QStringLiteral("<block type=\"(?!blInstr)")),
                 QStringLiteral("<block laterFlag=\"x\" type=\""));
    // Named as the original: the program takes the file's name.
    const QString marked = work.filePath(QStringLiteral("project.xml"));
    WriteTextFile(marked, text);
    const QStringList expected = BreakpointIds(marked);
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_TRUE(text.contains(QLatin1String("laterFlag")));

    EXPECT_EQ(Exported(marked, work.path(), {}).toStdString(),
              Exported(original, work.path(), {}).toStdString());
    const QString saved = work.filePath(QStringLiteral("saved.xml"));
    Exported(marked, work.path(), {QStringLiteral("--save"), saved});
    EXPECT_EQ(BreakpointIds(saved), expected);
    EXPECT_EQ(BreakpointIds(original), QStringList());
    // Saved without breakpoints, a project stays as it was.
    const QString plain = work.filePath(QStringLiteral("plain.xml"));
    Exported(original, work.path(), {QStringLiteral("--save"), plain});
    EXPECT_FALSE(ReadTextFile(plain).contains(QLatin1String("breakpoint")));
}

INSTANTIATE_TEST_SUITE_P(Languages, BreakpointFileTest,
                         ::testing::Values("gcd_python", "gcd_c", "gcd_java", "gcd_pascal"));

} // namespace
