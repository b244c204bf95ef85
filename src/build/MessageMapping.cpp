/*
 * Ties tool messages to the model objects whose generated code they are about. Assign keeps one
 * object per program row, MapMessages looks each message's line up in that table, and
 * CommandLineText turns the result into text. The table has to come from the same program text
 * that was compiled, or the rows lead to the wrong objects.
 */
#include "build/MessageMapping.h"

#include "build/BuildMarks.h"

#include <QObject>

void TBuildRows::Assign(const TOutputLines &AProgram)
{
    FObjects.clear();
    FObjects.reserve(AProgram.size());
    for (const TOutputLine &line : AProgram)
        FObjects.append(line.Obj);
}

QObject *TBuildRows::ObjectOfRow(int ARow) const
{
    // Row 5 starts at index 4, a row past the end starts at the last entry, and row 0 or an empty
    // table skips the loop. A destroyed object reads as null through QPointer, so the search moves
    // on to the row above.
    for (qsizetype row = qMin<qsizetype>(ARow, FObjects.size()) - 1; row >= 0; --row) {
        if (FObjects[row])
            return FObjects[row];
    }
    return nullptr;
}

QList<TMappedMessage> MapMessages(const QList<TCompilerMessage> &AMessages, const TBuildRows &ARows,
                                  const QString &ASourceName)
{
    QList<TMappedMessage> result;
    result.reserve(AMessages.size());
    for (const TCompilerMessage &message : AMessages) {
        const bool inSource = IsSourceFile(message.File, ASourceName);
        result.append({message, inSource ? ARows.ObjectOfRow(message.Line) : nullptr, inSource});
    }
    return result;
}

QString SeverityText(TMessageSeverity ASeverity)
{
    switch (ASeverity) {
    case TMessageSeverity::Error:
        return QStringLiteral("error");
    case TMessageSeverity::Warning:
        return QStringLiteral("warning");
    case TMessageSeverity::Note:
        break;
    }
    return QStringLiteral("note");
}

QString CommandLineText(const TMappedMessage &AMessage, const QString &AFile)
{
    const TCompilerMessage &message = AMessage.Message;
    const QString text = SeverityText(message.Severity) + QStringLiteral(": ") + message.Text;
    const QString place =
        QStringLiteral("%1:%2: ").arg(AMessage.InSource ? AFile : message.File).arg(message.Line);
    const QString path = AMessage.Object ? TBuildMarks::PathOf(AMessage.Object) : QString();
    return path.isEmpty() ? place + text : place + path + QStringLiteral(": ") + text;
}
