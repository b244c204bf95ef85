/*
 * Holds the text of one statement in a block, checks it, paints it and lends it to a line edit
 * shared with other statements. New text arrives through setText, or from the line edit through
 * TakeEditedText; both lead to Change, which marks the project changed and then either runs
 * Recheck or queues the statement in a set common to all statements. Recheck turns text and parser
 * mode into a verdict, and font colour and hint follow from it. Caret and selection live in the
 * line edit while it is on the statement and in the fields otherwise, so their accessors look for
 * the editor first.
 */
#include "flowchart/Statement.h"

#include "flowchart/Base_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/StatementEditor.h"
#include "flowchart/FlowchartOwner.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QDockWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QToolTip>

#include <algorithm>
#include <utility>

TStatement::TValidator TStatement::Validator;
std::function<void()> TStatement::AfterCheck;

namespace {

// The TDeferredChecks alive, and the statements whose check waits.
int DeferredChecks = 0;
// Holds plain pointers, so a statement must leave the set before it dies; the TStatement
// destructor sees to that.
QSet<TStatement *> &PendingChecks()
{
    static QSet<TStatement *> pending;
    return pending;
}

} // namespace

TStatement::TDeferredChecks::TDeferredChecks()
{
    ++DeferredChecks;
}

TStatement::TDeferredChecks::~TDeferredChecks()
{
    // Deferrals nest: with two alive, the end of the inner one brings the count from 2 to 1 and
    // checks nothing.
    if (--DeferredChecks > 0)
        return;
    // Taken out first: a check may change other statements (a case value's duplicates), which
    // then wait no more.
    QSet<TStatement *> &pending = PendingChecks();
    // Goes round again if a check has queued further statements in the meantime.
    while (!pending.isEmpty()) {
        // A check runs callbacks that may delete a statement of this batch; its QPointer then
        // reads null and the entry is skipped.
        QList<QPointer<TStatement>> taken;
        taken.reserve(pending.size());
        for (TStatement *statement : std::exchange(pending, QSet<TStatement *>()))
            taken.append(statement);
        for (const QPointer<TStatement> &statement : taken) {
            // The flag is already false when an earlier check of this batch has rechecked the
            // statement, so it is not checked twice.
            if (statement && std::exchange(statement->FCheckPending, false))
                statement->Recheck();
        }
    }
}

// Sets the count aside and makes it 0, so Change checks at once. With two deferrals alive,
// FDeferred keeps 2 for the destructor to put back.
TStatement::TChecksNow::TChecksNow()
    : FDeferred(std::exchange(DeferredChecks, 0))
{
}

TStatement::TChecksNow::~TChecksNow()
{
    // Overwrites the count instead of adding to it, so a deferral begun during this object's life
    // must also end within it.
    DeferredChecks = FDeferred;
}

TStatement::TStatement(QWidget *AParent, TYYMode AParserMode, Qt::Alignment AAlignment, int AId)
    : QObject(AParent)
    , FParserMode(AParserMode)
    , FAlignment(AAlignment | Qt::AlignVCenter)
    , FOwner(AParent)
{
    // Stays null when the parent does not implement IWithFocus; the focus methods below then
    // answer false or fall back to the statement's own colour and text.
    FFocusParent = dynamic_cast<IWithFocus *>(AParent);
    FHasFocusParent = FFocusParent != nullptr;
    // Without a current project the id stays -1.
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        FId = project->Register(this, AId);
    // The first check, or its place in the queue. EditorAction cannot be set yet, so the owner
    // gets no call for this one.
    Change();
}

TStatement::~TStatement()
{
    if (FCheckPending)
        PendingChecks().remove(this);
    // The line edit is shared and goes on to other statements, so it has to let go of this one
    // first.
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->Detach();
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        project->UnRegister(this);
}

void TStatement::RequestId(int AId)
{
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        FId = project->Register(this, AId);
}

