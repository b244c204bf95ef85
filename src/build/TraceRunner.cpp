/*
 * Takes one traced run at a time through the states Idle, Running, Reading and Ready, driven by
 * the signals of the pane's build session. Start hands the instrumented program to the pane, a
 * timer reads the growing record file meanwhile, and RunFinished starts a thread that writes the
 * trace file and loads it into the model. Loaded then publishes the result; LoadTrace reaches
 * Ready directly from an existing file. The thread uses the record path, language, program name,
 * limit and exit status, so these must stay unchanged until it has been waited for.
 */
#include "build/TraceRunner.h"

#include "build/Build_Pane.h"
#include "build/TraceRun.h"
#include "lang/LangDefinition.h"
#include "project/Project.h"
#include "services/Infrastructure.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {

// The line of a program's error output that says what went wrong: the first one that is not
// indented (a traceback's frames and a stack's lines are), after a traceback's heading.
QString FailureLine(const QString &AErrors)
{
    // For the lines "Traceback (most recent call last):", "  File ..." and "ValueError: bad" this
    // returns the third. The empty test comes before front(), which must not be called on an empty
    // string.
    for (const QString &line : AErrors.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.isEmpty() || line.front().isSpace() ||
            text.startsWith(QLatin1String("Traceback (")))
            continue;
        return text;
    }
    return {};
}

// The block field of a record "S <TAB> block <TAB> ...", 0 for any other line.
int RecordBlock(QByteArrayView ALine)
{
    if (!ALine.startsWith("S\t"))
        return 0;
    // "S\t12\tmain" gives 12, and a block field with no tab after it is read to the end of the
    // line. Text that is no number gives 0, which callers take as no known block.
    const QByteArrayView rest = ALine.sliced(2);
    const qsizetype tab = rest.indexOf('\t');
    bool ok = false;
    const int block = (tab < 0 ? rest : rest.first(tab)).toInt(&ok);
    return ok ? block : 0;
}

} // namespace

TTraceRunner::TTraceRunner(TBuildPane *APane, QObject *AParent)
    : QObject(AParent)
    , FPane(APane)
    , FModel(std::make_unique<TTraceModel>())
    , FFollow(new QTimer(this))
{
    FFollow->setInterval(FollowIntervalMs);
    connect(FFollow, &QTimer::timeout, this, &TTraceRunner::ReadRecords);
    TBuildSession &session = APane->Session();
    connect(&session, &TBuildSession::Output, this,
            [this, &session](const QString &AText, bool AIsError) {
                // FState is Running during the build too, so the session's own state is tested as
                // well: text from before the program runs must not reach FErrors, where
                // FailureLine could take it for the failure.
                if (FState != TState::Running || session.State() != TBuildSession::TState::Running)
                    return;
                // A program that writes without end fills no memory: what comes after the
                // first MaxOutput bytes is not kept (the build pane's view has the end).
                if (AIsError && FErrors.size() < MaxOutput)
                    FErrors += AText;
                else if (!AIsError && FOutput.size() < MaxOutput)
                    FOutput += AText.toLocal8Bit();
            });
    connect(&session, &TBuildSession::BuildFinished, this, &TTraceRunner::BuildFinished);
    connect(&session, &TBuildSession::RunFinished, this, &TTraceRunner::RunFinished);
}

TTraceRunner::~TTraceRunner()
{
    // The thread works on this object's members, and a QThread must not be destroyed while it
    // runs. It has no parent, so it is deleted here.
    if (FReader) {
        FReader->wait();
        delete FReader;
    }
}

