#pragma once

#include "flowchart/Base_Block.h"

class TMemoEx;

// A block whose text is a memo of several lines.
class TMultiLineBlock : public TBlock
{
    Q_OBJECT

public:
    QObject *GetTextControl() const override;
    TMemoEx *GetMemoEx() const override { return FStatements; }
    TMemoEx *Memo() const { return FStatements; }
    void CloneFrom(const TBlock *ABlock) override;
    bool CanResize(int ANewWidth, int ANewHeight) override;
    void PerformRefreshStatements() override;
    // The whole code of the block replaces its rows.
    void UpdateEditor(QObject *AEdit) override;

protected:
    TMultiLineBlock(TBranch *ABranch, const TBlockParms &AParms);
    void resizeEvent(QResizeEvent *AEvent) override;
    void Paint(QPainter &APainter) override;
    // Runs on every change of the memo text.
    virtual void MemoChanged() = 0;

    TMemoEx *FStatements = nullptr;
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

private:
    int FErrLine = -1;
};
