/*
 * Runs the open project's program with trace points in it and turns the raw records it leaves into
 * a trace file. The traced program goes through the same BuildAndRun as an ordinary one. Where to
 * write the records is told through environment variables, set just before that call and removed
 * right after it.
 */
#include "build/CommandLineBuild.h"

#include "build/TraceRun.h"
#include "codegen/Template_Generator.h"
#include "lang/LangDefinition.h"
#include "project/Project.h"
#include "services/Infrastructure.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace CommandLineBuild {

int TraceProject(const QString &AProjectFile, const QString &ATraceFile, long long ALimit)
{
    TProject *project = TProject::Instance();
    if (!project || !GInfra || !GInfra->CurrentLang())
        return 1;
    const TLangDefinition &lang = *GInfra->CurrentLang();
    TraceRun::TRefusal why = TraceRun::TRefusal::None;
    const TOutputLines traced = TraceRun::TracedProgram(why);
    // The refusal is looked at before the empty program, so that the user learns the language is
    // the reason.
    if (why == TraceRun::TRefusal::CannotTrace) {
        std::fprintf(stderr, "tessaline-export: programs in %s cannot be traced\n",
                     qUtf8Printable(lang.Name()));
        return 1;
    }
    if (traced.isEmpty()) {
        std::fprintf(stderr, "tessaline-export: %s: no program to trace\n",
                     qUtf8Printable(AProjectFile));
        return 1;
    }
    // The records go to a private folder; the program learns the file from its environment.
    QTemporaryDir records;
    // The folder and the raw records in it are deleted when this function returns, so WriteTrace
    // has to read them before that.
    if (!records.isValid()) {
        std::fprintf(stderr, "tessaline-export: no folder for the trace records\n");
        return 1;
    }
    const QString recordFile = records.filePath(QStringLiteral("trace.raw"));
    // Starting from an empty environment leaves just the trace's own variables in the list, and
    // the two loops below set and remove exactly these.
    const QProcessEnvironment variables =
        TraceRun::Environment(recordFile, ALimit, QProcessEnvironment());
    // BuildAndRun takes no environment, so the variables are put into this process, whose children
    // inherit them.
    for (const QString &variable : variables.keys())
        qputenv(qPrintable(variable), QFile::encodeName(variables.value(variable)));
    const QString name = TemplateGenerator::GetProgramName();
    const int status =
        BuildAndRun(traced, lang, {AProjectFile, name, project->GetMainBlock() != nullptr, true});
    for (const QString &variable : variables.keys())
        qunsetenv(qPrintable(variable));
    // A program that never started (the build failed) leaves no records and no trace.
    if (!QFileInfo::exists(recordFile))
        return status;
    QString error;
    // The program's status wins when the trace is written: exit code 3 is returned as 3. If
    // writing fails, 0 becomes 1, while a status that already tells of a failure is kept.
    if (TraceRun::WriteTrace(recordFile, ATraceFile, lang.Name(), project->Name, ALimit, status,
                             error))
        return status;
    std::fprintf(stderr, "tessaline-export: %s: %s\n", qUtf8Printable(ATraceFile),
                 qUtf8Printable(error));
    return status != 0 ? status : 1;
}

} // namespace CommandLineBuild
