#pragma once

#include "services/Types.h"

#include <QProcessEnvironment>
#include <QString>

// A traced run of the open project's program, as the command line and the editor make it: the
// program with its trace points, the environment that tells it where its records go, and the
// trace file (TTraceLog's JSON Lines) written from those records after the run.
namespace TraceRun {

enum class TRefusal
{
    None,
    NoProject,
    CannotTrace, // the current language has no trace points
    NoProgram
};

// The open project's program in the current language with its trace points; empty, with the
// reason in AWhy, when there is none.
TOutputLines TracedProgram(TRefusal &AWhy);

// ABase with the variables that send the records to ARecordFile and stop them after ALimit
// steps.
QProcessEnvironment
Environment(const QString &ARecordFile, long long ALimit,
            QProcessEnvironment ABase = QProcessEnvironment::systemEnvironment());

// Writes ATraceFile from the records in ARecordFile: the header with ALanguage and AProgram,
// the steps (at most ALimit) and the end with AExitStatus. False with AError when it could not
// be written.
bool WriteTrace(const QString &ARecordFile, const QString &ATraceFile, const QString &ALanguage,
                const QString &AProgram, long long ALimit, int AExitStatus, QString &AError);

} // namespace TraceRun
