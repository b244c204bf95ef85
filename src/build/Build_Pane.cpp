/*
 * Drives one build session from a pane with a message list, an output view and an input line.
 * Build and Run both generate the program and go through BuildLines; a wish to run is kept in
 * FRunAfterBuild until BuildFinished starts the program. Messages of the compiler and of the
 * program pass through ShowMessages, which lists them and marks their flowchart objects. Text
 * takes a second path: AppendOutput puts it into a backlog, and a timer moves it to the view piece
 * by piece. A new build is refused unless the session is idle, and the session's state decides
 * which actions are enabled.
 */
#include "build/Build_Pane.h"

#include "lang/LangDefinition.h"
#include "codegen/Template_Generator.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/Interfaces.h"
#include "services/LocalizationManager.h"

#include <QAction>
#include <QDockWidget>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace {

// The output view keeps this many lines; older ones go, so a chatty program cannot fill memory.
constexpr int maxOutputLines = 20000;
// Output is shown in batches at this interval, and a batch goes into the view in pieces of at
// most flushPieceChars with a turn of the event loop between them, so that a program writing
// fast cannot freeze the window.
constexpr int flushIntervalMs = 40;
constexpr qsizetype flushPieceChars = 32 * 1024;

// Each list item carries the index of its message in FSession.Messages() under this role;
// MessageActivated reads it back.
constexpr int messageIndexRole = Qt::UserRole;

// A text of the translation repository; the key itself without one.
QString Translated(const QString &AKey, const QVariantList &AArgs = {})
{
    return i18Manager ? i18Manager->GetFormattedString(AKey, AArgs) : AKey;
}

} // namespace

TBuildPane::TBuildPane(QWidget *AParent)
    : TBaseForm(AParent)
    , FBacklog(maxOutputLines)
{
    // The form has toolbars and a central widget like a main window; as a plain widget it can sit
    // inside a dock instead of opening as a window of its own.
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("BuildPane"));

    FToolBar = addToolBar(QString());
    FToolBar->setMovable(false);
    FBuildAction = FToolBar->addAction(QString(), this, [this] { BuildProgram(); });
    FBuildAction->setShortcut(QKeySequence(Qt::Key_F9));
    FRunAction = FToolBar->addAction(QString(), this, [this] { RunProgram(); });
    FRunAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    FStopAction = FToolBar->addAction(QString(), this, [this] { StopProgram(); });
    FStopAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
    for (QAction *action : {FBuildAction, FRunAction, FStopAction})
        action->setShortcutContext(Qt::WindowShortcut);
    FStatus = new QLabel(this);
    FToolBar->addSeparator();
    FToolBar->addWidget(FStatus);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *splitter = new QSplitter(Qt::Horizontal, central);
    FMessages = new QListWidget(splitter);
    FMessages->setObjectName(QStringLiteral("lstMessages"));
    FOutput = new QPlainTextEdit(splitter);
    FOutput->setObjectName(QStringLiteral("memOutput"));
    FOutput->setReadOnly(true);
    // The view drops its oldest lines by itself, at the same limit the backlog was given.
    FOutput->setMaximumBlockCount(maxOutputLines);
    FOutput->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FOutput->setUndoRedoEnabled(false);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter);
    FInput = new QLineEdit(central);
    FInput->setObjectName(QStringLiteral("edtInput"));
    layout->addWidget(FInput);
    setCentralWidget(central);

    FFlushTimer = new QTimer(this);
    FFlushTimer->setInterval(flushIntervalMs);
    FFlushTimer->setSingleShot(true);
    // The timer is single-shot and starts itself again with 0 while text is left, so events
    // waiting in the loop get their turn between two pieces. That changes its interval, which is
    // why AppendOutput passes flushIntervalMs anew.
    connect(FFlushTimer, &QTimer::timeout, this, [this] {
        ShowOutputPiece();
        if (!FBacklog.IsEmpty())
            FFlushTimer->start(0);
    });

    // The flag that tells error output from normal output is dropped here: both go into the one
    // view in the order they arrive.
    connect(&FSession, &TBuildSession::Output, this,
            [this](const QString &AText, bool) { AppendOutput(AText); });
    connect(&FSession, &TBuildSession::BuildFinished, this, &TBuildPane::BuildFinished);
    connect(&FSession, &TBuildSession::RunFinished, this, &TBuildPane::RunFinished);
    connect(&FSession, &TBuildSession::StateChanged, this, &TBuildPane::UpdateActions);
    connect(FMessages, &QListWidget::itemActivated, this, &TBuildPane::MessageActivated);
    connect(FMessages, &QListWidget::itemClicked, this, &TBuildPane::MessageActivated);
    // The typed line is echoed into the output first, so that it stands before whatever the
    // program answers to it.
    connect(FInput, &QLineEdit::returnPressed, this, [this] {
        AppendOutput(FInput->text() + QLatin1Char('\n'));
        FSession.WriteInput(FInput->text());
        FInput->clear();
    });
    ApplyTexts();
    UpdateActions();
}

