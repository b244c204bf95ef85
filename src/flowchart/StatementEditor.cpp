/*
 * Moves a single line edit from statement to statement and keeps the two in step. Attach copies a
 * statement's text, selection and look into the edit while FSyncing holds back the signals that
 * this raises. After that, each change of text or caret goes back to the statement through
 * TextEdited and CaretMoved, and a change by the user also lets the block widen. Losing the focus
 * ends in Detach, which forgets the statement before it hides the edit, so later signals find
 * nothing to write to.
 */
#include "flowchart/StatementEditor.h"

#include "flowchart/Base_Block.h"
#include "flowchart/Statement.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <limits>

namespace {

// The editor is a child of the block it was last attached to, so it is destroyed with that block.
// The guarded pointer then turns null and Instance makes a new editor.
QPointer<TStatementEditor> GEditor;

} // namespace

TStatementEditor::TStatementEditor()
{
    setFrame(false);
    // A statement keeps any length of text.
    setMaxLength(std::numeric_limits<int>::max());
    hide();
    // The user's own changes widen the statement's block; whichever of the two signals comes
    // last, the statement holds the new text when its block is fitted to it.
    connect(this, &QLineEdit::textEdited, this, [this] {
        FUserEdit = true;
        // If textEdited comes first, the statement still has the old text, say "a" against "ab"
        // here; FUserEdit then stays set and TextEdited does the fitting.
        if (FStatement && FStatement->text() == text())
            FitBlock();
    });
    connect(this, &QLineEdit::textChanged, this, &TStatementEditor::TextEdited);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TStatementEditor::CaretMoved);
    // The selection can change while the caret stays put, as when everything is selected with the
    // caret already at the end, so the caret signal alone would miss it.
    connect(this, &QLineEdit::selectionChanged, this, &TStatementEditor::CaretMoved);
}

TStatementEditor *TStatementEditor::Instance()
{
    if (!GEditor)
        GEditor = new TStatementEditor;
    return GEditor;
}

TStatementEditor *TStatementEditor::Existing()
{
    return GEditor.data();
}

TStatementEditor *TStatementEditor::EditorOf(const TStatement *AStatement)
{
    TStatementEditor *editor = GEditor.data();
    return editor && AStatement && editor->FStatement == AStatement ? editor : nullptr;
}

void TStatementEditor::Attach(TStatement *AStatement)
{
    if (FStatement == AStatement)
        return;
    // Runs while FStatement still names the previous statement, so that one gets its last caret
    // and is repainted.
    Detach();
    FStatement = AStatement;
    auto *block = qobject_cast<TBlock *>(AStatement->parentWidget());
    // -1 means that the statement's parent is not a block.
    FBlockWidthBefore = block ? block->width() : -1;
    // A child of the statement's block: it moves with the block and lies above the statement.
    if (parentWidget() != AStatement->parentWidget())
        setParent(AStatement->parentWidget());
    // setText moves the caret and emits signals. Without this flag they would be reported to the
    // statement before its saved selection and caret are read below.
    FSyncing = true;
    setReadOnly(AStatement->FReadOnly);
    setText(AStatement->FText);
    // Start 2 with length 3 selects characters 2 to 4 and leaves the caret at 5. Without a
    // selection only the saved caret is restored.
    if (AStatement->FSelStart >= 0 && AStatement->FSelLength > 0)
        QLineEdit::setSelection(AStatement->FSelStart, AStatement->FSelLength);
    else
        QLineEdit::setCursorPosition(AStatement->FCursorPos);
    FSyncing = false;
    TakeLook();
    // Changing the parent hides a widget, so it has to be shown again here; over a hidden
    // statement it stays hidden.
    setVisible(!AStatement->isHidden());
    raise();
    if (block)
        block->UpdateGrip();
}

void TStatementEditor::Detach()
{
    if (!FStatement || FDetaching)
        return;
    // clearFocus below leads to focusOutEvent, which calls Detach again; this flag and the null
    // FStatement both stop that second pass.
    FDetaching = true;
    // Must come before FStatement is cleared, because CaretMoved does nothing without a statement.
    CaretMoved();
    // Giving up the focus can run other code, so the statement is held by a guarded pointer and
    // tested again before it is repainted.
    QPointer<TStatement> statement = FStatement;
    FStatement = nullptr;
    FBlockWidthBefore = -1;
    FUserEdit = false;
    if (hasFocus())
        clearFocus();
    hide();
    if (statement) {
        statement->update();
        if (auto *block = qobject_cast<TBlock *>(statement->parentWidget()))
            block->UpdateGrip();
    }
    FDetaching = false;
}

void TStatementEditor::TakeLook()
{
    TStatement *statement = FStatement;
    if (!statement)
        return;
    QPalette look = palette();
    look.setColor(QPalette::Text, ToQColor(statement->FontColor()));
    look.setColor(QPalette::Base, ToQColor(statement->BackColor()));
    setPalette(look);
    setFont(statement->font());
    setAlignment(statement->alignment());
    setTextMargins(statement->LMargin(), 0, statement->RMargin(), 0);
    Place();
    setToolTip(statement->Hint());
}

