#pragma once

#include "build/TraceModel.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QTemporaryDir;
class QThread;
class QTimer;
class TBuildPane;

// A traced run in the build pane: the program with its trace points is built and run there
// (its input typed in the pane, Stop ends it), its records are followed as they come, and after
// the run they become a trace (TTraceModel) to walk. The records and the trace lie in a private
// folder of their own that goes with the next run.
class TTraceRunner final : public QObject
{
    Q_OBJECT

public:
    enum class TState
    {
        Idle,
        Running, // building or running
        Reading, // the records become the trace
        Ready    // a trace to walk
    };
    enum class TEnd
    {
        Ended,     // the program ended by itself (any exit code)
        Stopped,   // the user stopped it
        Crashed,   // it failed: an error output, a signal
        Truncated, // the trace reached its limit; the program ran on
    };

    explicit TTraceRunner(TBuildPane *APane, QObject *AParent = nullptr);
    ~TTraceRunner() override;

    // Builds and runs the open project's traced program, ALimit steps at most; false with a
    // key of the translation (and its argument) in ARefusal when nothing started.
    bool Start(long long ALimit, QString &ARefusal, QString &AArgument);
    // Walks the trace file AFile (TTraceLog's JSON Lines, as tessaline-export --trace writes
    // it) with AOutput as the program's output; false with AError when it is no trace.
    bool LoadTrace(const QString &AFile, const QByteArray &AOutput, QString &AError);
    // The trace goes; the program still running is stopped.
    void Clear();

    TState State() const { return FState; }
    const TTraceModel &Model() const { return *FModel; }
    TEnd End() const { return FEnd; }
    int ExitStatus() const { return FExitStatus; }
    // The failure's first line of the program's error output (a traceback's message, a failed
    // assertion, an exception); empty when there is none.
    QString CrashMessage() const { return FCrashMessage; }
    // Why the last run gave no trace to walk (the records could not be read); empty otherwise.
    QString LoadError() const { return FLoadError; }
    // The bytes the program wrote to its standard output (at most MaxOutput).
    const QByteArray &Output() const { return FOutput; }
    // The records read while the program runs, and the block of the last one.
    long long LiveSteps() const { return FLiveSteps; }
    int LiveBlock() const { return FLiveBlock; }
    // Blocks until the trace is read (tests); false on timeout.
    bool WaitForReady(int AMilliseconds);

    // The program's output and error output are kept up to this many bytes each.
    static constexpr qsizetype MaxOutput = 32 * 1024 * 1024;
    // How often the records are looked at while the program runs.
    static constexpr int FollowIntervalMs = 100;

signals:
    void StateChanged();
    // New records came while the program runs (at most every FollowIntervalMs).
    void Followed();

private:
    void BuildFinished(bool ASucceeded);
    void RunFinished();
    void ReadRecords();
    void Loaded();

    QPointer<TBuildPane> FPane;
    TState FState = TState::Idle;
    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<TTraceModel> FModel;
    QString FRecordFile;
    QString FLanguage;
    QString FProgram;
    long long FLimit = 0;
    QFile FRecords;
    QByteArray FPending;
    long long FLiveSteps = 0;
    int FLiveBlock = 0;
    bool FLiveTruncated = false;
    QByteArray FOutput;
    QString FErrors;
    QString FCrashMessage;
    QString FLoadError;
    TEnd FEnd = TEnd::Ended;
    int FExitStatus = 0;
    QTimer *FFollow;
    QThread *FReader = nullptr;
};
