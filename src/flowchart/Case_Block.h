#pragma once

#include "flowchart/Base_Block.h"

// A multi-way choice: the default branch first, then one branch per value, each with its
// value edit above it.
class TCaseBlock final : public TGroupBlock
{
    Q_OBJECT

public:
    TCaseBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TCaseBlock(TBranch *ABranch);

    TBranch *DefaultBranch() const { return Branch; }
    TBranch *AddBranch(const QPoint &AHook, int ABranchId = -1, int ABranchTextId = -1) override;
    // Adds a value branch at list position AIndex, at the end for AIndex < 0; none for 0 and 1.
    TBranch *InsertNewBranch(int AIndex);
    bool IsDuplicatedCase(const QObject *AEdit) const;

    QPoint GetDiamondTop() const override;
    void ResizeHorz(bool AContinue) override;
    void ResizeVert(bool AContinue) override;
    void AfterRemovingBranch() override;
    TErrWarnCount CountErrWarn() const override;
    void ChangeColor(TColor AColor) override;
    void CloneFrom(const TBlock *ABlock) override;
    QString GetTreeNodeText(int ANodeOffset) const override;
    QTreeWidgetItem *GenerateTree(QTreeWidgetItem *AParentNode) override;
    int GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                     int AFromLine = -1) override;
    QString GetDescTemplate(const QString &ALangId) const override;
    void UpdateEditor(QObject *AEdit) override;
    void SaveInXML(QDomElement &ANode) override;
    TError GetFromXML(const TXMLNode &ANode) override;

protected:
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void Paint(QPainter &APainter) override;
    bool MovesBottomPointWithWidth() const override { return false; }
    void MoveBranchHooksY(int ADelta) override;
    void SetFoldedControlsVisible(bool AVisible) override;
    void PlaceStatement() override { PlaceInDiamond(); }

private:
    void PlaceValueEdit(int ABranchIndex);
    // Every value edit above its branch: the stored geometry of a read or cloned block is kept
    // without a layout pass, which would place them.
    void PlaceValueEdits();
    void RevalidateValues(const QObject *AExcept);
};
