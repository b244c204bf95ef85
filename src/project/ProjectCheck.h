#pragma once

#include <QList>
#include <QString>

class QObject;

class TProject;

// One problem found in a project: where it is and what is wrong.
struct TCheckFinding
{
    // The stored id of the block or branch holding the statement, "var NAME" / "const NAME"
    // for a declaration, "function NAME" or "type NAME" for a function header or a data type.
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

// What the project's error and warning counts count (the explorer's, and the exporter's),
// each with where it is and its message: every statement marked as an error or a warning,
// in flowchart order, then every function and data type whose tab is marked ("function
// ../../x"), with its name's verdict and each row at fault ("field x: Duplicated identifier").
QList<TCheckFinding> CountedProblems(const TProject &AProject);

// The marked function and data type tabs of CountedProblems alone.
QList<TCheckFinding> TabProblems(const TProject &AProject);

// The Where of a finding about AObject: the block or branch holding a statement, the stored id
// of a block, branch, header or data type; "0" for an object without an id, or none.
QString FindingIdOf(const QObject *AObject);

// "FILE:WHERE: error: MESSAGE" (or "warning:") for one finding.
QString FormatFinding(const QString &AFile, const TCheckFinding &AFinding);

// Writes the findings of CheckProject to standard output, one line each; 1 when any is an
// error, else 0.
int PrintProjectCheck(const TProject &AProject, const QString &AFile);
