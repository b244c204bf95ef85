#include "build/CommandLineBuild.h"

#include "build/TraceLog.h"
#include "codegen/Template_Generator.h"
#include "codegen/TraceCode.h"
#include "lang/LangDefinition.h"
#include "project/Project.h"
#include "services/Infrastructure.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace CommandLineBuild {

int TraceProject(const QString &AProjectFile, const QString &ATraceFile, long long ALimit)
{
    TProject *project = TProject::Instance();
    if (!project || !GInfra || !GInfra->CurrentLang())
        return 1;
    const TLangDefinition &lang = *GInfra->CurrentLang();
    if (!TraceCode::CanTrace(lang.Name())) {
        std::fprintf(stderr, "tessaline-export: programs in %s cannot be traced\n",
                     qUtf8Printable(lang.Name()));
        return 1;
    }
    const TOutputLines program = TInfra::GenerateProgram();
    if (program.isEmpty()) {
        std::fprintf(stderr, "tessaline-export: %s: no program to trace\n",
                     qUtf8Printable(AProjectFile));
        return 1;
    }
    const TOutputLines traced = TraceCode::Instrument(program, lang.Name());
    // The records go to a private folder; the program learns the file from its environment.
    QTemporaryDir records;
    if (!records.isValid()) {
        std::fprintf(stderr, "tessaline-export: no folder for the trace records\n");
        return 1;
    }
    const QString recordFile = records.filePath(QStringLiteral("trace.raw"));
    qputenv(TraceCode::TraceFileVariable, QFile::encodeName(recordFile));
    qputenv(TraceCode::TraceLimitVariable, QByteArray::number(ALimit));
    const QString name = TemplateGenerator::GetProgramName();
    const int status =
        BuildAndRun(traced, lang, {AProjectFile, name, project->GetMainBlock() != nullptr, true});
    qunsetenv(TraceCode::TraceFileVariable);
    qunsetenv(TraceCode::TraceLimitVariable);
    // A program that never started (the build failed) leaves no records and no trace.
    if (!QFileInfo::exists(recordFile))
        return status;
    QSaveFile out(ATraceFile);
    if (out.open(QIODevice::WriteOnly)) {
        TTraceLog log(out, lang.Name(), project->Name, ALimit);
        ReadTraceRecords(recordFile, log);
        if (log.Finish(status) && out.commit())
            return status;
    }
    std::fprintf(stderr, "tessaline-export: %s: %s\n", qUtf8Printable(ATraceFile),
                 qUtf8Printable(out.errorString()));
    return status != 0 ? status : 1;
}

} // namespace CommandLineBuild