TBuildPane::~TBuildPane() = default;

void TBuildPane::Localize(const TIniLines &AList)
{
    ApplyTexts();
    Ti18Manager::ApplyComponentTexts(this, AList);
    // An empty key means that the status is a text of the session or blank; it has no translation
    // and stays as it is.
    if (!FStatusKey.isEmpty())
        FStatus->setText(Translated(FStatusKey, FStatusArgs));
}

void TBuildPane::ApplyTexts()
{
    setWindowTitle(Translated(QStringLiteral("BuildPaneCaption")));
    // The dock shows a title of its own, so it has to follow the pane's. Before the pane is put
    // into a dock the cast gives null and this is skipped.
    if (auto *dock = qobject_cast<QDockWidget *>(parentWidget()))
        dock->setWindowTitle(windowTitle());
    // FOwnMenu is a QPointer and turns null when the menu is deleted, so a translation change
    // after that does no harm.
    if (FOwnMenu)
        FOwnMenu->setTitle(Translated(QStringLiteral("BuildMenu")));
    FToolBar->setWindowTitle(Translated(QStringLiteral("BuildToolBar")));
    FBuildAction->setText(Translated(QStringLiteral("BuildProgram")));
    FBuildAction->setToolTip(Translated(QStringLiteral("BuildProgramHint")));
    FRunAction->setText(Translated(QStringLiteral("RunProgram")));
    FRunAction->setToolTip(Translated(QStringLiteral("RunProgramHint")));
    FStopAction->setText(Translated(QStringLiteral("StopProgram")));
    FStopAction->setToolTip(Translated(QStringLiteral("StopProgramHint")));
    FInput->setPlaceholderText(Translated(QStringLiteral("ProgramInputHint")));
}

void TBuildPane::SetOwnMenu(QMenu *AMenu)
{
    FOwnMenu = AMenu;
    ApplyTexts();
}

void TBuildPane::ResetForm()
{
    // Cleared before the session stops, so that a build which still ends well during the wait does
    // not start its program. The lists and marks are emptied after the wait, which also removes
    // what the ending process added.
    FRunAfterBuild = false;
    FSession.Stop();
    FSession.WaitForFinished(3000);
    FMarks.Clear();
    FMessages->clear();
    FBacklog.Clear();
    FOutput->clear();
    SetStatusText(QString());
    UpdateActions();
}

bool TBuildPane::BuildProgram()
{
    if (!TProject::Instance() || !GInfra || FSession.State() != TBuildSession::TState::Idle)
        return false;
    return BuildLines(TInfra::GenerateProgram());
}

// The common way into a build for BuildProgram and RunGenerated. Returns true once the build has
// started; its result comes later through BuildFinished.
bool TBuildPane::BuildLines(const TOutputLines &AProgram)
{
    TProject *project = TProject::Instance();
    if (!project || !GInfra || FSession.State() != TBuildSession::TState::Idle)
        return false;
    // In a dock, the pane comes into view with the build.
    if (auto *dock = qobject_cast<QDockWidget *>(parentWidget())) {
        dock->show();
        dock->raise();
    }
    // Marks and messages of the last build go before the new one starts, because the item indexes
    // refer to the session's current messages.
    FMarks.Clear();
    FMessages->clear();
    FBacklog.Clear();
    FOutput->clear();
    QString error;
    SetStatus(QStringLiteral("BuildStarted"));
    FStopRequested = false;
    if (!FSession.Build(AProgram, *GInfra->CurrentLang(), TemplateGenerator::GetProgramName(),
                        project->GetMainBlock() != nullptr, error)) {
        // Without a started build the wish to run must not survive, or the next plain Build would
        // run its program.
        FRunAfterBuild = false;
        SetStatusText(error);
        AppendOutput(error + QLatin1Char('\n'));
        return false;
    }
    // The command is joined with spaces for reading and without quotes, so an argument that
    // contains a space looks like two.
    AppendOutput(FSession.LastCommand().join(QLatin1Char(' ')) + QLatin1Char('\n'));
    return true;
}

