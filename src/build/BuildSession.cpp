/*
 * Runs one child process at a time and moves between Idle, Building and Running. Build writes the
 * source into a new temporary folder and starts the compiler; after a successful build, Run starts
 * the program in the same folder. Both set FState before calling Start, because Start and
 * ReadChannel choose their behaviour by it. They return once the process has started; output then
 * arrives through ReadChannel, and Finished collects the result, returns to Idle and emits the
 * closing signals.
 */
#include "build/BuildSession.h"

#include "build/BuildCommand.h"
#include "lang/LangDefinition.h"
#include "services/LocalizationManager.h"

#include <QDir>
#include <QTemporaryDir>

#include <utility>

TBuildSession::TBuildSession(QObject *AParent)
    : QObject(AParent)
{
}

// Disconnecting comes first, since waitForFinished could otherwise deliver the finished signal to
// a session being destroyed. The wait gives the killed process up to three seconds to end before
// FFolder is destroyed and removes its directory.
TBuildSession::~TBuildSession()
{
    if (FProcess) {
        FProcess->disconnect(this);
        FProcess->kill();
        FProcess->waitForFinished(3000);
    }
}

bool TBuildSession::Build(const TOutputLines &AProgram, const TLangDefinition &ALang,
                          const QString &AProjectName, bool AHasMain, QString &AError)
{
    if (FState != TState::Idle) {
        AError = QStringLiteral("A build or a program is still running.");
        return false;
    }
    QString command = ALang.CompilerCommand.trimmed();
    if (command.isEmpty())
        command = ALang.BuildCommand.trimmed();
    const QString noMain = AHasMain ? QString() : ALang.CompilerCommandNoMain.trimmed();
    // One of the two commands is enough: without a compile command, a project without a main
    // program can still be built by its no-main command alone.
    if (command.isEmpty() && noMain.isEmpty()) {
        AError =
            i18Manager
                ? i18Manager->GetFormattedString(QStringLiteral("CompilerNotFound"), {ALang.Name()})
                : QStringLiteral("Undefined compilation command for %1.").arg(ALang.Name());
        return false;
    }
    // Every build starts in a folder of its own that nobody else can guess or write.
    FFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                              QStringLiteral("/tessaline-build-XXXXXX"));
    if (!FFolder->isValid()) {
        AError = FFolder->errorString();
        return false;
    }
    FSourceName = BuildCommand::SourceFileName(AProjectName, ALang.DefaultExt);
    // Copied at build time, so Run uses the command of the language that was built, even if
    // another is selected later.
    FRunCommand = ALang.RunCommand.trimmed();
    FBuilt = false;
    FMessages.clear();
    FRows.Assign(AProgram);
    AError = BuildCommand::WriteSource(SourcePath(), AProgram);
    if (!AError.isEmpty())
        return false;
    // Must precede Start, which can only fail or leave a live process; on failure the state goes
    // back to Idle and StateChanged is not emitted.
    FState = TState::Building;
    if (!Start(BuildCommand::Expand(command, FSourceName, noMain), AError)) {
        FState = TState::Idle;
        return false;
    }
    emit StateChanged();
    return true;
}

bool TBuildSession::CanRun() const
{
    return FBuilt && !FRunCommand.isEmpty() && FState == TState::Idle;
}

bool TBuildSession::Run(QString &AError)
{
    if (!CanRun()) {
        AError = FRunCommand.isEmpty() ? QStringLiteral("The language has no run command.")
                                       : QStringLiteral("Build the program first.");
        return false;
    }
    FState = TState::Running;
    if (!Start(BuildCommand::Expand(FRunCommand, FSourceName), AError)) {
        FState = TState::Idle;
        return false;
    }
    emit StateChanged();
    return true;
}

