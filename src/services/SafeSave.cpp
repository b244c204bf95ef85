#include "services/SafeSave.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TFileSystemCalls &Calls()
{
    static TFileSystemCalls calls = TFileSystemCalls::System();
    return calls;
}

QString SystemMessage(int AErrno)
{
    return QString::fromLocal8Bit(std::strerror(AErrno));
}

QByteArray FolderOf(const QByteArray &APath)
{
    const qsizetype slash = APath.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : APath.left(slash);
}

// The permissions a new file gets from the process's mask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

TFileSystemCalls TFileSystemCalls::System()
{
    TFileSystemCalls calls;
    calls.Write = [](int AFd, const void *AData, size_t ASize) {
        return ::write(AFd, AData, ASize);
    };
    calls.Fsync = [](int AFd) { return ::fsync(AFd); };
    calls.Close = [](int AFd) { return ::close(AFd); };
    calls.Rename = [](const char *AFrom, const char *ATo) { return ::rename(AFrom, ATo); };
    return calls;
}

TFileSystemCalls SetFileSystemCalls(TFileSystemCalls ACalls)
{
    std::swap(Calls(), ACalls);
    return ACalls;
}

TSafeFile::TSafeFile(const QString &APath)
    : FPath(APath)
{
}

TSafeFile::~TSafeFile()
{
    Discard();
}

bool TSafeFile::open(OpenMode AMode)
{
    if (isOpen() ||
        (AMode & ~(QIODevice::Truncate | QIODevice::Unbuffered)) != QIODevice::WriteOnly) {
        Fail(QStringLiteral("%1 can only be opened once, for writing").arg(FPath));
        return false;
    }
    const QByteArray path = QFile::encodeName(FPath);
    struct stat status
    {
    };
    const bool exists = ::stat(path.constData(), &status) == 0;
    if (!exists && errno != ENOENT) {
        FailWithErrno(errno);
        return false;
    }
    if (exists && (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))) {
        FStream = true;
        FFd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
        if (FFd < 0) {
            FailWithErrno(errno);
            return false;
        }
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    if (exists && !S_ISREG(status.st_mode)) {
        Fail(QStringLiteral("%1 is not a regular file, a device or a FIFO").arg(FPath));
        return false;
    }
    // A file its owner may not write is not replaced behind their back.
    if (exists && ::access(path.constData(), W_OK) != 0) {
        FailWithErrno(errno);
        return false;
    }
    // A link keeps pointing at the file it names, which gets the new contents.
    FTarget = path;
    if (exists) {
        char resolved[PATH_MAX];
        if (::realpath(path.constData(), resolved))
            FTarget = QByteArray(resolved);
    }
    FTemporary = FolderOf(FTarget) + "/." + FTarget.mid(FTarget.lastIndexOf('/') + 1) + ".XXXXXX";
    FFd = ::mkostemp(FTemporary.data(), O_CLOEXEC);
    if (FFd < 0) {
        const int error = errno;
        FTemporary.clear();
        FailWithErrno(error);
        return false;
    }
    if (exists) {
        ::fchmod(FFd, status.st_mode & 07777);
        // Whoever owned the file keeps it when the system lets us say so.
        if (status.st_uid != ::geteuid() || status.st_gid != ::getegid()) {
            if (::fchown(FFd, status.st_uid, status.st_gid) != 0) {
                // Not allowed: the file is the writer's now, as a new file would be.
            }
        }
    } else {
        ::fchmod(FFd, NewFileMode());
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 TSafeFile::readData(char *, qint64)
{
    return -1;
}

qint64 TSafeFile::writeData(const char *AData, qint64 ASize)
{
    if (!FFailure.isEmpty() || FFd < 0)
        return -1;
    qint64 done = 0;
    while (done < ASize) {
        const ssize_t written = Calls().Write(FFd, AData + done, static_cast<size_t>(ASize - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0) {
            FailWithErrno(errno);
            return -1;
        }
        // A device that takes nothing has no room left.
        if (written == 0) {
            FailWithErrno(ENOSPC);
            return -1;
        }
        done += written;
    }
    return ASize;
}

QString TSafeFile::Commit()
{
    if (FFd < 0 && FFailure.isEmpty())
        Fail(QStringLiteral("%1 is not open").arg(FPath));
    if (!FFailure.isEmpty()) {
        Discard();
        return FFailure;
    }
    QIODevice::close();
    if (FStream) {
        const int fd = std::exchange(FFd, -1);
        if (Calls().Close(fd) != 0 && errno != EINTR)
            FailWithErrno(errno);
        return FFailure;
    }
    // The data is on the disk before it replaces the old file, and the folder knows the new
    // file before the save counts as done.
    if (Calls().Fsync(FFd) != 0) {
        FailWithErrno(errno);
        Discard();
        return FFailure;
    }
    const int fd = std::exchange(FFd, -1);
    if (Calls().Close(fd) != 0) {
        FailWithErrno(errno);
        Discard();
        return FFailure;
    }
    if (Calls().Rename(FTemporary.constData(), FTarget.constData()) != 0) {
        FailWithErrno(errno);
        Discard();
        return FFailure;
    }
    FTemporary.clear();
    const int folder = ::open(FolderOf(FTarget).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        // Some file systems cannot flush a folder; the file itself is on the disk then.
        if (Calls().Fsync(folder) != 0 && errno != EINVAL && errno != ENOTSUP)
            FailWithErrno(errno);
        ::close(folder);
    }
    return FFailure;
}

void TSafeFile::Fail(const QString &AReason)
{
    if (FFailure.isEmpty())
        FFailure = AReason;
    setErrorString(FFailure);
}

void TSafeFile::FailWithErrno(int AErrno)
{
    Fail(SystemMessage(AErrno));
}

void TSafeFile::Discard()
{
    if (FFd >= 0)
        Calls().Close(std::exchange(FFd, -1));
    if (!FTemporary.isEmpty())
        ::unlink(std::exchange(FTemporary, QByteArray()).constData());
    if (isOpen())
        QIODevice::close();
}

QString SafeSaveFile(const QString &APath, const QByteArray &AData)
{
    TSafeFile file(APath);
    if (file.open(QIODevice::WriteOnly))
        file.write(AData);
    return file.Commit();
}
