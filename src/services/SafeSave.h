#pragma once

#include <QByteArray>
#include <QString>

// Writing a whole file so that a failure never leaves it torn. A new path or a regular file (or
// a link to one) is written to a temporary file beside it that then replaces it, so the old
// contents stay whole until the new ones are complete. A device or a FIFO cannot be replaced
// that way without destroying it: it is written straight. Anything else (a folder, a socket)
// is refused. The answer is empty on success, else the reason.
QString SafeSaveFile(const QString &APath, const QByteArray &AData);
