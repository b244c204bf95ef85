#include "ui/UndoHistory.h"

#include "flowchart/Statement.h"
#include "flowchart/StatementEditor.h"
#include "project/Project.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDomDocument>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// What one step keeps: the differences that take the project text forth and back.
struct TStepData
{
    TByteDelta Forward;
    TByteDelta Backward;
    qsizetype Cost() const { return Forward.Cost() + Backward.Cost(); }
};

// A widget the user types into: changes there come in bursts.
bool IsTextField(const QWidget *AWidget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(AWidget))
        return !line->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(AWidget))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(AWidget))
        return !rich->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(AWidget) != nullptr;
}

} // namespace

// One step of the history; the first redo is the edit the user already made.
class TUndoHistory::TStep final : public QUndoCommand
{
public:
    TStep(TUndoHistory *AHistory, const QString &AText, std::shared_ptr<const TStepData> AData,
          bool AAlreadyDone)
        : QUndoCommand(AText)
        , FHistory(AHistory)
        , FData(std::move(AData))
        , FSkipRedo(AAlreadyDone)
    {
    }

    void undo() override
    {
        if (!FHistory->FRebuilding)
            FHistory->Apply(FData->Backward);
    }
    void redo() override
    {
        if (FSkipRedo) {
            FSkipRedo = false;
            return;
        }
        if (!FHistory->FRebuilding)
            FHistory->Apply(FData->Forward);
    }
    const std::shared_ptr<const TStepData> &Data() const { return FData; }

private:
    TUndoHistory *FHistory;
    std::shared_ptr<const TStepData> FData;
    bool FSkipRedo;
};

TUndoHistory::TUndoHistory(QObject *AParent)
    : QObject(AParent)
    , FStack(new QUndoStack(this))
{
    FCommitTimer.setSingleShot(true);
    FCommitTimer.setInterval(0);
    connect(&FCommitTimer, &QTimer::timeout, this, [this] { Commit(); });
    FStartTimer.setSingleShot(true);
    FStartTimer.setInterval(1000);
    connect(&FStartTimer, &QTimer::timeout, this, [this] { EnsureStart(); });
    connect(FStack, &QUndoStack::indexChanged, this, [this] {
        RestorePending();
        UpdateChangeMark();
    });
    connect(qApp, &QApplication::focusChanged, this, &TUndoHistory::FocusChanged);
    qApp->installEventFilter(this);
    TProject::OnEditedForUndo = [this] { Edited(); };
}

TUndoHistory::~TUndoHistory()
{
    TProject::OnEditedForUndo = nullptr;
    qApp->removeEventFilter(this);
    // Emptying the stack signals: nothing may hear it any more.
    FStack->disconnect();
    delete FStack;
}

QByteArray TUndoHistory::Snapshot()
{
    TProject *project = TProject::Instance();
    if (!project)
        return QByteArray();
    // Writing numbers the stacking order again, which is no change of the user's.
    const bool changingOn = project->ChangingOn;
    project->ChangingOn = false;
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("project"));
    document.appendChild(root);
    project->ExportToXML(root, false);
    project->ChangingOn = changingOn;
    return document.toByteArray(-1);
}

void TUndoHistory::Start(bool ADeferred)
{
    FStarted = true;
    FBusy = false;
    FDirty = false;
    FPendingName.clear();
    FBurstWidget = nullptr;
    FBurstTarget = nullptr;
    FCommitTimer.stop();
    FStack->clear();
    FCurrent.clear();
    FStartPending = true;
    if (ADeferred)
        FStartTimer.start();
    else
        EnsureStart();
}

void TUndoHistory::EnsureStart()
{
    const TProject *project = TProject::Instance();
    if (!FStartPending || !project || project->IsClosing())
        return;
    FStartPending = false;
    FStartTimer.stop();
    FBusy = true;
    FCurrent = Snapshot();
    FBusy = false;
    // A change made before the text was written belongs to the start.
    FDirty = false;
}

