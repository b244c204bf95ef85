/*
 * Builds, runs or checks the open project's program without a window and turns the outcome into an
 * exit status. BuildAndRun does the work for a build: it starts a session, waits for it, prints
 * the mapped messages and, when asked, runs the program and waits again. BuildProject feeds it the
 * program generated from the project. CheckWithCompiler takes a separate path through
 * TCompilerCheck and writes findings to standard output, while the errors of the tool itself go to
 * standard error.
 */
#include "build/CommandLineBuild.h"

#include "build/BuildCommand.h"
#include "build/BuildSession.h"
#include "build/CompilerCheck.h"
#include "build/MessageMapping.h"
#include "codegen/Template_Generator.h"

#include "flowchart/Main_Block.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "project/ProjectCheck.h"
#include "services/Infrastructure.h"

#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>

#include <cstdio>

namespace {

void PrintError(const QString &AText)
{
    std::fprintf(stderr, "tessaline-export: %s\n", qUtf8Printable(AText));
}

// The messages from AFrom on, each on a line of standard error; the count of those about the
// generated program.
int PrintMessages(const TBuildSession &ASession, qsizetype AFrom, const QString &AProjectFile)
{
    // Messages that do not concern the generated source are printed but not counted. BuildAndRun
    // uses a count of 0 as the sign that the compiler's raw output is needed.
    int inSource = 0;
    for (const TMappedMessage &message :
         MapMessages(ASession.Messages().mid(AFrom), ASession.Rows(), ASession.SourceName())) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(CommandLineText(message, AProjectFile)));
        inSource += message.InSource;
    }
    std::fflush(stderr);
    return inSource;
}

// Where a message about a row of AObject lies: a declaration by the name its row declares.
QString WhereOf(const TMappedMessage &AMessage, const TOutputLines &AProgram)
{
    const auto *list = qobject_cast<const TDeclareList *>(AMessage.Object);
    const int row = AMessage.Message.Line - 1;
    if (!list || row < 0 || row >= AProgram.size())
        return FindingIdOf(AMessage.Object);
    const QString kind = qobject_cast<const TConstDeclareList *>(list) ? QStringLiteral("const ")
                                                                       : QStringLiteral("var ");
    // The first declaration whose name stands in the row as a whole word is taken: x is found in
    // "int x;" but not in "int max;". The name is escaped, so characters with a meaning in a
    // pattern are matched literally. An empty name is skipped because its pattern would match
    // almost any row.
    for (int item = 0; item < list->ItemCount(); ++item) {
        const QString name = list->Cell(0, item).trimmed();
        const QRegularExpression word(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)));
        if (!name.isEmpty() && AProgram[row].Text.contains(word))
            return kind + name;
    }
    return FindingIdOf(AMessage.Object);
}

// A negative exit code means the process was ended by a signal, which follows the shell's custom:
// signal 9 becomes 137, while an exit code of 3 stays 3.
int ShellStatus(const TBuildSession &ASession)
{
    return ASession.LastExitCode() >= 0 ? ASession.LastExitCode() : 128 + ASession.LastSignal();
}

} // namespace

namespace CommandLineBuild {

int BuildAndRun(const TOutputLines &AProgram, const TLangDefinition &ALang,
                const TRequest &ARequest)
{
    TBuildSession session;
    session.SetForwardChannels(true);
    QString compilerOutput;
    // During the build all text is collected and held back, since the messages are printed from it
    // in mapped form. While the program runs, its error output is passed on at once in the local
    // encoding; its normal output is not written here.
    QObject::connect(&session, &TBuildSession::Output, &session,
                     [&session, &compilerOutput](const QString &AText, bool AIsError) {
                         if (session.State() == TBuildSession::TState::Building) {
                             compilerOutput += AText;
                         } else if (AIsError) {
                             const QByteArray bytes = AText.toLocal8Bit();
                             std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()),
                                         stderr);
                         }
                     });
    QString error;
    if (!session.Build(AProgram, ALang, ARequest.ProjectName, ARequest.HasMain, error)) {
        PrintError(error);
        return 1;
    }
    session.WaitForFinished();
    const int placed = PrintMessages(session, 0, ARequest.ProjectFile);
    if (!session.Built()) {
        // A failure the messages do not explain (a linker, a missing library) shows as it came.
        if (placed == 0)
            std::fputs(qUtf8Printable(compilerOutput), stderr);
        // A build can fail although the command's status is 0; the caller must still see a
        // failure, so 0 becomes 1.
        const int status = ShellStatus(session);
        return status != 0 ? status : 1;
    }
    if (!ARequest.Run)
        return 0;
    // Taken before the run, so that the second PrintMessages starts behind the build's messages
    // and does not repeat them.
    const qsizetype buildMessages = session.Messages().size();
    // Whatever this process has buffered goes out before the program starts writing, which keeps
    // the order of the output.
    std::fflush(stdout);
    if (!session.Run(error)) {
        PrintError(error);
        return 1;
    }
    session.WaitForFinished();
    PrintMessages(session, buildMessages, ARequest.ProjectFile);
    return ShellStatus(session);
}

int BuildProject(const QString &AProjectFile, bool ARun)
{
    TProject *project = TProject::Instance();
    if (!project || !GInfra)
        return 1;
    // The project and the language are read from the global state, so the project must be open
    // before this is called.
    const TOutputLines program = TInfra::GenerateProgram();
    if (program.isEmpty()) {
        PrintError(QStringLiteral("%1: no program to build").arg(AProjectFile));
        return 1;
    }
    return BuildAndRun(program, *GInfra->CurrentLang(),
                       {AProjectFile, TemplateGenerator::GetProgramName(),
                        project->GetMainBlock() != nullptr, ARun});
}

int CheckWithCompiler(const QString &AProjectFile)
{
    if (!TProject::Instance() || !GInfra || !GInfra->CurrentLang())
        return 1;
    const TOutputLines program = TInfra::GenerateProgram();
    if (program.isEmpty()) {
        PrintError(QStringLiteral("%1: no program to check").arg(AProjectFile));
        return 1;
    }
    TCompilerCheck check;
    // Start can succeed and the command still fail to launch; that is reported by signal. The
    // handler is connected before Start so that no report is missed, and the flag is looked at
    // after the wait.
    bool failed = false;
    QObject::connect(&check, &TCompilerCheck::FailedToStart, &check,
                     [&failed](const QString &AReason) {
                         PrintError(AReason);
                         failed = true;
                     });
    QString error;
    if (!check.Start(program, *GInfra->CurrentLang(), TemplateGenerator::GetProgramName(), error)) {
        PrintError(error);
        return 1;
    }
    check.WaitForFinished();
    if (failed)
        return 1;
    bool errors = false;
    QByteArray output;
    // Warnings are printed but leave the status at 0; one error makes it 1. Notes are left out
    // altogether.
    for (const TMappedMessage &message : check.Messages()) {
        if (message.Message.Severity == TMessageSeverity::Note)
            continue;
        const bool isError = message.Message.Severity == TMessageSeverity::Error;
        errors = errors || isError;
        // simplified() turns line breaks and runs of blanks into single spaces, so each finding
        // stays on one line.
        output += FormatFinding(AProjectFile, {WhereOf(message, program), isError,
                                               message.Message.Text.simplified()})
                      .toUtf8() +
                  '\n';
    }
    std::fwrite(output.constData(), 1, static_cast<size_t>(output.size()), stdout);
    std::fflush(stdout);
    return errors ? 1 : 0;
}

} // namespace CommandLineBuild
