#pragma once

#include "services/Types.h"

#include <QString>
#include <QStringList>

// How the build pane turns a language's command line into a program and its arguments. The
// command is split into arguments first (double quotes group, as a shell user expects) and the
// placeholders are filled in afterwards, so a file name always stays one argument whatever it
// holds; nothing goes through a shell.
namespace BuildCommand {

// The arguments of ACommand with "%s1" := ASourceFile and "%s2" := its name before the first
// "." (placeholders matched in any letter case). With ANoMainCommand (a project without a main
// program), the result is ANoMainCommand's arguments with an argument "%s3" replaced by all of
// ACommand's (and "%s3" inside an argument by ACommand's text); an empty ANoMainCommand leaves
// ACommand as it is. Empty when there is nothing to run.
QStringList Expand(const QString &ACommand, const QString &ASourceFile,
                   const QString &ANoMainCommand = QString());

// The source file name for a project: its name made a plain identifier (letters, digits, "_";
// other characters become "_", a leading digit gets a "_" in front, nothing gives "program"),
// then "." and the language's extension.
QString SourceFileName(const QString &AProjectName, const QString &AExtension);

// Writes the lines of AProgram to APath as UTF-8, as the compilers of this platform read their
// sources; an empty text on success, else the reason.
QString WriteSource(const QString &APath, const TOutputLines &AProgram);

} // namespace BuildCommand