bool TBuildPane::RunProgram()
{
    if (FSession.State() != TBuildSession::TState::Idle)
        return false;
    // A language without a run command offers Build only.
    if (GInfra && GInfra->CurrentLang() && GInfra->CurrentLang()->RunCommand.trimmed().isEmpty()) {
        SetStatus(QStringLiteral("NoRunCommand"));
        return false;
    }
    // Always the program of the flowchart as it is now.
    FRunAfterBuild = true;
    // Drops an environment that RunGenerated may have left behind when its build failed.
    FRunEnvironment = QProcessEnvironment();
    return BuildProgram();
}

bool TBuildPane::RunGenerated(const TOutputLines &AProgram, const QProcessEnvironment &AEnvironment)
{
    if (FSession.State() != TBuildSession::TState::Idle || AProgram.isEmpty())
        return false;
    if (GInfra && GInfra->CurrentLang() && GInfra->CurrentLang()->RunCommand.trimmed().isEmpty()) {
        SetStatus(QStringLiteral("NoRunCommand"));
        return false;
    }
    FRunAfterBuild = true;
    FRunEnvironment = AEnvironment;
    return BuildLines(AProgram);
}

void TBuildPane::StopProgram()
{
    // Stopping during a build also gives up the run that was to follow it.
    FRunAfterBuild = false;
    // Remembered so that RunFinished can tell a stop by the user from a program that died of a
    // signal. With nothing running it stays false.
    FStopRequested = FSession.State() != TBuildSession::TState::Idle;
    FSession.Stop();
}

void TBuildPane::BuildFinished(bool ASucceeded)
{
    const auto [errors, warnings] = ShowMessages(0);
    if (ASucceeded) {
        if (warnings)
            SetStatus(QStringLiteral("BuildOkWarnings"), {warnings});
        else
            SetStatus(QStringLiteral("BuildOk"));
    } else {
        SetStatus(QStringLiteral("BuildFailed"), {errors, warnings});
    }
    // The second half of Run. The flag is cleared first, so one request starts the program at most
    // once.
    if (ASucceeded && FRunAfterBuild) {
        FRunAfterBuild = false;
        if (!FSession.CanRun()) {
            SetStatus(QStringLiteral("BuildNoRunCommand"));
            return;
        }
        QString error;
        // The environment is handed over and emptied in one step, so it serves this run and not a
        // later one.
        FSession.SetRunEnvironment(std::exchange(FRunEnvironment, {}));
        if (FSession.Run(error)) {
            SetStatus(QStringLiteral("ProgramRunning"));
            FInput->setFocus();
        } else {
            SetStatusText(error);
        }
    }
    FRunAfterBuild = false;
}

void TBuildPane::RunFinished(int AExitCode)
{
    // Run-time errors with a place (a traceback, a failed assertion) land on their blocks too.
    ShowMessages(FMessages->count());
    // A negative code stands for a program that did not exit by itself; the stop flag then chooses
    // between the user's stop and a signal.
    if (AExitCode >= 0)
        SetStatus(QStringLiteral("ProgramExitCode"), {AExitCode});
    else if (FStopRequested)
        SetStatus(QStringLiteral("ProgramStopped"));
    else
        SetStatus(QStringLiteral("ProgramSignal"), {FSession.LastSignal()});
}

std::pair<int, int> TBuildPane::ShowMessages(qsizetype AFrom)
{
    int errors = 0;
    int warnings = 0;
    const QList<TMappedMessage> mapped =
        MapMessages(FSession.Messages().mid(AFrom), FSession.Rows(), FSession.SourceName());
    // Repainting waits until all the items are in, so a long list is not drawn again for each one.
    FMessages->setUpdatesEnabled(false);
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        const TCompilerMessage &message = mapped[i].Message;
        QObject *object = mapped[i].Object;
        // Notes get a row in the list but no mark on their object, and they count neither as
        // errors nor as warnings.
        if (object && message.Severity != TMessageSeverity::Note)
            FMarks.Mark(object, message);
        errors += message.Severity == TMessageSeverity::Error;
        warnings += message.Severity == TMessageSeverity::Warning;
        QString text = QStringLiteral("%1:%2: %3: %4")
                           .arg(message.File)
                           .arg(message.Line)
                           .arg(SeverityText(message.Severity), message.Text);
        if (object) {
            const QString path = TBuildMarks::PathOf(object);
            if (!path.isEmpty())
                text += QStringLiteral("  [%1]").arg(path);
        }
        auto *item = new QListWidgetItem(text, FMessages);
        // The index is that in the whole session and not in this batch: with AFrom 3, the second
        // message here gets 4.
        item->setData(messageIndexRole, static_cast<int>(AFrom + i));
        item->setForeground(message.Severity == TMessageSeverity::Error     ? Qt::red
                            : message.Severity == TMessageSeverity::Warning ? QColor(0x80, 0x80, 0)
                                                                            : Qt::gray);
    }
    FMessages->setUpdatesEnabled(true);
    return {errors, warnings};
}

