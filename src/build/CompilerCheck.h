#pragma once

#include "build/MessageMapping.h"
#include "services/Types.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>

#include <memory>

class QTemporaryDir;
class TLangDefinition;

// One check of a generated program with its language's check command (a compile that only
// checks): the source goes into a private folder the checker keeps for all its rounds, the
// command starts there from its argument list, never through a shell, and the compiler's
// messages come back tied to the model objects of their rows. A new check ends the one running.
class TCompilerCheck final : public QObject
{
    Q_OBJECT

public:
    explicit TCompilerCheck(QObject *AParent = nullptr);
    ~TCompilerCheck() override;

    // The check command of ALang; empty when it has none or the user turned the check off.
    static QString CommandOf(const TLangDefinition &ALang);

    // Starts a check of AProgram in the language ALang, its source named after AProgramName (a
    // Java class and its file agree). False with AError when it could not start; a compiler that
    // is not installed is told by FailedToStart.
    bool Start(const TOutputLines &AProgram, const TLangDefinition &ALang,
               const QString &AProgramName, QString &AError);
    // Ends the check that is running; its result is dropped.
    void Cancel();
    bool IsRunning() const { return FProcess != nullptr; }
    // Blocks until the running check ends (the command line and tests); false on timeout.
    bool WaitForFinished(int AMilliseconds = -1);

    // The messages of the last check that ended, with their objects.
    const QList<TMappedMessage> &Messages() const { return FMessages; }
    // The arguments of the last command started.
    QStringList LastCommand() const { return FLastCommand; }

signals:
    void Finished();
    void FailedToStart(const QString &AReason);

private:
    void ProcessFinished();

    std::unique_ptr<QTemporaryDir> FFolder;
    QProcess *FProcess = nullptr;
    TBuildRows FRows;
    QString FSourceName;
    QStringList FLastCommand;
    QList<TMappedMessage> FMessages;
};
