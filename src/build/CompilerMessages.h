#pragma once

#include <QList>
#include <QString>

// What a compiler or a running program says about a place in the source: the messages of fpc,
// gcc and clang, javac, Python (py_compile and tracebacks) and failed C assertions.
enum class TMessageSeverity
{
    Error,
    Warning,
    Note
};

struct TCompilerMessage
{
    QString File;   // as the tool wrote it
    int Line = 0;   // 1-based
    int Column = 0; // 1-based; 0 when the tool gives none
    TMessageSeverity Severity = TMessageSeverity::Error;
    QString Text;
};

// Reads every message out of a tool's output. A Python traceback gives one message at its
// innermost frame in ASourceName (the file name without folder), or at its innermost frame when
// none is in that file.
QList<TCompilerMessage> ParseCompilerOutput(const QString &AOutput, const QString &ASourceName);

// True when AFile names the source file ASourceName (with or without a folder).
bool IsSourceFile(const QString &AFile, const QString &ASourceName);
