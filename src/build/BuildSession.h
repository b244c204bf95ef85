#pragma once

#include "build/CompilerMessages.h"
#include "build/MessageMapping.h"
#include "services/Types.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringDecoder>
#include <QStringList>

#include <memory>

class QTemporaryDir;
class TLangDefinition;

// One build of a generated program and its run: the source goes into a private folder of its
// own, the language's compile command and then its run command start there without a shell, and
// their output streams back. The row of every message is tied to the model object whose code it
// is, through the generated lines.
class TBuildSession final : public QObject
{
    Q_OBJECT

public:
    enum class TState
    {
        Idle,
        Building,
        Running
    };

    explicit TBuildSession(QObject *AParent = nullptr);
    ~TBuildSession() override;

    // Writes AProgram and starts the compile command of ALang (its CompilerCommand, else its
    // BuildCommand; for a project without a main program the no-main command wraps it). False
    // with AError when nothing could be started.
    bool Build(const TOutputLines &AProgram, const TLangDefinition &ALang,
               const QString &AProjectName, bool AHasMain, QString &AError);
    // Starts the run command of the last successful build.
    bool Run(QString &AError);
    // Ends the build or the program that is running.
    void Stop();
    // Passes a line typed by the user to the running program's standard input.
    void WriteInput(const QString &ALine);
    // Ends the input of the running program (end of file).
    void CloseInput();

    TState State() const { return FState; }
    bool CanRun() const;
    // True when the last build ended well (its compiler gave exit code 0 and was not stopped).
    bool Built() const { return FBuilt; }
    const QList<TCompilerMessage> &Messages() const { return FMessages; }
    // The model object whose code is on the 1-based line ALine of the program (the nearest line
    // above that has one), or none; none also when that object is gone.
    QObject *ObjectOfLine(int ALine) const { return FRows.ObjectOfRow(ALine); }
    const TBuildRows &Rows() const { return FRows; }
    QString SourcePath() const;
    QString SourceName() const { return FSourceName; }
    QString Folder() const;
    // The exit code of the last process; -1 when it was ended by a signal (LastSignal).
    int LastExitCode() const { return FLastExitCode; }
    int LastSignal() const { return FLastSignal; }
    // With AForward the program of Run reads the standard input and writes to the standard output
    // of this process directly (the command line); its error output still comes as Output.
    void SetForwardChannels(bool AForward) { FForward = AForward; }
    // The next Run (only that one) starts the program with AEnvironment instead of this
    // process's.
    void SetRunEnvironment(const QProcessEnvironment &AEnvironment)
    {
        FRunEnvironment = AEnvironment;
    }
    // The arguments of the last command started.
    QStringList LastCommand() const { return FLastCommand; }

    // Blocks until the current process ends (command-line use and tests); false on timeout.
    bool WaitForFinished(int AMilliseconds = -1);

signals:
    // Text written by the compiler or the program, as it comes.
    void Output(const QString &AText, bool AIsError);
    void BuildFinished(bool ASucceeded);
    void RunFinished(int AExitCode);
    void StateChanged();

private:
    bool Start(const QStringList &ACommand, QString &AError);
    void ReadChannel(QProcess::ProcessChannel AChannel);
    void Finished(int AExitCode, QProcess::ExitStatus AStatus);

    std::unique_ptr<QTemporaryDir> FFolder;
    QProcess *FProcess = nullptr;
    TState FState = TState::Idle;
    TBuildRows FRows;
    QList<TCompilerMessage> FMessages;
    QString FSourceName;
    QString FRunCommand;
    QString FCollected;
    QStringList FLastCommand;
    QProcessEnvironment FRunEnvironment;
    QStringDecoder FOutDecoder{QStringDecoder::System};
    QStringDecoder FErrDecoder{QStringDecoder::System};
    bool FBuilt = false;
    bool FStopped = false;
    bool FForward = false;
    int FLastExitCode = 0;
    int FLastSignal = 0;
};
