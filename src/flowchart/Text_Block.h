#pragma once

#include "flowchart/MultiInstr_Block.h"

// Free text: a grey memo that is not checked, with a folded corner at the top right.
class TTextBlock final : public TMultiLineBlock
{
    Q_OBJECT

public:
    TTextBlock(TBranch *ABranch, const TBlockParms &AParms);
    explicit TTextBlock(TBranch *ABranch);

    void ChangeColor(TColor AColor) override;
    // The text as a comment of the language that its own characters cannot end early.
    int GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                     int AFromLine = -1) override;
    // The corner marker: 15 x 15 at the top right.
    QRect CornerRect() const { return QRect(width() - 15, 0, 15, 15); }

protected:
    TBlock *NewInstance(TBranch *ABranch, const TBlockParms &AParms) const override;
    void MemoChanged() override;
    void MemoMade(TMemoEx *AMemo) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    // The folded corner, drawn over the memo in the memo's colour.
    QWidget *FCorner = nullptr;
};
