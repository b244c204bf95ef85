#pragma once

#include "build/BuildMarks.h"
#include "build/BuildSession.h"
#include "build/OutputBacklog.h"
#include "services/Base_Form.h"

#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QVariantList>

#include <functional>
#include <utility>

class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class TMainForm;

// The build pane: Build compiles the generated program with the language's command, every
// compiler message lands on the block whose code caused it, and Run runs the program with its
// output and input in the pane. It lives in a dock of the main window.
class TBuildPane final : public TBaseForm
{
    Q_OBJECT

public:
    explicit TBuildPane(QWidget *AParent = nullptr);
    ~TBuildPane() override;

    // The pane takes its texts anew from the translation repository; then the lines of AList
    // (the section of the window it is docked in) that name its components win. A closed
    // project ends the program and clears the pane.
    void Localize(const TIniLines &AList) override;
    void ResetForm() override;

    // Build (F9): generates the program of the open project and compiles it.
    bool BuildProgram();
    // Run (Ctrl+F9): builds first when needed, then runs the program.
    bool RunProgram();
    // Stop: ends the build or the program.
    void StopProgram();
    // Builds AProgram, a program made from the open project's (the traced one, say), and runs
    // it as Run does, with AEnvironment as its environment.
    bool RunGenerated(const TOutputLines &AProgram, const QProcessEnvironment &AEnvironment);
    // Whether the program that runs (or ran last) was stopped by the user.
    bool StopRequested() const { return FStopRequested; }

    TBuildSession &Session() { return FSession; }
    QAction *BuildAction() const { return FBuildAction; }
    QAction *RunAction() const { return FRunAction; }
    QAction *StopAction() const { return FStopAction; }
    QListWidget *MessageList() const { return FMessages; }
    QPlainTextEdit *OutputView() const { return FOutput; }
    QLineEdit *InputLine() const { return FInput; }
    QString StatusText() const;
    // AMenu (the pane's own menu, made for it) takes its title from the translation too.
    void SetOwnMenu(QMenu *AMenu);
    // All the text waiting to be shown in the output view goes there now (tests).
    void FlushOutput();

    // Run when a message is clicked, before the object is focused, with the message's row
    // (1-based) of the built program. Empty: a visible code editor selects the object's rows.
    static inline std::function<void(int ARow)> SelectCodeRow;

private:
    bool BuildLines(const TOutputLines &AProgram);
    void BuildFinished(bool ASucceeded);
    void RunFinished(int AExitCode);
    // Lists the session's messages from AFrom on and marks their objects; the errors and the
    // warnings among them.
    std::pair<int, int> ShowMessages(qsizetype AFrom);
    void AppendOutput(const QString &AText);
    // The next piece of the waiting output goes into the view.
    void ShowOutputPiece();
    void MessageActivated(QListWidgetItem *AItem);
    void UpdateActions();
    // The captions, hints and titles, from the translation repository.
    void ApplyTexts();
    // A status from the translation (shown anew when the translation changes), or a text as
    // it came (an error of the session).
    void SetStatus(const QString &AKey, const QVariantList &AArgs = {});
    void SetStatusText(const QString &AText);

    TBuildSession FSession;
    TBuildMarks FMarks;
    QAction *FBuildAction;
    QAction *FRunAction;
    QAction *FStopAction;
    QListWidget *FMessages;
    QPlainTextEdit *FOutput;
    QLineEdit *FInput;
    QLabel *FStatus;
    QString FStatusKey;
    QVariantList FStatusArgs;
    QToolBar *FToolBar;
    QPointer<QMenu> FOwnMenu;
    QTimer *FFlushTimer;
    TOutputBacklog FBacklog;
    bool FRunAfterBuild = false;
    QProcessEnvironment FRunEnvironment;
    bool FStopRequested = false;
};

// Puts the build pane into a dock at the bottom of AMainWindow, hidden until a build starts; the
// pane's actions (Build F9, Run Ctrl+F9, Stop Shift+F9) work from the whole main window and, with
// AMenu, are its items. The main window owns the pane from then on.
QDockWidget *CreateBuildDock(QMainWindow *AMainWindow, TBuildPane *APane, QMenu *AMenu = nullptr);

// The build pane of the main window: a Build menu before Options with Build (F9), Run (Ctrl+F9)
// and Stop (Shift+F9), and the pane in a dock at the bottom, owned by the window.
TBuildPane *AddBuildPane(TMainForm *AMainForm);