void TStatement::SetLRMargins(int ALeft, int ARight)
{
    // A negative value leaves that margin as it is: SetLRMargins(-1, 4) changes only the right
    // one.
    if (ALeft >= 0)
        FLMargin = ALeft;
    if (ARight >= 0)
        FRMargin = ARight;
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->TakeLook();
    update();
}

void TStatement::setText(const QString &AText)
{
    // With the line edit on the statement, the text goes in there, and TakeEditedText does the
    // storing, checking and signalling. Doing it here as well would run them twice.
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this)) {
        // The line edit reports the change back through TakeEditedText.
        editor->setText(AText);
        return;
    }
    // An equal text ends here: no check, no signal, no TextChanging call, and the caret stays
    // where it was.
    if (AText == FText)
        return;
    if (TextChanging)
        TextChanging(this, false);
    FText = AText;
    // As a line edit does, a new text puts the caret at its end.
    FCursorPos = static_cast<int>(FText.size());
    FSelStart = -1;
    FSelLength = 0;
    // Comes before the signal, so receivers of textChanged find the verdict of the new text,
    // unless checks are deferred.
    Change();
    emit textChanged(FText);
    update();
    if (TextChanging)
        TextChanging(this, true);
}

void TStatement::setReadOnly(bool AReadOnly)
{
    FReadOnly = AReadOnly;
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->setReadOnly(AReadOnly);
}

void TStatement::setAlignment(Qt::Alignment AAlignment)
{
    FAlignment = AAlignment;
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->TakeLook();
    update();
}

int TStatement::cursorPosition() const
{
    if (const TStatementEditor *editor = TStatementEditor::EditorOf(this))
        return editor->cursorPosition();
    return FCursorPos;
}

void TStatement::setCursorPosition(int APosition)
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this)) {
        editor->setCursorPosition(APosition);
        return;
    }
    // Clamped to the text: with 5 characters, 9 becomes 5 and -1 becomes 0. Moving the caret also
    // drops the selection.
    FCursorPos = qBound(0, APosition, static_cast<int>(FText.size()));
    FSelStart = -1;
    FSelLength = 0;
}

void TStatement::setSelection(int AStart, int ALength)
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this)) {
        editor->setSelection(AStart, ALength);
        return;
    }
    // Both ends are clamped, and a negative length selects backwards. With 5 characters, (3, 10)
    // gives start 3, length 2 and caret 5; (4, -3) gives start 1, length 3 and caret 1.
    const int size = static_cast<int>(FText.size());
    const int start = qBound(0, AStart, size);
    const int end = qBound(0, AStart + ALength, size);
    FSelStart = qMin(start, end);
    FSelLength = qAbs(end - start);
    FCursorPos = end;
    // A start of -1 means no selection, which is what selectedText tests.
    if (FSelLength == 0)
        FSelStart = -1;
}

void TStatement::selectAll()
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this)) {
        editor->selectAll();
        return;
    }
    setSelection(0, static_cast<int>(FText.size()));
}

void TStatement::deselect()
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this)) {
        editor->deselect();
        return;
    }
    FSelStart = -1;
    FSelLength = 0;
}

int TStatement::selectionStart() const
{
    if (const TStatementEditor *editor = TStatementEditor::EditorOf(this))
        return editor->selectionStart();
    return FSelStart;
}

int TStatement::selectionLength() const
{
    if (const TStatementEditor *editor = TStatementEditor::EditorOf(this))
        return editor->selectionLength();
    return FSelLength;
}

QString TStatement::selectedText() const
{
    if (const TStatementEditor *editor = TStatementEditor::EditorOf(this))
        return editor->selectedText();
    return FSelStart >= 0 ? FText.mid(FSelStart, FSelLength) : QString();
}

void TStatement::SetFontColor(TColor AColor)
{
    // Recheck calls this after each check, so an unchanged colour must not cost a repaint.
    if (AColor == FFontColor)
        return;
    FFontColor = AColor;
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->TakeLook();
    update();
}

