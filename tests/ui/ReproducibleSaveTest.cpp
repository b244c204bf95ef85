/*
 * Checks that saving the same project in two separate runs of the program gives identical bytes,
 * whatever seed Qt's hashes get. One test starts this same test binary twice as a child process,
 * passes the source and target paths in environment variables, and compares the two files the
 * children leave. The other test is the work done inside the child: it reads those variables,
 * opens the project and exports it, and it skips itself when they are not set. Separate processes
 * are needed because Qt picks its hash seed once per process.
 */
#include "ui/MainFormFixture.h"

#include "project/Project.h"
#include "ui/Main_Form.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <utility>

namespace {

// TESSALINE_FIXTURES_DIR has to be a string literal, as it is joined with the rest of the path at
// compile time.
const QString EveryAttribute = QStringLiteral(TESSALINE_FIXTURES_DIR "/files/every-attribute.xml");
// These two names are the whole contract between parent and child: the parent sets them in the
// child's environment, and the child reads them back. In an ordinary run of the suite they are
// unset, which is what makes the child's test skip.
const char *const ResaveFrom = "TESSALINE_TEST_RESAVE_FROM";
const char *const ResaveTo = "TESSALINE_TEST_RESAVE_TO";

// Gives an empty array both for a file that cannot be opened and for an empty one; the caller
// treats either as a failed save.
QByteArray ReadBytes(const QString &APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReproducibleSaveTest : public MainFormFixture
{
protected:
    // The child is started from the same binary and uses this same fixture, so both runs save with
    // code folding on. The attribute list at the end expects fold ranges in the result.
    QString SettingsLines() const override { return QStringLiteral("EditorCodeFolding=1\n"); }
};

// The half run in a child process: opens a project as Open does and saves it as Save does.
TEST_F(ReproducibleSaveTest, OpensAndSavesInAChildProcess)
{
    const QString from = qEnvironmentVariable(ResaveFrom);
    const QString to = qEnvironmentVariable(ResaveTo);
    // An unset variable reads as an empty string, so one missing path is enough to skip.
    if (from.isEmpty() || to.isEmpty())
        GTEST_SKIP() << "runs only as the child of AProjectSavedInTwoRunsGivesTheSameBytes";
    ASSERT_TRUE(FForm->OpenProject(from));
    // Lets events that opening has queued be handled before the save, so the saved state is the
    // settled one.
    QCoreApplication::processEvents();
    // Exports straight to the given target, so no dialog is involved and the fixture file that was
    // opened is not written to.
    ASSERT_EQ(TProject::Instance()->ExportToXMLFile(to), errNone);
}

// A project using every attribute of the file format, opened and saved by two runs of the
// program whose hashes are seeded differently, gives the same bytes both times.
TEST_F(ReproducibleSaveTest, AProjectSavedInTwoRunsGivesTheSameBytes)
{
    // Qt takes any QT_HASH_SEED as the fixed seed 0; without one the seed is random.
    QList<QByteArray> saved;
    // The first run has the seed fixed, the second has it random. Two fixed runs would agree even
    // if the output followed the order of a hash.
    for (const char *seed : {"0", ""}) {
        // The list grows by one per run, so the targets are saved-0.xml and saved-1.xml, and the
        // second run cannot be judged by the first one's file.
        const QString to = TempPath(QStringLiteral("saved-%1.xml").arg(saved.size()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (*seed)
            environment.insert(QStringLiteral("QT_HASH_SEED"), QString::fromLatin1(seed));
        else
            environment.remove(QStringLiteral("QT_HASH_SEED"));
        // The variables are added to a copy of the system environment, so the child still gets
        // everything else the parent was started with, while the parent's own environment stays as
        // it is.
        environment.insert(QString::fromLatin1(ResaveFrom), EveryAttribute);
        environment.insert(QString::fromLatin1(ResaveTo), to);
        QProcess child;
        child.setProcessEnvironment(environment);
        // Standard error is folded into standard output, so the readAll below shows both when the
        // child fails.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=ReproducibleSaveTest.OpensAndSavesInAChildProcess")});
        // Two minutes, in milliseconds. The default of waitForFinished is 30 seconds, which a slow
        // machine could exceed while starting the whole program.
        ASSERT_TRUE(child.waitForFinished(120000));
        ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        saved << ReadBytes(to);
        // The exit code alone is not enough: a googletest run whose test was skipped also ends
        // with 0. A file with content proves that the child really saved.
        ASSERT_FALSE(saved.last().isEmpty());
    }
    const QList<QByteArray> first = saved[0].split('\n');
    const QList<QByteArray> second = saved[1].split('\n');
    // Comparing line by line up to the shorter length stops at the first difference and names its
    // line, counted from 1, instead of printing two whole files. If one file is just the other
    // with more lines at the end, this loop passes and the size check after it fails.
    for (qsizetype i = 0; i < qMin(first.size(), second.size()); ++i)
        ASSERT_EQ(first[i].toStdString(), second[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(first.size(), second.size());
    // What the fixture holds is written again.
    for (const char *attribute : {"language=",
                                  "tslnVersion=",
                                  "pageFront=",
                                  "func_win_h=",
                                  "func_win_show=",
                                  "func_win_x=",
                                  "func_win_y=",
                                  "func_idx=",
                                  "struct_win_h=",
                                  "struct_win_show=",
                                  "struct_win_x=",
                                  "struct_win_y=",
                                  "struct_idx=",
                                  "var_win_h=",
                                  "var_win_w=",
                                  "var_win_show=",
                                  "var_win_x=",
                                  "var_win_y=",
                                  "src_win_show=",
                                  "src_win_x=",
                                  "src_win_y=",
                                  "src_win_w=",
                                  "src_win_h=",
                                  "src_win_sel_start=",
                                  "nav_win_show=",
                                  "nav_win_x=",
                                  "nav_win_y=",
                                  "nav_win_width=",
                                  "nav_win_height=",
                                  "tree_win_show=",
                                  "tree_win_x=",
                                  "tree_win_y=",
                                  "tree_win_w=",
                                  "tree_win_h=",
                                  "hScrollRange=",
                                  "vScrollRange=",
                                  "hScrollPos=",
                                  "vScrollPos=",
                                  "extern=\"cbChecked\"",
                                  "ext_decl=",
                                  "frame=\"1\"",
                                  "fontstyle=\"3\"",
                                  "mem_align=\"taCenter\"",
                                  "mem_hscroll=\"1\"",
                                  "mem_hscroll_pos=",
                                  "mem_vscroll_pos=",
                                  "fbrx=",
                                  "fbry=",
                                  "th=",
                                  "trh=",
                                  "flh=",
                                  "bstmnt_hash=",
                                  "order=\"ordDesc\"",
                                  "folded=\"1\"",
                                  "isHeader=\"1\"",
                                  "v=\"0\"",
                                  "tab=\"Second\"",
                                  "show_body=",
                                  "desc_incl=\"1\"",
                                  "desc_incl_flow=\"1\"",
                                  "descrh=",
                                  "headerh=",
                                  "parmsh=",
                                  "lvarsh=",
                                  "arrayType=",
                                  "table=\"1\"",
                                  "reference=\"1\"",
                                  "kind=",
                                  "pointer=\"1\"",
                                  "<src_win_mark ",
                                  "<fold_range>",
                                  "<text_line hash="}) {
        // Looking in the first file is enough, since the lines were found equal above. Entries
        // that end in "=" ask for the name alone, while those such as order="ordDesc" also ask for
        // the value.
        EXPECT_TRUE(saved[0].contains(attribute)) << attribute;
    }
}

} // namespace
