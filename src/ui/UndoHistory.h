#pragma once

#include "services/ByteDelta.h"
#include "ui/UndoBlockSteps.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QUndoStack;
class QWidget;
class TBranch;
class TGroupBlock;
class TStatement;

// The undo history of the open project. A step keeps what the edit changed as text, before and
// after, and going back or forth puts that text back: whatever an edit touched comes back
// exactly, and no step refers to an object that a later step freed.
//
// An edit of some blocks of a branch (inserting, removing, a block's own commands, typing into
// its statements) keeps those blocks alone, and undo and redo rebuild only them and lay their
// flowchart out again: they cost what the edit changed, however big the project is. Any other
// edit keeps the whole project as it was written before and after, as the difference of the two
// texts, and restores the project from it; the text before is written when such an edit
// begins (a command, a press of the mouse, a key, a drop) unless it is known already.
//
// Edits reach the history in three ways: a named command runs inside RunCommand and becomes
// one step; any other change the project reports becomes a step once the event that made it is
// over; typing into a text field becomes one step when the focus leaves the field, when the
// mouse is pressed elsewhere or when a command runs (a burst). A drag with the mouse becomes one
// step when the button is released.
class TUndoHistory final : public QObject
{
    Q_OBJECT

public:
    explicit TUndoHistory(QObject *AParent = nullptr);
    ~TUndoHistory() override;

    QUndoStack *Stack() const { return FStack; }

    // The project as the history writes it: the project file without the windows' states.
    static QByteArray Snapshot();

    // A new or opened project: the history starts empty from the project as it is. The
    // project is written only when an edit first needs its text, so that opening a big project
    // is not held up by it.
    void Start();
    // No project: the history is emptied and takes no steps.
    void Stop();
    bool IsStarted() const { return FStarted; }

    // Runs ACommand as one step named AName; nothing is kept when it changed nothing. AEdits:
    // the command is one that edits the project, whether it reports its change or not.
    void RunCommand(const QString &AName, const std::function<void()> &ACommand,
                    bool AEdits = true);
    using TBlockRange = TUndoBlockRange;
    // Runs ACommand as one step named AName that keeps ARange alone; as RunCommand when the
    // stretch cannot hold a block step.
    void RunBlockCommand(const QString &AName, const TBlockRange &ARange,
                         const std::function<void()> &ACommand);
    // An edit that is no block step begins: what is pending becomes a step, and the project is
    // written when its text is not known.
    void PrepareEdit();
    // Names the step that the changes coming next make, unless one is named already.
    void Announce(const QString &AName);
    // A command of a tool window has just run: what it changed is a step of that name, taken
    // once the event is over.
    void NameLastChange(const QString &AName);
    // The changes made so far become a step.
    void Commit();
    // Whatever changed since the last step becomes one now, reported or not.
    void CommitNow();
    // A text of the translation file; ADefault when it has none.
    static QString LocalText(const QString &AKey, const QString &ADefault);

    void Undo();
    void Redo();
    // The project was saved: the state it is in now is the clean one.
    void MarkClean();

    // The bytes the steps hold; the project text itself is not counted.
    qsizetype MemoryUsed() const;
    // The bound of MemoryUsed; the oldest steps are dropped beyond it.
    qsizetype MemoryLimit() const;

    // Restores the project from its text (the main window fills it).
    std::function<void(const QByteArray &AProject)> RestoreProject;
    // Blocks were rebuilt from a step: the windows that show the project follow (the main
    // window fills it).
    std::function<void()> BlocksRestored;
    // The change mark follows the history: clean or changed (the main window fills it).
    std::function<void(bool AChanged)> ShowChanged;

private:
    class TStep;
    friend class TStep;
    struct TStepData;

    void StepBack(const TStepData &AData);
    void StepForth(const TStepData &AData);
    struct TBlockEdit;

    void Edited();
    // The project text at the current step, written when it is not known.
    void EnsureCurrent();
    bool IsCurrentKnown() const { return FCurrentPosition == FPosition; }
    void TextChanging(TStatement *AStatement, bool ADone);
    // Opens a block edit of ARange; false when the stretch cannot hold one.
    bool BeginBlockEdit(const TBlockRange &ARange);
    // The open block edit becomes a step when it changed its blocks.
    void EndBlockEdit();
    // Opens an edit of the text of AStatement, a statement of AGroup; false when the group
    // cannot hold a block step or the statement is none of its own or its branches'.
    bool BeginTextEdit(TStatement *AStatement, TGroupBlock *AGroup);
    void EndTextEdit(TBlockEdit &AEdit, const QString &AName);
    // A step's statement text put back.
    void ApplyText(const TStepData &AData, const QString &AText);
    // A step's blocks put back: ARemoveCount blocks at APlace replaced by AText.
    void ApplyBlocks(const UndoBlockSteps::TPlace &APlace, int ARemoveCount,
                     const QByteArray &AText, const QSize &ATopSize);
    // The project changed in a way no step holds: the history starts again from it.
    void StartAgain();
    bool IsOfMainWindow(const QWidget *AWidget) const;
    // A key is typed into AField, a text field that lies in a block.
    void TypingInto(QWidget *AField);
    // Whether an input event begins an edit that needs the project text.
    bool NeedsCurrentFor(QObject *AWatched, QEvent *AEvent) const;
    void FocusChanged(QWidget *AOld, QWidget *ANew);
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // The step's text restored: ADelta applied to the text the history holds.
    void Apply(const TByteDelta &ADelta);
    // A step walked to leaves no change, no step name and no typing burst pending.
    void ForgetPending();
    // The project restored from the text the steps walked to.
    void RestorePending();
    void UpdateChangeMark();
    // Drops the oldest steps while the history holds more than its bound.
    void KeepWithinLimit();
    QString PendingName() const;

    QUndoStack *FStack;
    // The project text at step FCurrentPosition (the number of steps done then); FPosition is
    // the number of steps done now.
    QByteArray FCurrent;
    int FCurrentPosition = -1;
    int FPosition = 0;
    // The blocks an edit is rewriting, until it becomes a step.
    std::unique_ptr<TBlockEdit> FBlockEdit;
    // A change came that no step can hold (its project text before was not known).
    bool FLostChange = false;
    // Inside a command: its changes are part of it.
    bool FInCommand = false;
    // Inside the text change of the open block edit's statement.
    bool FInTextChange = false;
    bool FStarted = false;
    // Changes were reported since the last step.
    bool FDirty = false;
    // Restoring or writing the project: its own changes are no edits.
    bool FBusy = false;
    // Rebuilding the stack: the steps pushed again change nothing.
    bool FRebuilding = false;
    QString FPendingName;
    // The field being typed into, and the statement it edits, while a burst is open.
    QPointer<QWidget> FBurstWidget;
    QPointer<QObject> FBurstTarget;
    QTimer FCommitTimer;
    bool FRestorePending = false;
};
