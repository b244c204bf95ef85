#include "flowchart/Text_Block.h"

#include "flowchart/MemoEx.h"
#include "project/Project.h"

TTextBlock::TTextBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TMultiLineBlock(ABranch, AParms)
{
    FStatements->SetFontColor(clGrayText);
}

TTextBlock::TTextBlock(TBranch *ABranch)
    : TTextBlock(ABranch, TBlockParms(blText, 0, 0, 140, 91, -1))
{
}

TBlock *TTextBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TTextBlock(ABranch, AParms);
}

void TTextBlock::MemoChanged()
{
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    UpdateEditor(FStatements);
}

void TTextBlock::ChangeColor(TColor AColor)
{
    TMultiLineBlock::ChangeColor(AColor);
    FStatements->SetFontColor(clGrayText);
}
