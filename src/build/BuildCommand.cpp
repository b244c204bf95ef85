/*
 * Stateless helpers that prepare what a build needs. SourceFileName makes a file name from a
 * project name, WriteSource stores the generated lines under a path, and Expand puts the file name
 * into a compile or run command and returns program and arguments as a list.
 */
#include "build/BuildCommand.h"

#include "services/SafeSave.h"

#include <QProcess>

namespace BuildCommand {

namespace {

QString Fill(QString AArgument, const QString &AFile, const QString &ABase)
{
    AArgument.replace(QLatin1String("%s1"), AFile, Qt::CaseInsensitive);
    AArgument.replace(QLatin1String("%s2"), ABase, Qt::CaseInsensitive);
    return AArgument;
}

} // namespace

QStringList Expand(const QString &ACommand, const QString &ASourceFile,
                   const QString &ANoMainCommand)
{
    // Cuts at the first dot, so "a.b.c" gives "a". Names from SourceFileName have no dot before
    // the extension: "my.app" with extension "c" becomes "my_app.c", base "my_app".
    const QString base = ASourceFile.section(QLatin1Char('.'), 0, 0);
    QStringList command;
    for (const QString &argument : QProcess::splitCommand(ACommand))
        command << Fill(argument, ASourceFile, base);
    if (ANoMainCommand.trimmed().isEmpty())
        return command;
    QStringList result;
    for (const QString &argument : QProcess::splitCommand(ANoMainCommand)) {
        // With the command "cc %s1", the file a.c and the no-main command "wrap -x %s3", the
        // result is wrap, -x, cc, a.c.
        if (argument.compare(QLatin1String("%s3"), Qt::CaseInsensitive) == 0) {
            result << command;
        } else {
            QString filled = argument;
            // Inside a longer argument the joined command stays part of that single argument.
            filled.replace(QLatin1String("%s3"), command.join(QLatin1Char(' ')),
                           Qt::CaseInsensitive);
            result << Fill(filled, ASourceFile, base);
        }
    }
    return result;
}

QString SourceFileName(const QString &AProjectName, const QString &AExtension)
{
    QString name;
    for (const QChar c : AProjectName.trimmed()) {
        // Explicit ASCII ranges, because QChar's own letter tests would also let accented letters
        // through.
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           c == QLatin1Char('_');
        name += plain ? c : QLatin1Char('_');
    }
    // The empty case comes first because front() needs at least one character.
    if (name.isEmpty())
        name = QStringLiteral("program");
    else if (name.front().isDigit())
        name.prepend(QLatin1Char('_'));
    return AExtension.isEmpty() ? name : name + QLatin1Char('.') + AExtension;
}

QString WriteSource(const QString &APath, const TOutputLines &AProgram)
{
    QString text;
    for (const TOutputLine &line : AProgram)
        text += line.Text + QLatin1Char('\n');
    return SafeSaveFile(APath, text.toUtf8());
}

} // namespace BuildCommand
