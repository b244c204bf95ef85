#pragma once

#include <QApplication>
#include <QString>

#include <functional>

class QSessionManager;
class TMainForm;

// The program's application object: an error that escapes the handling of an event ends in
// the main window's error handler (box, Save As for the open project, reset) instead of ending
// the program; when the session ends, a changed project is offered for saving first.
class TApplication final : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &AArgc, char **AArgv);

    bool notify(QObject *AReceiver, QEvent *AEvent) override;

    // Runs ADeliver; an error it throws goes to the error handler. Answers what ADeliver
    // answered, false after an error.
    static bool Guarded(const std::function<bool()> &ADeliver);
    // The error handler: the main window's when it exists, else the error box alone.
    static void HandleException(const QString &AMessage);
    // The session asks the program to end: a changed project may be saved, or the end refused.
    static void CommitData(QSessionManager &AManager);
};

// The project file named on the command line (the first argument that is no option); empty
// when none.
QString ProjectFileArgument(const QStringList &AArguments);
// A file named on the command line (a file manager's double click) opens in AMainForm once the
// event loop runs; one that cannot be read leaves the window empty with the import's message.
void OpenProjectArgumentLater(TMainForm *AMainForm, const QStringList &AArguments);
