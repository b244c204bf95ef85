#include "ui/UndoHistory.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Statement.h"
#include "flowchart/StatementEditor.h"
#include "project/Project.h"
#include "ui/Navigator_Form.h"
#include "ui/Toolbox_Form.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QAbstractSpinBox>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QApplication>
#include <QDomDocument>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// Below this a block text is kept as it is: compressing it would save little.
constexpr qsizetype PackFrom = 2048;

// A block text as a step keeps it.
struct TPackedText
{
    QByteArray Bytes;
    bool Packed = false;

    static TPackedText Of(const QByteArray &AText)
    {
        if (AText.size() < PackFrom)
            return {AText, false};
        return {qCompress(AText), true};
    }
    QByteArray Text() const { return Packed ? qUncompress(Bytes) : Bytes; }
};

} // namespace

// What one step keeps: the differences that take the project text forth and back, or the
// stretch of blocks it rewrote, before and after.
struct TUndoHistory::TStepData
{
    TByteDelta Forward;
    TByteDelta Backward;
    bool OfBlocks = false;
    UndoBlockSteps::TPlace Place;
    int CountBefore = 0;
    int CountAfter = 0;
    TPackedText Before;
    TPackedText After;
    // The size of the flowchart holding the blocks, before and after: a laid out flowchart
    // keeps the size it grew to, which laying it out again need not give.
    QSize TopBefore;
    QSize TopAfter;
    // A step of a statement's text: the block (by id) and the statement's branch (0 for the
    // block's own statement), the texts before and after.
    bool OfText = false;
    int BlockId = -1;
    int StatementBranch = 0;
    QString TextBefore;
    QString TextAfter;
    qsizetype Cost() const
    {
        return Forward.Cost() + Backward.Cost() + Before.Bytes.size() + After.Bytes.size() +
               (TextBefore.size() + TextAfter.size()) * qsizetype(sizeof(QChar));
    }
};

namespace {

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

// The block a text field lies in (a memo of a block), none for a field elsewhere.
TBlock *BlockHolding(const QWidget *AField)
{
    for (QWidget *widget = AField ? AField->parentWidget() : nullptr; widget;
         widget = widget->parentWidget()) {
        if (auto *block = qobject_cast<TBlock *>(widget))
            return block;
    }
    return nullptr;
}

// The toolbox chooses a kind and the navigator scrolls the view: their clicks edit nothing.
bool IsOfViewingPane(const QWidget *AWidget)
{
    for (const QWidget *widget = AWidget; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const TToolboxForm *>(widget) ||
            qobject_cast<const TNavigatorForm *>(widget))
            return true;
    }
    return false;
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
            FHistory->StepBack(*FData);
    }
    void redo() override
    {
        if (FSkipRedo) {
            FSkipRedo = false;
            return;
        }
        if (!FHistory->FRebuilding)
            FHistory->StepForth(*FData);
    }
    const std::shared_ptr<const TStepData> &Data() const { return FData; }

private:
    TUndoHistory *FHistory;
    std::shared_ptr<const TStepData> FData;
    bool FSkipRedo;
};

// The blocks an edit is rewriting: where they lie and their text before.
struct TUndoHistory::TBlockEdit
{
    QPointer<TBranch> Branch;
    UndoBlockSteps::TPlace Place;
    int Count = 0;
    int BranchCount = 0;
    QByteArray Before;
    QSize TopBefore;
    // The block whose statements are typed into, for an edit that typing opened.
    QPointer<QObject> Block;
    bool Changed = false;
    // The statement of a group block typed into: its text alone is kept (the blocks the group
    // holds are not written), while the group keeps its bounds.
    bool OfText = false;
    QPointer<TStatement> Statement;
    int StatementBranch = 0;
    QString TextBefore;
    QRect BoundsBefore;
};

