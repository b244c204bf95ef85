#pragma once

#include "flowchart/Base_Block.h"

class TMemoEx;

// A block whose text is a memo of several lines. The memo is made on first need: until the
// mouse comes onto it, the user clicks, tabs or is sent to it, or something asks for the edit
// itself, the block keeps the text and the verdict of its check (font colour and hint) and
// paints them as the memo would. A flowchart read only to generate code or a picture never
// makes one.
class TMultiLineBlock : public TBlock
{
    Q_OBJECT

public:
    QObject *GetTextControl() const override;
    TMemoEx *GetMemoEx() const override { return Memo(); }
    TMemoEx *ExistingMemo() const override { return FStatements; }
    bool MakesMemoOnDemand() const override { return true; }
    // The memo, made now if it was not yet.
    TMemoEx *Memo() const;
    QString BlockText() const override;
    void SetBlockText(const QString &AText) override;
    QString StatementText() const override { return BlockText(); }
    TColor MemoFontColor() const;
    TColor MemoBackColor() const;
    QString MemoHint() const;
    TErrWarnCount CountErrWarn() const override;
    TColor GetFocusColor() const override { return MemoFontColor(); }
    void CloneFrom(const TBlock *ABlock) override;
    bool CanResize(int ANewWidth, int ANewHeight) override;
    void PerformRefreshStatements() override;
    // The whole code of the block replaces its rows.
    void UpdateEditor(QObject *AEdit) override;
    // Whether a memo not made is painted into APainter as pixels, as the memo would paint
    // them: otherwise (a vector picture, a print, a scaled painting) the memos are made first.
    static bool PaintsMemoAsPixels(const QPainter &APainter);
    // A memo not made yet, painted at its place in the block's coordinates; nothing once made.
    void PaintUnmadeMemo(QPainter &APainter) const;
    // Makes the memos of AWidget and of the blocks in it when APainter needs them.
    static void MakeMemosFor(QWidget *AWidget, const QPainter &APainter);
    // The object a check of the text is made for: the memo, or one standing for it that has the
    // block as its parent.
    QObject *CheckedEdit() const;
    // The memo's place in the block: anchored to all sides.
    QRect MemoRect() const { return QRect(1, 1, width() - 2, height() - 31); }

protected:
    TMultiLineBlock(TBranch *ABranch, const TBlockParms &AParms);
    void resizeEvent(QResizeEvent *AEvent) override;
    void Paint(QPainter &APainter) override;
    // A memo not made yet is painted over the block.
    void paintEvent(QPaintEvent *AEvent) override;
    void SetTextBackColor(TColor AColor) override;
    // The mouse coming onto the memo's place, or a press or drag there, makes the memo, which
    // then takes the events.
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dragMoveEvent(QDragMoveEvent *AEvent) override;
    // Runs on every change of the memo text.
    virtual void MemoChanged() = 0;
    // The memo was just made.
    virtual void MemoMade(TMemoEx *AMemo) { Q_UNUSED(AMemo); }
    // The verdict of a check: the text's colour and its hint.
    void SetVerdict(TColor AFontColor, const QString &AHint);
    // Whether the memo is not made and APos lies on its place.
    bool OnUnmadeMemo(const QPoint &APos) const;

private:
    // Sends AEvent on to the memo, made now, in its viewport's coordinates.
    void PassToMemo(QMouseEvent *AEvent);

    mutable TMemoEx *FStatements = nullptr;
    // What the block keeps while the memo is not made.
    QString FText;
    TColor FFontColor;
    TColor FBackColor;
    QString FHint;
    mutable QObject *FCheckedStandIn = nullptr;
};

// Several instructions, one per memo line, each checked as an assignment.
class TMultiInstrBlock final : public TMultiLineBlock
{
    Q_OBJECT

public:
    TMultiInstrBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TMultiInstrBlock(TBranch *ABranch);

    // The memo line of the first error, -1 when none.
    int ErrLine() const { return FErrLine; }
    QString GetTreeNodeText(int ANodeOffset) const override;
    // One node per memo line.
    QTreeWidgetItem *GenerateTree(QTreeWidgetItem *AParentNode) override;
    // From the node of a memo line: deletes that line while the node still shows it; the block
    // goes when the memo is left empty. Without a line node: the whole block.
    bool Remove(QTreeWidgetItem *ANode = nullptr) override;
    int GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                     int AFromLine = -1) override;

protected:
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void MemoChanged() override;
    void MemoMade(TMemoEx *AMemo) override;

private:
    // The code editor's caret to the row of the memo line that holds the caret.
    void MoveEditorCaret();

    int FErrLine = -1;
};