void TStatement::SetBackColor(TColor AColor)
{
    if (AColor == FBackColor)
        return;
    FBackColor = AColor;
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->TakeLook();
    update();
}

void TStatement::Change()
{
    // Done before the deferral test, so a change whose check waits still marks the project.
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        project->SetChanged();
    if (DeferredChecks > 0) {
        // The flag mirrors membership in the set: several changes during one deferral queue the
        // statement once.
        if (!std::exchange(FCheckPending, true))
            PendingChecks().insert(this);
        // What the block does with a change does not wait: a for block sizes its edits to
        // their texts before the flowchart is laid out.
        if (EditorAction)
            EditorAction(this);
        return;
    }
    Recheck();
}

void TStatement::Recheck()
{
    // A direct check also settles a waiting one, so the end of the deferral does not repeat it.
    if (std::exchange(FCheckPending, false))
        PendingChecks().remove(this);
    // Text made of blanks only counts as empty and gets the verdict of its mode below.
    const QString text = this->text().trimmed();
    TVerdict verdict = TVerdict::Ok;
    QString message;
    TColor color = GSettings->FontColor();
    // When parsing is off for this mode, the verdict stays Ok in the normal font colour, even for
    // an empty text.
    if (GSettings->ExecuteParse(FParserMode)) {
        if (!text.isEmpty()) {
            if (Validator && !Validator(this, text, FParserMode, message)) {
                verdict = TVerdict::Invalid;
                color = clRed;
            }
        } else {
            // What an empty text means depends on the mode. A missing condition, for header or
            // case expression is red, a missing instruction or call only olive; in other modes an
            // empty text is Ok.
            switch (FParserMode) {
            case yymCondition:
                verdict = TVerdict::NoCondition;
                color = clRed;
                break;
            case yymAssign:
                verdict = TVerdict::NoInstruction;
                color = clOlive;
                break;
            case yymFor:
                verdict = TVerdict::NoInteger;
                color = clRed;
                break;
            case yymFuncCall:
                verdict = TVerdict::NoCall;
                color = clOlive;
                break;
            case yymCase:
                verdict = TVerdict::NoCaseExpression;
                color = clRed;
                break;
            default:
                break;
            }
        }
    }
    // Verdict and message must be stored before Hint() is called below, because it words the hint
    // from them.
    FVerdict = verdict;
    FMessage = verdict == TVerdict::Invalid ? message : QString();
    // The colour is set before EditorAction and AfterCheck run, so both see the result of this
    // check.
    SetFontColor(color);
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->setToolTip(Hint());
    if (EditorAction)
        EditorAction(this);
    if (AfterCheck)
        AfterCheck();
}

// Worded from the stored verdict and the present text at the time of the call, so a change of
// language shows without a new check.
QString TStatement::Hint() const
{
    const QString text = FText.trimmed();
    const QString lineBreak = QStringLiteral("\n");
    switch (FVerdict) {
    case TVerdict::Ok:
        return i18Manager->GetFormattedString(QStringLiteral("ExpOk"), {text, lineBreak});
    case TVerdict::Invalid:
        return i18Manager->GetFormattedString(QStringLiteral("ExpErr"),
                                              {text, lineBreak, FMessage});
    case TVerdict::NoCondition:
        return i18Manager->GetFormattedString(QStringLiteral("NoCExp"), {lineBreak});
    case TVerdict::NoInstruction:
        return i18Manager->GetFormattedString(QStringLiteral("NoInstr"), {lineBreak});
    case TVerdict::NoInteger:
        return i18Manager->GetFormattedString(
            QStringLiteral("ExpErr"),
            {text, lineBreak, i18Manager->GetString(QStringLiteral("IntReq"))});
    case TVerdict::NoCall:
        return i18Manager->GetFormattedString(QStringLiteral("NoFCall"), {lineBreak});
    case TVerdict::NoCaseExpression:
        return i18Manager->GetFormattedString(QStringLiteral("NoCaseExp"), {lineBreak});
    // A hint set from outside is returned as it stands, without a template.
    case TVerdict::Own:
        break;
    }
    return FMessage;
}