namespace {

// The flowchart that holds ABranch's blocks.
TBlock *TopOf(const TBranch *ABranch)
{
    TGroupBlock *group = ABranch ? ABranch->ParentBlock() : nullptr;
    if (!group)
        return nullptr;
    return group->TopParentBlock() ? group->TopParentBlock() : group;
}

QSize TopSizeOf(const TBranch *ABranch)
{
    const TBlock *top = TopOf(ABranch);
    return top ? top->size() : QSize();
}

// Where a statement of AGroup lies: 0 for the group's own, n for branch n's; -1 for another.
int StatementBranchOf(const TGroupBlock *AGroup, const TStatement *AStatement)
{
    if (AGroup->Statement() == AStatement)
        return 0;
    for (int i = 1; i < AGroup->BranchListCount(); ++i) {
        if (AGroup->GetBranch(i)->Statement == AStatement)
            return i;
    }
    return -1;
}

} // namespace

TUndoHistory::TUndoHistory(QObject *AParent)
    : QObject(AParent)
    , FStack(new QUndoStack(this))
{
    FCommitTimer.setSingleShot(true);
    FCommitTimer.setInterval(0);
    connect(&FCommitTimer, &QTimer::timeout, this, [this] { Commit(); });
    connect(FStack, &QUndoStack::indexChanged, this, [this] {
        RestorePending();
        UpdateChangeMark();
    });
    connect(qApp, &QApplication::focusChanged, this, &TUndoHistory::FocusChanged);
    qApp->installEventFilter(this);
    TProject::OnEditedForUndo = [this] { Edited(); };
    TStatement::TextChanging = [this](TStatement *AStatement, bool ADone) {
        TextChanging(AStatement, ADone);
    };
}

