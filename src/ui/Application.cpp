/*
 * Wraps event delivery so that exceptions end in an error handler, and connects the program to the
 * end of a session and to its command line. Events pass from notify through Guarded, which hands a
 * caught error to HandleException.
 */
#include "ui/Application.h"

#include "project/Project.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QSessionManager>
#include <QStringList>
#include <QTimer>

#include <exception>

TApplication::TApplication(int &AArgc, char **AArgv)
    : QApplication(AArgc, AArgv)
{
    // The session manager waits for its answer while the signal is being emitted, so the handler
    // has to run directly and not from a queue.
    connect(this, &QGuiApplication::commitDataRequest, this, &TApplication::CommitData,
            Qt::DirectConnection);
}

bool TApplication::notify(QObject *AReceiver, QEvent *AEvent)
{
    return Guarded([this, AReceiver, AEvent] { return QApplication::notify(AReceiver, AEvent); });
}

bool TApplication::Guarded(const std::function<bool()> &ADeliver)
{
    try {
        return ADeliver();
    } catch (const std::exception &error) {
        HandleException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        HandleException(QStringLiteral("Unknown error."));
    }
    // An event whose handling threw is reported as not handled.
    return false;
}

void TApplication::HandleException(const QString &AMessage)
{
    // The handler itself must not let a second error escape.
    try {
        if (TMainForm *mainForm = GetMainForm())
            mainForm->OnException(AMessage);
        else
            TInfra::ShowErrorBox(AMessage, errGeneral);
    } catch (...) {
    }
}

void TApplication::CommitData(QSessionManager &AManager)
{
    TMainForm *mainForm = GetMainForm();
    TProject *project = TProject::Instance();
    if (!mainForm || !project || !project->IsChanged())
        return;
    // A dialog may open only after the session manager has granted interaction.
    if (!AManager.allowsInteraction()) {
        return;
    }
    const bool mayEnd = mainForm->ConfirmProjectClose();
    // The right to interact is given back as soon as the question is answered.
    AManager.release();
    if (!mayEnd)
        AManager.cancel();
}

void OpenProjectArgumentLater(TMainForm *AMainForm, const QStringList &AArguments)
{
    const QString file = ProjectFileArgument(AArguments);
    // The window is the timer's context, so the call is dropped if the window is destroyed first.
    if (AMainForm && !file.isEmpty())
        QTimer::singleShot(0, AMainForm, [AMainForm, file] { AMainForm->OpenProject(file); });
}

QString ProjectFileArgument(const QStringList &AArguments)
{
    // Index 0 is the program itself. For "app -x a.xml" the option is passed over and a.xml is
    // returned.
    for (qsizetype i = 1; i < AArguments.size(); ++i) {
        if (!AArguments[i].startsWith(QLatin1Char('-')) && !AArguments[i].isEmpty())
            return AArguments[i];
    }
    return QString();
}
