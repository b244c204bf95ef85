/*
 * Makes the program of a traced run and, after the run, the trace file. Nothing is kept between
 * the calls, so the caller passes the same record file and limit to Environment before the run and
 * to WriteTrace after it.
 */
#include "build/TraceRun.h"

#include "build/TraceLog.h"
#include "codegen/TraceCode.h"
#include "lang/LangDefinition.h"
#include "project/Project.h"
#include "services/Infrastructure.h"

#include <QSaveFile>

namespace TraceRun {

TOutputLines TracedProgram(TRefusal &AWhy)
{
    AWhy = TRefusal::None;
    if (!TProject::Instance() || !GInfra || !GInfra->CurrentLang()) {
        AWhy = TRefusal::NoProject;
        return {};
    }
    const QString language = GInfra->CurrentLang()->Name();
    if (!TraceCode::CanTrace(language)) {
        AWhy = TRefusal::CannotTrace;
        return {};
    }
    const TOutputLines program = TInfra::GenerateProgram();
    const TOutputLines traced =
        program.isEmpty() ? TOutputLines() : TraceCode::Instrument(program, language);
    // An empty generated program and an empty instrumented one both end here, so an empty result
    // always carries a reason other than None.
    if (traced.isEmpty())
        AWhy = TRefusal::NoProgram;
    return traced;
}

QProcessEnvironment Environment(const QString &ARecordFile, long long ALimit,
                                QProcessEnvironment ABase)
{
    ABase.insert(QString::fromLatin1(TraceCode::TraceFileVariable), ARecordFile);
    ABase.insert(QString::fromLatin1(TraceCode::TraceLimitVariable), QString::number(ALimit));
    return ABase;
}

bool WriteTrace(const QString &ARecordFile, const QString &ATraceFile, const QString &ALanguage,
                const QString &AProgram, long long ALimit, int AExitStatus, QString &AError)
{
    // QSaveFile replaces ATraceFile only on commit, so when opening or Finish fails, a trace
    // already under that name stays as it was.
    QSaveFile out(ATraceFile);
    if (out.open(QIODevice::WriteOnly)) {
        TTraceLog log(out, ALanguage, AProgram, ALimit);
        ReadTraceRecords(ARecordFile, log);
        if (log.Finish(AExitStatus) && out.commit())
            return true;
    }
    AError = out.errorString();
    return false;
}

} // namespace TraceRun