TUndoHistory::~TUndoHistory()
{
    TProject::OnEditedForUndo = nullptr;
    TStatement::TextChanging = nullptr;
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

void TUndoHistory::Start()
{
    FStarted = true;
    FBusy = false;
    FDirty = false;
    FLostChange = false;
    FInCommand = false;
    FInTextChange = false;
    FPendingName.clear();
    FBurstWidget = nullptr;
    FBurstTarget = nullptr;
    FBlockEdit.reset();
    FCommitTimer.stop();
    FRebuilding = true;
    FStack->clear();
    FRebuilding = false;
    FCurrent.clear();
    FPosition = 0;
    FCurrentPosition = -1;
}

void TUndoHistory::Stop()
{
    Start();
    FStarted = false;
}

void TUndoHistory::EnsureCurrent()
{
    const TProject *project = TProject::Instance();
    if (!FStarted || FBusy || !project || project->IsClosing())
        return;
    if (FBlockEdit)
        EndBlockEdit();
    if (IsCurrentKnown())
        return;
    FBusy = true;
    FCurrent = Snapshot();
    FBusy = false;
    FCurrentPosition = FPosition;
}

void TUndoHistory::PrepareEdit()
{
    Commit();
    EnsureCurrent();
}

void TUndoHistory::StartAgain()
{
    FLostChange = false;
    ForgetPending();
    FBlockEdit.reset();
    // The project is changed and no step leads back: no state of the history is the clean one.
    FRebuilding = true;
    FStack->clear();
    FStack->resetClean();
    FRebuilding = false;
    FPosition = 0;
    FCurrentPosition = -1;
}

void TUndoHistory::RunCommand(const QString &AName, const std::function<void()> &ACommand,
                              bool AEdits)
{
    if (!FStarted) {
        ACommand();
        // The command may have started a project (New, Open): its history begins with it.
        return;
    }
    Commit();
    // An edit of the whole project starts from its text; a command that edits only when it
    // says so (a build, a window shown) costs no writing of the project.
    if (AEdits)
        EnsureCurrent();
    FPendingName = AName;
    // A change inside the command is part of it, wherever the focus is.
    FBurstWidget = nullptr;
    FBurstTarget = nullptr;
    const bool wasBusy = FBusy;
    const bool wasInCommand = std::exchange(FInCommand, true);
    ACommand();
    FInCommand = wasInCommand;
    FBusy = wasBusy;
    if (AEdits)
        CommitNow();
    else
        Commit();
}

void TUndoHistory::RunBlockCommand(const QString &AName, const TBlockRange &ARange,
                                   const std::function<void()> &ACommand)
{
    if (!FStarted || FInCommand) {
        ACommand();
        return;
    }
    Commit();
    if (!BeginBlockEdit(ARange)) {
        RunCommand(AName, ACommand);
        return;
    }
    FPendingName = AName;
    FBurstWidget = nullptr;
    FBurstTarget = nullptr;
    FInCommand = true;
    ACommand();
    FInCommand = false;
    if (!FBlockEdit)
        return;
    // Whatever the command reported or not: its blocks are looked at.
    FBlockEdit->Changed = true;
    EndBlockEdit();
}

bool TUndoHistory::BeginBlockEdit(const TBlockRange &ARange)
{
    FBlockEdit.reset();
    UndoBlockSteps::TPlace place;
    if (!ARange.Branch || ARange.Count < 0 ||
        ARange.Position + ARange.Count > ARange.Branch->Count() ||
        !UndoBlockSteps::Locate(ARange.Branch, ARange.Position, place))
        return false;
    auto edit = std::make_unique<TBlockEdit>();
    edit->Branch = ARange.Branch;
    edit->Place = place;
    edit->Count = ARange.Count;
    edit->BranchCount = ARange.Branch->Count();
    edit->TopBefore = TopSizeOf(ARange.Branch);
    FBusy = true;
    edit->Before = UndoBlockSteps::Write(ARange.Branch, ARange.Position, ARange.Count);
    FBusy = false;
    FBlockEdit = std::move(edit);
    return true;
}

void TUndoHistory::EndBlockEdit()
{
    std::unique_ptr<TBlockEdit> edit = std::move(FBlockEdit);
    const QString name = PendingName();
    FPendingName.clear();
    FBurstWidget = nullptr;
    FBurstTarget = nullptr;
    if (!edit->Changed)
        return;
    FDirty = false;
    const TProject *project = TProject::Instance();
    TBranch *branch = edit->Branch;
    const int count = branch ? edit->Count + branch->Count() - edit->BranchCount : -1;
    if (!project || project->IsClosing() || count < 0 ||
        edit->Place.Position + count > branch->Count()) {
        // The edit reached beyond its blocks: no step can give them back.
        StartAgain();
        return;
    }
    if (edit->OfText) {
        EndTextEdit(*edit, name);
        return;
    }
    FBusy = true;
    const QByteArray after = UndoBlockSteps::Write(branch, edit->Place.Position, count);
    FBusy = false;
    if (count == edit->Count && after == edit->Before)
        return;
    auto data = std::make_shared<TStepData>();
    data->OfBlocks = true;
    data->Place = edit->Place;
    data->CountBefore = edit->Count;
    data->CountAfter = count;
    data->Before = TPackedText::Of(edit->Before);
    data->After = TPackedText::Of(after);
    data->TopBefore = edit->TopBefore;
    data->TopAfter = TopSizeOf(branch);
    FStack->push(new TStep(this, name, std::move(data), true));
    ++FPosition;
    KeepWithinLimit();
}

bool TUndoHistory::BeginTextEdit(TStatement *AStatement, TGroupBlock *AGroup)
{
    FBlockEdit.reset();
    TBranch *branch = AGroup->ParentBranch();
    const int statementBranch = StatementBranchOf(AGroup, AStatement);
    UndoBlockSteps::TPlace place;
    if (!branch || statementBranch < 0 ||
        !UndoBlockSteps::Locate(branch, branch->IndexOf(AGroup), place))
        return false;
    auto edit = std::make_unique<TBlockEdit>();
    edit->Branch = branch;
    edit->Place = place;
    edit->Count = 1;
    edit->BranchCount = branch->Count();
    edit->Block = AGroup;
    edit->OfText = true;
    edit->Statement = AStatement;
    edit->StatementBranch = statementBranch;
    edit->TextBefore = AStatement->text();
    edit->BoundsBefore = AGroup->geometry();
    edit->TopBefore = TopSizeOf(branch);
    FBlockEdit = std::move(edit);
    return true;
}

void TUndoHistory::EndTextEdit(TBlockEdit &AEdit, const QString &AName)
{
    TStatement *statement = AEdit.Statement;
    auto *group = qobject_cast<TGroupBlock *>(AEdit.Block);
    if (!statement || !group || AEdit.Branch->Count() != AEdit.BranchCount) {
        StartAgain();
        return;
    }
    const QString after = statement->text();
    auto data = std::make_shared<TStepData>();
    if (group->geometry() == AEdit.BoundsBefore) {
        // The text moved nothing: it is all the step keeps.
        if (after == AEdit.TextBefore)
            return;
        data->OfText = true;
        data->BlockId = group->GetId();
        data->StatementBranch = AEdit.StatementBranch;
        data->TextBefore = AEdit.TextBefore;
        data->TextAfter = after;
    } else {
        // The group took other bounds with its text: it is kept with all it holds, before (its
        // text put back for the writing) and after.
        FBusy = true;
        statement->setText(AEdit.TextBefore);
        const QByteArray before = UndoBlockSteps::Write(AEdit.Branch, AEdit.Place.Position, 1);
        statement->setText(after);
        const QByteArray written = UndoBlockSteps::Write(AEdit.Branch, AEdit.Place.Position, 1);
        FBusy = false;
        data->OfBlocks = true;
        data->Place = AEdit.Place;
        data->CountBefore = 1;
        data->CountAfter = 1;
        data->Before = TPackedText::Of(before);
        data->After = TPackedText::Of(written);
        data->TopBefore = AEdit.TopBefore;
        data->TopAfter = TopSizeOf(AEdit.Branch);
    }
    FStack->push(new TStep(this, AName, std::move(data), true));
    ++FPosition;
    KeepWithinLimit();
}

void TUndoHistory::ApplyText(const TStepData &AData, const QString &AText)
{
    RestorePending();
    FCommitTimer.stop();
    const TProject *project = TProject::Instance();
    auto *group =
        project ? qobject_cast<TGroupBlock *>(project->FindObject(AData.BlockId)) : nullptr;
    TStatement *statement = nullptr;
    if (group)
        statement = AData.StatementBranch == 0 ? group->Statement()
                    : group->GetBranch(AData.StatementBranch)
                        ? group->GetBranch(AData.StatementBranch)->Statement
                        : nullptr;
    FBusy = true;
    if (statement)
        statement->setText(AText);
    ForgetPending();
    if (BlocksRestored)
        BlocksRestored();
    FBusy = false;
    if (!statement)
        QTimer::singleShot(0, this, [this] { StartAgain(); });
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
    // A command becomes its step once it is over (its dialogs may let the events run).
    if (FInCommand)
        return;
    if (FBlockEdit && !FInTextChange)
        EndBlockEdit();
    // A project being closed is no state to keep (its objects leave one by one).
    const TProject *project = TProject::Instance();
    if (!FStarted || !FDirty || FBusy || !project || project->IsClosing()) {
        FPendingName.clear();
        return;
    }
    if (FLostChange || !IsCurrentKnown()) {
        StartAgain();
        return;
    }
    const QString name = PendingName();
    ForgetPending();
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
    ++FPosition;
    FCurrentPosition = FPosition;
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

void TUndoHistory::StepBack(const TStepData &AData)
{
    if (AData.OfText) {
        ApplyText(AData, AData.TextBefore);
    } else if (AData.OfBlocks) {
        ApplyBlocks(AData.Place, AData.CountAfter, AData.Before.Text(), AData.TopBefore);
    } else {
        EnsureCurrent();
        Apply(AData.Backward);
        FCurrentPosition = FPosition - 1;
    }
    --FPosition;
}

void TUndoHistory::StepForth(const TStepData &AData)
{
    if (AData.OfText) {
        ApplyText(AData, AData.TextAfter);
    } else if (AData.OfBlocks) {
        ApplyBlocks(AData.Place, AData.CountBefore, AData.After.Text(), AData.TopAfter);
    } else {
        EnsureCurrent();
        Apply(AData.Forward);
        FCurrentPosition = FPosition + 1;
    }
    ++FPosition;
}

void TUndoHistory::Apply(const TByteDelta &ADelta)
{
    FCommitTimer.stop();
    FBusy = true;
    FCurrent = ADelta.ApplyTo(FCurrent);
    // A jump over many steps (the history window) restores the project once, at its end.
    FRestorePending = true;
    ForgetPending();
    FBusy = false;
}

void TUndoHistory::ApplyBlocks(const UndoBlockSteps::TPlace &APlace, int ARemoveCount,
                               const QByteArray &AText, const QSize &ATopSize)
{
    // The blocks are rebuilt in the project as the steps before left it.
    RestorePending();
    FCommitTimer.stop();
    FBusy = true;
    // A copied block made again is found by its id.
    const auto *copied = qobject_cast<const TBlock *>(TBlock::CopyObject());
    const int copiedId = copied && copied->isVisible() ? copied->GetId() : -1;
    const bool done = UndoBlockSteps::Replace(APlace, ARemoveCount, AText);
    // The flowchart takes the size it had at that step again.
    if (TBlock *top = done ? TopOf(UndoBlockSteps::BranchAt(APlace)) : nullptr;
        top && ATopSize.isValid() && top->size() != ATopSize) {
        top->resize(ATopSize);
        if (TBlockTabSheet *page = top->Page())
            page->Box->SetScrollBars();
    }
    if (const TProject *project = TProject::Instance();
        project && copiedId >= 0 && !TBlock::CopyObject()) {
        if (auto *block = qobject_cast<TBlock *>(project->FindObject(copiedId)))
            TBlock::SetCopyObject(block);
    }
    ForgetPending();
    if (BlocksRestored)
        BlocksRestored();
    FBusy = false;
    // Not expected: a step whose blocks are gone cannot be walked over any more.
    if (!done)
        QTimer::singleShot(0, this, [this] { StartAgain(); });
}

void TUndoHistory::ForgetPending()
{
    FDirty = false;
    FPendingName.clear();
    FBurstWidget = nullptr;
    FBurstTarget = nullptr;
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
    FPosition -= dropped;
    FCurrentPosition = FCurrentPosition >= dropped ? FCurrentPosition - dropped : -1;
    UpdateChangeMark();
}

void TUndoHistory::TextChanging(TStatement *AStatement, bool ADone)
{
    if (!FStarted || FBusy || FRebuilding || FInCommand)
        return;
    auto *block = qobject_cast<TBlock *>(AStatement->parentWidget());
    // A block being made or waiting outside its branch is no part of the project yet: its
    // insertion is the edit.
    if (block && block->ParentBranch() && block->ParentBranch()->IndexOf(block) < 0)
        return;
    if (ADone) {
        if (FBlockEdit && FBlockEdit->Block == block)
            FInTextChange = false;
        return;
    }
    // Typing on into a statement whose edit is one of the whole project.
    if (!FBlockEdit && FDirty && FBurstTarget == AStatement)
        return;
    if (!FBlockEdit || FBlockEdit->Block != block ||
        (FBlockEdit->Statement && FBlockEdit->Statement != AStatement)) {
        // What came before is a step of its own; this text starts a block edit of its block:
        // of its text alone for a group block, which may hold much.
        Commit();
        TBranch *branch = block ? block->ParentBranch() : nullptr;
        auto *group = qobject_cast<TGroupBlock *>(block);
        if (group && BeginTextEdit(AStatement, group)) {
            FInTextChange = true;
            return;
        }
        if (!branch || !BeginBlockEdit({branch, branch->IndexOf(block), 1})) {
            // An edit of the whole project, which starts from the text it has now.
            EnsureCurrent();
            return;
        }
        FBlockEdit->Block = block;
    }
    FInTextChange = true;
}

void TUndoHistory::Edited()
{
    if (!FStarted || FBusy || FRebuilding)
        return;
    if (FBlockEdit) {
        const QWidget *focus = QApplication::focusWidget();
        if (FInCommand || FInTextChange ||
            (focus && FBlockEdit->Block && BlockHolding(focus) == FBlockEdit->Block)) {
            FBlockEdit->Changed = true;
        } else {
            // A change beside the blocks being edited: they are a step, the change another.
            Commit();
            FDirty = true;
            FLostChange = FLostChange || !IsCurrentKnown();
        }
    } else {
        FDirty = true;
        // A change whose project text before is not known cannot be a step.
        if (!FInCommand && !IsCurrentKnown())
            FLostChange = true;
    }
    if (FInCommand)
        return;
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

bool TUndoHistory::IsOfMainWindow(const QWidget *AWidget) const
{
    // A menu belongs to the window that opened it.
    while (AWidget && qobject_cast<const QMenu *>(AWidget) && AWidget->parentWidget())
        AWidget = AWidget->parentWidget();
    return AWidget && AWidget->window() == parent();
}

bool TUndoHistory::NeedsCurrentFor(QObject *AWatched, QEvent *AEvent) const
{
    if (!AWatched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(AWatched);
    switch (AEvent->type()) {
    case QEvent::KeyPress:
        // Typing into a statement is a block edit, and the main window's keys run commands;
        // typing anywhere else and the keys of other windows edit the whole project.
        if (qobject_cast<TStatementEditor *>(widget))
            return false;
        return IsTextField(widget) || !IsOfMainWindow(widget);
    case QEvent::DragEnter:
        return true;
    case QEvent::MouseMove:
        return (static_cast<QMouseEvent *>(AEvent)->buttons() & Qt::LeftButton) &&
               qobject_cast<TBlock *>(widget);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The main window's menus and its right button run commands, which take care of
        // themselves; the other windows' menus and buttons edit the whole project.
        if (IsOfViewingPane(widget))
            return false;
        if (!IsOfMainWindow(widget))
            return true;
        const auto *mouse = static_cast<QMouseEvent *>(AEvent);
        if (mouse->button() != Qt::LeftButton || qobject_cast<QMenu *>(widget) ||
            qobject_cast<QMenuBar *>(widget) || qobject_cast<TStatementEditor *>(widget))
            return false;
        // A press on a block edits nothing yet: a statement is typed into, an insertion arrow
        // inserts by a command, a block dragged away is cut and pasted by commands, and the
        // flowchart moves or a frame resizes only once the mouse moves.
        if (qobject_cast<TBlock *>(widget))
            return false;
        // A press on the drawing area of a page edits nothing.
        const QWidget *viewport = widget->parentWidget();
        const auto *box =
            qobject_cast<const TScrollBoxEx *>(viewport ? viewport->parentWidget() : nullptr);
        return !box || box->Canvas() != widget;
    }
    default:
        return false;
    }
}

void TUndoHistory::TypingInto(QWidget *AField)
{
    TBlock *block = BlockHolding(AField);
    // Typing on, into the blocks being edited or in a burst of the whole project.
    if ((FBlockEdit && FBlockEdit->Block == block) || (!FBlockEdit && FBurstWidget == AField))
        return;
    // What came before is a step of its own; the typing starts a block edit of its block.
    Commit();
    TBranch *branch = block ? block->ParentBranch() : nullptr;
    if (branch && BeginBlockEdit({branch, branch->IndexOf(block), 1}))
        FBlockEdit->Block = block;
    else
        EnsureCurrent();
}

bool TUndoHistory::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // A command's own dialogs are part of it: its edit began with it.
    const bool watching = FStarted && !FBusy && !FInCommand;
    // A key typed into a text field of a block (a memo) edits that block.
    if (watching && AEvent->type() == QEvent::KeyPress && AWatched->isWidgetType() &&
        IsTextField(static_cast<QWidget *>(AWatched)) &&
        !qobject_cast<TStatementEditor *>(AWatched) &&
        BlockHolding(static_cast<QWidget *>(AWatched)))
        TypingInto(static_cast<QWidget *>(AWatched));
    else if (watching && !IsCurrentKnown() && NeedsCurrentFor(AWatched, AEvent))
        EnsureCurrent();
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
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