void TStatementEditor::Place()
{
    TStatement *statement = FStatement;
    if (!statement)
        return;
    // The geometry is relative to the block, which is the editor's parent too, so it can be used
    // without mapping.
    QRect place = statement->geometry();
    const auto *block = qobject_cast<const TBlock *>(statement->parentWidget());
    const Qt::Alignment alignment = statement->alignment();
    const bool centred = alignment & Qt::AlignHCenter;
    const bool right = alignment & Qt::AlignRight;
    if (block && !block->WidensWithStatement() && (centred || right) &&
        !statement->text().isEmpty()) {
        const QFontMetrics metrics = statement->fontMetrics();
        // One average character is added to the text, margins and insets, which leaves room for
        // the caret and the next letter.
        const int room = metrics.horizontalAdvance(statement->text()) + statement->LMargin() +
                         statement->RMargin() + 2 * TextInset + metrics.averageCharWidth();
        // Leaves 2 pixels free at each side of the block.
        const int across = block->width() - 4;
        const int width = qMin(room, across);
        // Take a block 200 wide, a centred statement at x 20 with width 40, and room 104. Across
        // is 196, so width is 104 and left is 20 + 20 - 52 = -12, which the bound below raises to
        // 2. The largest left allowed is 196 + 2 - 104 = 94, which ends at 198.
        if (width > place.width()) {
            // Centred on the statement, or growing leftwards from its right edge.
            const int left = centred ? place.x() + place.width() / 2 - width / 2
                                     : place.x() + place.width() - width;
            place = QRect(qBound(2, left, across + 2 - width), place.y(), width, place.height());
        }
    }
    setGeometry(place);
}

// The reason passed in is not used: a QLineEdit selects all its text when the focus arrives by
// Tab.
void TStatementEditor::FocusFor(Qt::FocusReason)
{
    // The statement was entered: its caret stays where it was, nothing is selected for it.
    setFocus(Qt::OtherFocusReason);
}

void TStatementEditor::TextEdited(const QString &AText)
{
    if (FSyncing || !FStatement) {
        // Dropped here so that a later change made by the program is not taken for the user's.
        FUserEdit = false;
        return;
    }
    // The statement must hold the new text before FitBlock and Place, since Place measures the
    // statement's text and not the edit's.
    FStatement->TakeEditedText(AText);
    if (FUserEdit)
        FitBlock();
    // Comes after the fitting, which may have changed the statement's geometry.
    Place();
    CaretMoved();
}

void TStatementEditor::FitBlock()
{
    FUserEdit = false;
    TStatement *statement = FStatement;
    if (auto *block = statement ? qobject_cast<TBlock *>(statement->parentWidget()) : nullptr)
        block->FitTypedStatement(statement, FBlockWidthBefore);
}

void TStatementEditor::CaretMoved()
{
    if (FSyncing || !FStatement)
        return;
    // Without a selection this passes start -1 and length 0, which Attach later reads as "restore
    // the caret only".
    FStatement->TakeEditedCaret(cursorPosition(), selectionStart(), selectedText().size());
}

void TStatementEditor::focusInEvent(QFocusEvent *AEvent)
{
    QLineEdit::focusInEvent(AEvent);
    // The code editor follows the statement being edited.
    if (TStatement *statement = FStatement; statement && statement->EditorAction)
        statement->EditorAction(statement);
}

void TStatementEditor::focusOutEvent(QFocusEvent *AEvent)
{
    QLineEdit::focusOutEvent(AEvent);
    // The edit menu and a switch to another window keep the statement in editing.
    if (AEvent->reason() == Qt::PopupFocusReason || AEvent->reason() == Qt::ActiveWindowFocusReason)
        return;
    Detach();
}

void TStatementEditor::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(AEvent);
}

void TStatementEditor::mousePressEvent(QMouseEvent *AEvent)
{
    QLineEdit::mousePressEvent(AEvent);
    PassToBlock(AEvent);
}

void TStatementEditor::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QLineEdit::mouseReleaseEvent(AEvent);
    PassToBlock(AEvent);
}

void TStatementEditor::PassToBlock(QMouseEvent *AEvent)
{
    QWidget *block = parentWidget();
    if (!FStatement || !block || AEvent->button() != Qt::LeftButton)
        return;
    // Adding the editor's position gives block coordinates: a press at (5, 4) in an editor at (30,
    // 12) reaches the block as (35, 16).
    QMouseEvent mapped(AEvent->type(), AEvent->position() + QPointF(pos()),
                       AEvent->globalPosition(), AEvent->button(), AEvent->buttons(),
                       AEvent->modifiers());
    // sendEvent returns only after the block has handled the event, so the flag covers just this
    // delivery, and the event can live on the stack.
    TBlock::FromStatementEditor = true;
    QCoreApplication::sendEvent(block, &mapped);
    TBlock::FromStatementEditor = false;
}

void TStatementEditor::contextMenuEvent(QContextMenuEvent *AEvent)
{
    if (FStatement && TBlock::Hooks.PopupEditMenu) {
        TBlock::Hooks.PopupEditMenu(this, AEvent->globalPos());
        return;
    }
    QLineEdit::contextMenuEvent(AEvent);
}

bool TStatementEditor::focusNextPrevChild(bool ANext)
{
    TStatement *statement = FStatement;
    if (!statement)
        return QLineEdit::focusNextPrevChild(ANext);
    // Tab goes on from the statement's own place in the focus chain.
    if (TStatement::FocusNextPrev(statement, ANext, this))
        return true;
    return QLineEdit::focusNextPrevChild(ANext);
}