void TUndoHistory::Stop()
{
    FStarted = false;
    FStartPending = false;
    FStartTimer.stop();
    FDirty = false;
    FPendingName.clear();
    FBurstWidget = nullptr;
    FBurstTarget = nullptr;
    FCommitTimer.stop();
    FStack->clear();
    FCurrent.clear();
}

void TUndoHistory::RunCommand(const QString &AName, const std::function<void()> &ACommand,
                              bool AEdits)
{
    if (!FStarted) {
        ACommand();
        // The command may have started a project (New, Open): its history begins with it.
        return;
    }
    EnsureStart();
    Commit();
    FPendingName = AName;
    // A change inside the command is part of it, wherever the focus is.
    FBurstWidget = nullptr;
    FBurstTarget = nullptr;
    const bool wasBusy = FBusy;
    ACommand();
    FBusy = wasBusy;
    // A command that said it changed the project makes a step; one known to edit it is looked
    // at anyway (not every edit says so), the others (a build, a window shown) cost no writing
    // of the project.
    if (AEdits)
        CommitNow();
    else
        Commit();
}

void TUndoHistory::Announce(const QString &AName)
{
    if (FPendingName.isEmpty())
        FPendingName = AName;
}

void TUndoHistory::NameLastChange(const QString &AName)
{
    if (!FStarted || !FDirty || FBusy)
        return;
    if (FPendingName.isEmpty())
        FPendingName = AName;
    FBurstWidget = nullptr;
    FBurstTarget = nullptr;
    FCommitTimer.start();
}

QString TUndoHistory::PendingName() const
{
    if (!FPendingName.isEmpty())
        return FPendingName;
    if (FBurstWidget)
        return LocalText(QStringLiteral("StepTyping"), QStringLiteral("Typing"));
    return LocalText(QStringLiteral("StepEdit"), QStringLiteral("Edit"));
}

void TUndoHistory::Commit()
{
    FCommitTimer.stop();
    EnsureStart();
    // A project being closed is no state to keep (its objects leave one by one).
    const TProject *project = TProject::Instance();
    if (!FStarted || !FDirty || FBusy || !project || project->IsClosing()) {
        FPendingName.clear();
        return;
    }
    const QString name = PendingName();
    FDirty = false;
    FPendingName.clear();
    FBurstWidget = nullptr;
    FBurstTarget = nullptr;
    FBusy = true;
    const QByteArray after = Snapshot();
    FBusy = false;
    if (after == FCurrent)
        return;
    auto data = std::make_shared<TStepData>();
    data->Forward = TByteDelta::Between(FCurrent, after);
    data->Backward = TByteDelta::Between(after, FCurrent);
    FCurrent = after;
    FStack->push(new TStep(this, name, std::move(data), true));
    KeepWithinLimit();
}

QString TUndoHistory::LocalText(const QString &AKey, const QString &ADefault)
{
    const QString text = i18Manager ? i18Manager->GetString(AKey) : QString();
    return text.isEmpty() ? ADefault : text;
}

void TUndoHistory::CommitNow()
{
    if (FStarted && !FBusy)
        FDirty = true;
    Commit();
}

void TUndoHistory::Undo()
{
    Commit();
    if (FStack->canUndo())
        FStack->undo();
}

void TUndoHistory::Redo()
{
    Commit();
    if (FStack->canRedo())
        FStack->redo();
}

void TUndoHistory::MarkClean()
{
    if (!FStarted)
        return;
    Commit();
    FStack->setClean();
    UpdateChangeMark();
}

void TUndoHistory::Apply(const TByteDelta &ADelta)
{
    FCommitTimer.stop();
    FBusy = true;
    FCurrent = ADelta.ApplyTo(FCurrent);
    // A jump over many steps (the history window) restores the project once, at its end.
    FRestorePending = true;
    FDirty = false;
    FPendingName.clear();
    FBurstWidget = nullptr;
    FBurstTarget = nullptr;
    FBusy = false;
}