void TStatement::setToolTip(const QString &AHint)
{
    // Replaces the verdict of the last check; the next Recheck overwrites both verdict and
    // message. The font colour is not touched.
    FVerdict = TVerdict::Own;
    FMessage = AHint;
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->setToolTip(AHint);
}

void TStatement::BeginEdit(Qt::FocusReason AReason)
{
    // When the line edit is already on this statement it is not attached again, and focus is asked
    // for only if it is elsewhere.
    TStatementEditor *editor = TStatementEditor::EditorOf(this);
    if (!editor) {
        editor = TStatementEditor::Instance();
        editor->Attach(this);
    }
    if (!editor->hasFocus())
        editor->FocusFor(AReason);
}

void TStatement::EndEdit()
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->Detach();
}

bool TStatement::IsEditing() const
{
    return TStatementEditor::EditorOf(this) != nullptr;
}

QLineEdit *TStatement::Edit() const
{
    return TStatementEditor::EditorOf(this);
}

// The counterpart of setText for typed text. It leaves the stored caret alone, since the line edit
// holds the current one and hands it over through TakeEditedCaret.
void TStatement::TakeEditedText(const QString &AText)
{
    if (AText == FText)
        return;
    if (TextChanging)
        TextChanging(this, false);
    FText = AText;
    Change();
    emit textChanged(FText);
    if (TextChanging)
        TextChanging(this, true);
}

void TStatement::TakeEditedCaret(int APosition, int ASelStart, int ASelLength)
{
    // Stored without clamping: the values come from the line edit. An empty selection is turned
    // into start -1, as in setSelection.
    FCursorPos = APosition;
    FSelStart = ASelLength > 0 ? ASelStart : -1;
    FSelLength = ASelLength;
}

bool TStatement::RetrieveFocus(TFocusInfo &AInfo)
{
    if (!FFocusParent)
        return false;
    // An edit already entered in AInfo is kept; the statement names itself only when there is
    // none.
    if (!AInfo.FocusEdit)
        AInfo.FocusEdit = this;
    return FFocusParent->RetrieveFocus(AInfo);
}

bool TStatement::CanBeFocused() const
{
    return FFocusParent && FFocusParent->CanBeFocused();
}

TColor TStatement::GetFocusColor() const
{
    return FFocusParent ? FFocusParent->GetFocusColor() : FFontColor;
}

bool TStatement::Remove(QTreeWidgetItem *ANode)
{
    return FFocusParent && FFocusParent->Remove(ANode);
}

bool TStatement::CanRemove() const
{
    return FFocusParent && FFocusParent->CanRemove();
}

bool TStatement::IsBoldDesc() const
{
    return FFocusParent && FFocusParent->IsBoldDesc();
}

QString TStatement::GetTreeNodeText(int ANodeOffset) const
{
    return FFocusParent ? FFocusParent->GetTreeNodeText(ANodeOffset) : FText;
}

void TStatement::setGeometry(const QRect &AGeometry)
{
    if (AGeometry == FGeometry)
        return;
    // Called on both sides of the assignment: the first call repaints the place being left, the
    // second the new one. The line edit, if present, then follows.
    update();
    FGeometry = AGeometry;
    update();
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->Place();
}

void TStatement::setVisible(bool AVisible)
{
    if (AVisible == !FHidden)
        return;
    FHidden = !AVisible;
    // Otherwise the line edit would stay on the block over a statement that is no longer shown.
    if (FHidden)
        EndEdit();
    update();
}

void TStatement::update()
{
    if (FOwner && !FHidden)
        FOwner->update(FGeometry);
}

