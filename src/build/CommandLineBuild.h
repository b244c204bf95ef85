#pragma once

#include "services/Types.h"

#include <QString>

class TLangDefinition;

// Building and running a generated program from the command line, without a window: the
// compiler's messages go to standard error as "FILE:LINE: BLOCK-PATH: text" lines, and the
// program reads this process's standard input and writes its standard output.
namespace CommandLineBuild {

struct TRequest
{
    QString ProjectFile; // names the messages' FILE
    QString ProjectName; // names the source file (and the Java class)
    bool HasMain = true;
    bool Run = false; // after a successful build, run the program
};

// The exit status for the shell: the compiler's when the build fails or with !ARequest.Run, else
// the program's; 128 + the signal's number for a process ended by a signal, 1 when nothing could
// be started.
int BuildAndRun(const TOutputLines &AProgram, const TLangDefinition &ALang,
                const TRequest &ARequest);

// tessaline-export --build and --run: generates the open project's program in the current
// language and builds it (and with ARun runs it). The program is named after AProjectFile made an
// identifier, so that a Java class and its file agree.
int BuildProject(const QString &AProjectFile, bool ARun);

// tessaline-export --check in a language whose statements only its compiler checks: the open
// project's program is checked with the language's check command, and each message goes to
// standard output as "FILE:ID: error: MESSAGE" (or "warning:") with the id of the block,
// branch or header it lands on ("var NAME" / "const NAME" for a declaration, 0 for none).
// 1 when there are errors or the check could not run, else 0.
int CheckWithCompiler(const QString &AProjectFile);

// tessaline-export --trace: builds the open project's program with its trace points, runs it as
// BuildProject does and writes ATraceFile (JSON Lines, TTraceLog) from its records, stopping
// after ALimit steps while the program runs on. The status is BuildProject's.
int TraceProject(const QString &AProjectFile, const QString &ATraceFile, long long ALimit);

} // namespace CommandLineBuild