void TUndoHistory::RestorePending()
{
    if (!FRestorePending)
        return;
    FRestorePending = false;
    FBusy = true;
    if (RestoreProject)
        RestoreProject(FCurrent);
    FDirty = false;
    FBusy = false;
}

void TUndoHistory::UpdateChangeMark()
{
    if (!FStarted || FRebuilding || !ShowChanged)
        return;
    const bool wasBusy = FBusy;
    FBusy = true;
    ShowChanged(!FStack->isClean());
    FBusy = wasBusy;
}

qsizetype TUndoHistory::MemoryUsed() const
{
    qsizetype used = 0;
    for (int i = 0; i < FStack->count(); ++i)
        used += static_cast<const TStep *>(FStack->command(i))->Data()->Cost();
    return used;
}

qsizetype TUndoHistory::MemoryLimit() const
{
    const int megabytes = GSettings ? GSettings->UndoMemoryLimitMB() : 64;
    return qsizetype(qMax(1, megabytes)) * 1024 * 1024;
}

void TUndoHistory::KeepWithinLimit()
{
    const qsizetype limit = MemoryLimit();
    qsizetype used = MemoryUsed();
    if (used <= limit)
        return;
    const int count = FStack->count();
    const int index = FStack->index();
    const int clean = FStack->cleanIndex();
    QList<std::shared_ptr<const TStepData>> steps;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const auto *step = static_cast<const TStep *>(FStack->command(i));
        steps.append(step->Data());
        names.append(step->text());
    }
    // Only steps that are done can go: the oldest first, the newest one always stays.
    int dropped = 0;
    while (dropped < index - 1 && used > limit)
        used -= steps[dropped++]->Cost();
    if (dropped == 0)
        return;
    // The stack drops steps only by its count: it is built again without the oldest ones, and
    // the steps pushed and walked over meanwhile change nothing.
    FRebuilding = true;
    FStack->clear();
    for (int i = dropped; i < count; ++i)
        FStack->push(new TStep(this, names[i], steps[i], false));
    if (clean >= dropped) {
        FStack->setIndex(clean - dropped);
        FStack->setClean();
    }
    FStack->setIndex(index - dropped);
    if (clean < dropped)
        FStack->resetClean();
    FRebuilding = false;
    UpdateChangeMark();
}

void TUndoHistory::Edited()
{
    if (!FStarted || FBusy || FRebuilding)
        return;
    if (FStartPending) {
        // No input came before this change: it goes into the text the history starts from.
        EnsureStart();
        return;
    }
    FDirty = true;
    QWidget *focus = QApplication::focusWidget();
    if (FPendingName.isEmpty() && IsTextField(focus) &&
        QApplication::mouseButtons() == Qt::NoButton) {
        QObject *target = focus;
        if (auto *editor = qobject_cast<TStatementEditor *>(focus))
            target = editor->Statement();
        FBurstWidget = focus;
        FBurstTarget = target;
        return;
    }
    // A drag becomes a step when the button is released.
    if (QApplication::mouseButtons() != Qt::NoButton)
        return;
    FCommitTimer.start();
}

void TUndoHistory::FocusChanged(QWidget *AOld, QWidget * /*ANew*/)
{
    if (FBurstWidget && AOld == FBurstWidget)
        Commit();
}

bool TUndoHistory::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::DragEnter:
        if (FStartPending && FStarted)
            EnsureStart();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (FStartPending && FStarted)
            EnsureStart();
        // Typing ends where the mouse goes elsewhere.
        if (FBurstWidget && AWatched != FBurstWidget && AWatched->isWidgetType())
            Commit();
        break;
    case QEvent::MouseButtonRelease:
        if (FDirty && !FBurstWidget && FStarted)
            FCommitTimer.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(AWatched, AEvent);
}