bool TTraceRunner::Start(long long ALimit, QString &ARefusal, QString &AArgument)
{
    if (!FPane || FState == TState::Running || FState == TState::Reading ||
        FPane->Session().State() != TBuildSession::TState::Idle)
        return false;
    TraceRun::TRefusal why = TraceRun::TRefusal::None;
    const TOutputLines traced = TraceRun::TracedProgram(why);
    if (traced.isEmpty()) {
        ARefusal = why == TraceRun::TRefusal::CannotTrace ? QStringLiteral("TraceCannot")
                                                          : QStringLiteral("TraceNoProgram");
        AArgument = GInfra && GInfra->CurrentLang() ? GInfra->CurrentLang()->Name() : QString();
        return false;
    }
    // The former trace goes only once there is a program to run; a refusal above leaves it in
    // place.
    Clear();
    FFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                              QStringLiteral("/tessaline-trace-XXXXXX"));
    if (!FFolder->isValid()) {
        ARefusal = QStringLiteral("TraceFailed");
        AArgument = FFolder->errorString();
        return false;
    }
    FRecordFile = FFolder->filePath(QStringLiteral("trace.raw"));
    FLanguage = GInfra->CurrentLang()->Name();
    FProgram = TProject::Instance()->Name;
    FLimit = ALimit;
    // The session's handlers ignore signals in any other state, so this is set before
    // RunGenerated, which might already raise one.
    FState = TState::Running;
    emit StateChanged();
    if (!FPane->RunGenerated(traced, TraceRun::Environment(FRecordFile, ALimit))) {
        FState = TState::Idle;
        emit StateChanged();
        return false;
    }
    return true;
}

bool TTraceRunner::LoadTrace(const QString &AFile, const QByteArray &AOutput, QString &AError)
{
    if (FState == TState::Running || FState == TState::Reading)
        return false;
    // Clearing comes before loading, so a file that cannot be loaded leaves the runner Idle and
    // the former trace gone.
    Clear();
    if (!FModel->Load(AFile, AError))
        return false;
    FOutput = AOutput;
    FExitStatus = FModel->ExitStatus();
    FEnd = FModel->Truncated() ? TEnd::Truncated : TEnd::Ended;
    FState = TState::Ready;
    emit StateChanged();
    return true;
}

void TTraceRunner::Clear()
{
    // The thread writes into FFolder and loads into FModel, so it must be over before either is
    // replaced below. Its finished signal may still arrive later; Loaded then sees that the state
    // is not Reading and just frees the thread.
    if (FReader)
        FReader->wait();
    if (FState == TState::Running && FPane)
        FPane->StopProgram();
    FFollow->stop();
    FRecords.close();
    FPending.clear();
    FLiveSteps = 0;
    FLiveBlock = 0;
    FLiveTruncated = false;
    FOutput.clear();
    FErrors.clear();
    FCrashMessage.clear();
    FLoadError.clear();
    FEnd = TEnd::Ended;
    FExitStatus = 0;
    FModel = std::make_unique<TTraceModel>();
    FFolder.reset();
    const bool changed = FState != TState::Idle;
    FState = TState::Idle;
    if (changed)
        emit StateChanged();
}

void TTraceRunner::BuildFinished(bool ASucceeded)
{
    if (FState != TState::Running)
        return;
    // The pane starts the program after a good build (it handled the signal first).
    if (ASucceeded && FPane && FPane->Session().State() == TBuildSession::TState::Running) {
        FFollow->start();
        return;
    }
    // After a failed build, or when the program did not start, there is nothing to follow, so the
    // folder goes and the state returns to Idle.
    Clear();
}

