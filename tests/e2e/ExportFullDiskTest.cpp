// tessaline-export -o on a failing disk: the old output keeps its bytes, the system's reason is
// on standard error and the exit status is 1. The disk fails under the program through a
// preloaded library that fails its writes into one folder, and for real on a full tmpfs when
// the tests run as root.
#include "support/FaultyDisk.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

struct TExportRun
{
    int ExitCode = -1;
    QString Err;
};

TExportRun RunExport(const QStringList &AArguments, const QProcessEnvironment &AEnvironment)
{
    QProcess process;
    process.setProcessEnvironment(AEnvironment);
    process.start(QStringLiteral(TESSALINE_EXPORT_PATH), AArguments);
    TExportRun result;
    if (!process.waitForStarted(20000))
        return result;
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

const QByteArray OldProgram = QByteArray("program old;\nbegin\nend.\n").repeated(40);

class ExportFullDiskTest : public ::testing::TestWithParam<qsizetype>
{
protected:
    void SetUp() override
    {
        FProject = FFolder.filePath(QStringLiteral("project.xml"));
        QFile file(FProject);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ProjectWithText(GetParam()));
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    void ExpectOldOutputAndTheReason(const QString &AOutput, const TExportRun &ARun, int AErrno)
    {
        EXPECT_EQ(ARun.ExitCode, 1) << ARun.Err.toStdString();
        EXPECT_TRUE(ARun.Err.contains(QStringLiteral("tessaline-export: ") + AOutput +
                                      QStringLiteral(": ") +
                                      QString::fromLocal8Bit(std::strerror(AErrno))))
            << ARun.Err.toStdString();
        EXPECT_EQ(FileBytes(AOutput), OldProgram);
    }

    QTemporaryDir FFolder;
    QString FProject;
};

TEST_P(ExportFullDiskTest, FailingWritesKeepTheOldOutput)
{
    QTemporaryDir outputFolder;
    const QString output = outputFolder.filePath(QStringLiteral("program.pas"));
    ASSERT_TRUE(SafeSaveFile(output, OldProgram).isEmpty());
    // Before the fault the export writes the program whole.
    EXPECT_EQ(RunExport({FProject, QStringLiteral("-o"), output}, Environment()).ExitCode, 0);
    ASSERT_TRUE(SafeSaveFile(output, OldProgram).isEmpty());
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAULTY_WRITE_PRELOAD));
    environment.insert(QStringLiteral("TESSALINE_FAULT_DIR"), outputFolder.path());
    environment.insert(QStringLiteral("TESSALINE_FAULT_ERRNO"), QString::number(ENOSPC));
    // A large program fails in its middle, after a short write.
    environment.insert(QStringLiteral("TESSALINE_FAULT_AFTER"),
                       QString::number(GetParam() > 100000 ? 70000 : 0));
    // The preloaded library comes before the sanitizer's runtime in the sanitizer build.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":verify_asan_link_order=0"));
    const TExportRun run = RunExport({FProject, QStringLiteral("-o"), output}, environment);
    ExpectOldOutputAndTheReason(output, run, ENOSPC);
    EXPECT_EQ(FolderEntries(outputFolder.path()), QStringList{QStringLiteral("program.pas")});
}

TEST_P(ExportFullDiskTest, FullTmpfsKeepsTheOldOutput)
{
    TSmallDisk disk(512 * 1024);
    if (disk.Path().isEmpty())
        GTEST_SKIP() << disk.SkipReason.toStdString();
    const QString output = disk.FilePath(QStringLiteral("program.pas"));
    ASSERT_TRUE(SafeSaveFile(output, OldProgram).isEmpty());
    ASSERT_TRUE(disk.Fill());
    const TExportRun run = RunExport({FProject, QStringLiteral("-o"), output}, Environment());
    ExpectOldOutputAndTheReason(output, run, ENOSPC);
}

// A program of a few hundred bytes, and one of a megabyte.
INSTANTIATE_TEST_SUITE_P(Sizes, ExportFullDiskTest,
                         ::testing::Values(qsizetype(10), qsizetype(1000000)),
                         [](const ::testing::TestParamInfo<qsizetype> &AInfo) {
                             return AInfo.param > 100000 ? std::string("LargeProgram")
                                                         : std::string("SmallProgram");
                         });

} // namespace
