#pragma once

#include <QLineEdit>
#include <QPointer>

class TStatement;

// The one line edit of all statements. It lies over the statement being edited, as a child
// of that statement's block, and hands every change of text, caret and selection back to the
// statement; when the focus leaves it, it hides and the statement paints its text again.
class TStatementEditor final : public QLineEdit
{
    Q_OBJECT

public:
    // The horizontal inset of the text inside a frameless line edit.
    static constexpr int TextInset = 2;

    // The editor, made on first use.
    static TStatementEditor *Instance();
    // The editor if it has been made.
    static TStatementEditor *Existing();
    // The editor when it edits AStatement, else none.
    static TStatementEditor *EditorOf(const TStatement *AStatement);

    TStatement *Statement() const { return FStatement; }
    // Places the editor over AStatement with its text, caret and look.
    void Attach(TStatement *AStatement);
    // Leaves the statement; the editor hides.
    void Detach();
    // Takes the statement's colours, font, alignment, margins and geometry again.
    void TakeLook();
    // Lies over the statement. Over a centred or right-aligned statement that its block does
    // not widen (a condition in its diamond, a returned value, a case value) it grows across
    // the block, centred on the statement or leftwards from its right edge, to show what is
    // typed; the statement and its block keep their sizes.
    void Place();
    // Gives the editor the keyboard focus without selecting all of its text.
    void FocusFor(Qt::FocusReason AReason);

protected:
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;
    bool focusNextPrevChild(bool ANext) override;

private:
    TStatementEditor();
    // The block under the statement gets the left button too, in its own coordinates.
    void PassToBlock(QMouseEvent *AEvent);
    void TextEdited(const QString &AText);
    // The user changed the text: the statement's block takes the width it needs.
    void FitBlock();
    void CaretMoved();

    QPointer<TStatement> FStatement;
    // The width of the statement's block when the editor came onto it: typing widens the
    // block from there and never makes it narrower.
    int FBlockWidthBefore = -1;
    // The change being reported is the user's own (typing, pasting, the edit's undo).
    bool FUserEdit = false;
    bool FSyncing = false;
    bool FDetaching = false;
};
