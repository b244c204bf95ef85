/*
 * Looks at what the path names, then picks the way to write: by replacement, straight, or not at
 * all.
 */
#include "services/SafeSave.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

#include <sys/stat.h>

namespace {

enum class TTarget
{
    New,
    Regular,
    Stream,
    Other
};

// What APath names, links followed.
TTarget TargetOf(const QString &APath)
{
    struct stat status
    {
    };
    // A link to a missing target and a path in a missing folder also count as new; for the latter,
    // opening the file then reports the error. Other failures are refused.
    if (::stat(QFile::encodeName(APath).constData(), &status) != 0)
        return errno == ENOENT ? TTarget::New : TTarget::Other;
    if (S_ISREG(status.st_mode))
        return TTarget::Regular;
    if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))
        return TTarget::Stream;
    return TTarget::Other;
}

} // namespace

QString SafeSaveFile(const QString &APath, const QByteArray &AData)
{
    switch (TargetOf(APath)) {
    case TTarget::New:
    case TTarget::Regular: {
        QSaveFile file(APath);
        // A short write counts as failure. Without commit, QSaveFile drops its temporary file and
        // the old one stays.
        if (file.open(QIODevice::WriteOnly) && file.write(AData) == AData.size() && file.commit())
            return QString();
        return file.errorString();
    }
    case TTarget::Stream: {
        QFile file(APath);
        // Unbuffered, so a write error shows up here and not at close.
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
            file.write(AData) == AData.size()) {
            file.close();
            return QString();
        }
        return file.errorString();
    }
    case TTarget::Other:
        break;
    }
    return QStringLiteral("%1 is not a regular file, a device or a FIFO").arg(APath);
}
