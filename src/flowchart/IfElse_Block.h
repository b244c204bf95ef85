#pragma once

#include "flowchart/Base_Block.h"

// A condition with a true branch on the left and a false branch on the right, both fixed.
class TIfElseBlock final : public TGroupBlock
{
    Q_OBJECT

public:
    TIfElseBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TIfElseBlock(TBranch *ABranch);

    TBranch *TrueBranch() const { return Branch; }
    TBranch *FalseBranch() const { return GetBranch(2); }
    QPoint GetDiamondTop() const override;
    void ResizeHorz(bool AContinue) override;
    void ResizeVert(bool AContinue) override;
    TBlockParms GetBlockParms() const override;
    void SaveInXML(QDomElement &ANode) override;
    TError GetFromXML(const TXMLNode &ANode) override;
    // The outgoing arrow starts at the line that joins the two branches.
    QPoint BottomArrowStart() const override;
    int JoinY() const { return height() - 16; }

    // x of the join points of the two branches.
    int TrueHook = 0;
    int FalseHook = 0;

protected:
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void Paint(QPainter &APainter) override;
    bool MovesBottomPointWithWidth() const override { return false; }
    void MoveBranchHooksY(int ADelta) override;
    void SaveFoldKindParms() override;
    void RestoreFoldKindParms() override;
    void PlaceStatement() override { PlaceInDiamond(); }
};