void TTraceRunner::ReadRecords()
{
    // The file may not exist until the program writes to it; the next tick tries again. It then
    // stays open, so each readAll continues where the last one stopped.
    if (!FRecords.isOpen()) {
        FRecords.setFileName(FRecordFile);
        if (!FRecords.open(QIODevice::ReadOnly))
            return;
    }
    const QByteArray chunk = FRecords.readAll();
    if (chunk.isEmpty())
        return;
    FPending += chunk;
    const qsizetype lastEnd = FPending.lastIndexOf('\n');
    if (lastEnd < 0)
        return;
    // Only whole lines are read; a record cut off by the read waits in FPending. With
    // "S\t3\tA\nS\t5\tB\nS\t" two lines count, the backward walk stops at block 5, and the last
    // "S\t" is kept.
    const QByteArrayView complete = QByteArrayView(FPending).first(lastEnd + 1);
    const long long lines = complete.count('\n');
    // The last record whose block is known shows where the program is.
    qsizetype end = lastEnd;
    while (end > 0) {
        const qsizetype start = complete.lastIndexOf('\n', end - 1) + 1;
        const QByteArrayView line = complete.sliced(start, end - start);
        if (line == "T")
            FLiveTruncated = true;
        if (const int block = RecordBlock(line)) {
            FLiveBlock = block;
            break;
        }
        end = start - 1;
    }
    // The line "T" is counted among the lines but is no step: ten steps and a "T" in one chunk add
    // 10, not 11.
    FLiveSteps = std::min(FLimit, FLiveSteps + lines - (FLiveTruncated ? 1 : 0));
    // The views above point into FPending, so it may be cut only after their last use.
    FPending.remove(0, lastEnd + 1);
    emit Followed();
}

void TTraceRunner::RunFinished()
{
    if (FState != TState::Running || !FPane)
        return;
    FFollow->stop();
    // One last read takes the records written since the last tick. The file is closed afterwards
    // because the thread removes it, which some platforms refuse for an open file.
    ReadRecords();
    FRecords.close();
    const TBuildSession &session = FPane->Session();
    // A negative exit code stands for an end by signal, reported the way shells do: signal 11
    // gives 139.
    FExitStatus = session.LastExitCode() >= 0 ? session.LastExitCode() : 128 + session.LastSignal();
    FCrashMessage = FailureLine(FErrors);
    // The stop request is tested first, since a stopped program may also end by a signal. A
    // non-zero exit without a failure line, such as status 3 with no error output, counts as
    // Ended.
    if (FPane->StopRequested())
        FEnd = TEnd::Stopped;
    else if (session.LastExitCode() < 0 || (FExitStatus != 0 && !FCrashMessage.isEmpty()))
        FEnd = TEnd::Crashed;
    else
        FEnd = TEnd::Ended;
    FState = TState::Reading;
    emit StateChanged();
    // A million steps take a second or two to read: not on the window's thread.
    const QString traceFile = FFolder->filePath(QStringLiteral("trace.jsonl"));
    TTraceModel *model = FModel.get();
    // Loading is skipped when writing fails. Loaded looks at FLoadError only after wait(), so it
    // needs no lock.
    FReader = QThread::create([this, model, traceFile] {
        QString error;
        if (!TraceRun::WriteTrace(FRecordFile, traceFile, FLanguage, FProgram, FLimit, FExitStatus,
                                  error) ||
            !model->Load(traceFile, error))
            FLoadError = error;
        // The records are in the trace now.
        QFile::remove(FRecordFile);
    });
    connect(FReader, &QThread::finished, this, &TTraceRunner::Loaded);
    FReader->start();
}

void TTraceRunner::Loaded()
{
    if (!FReader)
        return;
    FReader->wait();
    FReader->deleteLater();
    FReader = nullptr;
    if (FState != TState::Reading)
        return;
    // Past the limit the program ran on untraced: how it ended is no step of the trace.
    if (FEnd != TEnd::Stopped && FModel->Truncated())
        FEnd = TEnd::Truncated;
    // After a failure the state is Idle, but the output, crash message and load error stay
    // readable until the next Clear.
    FState = FLoadError.isEmpty() ? TState::Ready : TState::Idle;
    emit StateChanged();
}

bool TTraceRunner::WaitForReady(int AMilliseconds)
{
    QDeadlineTimer deadline(AMilliseconds);
    // The thread's finished signal is queued to this object, so events must be processed here or
    // Reading would never end. The deadline is checked once a round, so the wait can overrun by
    // about one round.
    while (FState == TState::Running || FState == TState::Reading) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (FPane && FPane->Session().State() != TBuildSession::TState::Idle)
            FPane->Session().WaitForFinished(50);
        QThread::msleep(5);
    }
    return FState == TState::Ready;
}
