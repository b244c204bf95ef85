#pragma once

#include "build/CompilerMessages.h"
#include "services/Types.h"

#include <QList>
#include <QPointer>
#include <QString>

class QObject;

// The model object whose code is on each row of a generated program: the table the build pane
// and the command line look compiler messages up in.
class TBuildRows final
{
public:
    void Assign(const TOutputLines &AProgram);
    void Clear() { FObjects.clear(); }
    // The object of the 1-based row ARow (the nearest row above that has one), or none; none also
    // when that object is gone.
    QObject *ObjectOfRow(int ARow) const;
    int Count() const { return static_cast<int>(FObjects.size()); }

private:
    QList<QPointer<QObject>> FObjects;
};

// A message with the object its row belongs to; none for other files and rows without code.
struct TMappedMessage
{
    TCompilerMessage Message;
    QObject *Object = nullptr;
    bool InSource = false; // about the generated program, not another file
};

QList<TMappedMessage> MapMessages(const QList<TCompilerMessage> &AMessages, const TBuildRows &ARows,
                                  const QString &ASourceName);

QString SeverityText(TMessageSeverity ASeverity);

// "FILE:LINE: BLOCK-PATH: severity: text" for a reader of the command line; FILE is AFile (the
// project), LINE the row of the generated program. Without an object the path is left out; a
// message about another file keeps that file's name.
QString CommandLineText(const TMappedMessage &AMessage, const QString &AFile);
