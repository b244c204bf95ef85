#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

#include <sys/types.h>

// The system calls by which a saved file's bytes reach the disk. Tests put failing ones in
// place to see what a full or broken disk does to a save.
struct TFileSystemCalls
{
    std::function<ssize_t(int, const void *, size_t)> Write;
    std::function<int(int)> Fsync;
    std::function<int(int)> Close;
    std::function<int(const char *, const char *)> Rename;

    // The operating system's own calls.
    static TFileSystemCalls System();
};

// Installs ACalls for every later save and answers the calls it replaces.
TFileSystemCalls SetFileSystemCalls(TFileSystemCalls ACalls);

// A file written so that a failure never leaves it emptied or torn. A new path or a regular
// file (or a link to one) is written to a new file with a name no one can guess beside it; on
// Commit that file is flushed to the disk, takes the old file's permissions and replaces it,
// and the folder is flushed too. Every failure on the way (a full disk, a quota, an error of
// the device, a short write, one that only shows when the data is flushed or the file closed)
// drops the new file and leaves the old one as it was. A device or a FIFO cannot be replaced
// without destroying it: it is written straight. Anything else (a folder, a socket) is
// refused at open. Writes are not buffered: each reaches the system at once.
class TSafeFile final : public QIODevice
{
public:
    explicit TSafeFile(const QString &APath);
    // A file not committed is dropped: the old one stays.
    ~TSafeFile() override;

    // Only QIODevice::WriteOnly (with or without Truncate) is offered.
    bool open(OpenMode AMode) override;
    // Makes the written bytes the file's contents. Empty on success, else the system's reason
    // ("No space left on device"); after a failure the old file is unchanged.
    QString Commit();
    // The reason of the first failure so far, empty while there is none.
    QString Failure() const { return FFailure; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *AData, qint64 AMaxSize) override;
    qint64 writeData(const char *AData, qint64 ASize) override;

private:
    void Fail(const QString &AReason);
    void FailWithErrno(int AErrno);
    void Discard();

    QString FPath;
    // The file that is replaced (links followed) and the one written in its place.
    QByteArray FTarget;
    QByteArray FTemporary;
    int FFd = -1;
    bool FStream = false;
    QString FFailure;
};

// Writes AData as the whole contents of APath through a TSafeFile. The answer is empty on
// success, else the reason.
QString SafeSaveFile(const QString &APath, const QByteArray &AData);
