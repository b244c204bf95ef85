// Saving a project or the code editor's text on a failing disk: an error box with the
// system's reason, the project stays open and changed, and the old file keeps its bytes.
#include "MainFormFixture.h"
#include "support/FaultyDisk.h"

#include "editor/Editor_Form.h"
#include "project/Project.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace {

// One way for a disk to fail during a save. TextSize sets how large the project is, and the last
// three fields are handed to TFaultyDisk as they stand.
struct TSaveFailure
{
    const char *Name;
    qsizetype TextSize;
    TDiskStage Stage;
    int Errno;
    // Used by the row that fails part way: 50000 here against a project text of 200000 letters.
    qint64 BytesBefore;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// TSaveFailure. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const TSaveFailure &ACase, std::ostream *AStream)
{
    *AStream << ACase.Name;
}

// WithParamInterface is added beside the fixture instead of using TestWithParam, because
// MainFormFixture already brings in testing::Test.
class SaveFailureTest : public MainFormFixture, public ::testing::WithParamInterface<TSaveFailure>
{
protected:
    // Opens a project of ATextSize letters saved at APath and changes it.
    void OpenChanged(const QString &APath, qsizetype ATextSize)
    {
        QFile file(APath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ProjectWithText(ATextSize));
        // Closing writes out what QFile still buffers, so OpenProject reads the complete text.
        file.close();
        ASSERT_TRUE(FForm->OpenProject(APath));
        FOldBytes = FileBytes(APath);
        // Marked as changed last, so that there is something to save and the title carries its
        // asterisk when the failure is checked.
        TProject::Instance()->SetChanged();
    }

    // Call it after one failed save of a project prepared by OpenChanged, with no other message
    // recorded in between, as exactly one is expected.
    void ExpectKeptAndReported(const QString &APath, int AErrno)
    {
        ASSERT_NE(TProject::Instance(), nullptr);
        EXPECT_TRUE(TProject::Instance()->IsChanged());
        EXPECT_TRUE(FForm->windowTitle().endsWith(QLatin1Char('*')));
        ASSERT_EQ(Dialogs().Messages.size(), 1);
        // The reason is matched through strerror for the same errno, so the check holds in
        // whatever language the system words it.
        EXPECT_TRUE(
            Dialogs().Messages[0].Text.contains(QString::fromLocal8Bit(std::strerror(AErrno))))
            << Dialogs().Messages[0].Text.toStdString();
        EXPECT_EQ(FileBytes(APath), FOldBytes);
    }

    QByteArray FOldBytes;
};

TEST_P(SaveFailureTest, ProjectSaveKeepsTheOldFile)
{
    const TSaveFailure &failure = GetParam();
    const QString path = TempPath(QStringLiteral("project.xml"));
    OpenChanged(path, failure.TextSize);
    {
        // The fault lasts as long as this object. The inner block ends it before the file is read
        // back and before the second save, which has to succeed.
        const TFaultyDisk disk(failure.Stage, failure.Errno, failure.BytesBefore);
        Trigger(QStringLiteral("miSave"));
    }
    ExpectKeptAndReported(path, failure.Errno);
    // Once the disk works again the same command saves.
    Trigger(QStringLiteral("miSave"));
    EXPECT_FALSE(TProject::Instance()->IsChanged());
}

// The rows fail at writing, at closing and at flushing to the device. The lambda turns Name into
// the end of the test's name, so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Disks, SaveFailureTest,
    ::testing::Values(TSaveFailure{"SmallOnFullDisk", 100, TDiskStage::Write, ENOSPC, 0},
                      TSaveFailure{"LargeFullInTheMiddle", 200000, TDiskStage::Write, ENOSPC,
                                   50000},
                      TSaveFailure{"SmallQuotaAtClose", 100, TDiskStage::Close, EDQUOT, 0},
                      TSaveFailure{"LargeDeviceErrorAtFlush", 200000, TDiskStage::Fsync, EIO, 0}),
    [](const ::testing::TestParamInfo<TSaveFailure> &AInfo) { return AInfo.param.Name; });

using SaveOnFullDiskTest = SaveFailureTest;

// The alias gives these tests a suite name of their own, apart from the parameterised ones. They
// run without a parameter, so GetParam must not be called in them.
TEST_F(SaveOnFullDiskTest, CodeEditorSaveKeepsTheOldSource)
{
    OpenChanged(TempPath(QStringLiteral("project.xml")), 100);
    const QString source = TempPath(QStringLiteral("program.pas"));
    QFile old(source);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("program old;\n");
    old.close();
    Trigger(QStringLiteral("miGenerate"));
    ASSERT_TRUE(GetEditorForm()->isVisible());
    // Drops whatever was recorded so far, so the count below covers the save alone.
    Dialogs().Messages.clear();
    AnswerSaveAs(source);
    {
        const TFaultyDisk disk(TDiskStage::Write, ENOSPC);
        GetEditorForm()->SaveCommand();
    }
    ASSERT_EQ(Dialogs().Messages.size(), 1);
    EXPECT_TRUE(Dialogs().Messages[0].Text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_EQ(FileBytes(source), QByteArray("program old;\n"));
}

TEST_F(SaveOnFullDiskTest, FullTmpfsKeepsSmallAndLargeProjects)
{
    for (const qsizetype size : {qsizetype(100), qsizetype(200000)}) {
        // A new disk for each size, of one mebibyte, so the larger project of 200000 letters still
        // fits before the rest is filled.
        TSmallDisk disk(1024 * 1024);
        if (disk.Path().isEmpty())
            GTEST_SKIP() << disk.SkipReason.toStdString();
        const QString path = disk.FilePath(QStringLiteral("project.xml"));
        OpenChanged(path, size);
        // Filled only after OpenChanged, which needs room to write the original project.
        ASSERT_TRUE(disk.Fill());
        Dialogs().Messages.clear();
        Trigger(QStringLiteral("miSave"));
        ExpectKeptAndReported(path, ENOSPC);
        // The project is still changed, so closing it asks about saving. No discards it, leaving
        // the next size to start without an open project.
        Dialogs().MessageAnswers = {TMsgResult::No};
        FForm->CloseProject();
    }
}

} // namespace
