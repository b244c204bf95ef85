#pragma once

#include "services/ByteDelta.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QUndoStack;
class QWidget;

// The undo history of the open project. Every step keeps the project as it was written before
// and after the edit, as the difference of the two texts, and going back or forth restores the
// project from that text: whatever an edit touched comes back exactly, and no step refers to an
// object that a later step freed.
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

    // A new or opened project: the history starts empty from the project as it is. Deferred,
    // the project is written at the latest when the user first reaches for it (a press, a key,
    // a command) or after a second, so that opening a big project is not held up by it.
    void Start(bool ADeferred = false);
    // No project: the history is emptied and takes no steps.
    void Stop();
    bool IsStarted() const { return FStarted; }

    // Runs ACommand as one step named AName; nothing is kept when it changed nothing. AEdits:
    // the command is one that edits the project, whether it reports its change or not.
    void RunCommand(const QString &AName, const std::function<void()> &ACommand,
                    bool AEdits = true);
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
    // The change mark follows the history: clean or changed (the main window fills it).
    std::function<void(bool AChanged)> ShowChanged;

private:
    class TStep;
    friend class TStep;

    void Edited();
    // The text the first step starts from, when it is still to be written.
    void EnsureStart();
    void FocusChanged(QWidget *AOld, QWidget *ANew);
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // The step's text restored: ADelta applied to the text the history holds.
    void Apply(const TByteDelta &ADelta);
    // The project restored from the text the steps walked to.
    void RestorePending();
    void UpdateChangeMark();
    // Drops the oldest steps while the history holds more than its bound.
    void KeepWithinLimit();
    QString PendingName() const;

    QUndoStack *FStack;
    // The project text after the last step (or at the start).
    QByteArray FCurrent;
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
    bool FStartPending = false;
    bool FRestorePending = false;
    QTimer FStartTimer;
};