bool TStatement::hasFocus() const
{
    const TStatementEditor *editor = TStatementEditor::EditorOf(this);
    return editor && editor->hasFocus();
}

TStatement *TStatement::At(const QWidget *ABlock, const QPoint &APos)
{
    // Direct children only, so statements of blocks nested in ABlock are not found. The list is in
    // order of creation and is searched from the end: where two overlap, the later one wins.
    const QList<TStatement *> statements =
        ABlock->findChildren<TStatement *>(Qt::FindDirectChildrenOnly);
    for (auto it = statements.crbegin(); it != statements.crend(); ++it) {
        if (!(*it)->isHidden() && (*it)->geometry().contains(APos))
            return *it;
    }
    return nullptr;
}

// A tooltip is answered without editing, moves and releases matter only during editing, and other
// events, such as a press, a key or the context menu, start editing first.
void TStatement::EditWith(QEvent *AEvent, const QPoint &APos)
{
    switch (AEvent->type()) {
    case QEvent::ToolTip:
        // The rectangle is in block coordinates, as FOwner is the widget given; the tooltip goes
        // away when the mouse leaves the statement.
        QToolTip::showText(static_cast<QHelpEvent *>(AEvent)->globalPos(), Hint(), FOwner,
                           FGeometry);
        return;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // The press that put the line edit on the statement left the mouse with the block.
        if (!IsEditing())
            return;
        break;
    default:
        BeginEdit(AEvent->type() == QEvent::KeyPress ? Qt::OtherFocusReason : Qt::MouseFocusReason);
        break;
    }
    TStatementEditor *editor = TStatementEditor::EditorOf(this);
    if (!editor)
        return;
    // From block to statement coordinates: with the statement at (20, 10), the point (25, 18)
    // becomes (5, 8).
    const QPoint at = APos - FGeometry.topLeft();
    if (auto *mouse = dynamic_cast<QMouseEvent *>(AEvent)) {
        // A copy is sent because the position differs; the global position stays the same. The
        // accepted state is copied back so that the sender of AEvent sees what the line edit
        // decided.
        QMouseEvent mapped(mouse->type(), QPointF(at), mouse->globalPosition(), mouse->button(),
                           mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(editor, &mapped);
        AEvent->setAccepted(mapped.isAccepted());
        return;
    }
    if (auto *menu = dynamic_cast<QContextMenuEvent *>(AEvent)) {
        QContextMenuEvent mapped(menu->reason(), at, menu->globalPos(), menu->modifiers());
        QCoreApplication::sendEvent(editor, &mapped);
        return;
    }
    // Events without a position, such as key presses, need no mapping and go on unchanged.
    QCoreApplication::sendEvent(editor, AEvent);
}

void TStatement::Paint(QPainter &APainter) const
{
    // While the line edit lies over the statement it shows the text itself.
    if (FHidden || TStatementEditor::EditorOf(this))
        return;
    APainter.fillRect(FGeometry, ToQColor(FBackColor));
    if (FText.isEmpty())
        return;
    // The text where the line edit shows it: inside the margins and its own 2-pixel inset.
    const QRect area = FGeometry.adjusted(FLMargin + TStatementEditor::TextInset, 0,
                                          -(FRMargin + TStatementEditor::TextInset), 0);
    // Font, pen and clip are changed below, and the painter belongs to the block, which goes on
    // using it.
    APainter.save();
    APainter.setFont(font());
    APainter.setPen(ToQColor(FFontColor));
    const Qt::Alignment horizontal = FAlignment & Qt::AlignHorizontal_Mask;
    // Measured against the inner area: a width of 100 without margins leaves 96 pixels, so a text
    // 96 wide keeps its alignment and one 97 wide starts at the left.
    const int textWidth = fontMetrics().horizontalAdvance(FText);
    // A text wider than the statement shows its beginning.
    const Qt::Alignment shown =
        textWidth > area.width() ? Qt::Alignment(Qt::AlignLeft) : horizontal;
    // Intersecting keeps the clip the block has already set and stops a long text from running
    // over its neighbours.
    APainter.setClipRect(FGeometry, Qt::IntersectClip);
    APainter.drawText(area, static_cast<int>(shown | Qt::AlignVCenter | Qt::TextSingleLine), FText);
    APainter.restore();
}

namespace {

// A widget with a focus proxy is left out, since focus given to it would land on another widget.
bool TakesTab(const QWidget *AWidget, const QWidget *ASkip)
{
    return AWidget != ASkip && (AWidget->focusPolicy() & Qt::TabFocus) && AWidget->isVisible() &&
           AWidget->isEnabled() && !AWidget->focusProxy();
}

// The shown statements of a block in their order, reversed for Shift+Tab.
QList<TStatement *> TabStatements(const QWidget *AOwner, bool ANext)
{
    QList<TStatement *> result;
    for (TStatement *statement : AOwner->findChildren<TStatement *>(Qt::FindDirectChildrenOnly)) {
        if (statement->isVisible() && statement->isEnabled())
            result.append(statement);
    }
    // After this, the next element is the next stop in either direction: for A, B, C going
    // backwards the list is C, B, A, and B is followed by A.
    if (!ANext)
        std::reverse(result.begin(), result.end());
    return result;
}

} // namespace

namespace {

// Climbs the parents but stops at the window without testing it, so a widget in a floating dock,
// which is a window of its own, does not count as docked.
bool InDockedPane(const QWidget *AWidget)
{
    for (const QWidget *widget = AWidget; widget && !widget->isWindow();
         widget = widget->parentWidget()) {
        if (qobject_cast<const QDockWidget *>(widget))
            return true;
    }
    return false;
}

} // namespace

// Tries the remaining statements of the same block first, then walks the focus chain from the
// block, looking at each widget and its direct statements until one can take the focus.
bool TStatement::FocusNextPrev(TStatement *AFrom, bool ANext, QWidget *ASkip)
{
    // A block's statements follow the block in the focus chain, in the order they were made.
    QWidget *owner = AFrom->FOwner;
    // If AFrom is hidden or disabled it is not in this list; the search then fails and the walk
    // along the chain begins at once.
    const QList<TStatement *> own = TabStatements(owner, ANext);
    const auto from = std::find(own.cbegin(), own.cend(), AFrom);
    if (from != own.cend() && from + 1 != own.cend()) {
        (*(from + 1))->BeginEdit(ANext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Qt's focus chain is a ring, so coming back to the owner means one full round without a
    // taker.
    for (QWidget *next = ANext ? owner->nextInFocusChain() : owner->previousInFocusChain();
         next && next != owner;
         next = ANext ? next->nextInFocusChain() : next->previousInFocusChain()) {
        // The panes docked beside the pages are not part of the flowchart's chain.
        if (InDockedPane(next))
            continue;
        // A memo made on first need joins the chain right after its block when the walk comes
        // to it: forwards the walk goes on into it, backwards it is taken now.
        if (auto *multi = qobject_cast<TMultiLineBlock *>(next);
            multi && !multi->ExistingMemo() && multi->isVisible()) {
            // Memo() creates the memo. Going backwards, its place right after the block has
            // already been passed, so the walk would not meet it again.
            QWidget *memo = multi->Memo();
            if (!ANext && TakesTab(memo, ASkip)) {
                memo->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
        const QList<TStatement *> statements = TabStatements(next, ANext);
        // Forwards a block comes before its statements, backwards after them.
        if (ANext && TakesTab(next, ASkip)) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (!statements.isEmpty()) {
            // The list already runs in the direction of travel, so this is the first statement of
            // the block forwards and the last one backwards.
            statements.first()->BeginEdit(ANext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        // Reached backwards only when the block has no statement to offer; the block itself is
        // then the stop.
        if (!ANext && TakesTab(next, ASkip)) {
            next->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    // No focus was moved.
    return false;
}
