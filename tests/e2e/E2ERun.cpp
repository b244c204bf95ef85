/*
 * Starts external programs with a given input and collects their exit code and output; on top of
 * that, builds one generated source with its language's compiler and runs the result. Both steps
 * go through RunProgram, in the same work folder, so what the compile step leaves there is what
 * the run step starts. A failed compile ends the sequence early, with the reason in AFailure and a
 * default TRun.
 */
#include "E2ERun.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>

// Blocks until the program ends or its time is up. ExitCode is -1 when the program did not start,
// crashed or was killed here; Started tells the first case from the other two.
TRun RunProgram(const QString &AProgram, const QStringList &AArguments, const QString &AWorkDir,
                const QByteArray &AInput)
{
    QProcess process;
    process.setWorkingDirectory(AWorkDir);
    process.start(AProgram, AArguments);
    TRun result;
    result.Started = process.waitForStarted(20000);
    if (!result.Started)
        return result;
    process.write(AInput);
    // Closing sends end of file after AInput, even when AInput is empty; a program that reads to
    // the end of its input would otherwise wait until the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        // The second wait lets the killed process end, so that its exit status and the output it
        // had already written can be read below.
        process.waitForFinished();
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = process.readAllStandardOutput();
    result.Err = process.readAllStandardError();
    return result;
}

namespace {

// The warnings, notes and hints of a Free Pascal run about the program, one per line; the
// compiler's own notes about its configuration file are none of the program's.
QString FpcComplaints(const QByteArray &AOutput)
{
    QStringList complaints;
    for (const QString &line : QString::fromUtf8(AOutput).split(QLatin1Char('\n'))) {
        const bool complaint = line.contains(QLatin1String("Warning:")) ||
                               line.contains(QLatin1String("Note:")) ||
                               line.contains(QLatin1String("Hint:"));
        if (complaint && !line.contains(QLatin1String("reading config file")))
            complaints.append(line.trimmed());
    }
    return complaints.join(QLatin1Char('\n'));
}

} // namespace

TRun CompileAndRun(const QString &ALanguage, const QString &ASource, const QString &AWorkDir,
                   const QByteArray &AInput, std::string &AFailure, const QString &AMainClass)
{
    TRun program;
    if (ALanguage == QLatin1String("pascal")) {
        const TRun compiled =
            RunProgram(QStringLiteral("fpc"), {QStringLiteral("-vwnh"), ASource}, AWorkDir);
        if (compiled.ExitCode != 0) {
            AFailure = compiled.Out.toStdString() + ReadTextFile(ASource).toStdString();
            return program;
        }
        // fpc exits with 0 even when it has warnings, so its text is searched as well. The gcc,
        // javac and python3 branches need no such step, because their options turn warnings into
        // errors.
        if (!FpcComplaints(compiled.Out).isEmpty()) {
            AFailure =
                FpcComplaints(compiled.Out).toStdString() + ReadTextFile(ASource).toStdString();
            return program;
        }
        // Without an output option fpc names the executable after the source, so this path needs
        // ASource to be prog.pas inside AWorkDir.
        program = RunProgram(QDir(AWorkDir).filePath(QStringLiteral("prog")), {}, AWorkDir, AInput);
    } else if (ALanguage == QLatin1String("c")) {
        const TRun compiled = RunProgram(
            QStringLiteral("gcc"),
            {QStringLiteral("-std=c89"), QStringLiteral("-pedantic"), QStringLiteral("-Wall"),
             QStringLiteral("-Wextra"), QStringLiteral("-Werror"), ASource, QStringLiteral("-o"),
             QDir(AWorkDir).filePath(QStringLiteral("prog")), QStringLiteral("-lm")},
            AWorkDir);
        if (compiled.ExitCode != 0) {
            AFailure = compiled.Err.toStdString() + ReadTextFile(ASource).toStdString();
            return program;
        }
        program = RunProgram(QDir(AWorkDir).filePath(QStringLiteral("prog")), {}, AWorkDir, AInput);
    } else if (ALanguage == QLatin1String("java")) {
        const TRun compiled = RunProgram(QStringLiteral("javac"),
                                         {QStringLiteral("-Xlint:all"), QStringLiteral("-Werror"),
                                          QStringLiteral("-d"), AWorkDir, ASource},
                                         AWorkDir);
        if (compiled.ExitCode != 0) {
            AFailure = compiled.Err.toStdString() + ReadTextFile(ASource).toStdString();
            return program;
        }
        program = RunProgram(QStringLiteral("java"), {QStringLiteral("-cp"), AWorkDir, AMainClass},
                             AWorkDir, AInput);
    } else {
        // Any language not named above lands here. py_compile checks the syntax without running
        // the program, so a syntax error is reported as a compile failure and not as a failed run.
        const TRun compiled =
            RunProgram(QStringLiteral("python3"),
                       {QStringLiteral("-W"), QStringLiteral("error"), QStringLiteral("-m"),
                        QStringLiteral("py_compile"), ASource},
                       AWorkDir);
        if (compiled.ExitCode != 0) {
            AFailure = compiled.Err.toStdString() + ReadTextFile(ASource).toStdString();
            return program;
        }
        program =
            RunProgram(QStringLiteral("python3"),
                       {QStringLiteral("-W"), QStringLiteral("error"), ASource}, AWorkDir, AInput);
    }
    return program;
}
