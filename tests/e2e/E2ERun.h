#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

// Compiling and running the programs of the end-to-end tests.

struct TRun
{
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
    bool Started = false;
};

TRun RunProgram(const QString &AProgram, const QStringList &AArguments, const QString &AWorkDir,
                const QByteArray &AInput = QByteArray());

// Compiles ASource, the program of a language folder ("pascal", "c", "java", "python"), with
// the strictest warnings of its compiler, and runs it with AInput; AFailure tells a compiler's
// complaint (the run is then not started). A Java program's class is named after its project
// file: AMainClass.
TRun CompileAndRun(const QString &ALanguage, const QString &ASource, const QString &AWorkDir,
                   const QByteArray &AInput, std::string &AFailure,
                   const QString &AMainClass = QStringLiteral("project"));
