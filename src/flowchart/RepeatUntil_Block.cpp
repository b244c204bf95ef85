/*
 * Lays out and draws a loop whose body stands above its condition. Horizontal positions follow the
 * body's hook or the block's width, while the diamond and the exit are measured up from the lower
 * edge, so they are placed again whenever the height changes. Painting follows the flow: down
 * through the body into the diamond, out on the right, and back to the top on the left.
 */
#include "flowchart/RepeatUntil_Block.h"

#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"
#include <QPainter>

TRepeatUntilBlock::TRepeatUntilBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TGroupBlock(ABranch, AParms, shpDiamond, yymCondition, Qt::AlignHCenter)
{
    FInitParms.Width = 240;
    FInitParms.Height = 111;
    FInitParms.BottomHook = 120;
    FInitParms.BranchPoint.setX(120);
    FInitParms.BottomPoint.setX(229);
    FInitParms.HeightAffix = 82;
    setMinimumSize(FInitParms.Width, FInitParms.Height);
    BottomHook = AParms.bh;
    TopHook = QPoint(AParms.br.x(), 0);
    // For a block of 240 by 111 this gives (229, 61), the same x as in FInitParms.
    BottomPoint = QPoint(width() - 11, height() - 50);
    IPoint = QPoint(AParms.br.x() + 30, height() - 50);
    PlaceInDiamond();
}

TRepeatUntilBlock::TRepeatUntilBlock(TBranch *ABranch)
    : TRepeatUntilBlock(ABranch, TBlockParms(blRepeat, 0, 0, 240, 111, 120, 29, 120, -1))
{
}

TBlock *TRepeatUntilBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TRepeatUntilBlock(ABranch, AParms);
}

void TRepeatUntilBlock::SetWidth(int AMinX)
{
    // At least 121 pixels stay to the right of the hook: with the hook at 120 and AMinX at 200 the
    // width becomes 241. The exit then moves to 230, so it must be set after the bounds.
    SetBounds(x(), y(), qMax(AMinX, BottomHook + 121), height());
    BottomPoint.setX(width() - 11);
}

QPoint TRepeatUntilBlock::GetDiamondTop() const
{
    return QPoint(BottomHook, height() - 81);
}

void TRepeatUntilBlock::PlaceAfterResizeVert()
{
    // The exit and the diamond stay at the bottom.
    BottomPoint.setY(height() - 50);
    PlaceInDiamond();
}

QString TRepeatUntilBlock::LeftLabel() const
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    // The left line leads back into the loop. Repeat-until repeats while its condition is false,
    // do-while while it is true, so the labels swap sides.
    return lang && lang->RepeatUntilAsDoWhile ? FTrueLabel : FFalseLabel;
}

QString TRepeatUntilBlock::RightLabel() const
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    return lang && lang->RepeatUntilAsDoWhile ? FFalseLabel : FTrueLabel;
}

QString TRepeatUntilBlock::GetDescTemplate(const QString &ALangId) const
{
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    return lang ? lang->RepeatUntilDescTemplate : QString();
}

void TRepeatUntilBlock::Paint(QPainter &APainter)
{
    TGroupBlock::Paint(APainter);
    if (!FExpanded)
        return;
    const TDiamond &d = FDiamond;
    const int hookX = Branch->Hook.x();
    DrawBranchArrow(APainter, 1);
    const int bodyBottom = BranchBottom(Branch);
    // Bridges the gap when the body ends above the diamond; without it the flow line would be
    // broken.
    if (bodyBottom < d.Top.y())
        DrawLine(APainter, QPoint(d.Top.x(), bodyBottom), d.Top);
    DrawDiamond(APainter);
    // Leaving the loop on the right.
    DrawPolyline(APainter, {d.Right, QPoint(BottomPoint.x(), d.Right.y()), BottomPoint});
    DrawBottomArrow(APainter);
    DrawCaption(APainter, d.Right + QPoint(4, -1), RightLabel(), Qt::AlignLeft | Qt::AlignBottom);
    // Back to the top of the body on the left.
    DrawPolyline(APainter, {d.Left, QPoint(5, d.Left.y()), QPoint(5, 15)});
    DrawArrow(APainter, QPoint(5, 15), QPoint(hookX, 15));
    DrawCaption(APainter, d.Left + QPoint(-4, -1), LeftLabel(), Qt::AlignRight | Qt::AlignBottom);
    DrawBlockLabel(APainter, d.Left + QPoint(-4, 2));
}
