#pragma once

#include "services/SafeSave.h"

#include <QByteArray>
#include <QString>

// Where a failing disk fails a save.
enum class TDiskStage
{
    Write,
    Fsync,
    Close,
    Rename
};

// A failing disk under the safe-save layer for the life of the object: the call of AStage
// fails with AErrno. Writes first take ABytesBefore bytes, the last of them in a short write,
// so that a failure can come in the middle of a large file.
class TFaultyDisk
{
public:
    TFaultyDisk(TDiskStage AStage, int AErrno, qint64 ABytesBefore = 0);
    ~TFaultyDisk();
    TFaultyDisk(const TFaultyDisk &) = delete;
    TFaultyDisk &operator=(const TFaultyDisk &) = delete;

private:
    TFileSystemCalls FSaved;
    qint64 FWritten = 0;
};

// A small tmpfs of its own, mounted on a fresh folder; only root may mount one. Path() is
// empty when none could be mounted, and SkipReason says why.
class TSmallDisk
{
public:
    explicit TSmallDisk(qint64 ASize);
    ~TSmallDisk();
    TSmallDisk(const TSmallDisk &) = delete;
    TSmallDisk &operator=(const TSmallDisk &) = delete;

    QString Path() const { return FMounted ? FFolder : QString(); }
    QString FilePath(const QString &AName) const { return FFolder + QLatin1Char('/') + AName; }
    // Takes every free byte of the disk; false when that did not end in a full disk.
    bool Fill();

    QString SkipReason;

private:
    QString FFolder;
    bool FMounted = false;
};

// The bytes of a file, empty when it cannot be read.
QByteArray FileBytes(const QString &APath);
// The names in a folder, hidden ones included.
QStringList FolderEntries(const QString &AFolder);

// A Pascal project whose program writes one text of ATextSize letters: a project file and a
// generated program a little larger than that.
QByteArray ProjectWithText(qsizetype ATextSize);