bool TBuildSession::Start(const QStringList &ACommand, QString &AError)
{
    if (ACommand.isEmpty()) {
        AError = QStringLiteral("The command is empty.");
        return false;
    }
    FLastCommand = ACommand;
    // A relative program path is not reliably looked up in the child's working directory, so with
    // the folder /tmp/x "./prog" becomes /tmp/x/prog. Other names are left to the normal program
    // search.
    QString program = ACommand.first();
    // A program of the build folder itself ("./prog") is started by its full path.
    if (program.startsWith(QLatin1String("./")))
        program = QDir(Folder()).filePath(program.mid(2));
    FProcess = new QProcess(this);
    FProcess->setWorkingDirectory(Folder());
    FProcess->setProgram(program);
    FProcess->setArguments(ACommand.mid(1));
    FCollected.clear();
    // Each channel has its own decoder that keeps an incomplete character until the next chunk.
    // New ones for each process keep leftover bytes out of the next output.
    FOutDecoder = QStringDecoder(QStringDecoder::System);
    FErrDecoder = QStringDecoder(QStringDecoder::System);
    FStopped = false;
    // The exchange empties the member, so a later Run inherits this process's environment again.
    if (FState == TState::Running && !FRunEnvironment.isEmpty())
        FProcess->setProcessEnvironment(std::exchange(FRunEnvironment, {}));
    if (FForward && FState == TState::Running) {
        FProcess->setInputChannelMode(QProcess::ForwardedInputChannel);
        FProcess->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    }
    connect(FProcess, &QProcess::readyReadStandardOutput, this,
            [this] { ReadChannel(QProcess::StandardOutput); });
    connect(FProcess, &QProcess::readyReadStandardError, this,
            [this] { ReadChannel(QProcess::StandardError); });
    connect(FProcess, &QProcess::finished, this, &TBuildSession::Finished);
    FProcess->start();
    // Blocks for up to ten seconds. On failure FProcess is cleared, because the other methods take
    // a non-null pointer to mean a current process.
    if (!FProcess->waitForStarted(10000)) {
        AError = QStringLiteral("%1: %2").arg(program, FProcess->errorString());
        FProcess->deleteLater();
        FProcess = nullptr;
        return false;
    }
    return true;
}

void TBuildSession::ReadChannel(QProcess::ProcessChannel AChannel)
{
    if (!FProcess)
        return;
    FProcess->setReadChannel(AChannel);
    const QByteArray bytes = FProcess->readAll();
    const bool isError = AChannel == QProcess::StandardError;
    const QString text = isError ? FErrDecoder.decode(bytes) : FOutDecoder.decode(bytes);
    // Can be empty although bytes arrived, when they hold only the beginning of a character.
    if (text.isEmpty())
        return;
    // Messages are read from the compiler's whole output and from a program's error output.
    if (FState == TState::Building || isError)
        FCollected += text;
    emit Output(text, isError);
}

void TBuildSession::Finished(int AExitCode, QProcess::ExitStatus AStatus)
{
    // Fetches what is still buffered while FProcess and FState are unchanged; afterwards
    // ReadChannel would return at once, and the last compiler messages would be missed.
    ReadChannel(QProcess::StandardOutput);
    ReadChannel(QProcess::StandardError);
    // A process ended by a signal gives the signal's number as its exit code.
    FLastExitCode = AStatus == QProcess::NormalExit ? AExitCode : -1;
    FLastSignal = AStatus == QProcess::NormalExit ? 0 : AExitCode;
    const TState finished = FState;
    // Appended, as Build cleared the list: messages from a run join those of the compiler.
    FMessages += ParseCompilerOutput(FCollected, FSourceName);
    FCollected.clear();
    // This slot runs inside a signal of the process, so it must not be deleted directly.
    FProcess->deleteLater();
    FProcess = nullptr;
    // Idle is set before the signals, so a handler of BuildFinished may call Run at once.
    FState = TState::Idle;
    if (finished == TState::Building) {
        FBuilt = FLastExitCode == 0 && !FStopped;
        emit BuildFinished(FBuilt);
    } else {
        emit RunFinished(FLastExitCode);
    }
    emit StateChanged();
}

void TBuildSession::Stop()
{
    if (!FProcess)
        return;
    // Set before the kill and read in Finished, so a stopped build never counts as built. FProcess
    // stays set until Finished has run.
    FStopped = true;
    FProcess->kill();
}

void TBuildSession::WriteInput(const QString &ALine)
{
    if (FProcess && FState == TState::Running)
        FProcess->write((ALine + QLatin1Char('\n')).toLocal8Bit());
}

void TBuildSession::CloseInput()
{
    if (FProcess && FState == TState::Running)
        FProcess->closeWriteChannel();
}

bool TBuildSession::WaitForFinished(int AMilliseconds)
{
    if (!FProcess)
        return true;
    // Finished may run during the wait and clear FProcess, so the call uses a local copy. A
    // cleared member also counts as ended.
    QProcess *process = FProcess;
    return process->waitForFinished(AMilliseconds) || !FProcess;
}

QString TBuildSession::Folder() const
{
    return FFolder ? FFolder->path() : QString();
}

QString TBuildSession::SourcePath() const
{
    return FFolder ? QDir(FFolder->path()).filePath(FSourceName) : QString();
}