void TBuildPane::MessageActivated(QListWidgetItem *AItem)
{
    // No item gives -1, which the range check turns away, as it does an index beyond the session's
    // present messages.
    const int index = AItem ? AItem->data(messageIndexRole).toInt() : -1;
    const QList<TCompilerMessage> &messages = FSession.Messages();
    if (index < 0 || index >= messages.size())
        return;
    const TCompilerMessage &message = messages[index];
    // A message about another file, a header for example, has a line number that is no row of the
    // generated program, so no object can be looked up by it.
    if (!IsSourceFile(message.File, FSession.SourceName()))
        return;
    QObject *object = FSession.ObjectOfLine(message.Line);
    // The code editor, when there is one, selects the message's row in the code it shows.
    if (SelectCodeRow)
        SelectCodeRow(message.Line);
    // The block's page comes forward, scrolled to the block.
    if (TBlock *block = TBuildMarks::BlockOf(object)) {
        TBlockTabSheet *page = block->Page();
        if (page && page->FPageControl) {
            page->FPageControl->setCurrentWidget(page);
            page->Box->ShowWidget(block);
        }
    }
    // IWithFocus is reached by dynamic_cast from the QObject; a line without an object gives null,
    // and nothing is focused.
    if (auto *focus = dynamic_cast<IWithFocus *>(object); focus && focus->CanBeFocused()) {
        TFocusInfo info;
        focus->RetrieveFocus(info);
    }
}

void TBuildPane::AppendOutput(const QString &AText)
{
    FBacklog.Append(AText);
    // A running timer is not started again. Otherwise a program that writes more often than the
    // interval would keep pushing the display back.
    if (!FFlushTimer->isActive())
        FFlushTimer->start(flushIntervalMs);
}

void TBuildPane::ShowOutputPiece()
{
    bool clearView = false;
    const QString text = FBacklog.Take(flushPieceChars, clearView);
    // The backlog can ask for an empty view; that must happen before the new piece goes in, or the
    // piece would be lost with the old text.
    if (clearView)
        FOutput->clear();
    if (text.isEmpty())
        return;
    // A separate cursor writes at the end, so the user's selection in the view is not replaced by
    // the new text.
    QTextCursor cursor(FOutput->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    FOutput->ensureCursorVisible();
}

void TBuildPane::FlushOutput()
{
    // The loop shows everything at once, so a timer still pending would have nothing left to do.
    FFlushTimer->stop();
    while (!FBacklog.IsEmpty())
        ShowOutputPiece();
}

void TBuildPane::UpdateActions()
{
    const bool idle = FSession.State() == TBuildSession::TState::Idle;
    FBuildAction->setEnabled(idle);
    FRunAction->setEnabled(idle);
    FStopAction->setEnabled(!idle);
    // Input is open while the program runs but not during a build, when there is no program to
    // read it.
    FInput->setEnabled(FSession.State() == TBuildSession::TState::Running);
}

void TBuildPane::SetStatus(const QString &AKey, const QVariantList &AArgs)
{
    FStatusKey = AKey;
    FStatusArgs = AArgs;
    FStatus->setText(Translated(AKey, AArgs));
}

void TBuildPane::SetStatusText(const QString &AText)
{
    // Without a key, Localize leaves this text in place instead of putting back an older
    // translated status.
    FStatusKey.clear();
    FStatusArgs.clear();
    FStatus->setText(AText);
}

QString TBuildPane::StatusText() const
{
    return FStatus->text();
}

QDockWidget *CreateBuildDock(QMainWindow *AMainWindow, TBuildPane *APane, QMenu *AMenu)
{
    auto *dock = new QDockWidget(APane->windowTitle(), AMainWindow);
    dock->setObjectName(QStringLiteral("dckBuild"));
    dock->setWidget(APane);
    AMainWindow->addDockWidget(Qt::BottomDockWidgetArea, dock);
    for (QAction *action : {APane->BuildAction(), APane->RunAction(), APane->StopAction()}) {
        // The window must hold the actions itself: an action that belongs to a hidden pane would
        // not answer its shortcut, and the dock starts out hidden.
        AMainWindow->addAction(action);
        if (AMenu)
            AMenu->addAction(action);
    }
    dock->hide();
    return dock;
}
