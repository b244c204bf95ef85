/*
 * Makes disk trouble for the save tests in two ways. TFaultyDisk swaps one entry of the
 * process-wide table of file system calls and puts the former table back when destroyed, so it
 * works without root. TSmallDisk mounts a real tmpfs, which Fill() then uses up, and leaves a
 * reason in SkipReason when it cannot. The free functions at the end read back what a save left
 * behind and build a project of a chosen size.
 */
#include "support/FaultyDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <cstdlib>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

TFaultyDisk::TFaultyDisk(TDiskStage AStage, int AErrno, qint64 ABytesBefore)
{
    TFileSystemCalls calls = TFileSystemCalls::System();
    // The replacements reach the real calls through this copy, captured by value because they
    // outlive the constructor.
    const TFileSystemCalls system = calls;
    const auto fail = [AErrno] {
        errno = AErrno;
        return -1;
    };
    switch (AStage) {
    case TDiskStage::Write:
        calls.Write = [this, system, fail, ABytesBefore](int AFd, const void *AData,
                                                         size_t ASize) -> ssize_t {
            // With ABytesBefore 10 and two writes of 6 bytes, the first passes whole, the second
            // is cut to 4 and a third fails.
            const qint64 room = ABytesBefore - FWritten;
            if (room <= 0)
                return fail();
            const ssize_t written = system.Write(AFd, AData, qMin<qint64>(room, ASize));
            if (written > 0)
                FWritten += written;
            return written;
        };
        break;
    case TDiskStage::Fsync:
        calls.Fsync = [fail](int) { return fail(); };
        break;
    case TDiskStage::Close:
        calls.Close = [system, fail](int AFd) {
            // The descriptor is really closed, so none leaks; failing afterwards keeps the real
            // close from overwriting errno.
            system.Close(AFd);
            return fail();
        };
        break;
    case TDiskStage::Rename:
        calls.Rename = [fail](const char *, const char *) { return fail(); };
        break;
    }
    // The new table starts from the system calls, not from the one it replaces, so nested faults
    // do not add up. Destroy nested objects in reverse order, or a stale table is put back.
    FSaved = SetFileSystemCalls(calls);
}

TFaultyDisk::~TFaultyDisk()
{
    SetFileSystemCalls(FSaved);
}

TSmallDisk::TSmallDisk(qint64 ASize)
{
    // mkdtemp writes the final name over the X letters, so it needs a buffer of its own that can
    // be changed.
    QByteArray folder = QDir::temp().filePath(QStringLiteral("smalldisk.XXXXXX")).toLocal8Bit();
    if (!::mkdtemp(folder.data())) {
        SkipReason = QStringLiteral("no folder for a small disk: ") + std::strerror(errno);
        return;
    }
    // Set before the steps that can still fail, so that the destructor removes the folder even
    // when nothing was mounted.
    FFolder = QString::fromLocal8Bit(folder);
    if (::geteuid() != 0) {
        SkipReason = QStringLiteral("a full disk needs a tmpfs, which only root may mount");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(ASize);
    if (::mount("tmpfs", folder.constData(), "tmpfs", 0, options.constData()) != 0) {
        SkipReason = QStringLiteral("mounting a tmpfs failed: ") + std::strerror(errno);
        return;
    }
    FMounted = true;
}

TSmallDisk::~TSmallDisk()
{
    const QByteArray folder = FFolder.toLocal8Bit();
    // MNT_DETACH takes the mount away even while a file on it is open. It has to come before
    // rmdir, which cannot remove a mount point.
    if (FMounted)
        ::umount2(folder.constData(), MNT_DETACH);
    if (!FFolder.isEmpty())
        ::rmdir(folder.constData());
}

bool TSmallDisk::Fill()
{
    const QByteArray path = FilePath(QStringLiteral("filler")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray chunk(64 * 1024, 'f');
    // Smaller and smaller pieces take the last pages.
    bool full = false;
    // A size is repeated until it no longer fits, then halved: from 65536 down to 1, and the next
    // ENOSPC gives 0 and ends the loop. Any other error ends it early.
    for (qsizetype size = chunk.size(); size > 0;) {
        const ssize_t written = ::write(fd, chunk.constData(), static_cast<size_t>(size));
        if (written < 0 && errno == ENOSPC) {
            full = true;
            size /= 2;
        } else if (written <= 0) {
            break;
        }
    }
    ::close(fd);
    return full;
}

QByteArray FileBytes(const QString &APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FolderEntries(const QString &AFolder)
{
    // Sorted by name, so a test can compare the whole list, leftover temporary files included.
    return QDir(AFolder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray ProjectWithText(qsizetype ATextSize)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<project language=\"Pascal\" tslnVersion=\"0.1.0.1\" var_win_h=\"300\" "
                      "var_win_w=\"500\" func_win_h=\"400\" struct_win_h=\"400\">\n"
                      "<pages><page name=\"mainPage#!\" hScrollRange=\"800\" vScrollRange=\"600\" "
                      "hScrollPos=\"0\" vScrollPos=\"0\"/></pages>\n"
                      "<routine><block type=\"blMain\" frame=\"0\" x=\"10\" y=\"10\" h=\"200\" "
                      "w=\"200\" bh=\"50\" brx=\"50\" bry=\"59\" hash=\"100\" fontsize=\"8\" "
                      "fontstyle=\"0\" memW=\"280\" memH=\"182\" mem_vscroll=\"1\" "
                      "mem_hscroll=\"0\" mem_wordwrap=\"1\" fw=\"140\" fh=\"91\" folded=\"0\" "
                      "ZOrdVal=\"0\"><branch hash=\"110\"><x>50</x><y>59</y><block "
                      "type=\"blOutput\" frame=\"0\" x=\"0\" y=\"0\" h=\"51\" w=\"140\" "
                      "hash=\"101\" fontsize=\"8\" fontstyle=\"0\"><text><![CDATA[writeln('") +
           QByteArray(ATextSize, 'a') +
           QByteArray("')]]></text></block></branch></block></routine>\n</project>\n");
}
