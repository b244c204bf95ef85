#pragma once

#include <QList>
#include <QString>

class QObject;

class TProject;

// One problem found in a project: where it is and what is wrong.
struct TCheckFinding
{
    // The stored id of the block or branch holding the statement, or "var NAME" / "const NAME"
    // for a declaration.
    QString Where;
    bool IsError = true;
    // One line: the localized message with its line breaks joined by blanks.
    QString Message;
};

// Checks every statement of the project with the statement checker, as if every check
// switch were on: each block of every active flowchart in flowchart order (each line of a
// block of several instructions on its own), then the global declarations and those of
// each function. Empty statements give the warning or error the block shows for them. The
// statements of a language without a checker are not checked.
QList<TCheckFinding> CheckProject(const TProject &AProject);

// The Where of a finding about AObject: the block or branch holding a statement, the stored id
// of a block, branch, header or data type; "0" for an object without an id, or none.
QString FindingIdOf(const QObject *AObject);

// "FILE:WHERE: error: MESSAGE" (or "warning:") for one finding.
QString FormatFinding(const QString &AFile, const TCheckFinding &AFinding);

// Writes the findings of CheckProject to standard output, one line each; 1 when any is an
// error, else 0.
int PrintProjectCheck(const TProject &AProject, const QString &AFile);
