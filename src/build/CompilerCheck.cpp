/*
 * Writes a program into a temporary folder, runs the language's check command on it and maps the
 * messages back to the program's rows. Start returns at once; the end comes as Finished, or as
 * FailedToStart if the command cannot be launched. FProcess points to the one check in progress,
 * and a new Start or the destructor cancels it first.
 */
#include "build/CompilerCheck.h"

#include "build/BuildCommand.h"
#include "build/CompilerMessages.h"
#include "lang/LangDefinition.h"

#include <QDir>
#include <QTemporaryDir>

#include <utility>

TCompilerCheck::TCompilerCheck(QObject *AParent)
    : QObject(AParent)
{
}

TCompilerCheck::~TCompilerCheck()
{
    // The process works inside FFolder, so it is ended before the members, and the folder with
    // them, are destroyed.
    Cancel();
}

QString TCompilerCheck::CommandOf(const TLangDefinition &ALang)
{
    // A language gives a command here only with its CompilerCheck switch on; otherwise the empty
    // result makes Start refuse.
    return ALang.CompilerCheck ? ALang.CheckCommand.trimmed() : QString();
}

bool TCompilerCheck::Start(const TOutputLines &AProgram, const TLangDefinition &ALang,
                           const QString &AProgramName, QString &AError)
{
    // The last check has to end first, because the new source goes into the same folder, often
    // under the same name.
    Cancel();
    const QStringList command = BuildCommand::Expand(
        CommandOf(ALang), BuildCommand::SourceFileName(AProgramName, ALang.DefaultExt));
    if (command.isEmpty()) {
        AError = QStringLiteral("%1 has no check command.").arg(ALang.Name());
        return false;
    }
    // A folder of its own that nobody else can guess or write, kept for every round.
    if (!FFolder || !FFolder->isValid())
        FFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/tessaline-check-XXXXXX"));
    if (!FFolder->isValid()) {
        AError = FFolder->errorString();
        return false;
    }
    FSourceName = BuildCommand::SourceFileName(AProgramName, ALang.DefaultExt);
    // WriteSource returns its error as text; an empty text means that the file is written.
    AError = BuildCommand::WriteSource(QDir(FFolder->path()).filePath(FSourceName), AProgram);
    if (!AError.isEmpty())
        return false;
    // The rows are kept with the check, so its messages are mapped against the program it was
    // given.
    FRows.Assign(AProgram);
    FLastCommand = command;
    auto *process = new QProcess(this);
    FProcess = process;
    // The command names the source without a path, so it has to run in the folder that holds it.
    process->setWorkingDirectory(FFolder->path());
    process->setProgram(command.first());
    process->setArguments(command.mid(1));
    // Messages come on either channel, as the build reads them.
    process->setProcessChannelMode(QProcess::MergedChannels);
    // A command that reads its standard input gets the end of the file at once instead of waiting
    // forever.
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [this, process] {
        if (process == FProcess)
            ProcessFinished();
    });
    // Other errors, such as a crash, are passed over here because QProcess still sends finished
    // for them. A failed start sends no finished, so the process is cleaned up here.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError AKind) {
        if (process != FProcess || AKind != QProcess::FailedToStart)
            return;
        const QString reason =
            QStringLiteral("%1: %2").arg(process->program(), process->errorString());
        // Cleared before the signal, so that a receiver may call Start again. The process is
        // sending this signal itself, hence deleteLater.
        FProcess = nullptr;
        process->deleteLater();
        emit FailedToStart(reason);
    });
    process->start();
    return true;
}

void TCompilerCheck::Cancel()
{
    QProcess *process = std::exchange(FProcess, nullptr);
    if (!process)
        return;
    // Disconnected before the kill, or the wait below would deliver finished and report a
    // cancelled check.
    process->disconnect(this);
    process->kill();
    process->waitForFinished(1000);
    process->deleteLater();
}

bool TCompilerCheck::WaitForFinished(int AMilliseconds)
{
    if (!FProcess)
        return true;
    // The handlers run inside the wait and set FProcess to null, so the wait goes through a copy.
    // A null FProcess afterwards means the check has ended, also by a failed start; otherwise the
    // time ran out.
    QProcess *process = FProcess;
    process->waitForFinished(AMilliseconds);
    return !FProcess;
}

void TCompilerCheck::ProcessFinished()
{
    QProcess *process = std::exchange(FProcess, nullptr);
    const QString output = QString::fromLocal8Bit(process->readAll());
    process->deleteLater();
    // The messages are stored before Finished is sent, so that its receivers already find the new
    // ones.
    FMessages = MapMessages(ParseCompilerOutput(output, FSourceName), FRows, FSourceName);
    emit Finished();
}
