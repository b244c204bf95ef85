// Saving through the safe-save layer on failing disks: the old file keeps its bytes and the
// system's reason comes back, whatever the stage and the size.
#include "services/SafeSave.h"
#include "support/FaultyDisk.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One failing save: the stage that fails, the error it gives, the byte count handed to the faulty
// disk, and the size of the new contents. Name also becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct TFailureCase
{
    const char *Name;
    TDiskStage Stage;
    int Errno;
    qint64 BytesBefore;
    qsizetype NewSize;
};

void PrintTo(const TFailureCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Name;
}

// 13 * 200 = 2600 bytes, longer than the small new contents of 2200, so a file that was
// overwritten in place or cut short would differ.
const QByteArray OldBytes = QByteArray("old contents\n").repeated(200);

class SafeSaveFailureTest : public ::testing::TestWithParam<TFailureCase>
{
};

TEST_P(SafeSaveFailureTest, OldFileKeepsItsBytesAndTheReasonIsTheSystems)
{
    const TFailureCase &failure = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("project.xml"));
    // SafeSaveFile returns an empty string on success and the reason otherwise. The old file is
    // written before the faulty disk exists.
    ASSERT_TRUE(SafeSaveFile(path, OldBytes).isEmpty());
    QString reason;
    {
        // The inner block ends the disk object's life before the checks read the file and list the
        // folder.
        const TFaultyDisk disk(failure.Stage, failure.Errno, failure.BytesBefore);
        reason = SafeSaveFile(path, QByteArray(failure.NewSize, 'n'));
    }
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(failure.Errno)));
    EXPECT_EQ(FileBytes(path), OldBytes);
    // Nothing is left behind beside it.
    EXPECT_EQ(FolderEntries(folder.path()), QStringList{QStringLiteral("project.xml")});
}

// The sizes matter as well as the stages: 300000 of 1000000 bytes and 1000 of 2200 put the failure
// inside the data, while the flush, close and rename cases fail only after the data was accepted.
INSTANTIATE_TEST_SUITE_P(
    Stages, SafeSaveFailureTest,
    ::testing::Values(TFailureCase{"FullDiskSmallFile", TDiskStage::Write, ENOSPC, 0, 2200},
                      TFailureCase{"FullDiskInTheMiddleOfALargeFile", TDiskStage::Write, ENOSPC,
                                   300000, 1000000},
                      TFailureCase{"QuotaAfterAShortWrite", TDiskStage::Write, EDQUOT, 1000, 2200},
                      TFailureCase{"DeviceErrorOnWrite", TDiskStage::Write, EIO, 0, 2200},
                      TFailureCase{"DeviceErrorOnlyWhenFlushed", TDiskStage::Fsync, EIO, 0, 2200},
                      TFailureCase{"QuotaOnlyWhenClosed", TDiskStage::Close, EDQUOT, 0, 1000000},
                      TFailureCase{"ReplacingFails", TDiskStage::Rename, EIO, 0, 2200}),
    [](const ::testing::TestParamInfo<TFailureCase> &AInfo) { return AInfo.param.Name; });

TEST(SafeSaveTest, FailureOnANewPathLeavesNoFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("new.pas"));
    // There is no old file to fall back on here, so the folder must end up empty, without a
    // partial or temporary file.
    const TFaultyDisk disk(TDiskStage::Write, ENOSPC);
    EXPECT_FALSE(SafeSaveFile(path, "program p;").isEmpty());
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
}

TEST(SafeSaveTest, ReplacedFileKeepsItsPermissionsAndItsLink)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("target.xml"));
    const QString link = folder.filePath(QStringLiteral("link.xml"));
    ASSERT_TRUE(SafeSaveFile(target, OldBytes).isEmpty());
    // The mode is set after the first save, so the second save has to carry it over to the new
    // contents. A file made afresh would normally get its mode from the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(SafeSaveFile(link, "new").isEmpty());
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave the target with its old bytes.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FileBytes(target), QByteArray("new"));
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    // The mask drops the file type bits and keeps the permission bits with setuid, setgid and
    // sticky.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(SafeSaveTest, DeviceIsWrittenStraightAndItsFailureReported)
{
    // A device cannot be replaced by a renamed file without losing the device node. Writes to
    // /dev/full fail with ENOSPC, which gives a real error without a faulty disk.
    EXPECT_TRUE(SafeSaveFile(QStringLiteral("/dev/null"), "text").isEmpty());
    EXPECT_EQ(SafeSaveFile(QStringLiteral("/dev/full"), "text"),
              QString::fromLocal8Bit(std::strerror(ENOSPC)));
}

TEST(SafeSaveTest, FileWithoutWritePermissionIsKept)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("locked.pas"));
    ASSERT_TRUE(SafeSaveFile(path, OldBytes).isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // Replacing a file by rename needs write permission on the folder, not on the file, so the
    // refusal does not follow from the rename itself.
    EXPECT_EQ(SafeSaveFile(path, "new"), QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(FileBytes(path), OldBytes);
}

TEST(SafeSaveTest, FolderIsRefused)
{
    QTemporaryDir folder;
    EXPECT_TRUE(SafeSaveFile(folder.path(), "text").contains(QStringLiteral("not a regular")));
}

// A real full disk: a tmpfs of its own, filled up, under the old file.
TEST(SafeSaveTest, FullTmpfsKeepsTheOldFile)
{
    TSmallDisk disk(1024 * 1024);
    if (disk.Path().isEmpty())
        GTEST_SKIP() << disk.SkipReason.toStdString();
    const QString path = disk.FilePath(QStringLiteral("project.xml"));
    ASSERT_TRUE(SafeSaveFile(path, OldBytes).isEmpty());
    // The old file has to be saved first, since after this there is no room for it.
    ASSERT_TRUE(disk.Fill());
    // The second size is larger than the whole disk of 1048576 bytes; the first is smaller than
    // the old file.
    for (const qsizetype size : {qsizetype(2200), qsizetype(2000000)}) {
        EXPECT_EQ(SafeSaveFile(path, QByteArray(size, 'n')),
                  QString::fromLocal8Bit(std::strerror(ENOSPC)))
            << size;
        EXPECT_EQ(FileBytes(path), OldBytes) << size;
    }
    EXPECT_EQ(FolderEntries(disk.Path()),
              (QStringList{QStringLiteral("filler"), QStringLiteral("project.xml")}));
}

} // namespace
