#include "flowchart/Return_Block.h"

#include "flowchart/Geometry.h"
#include "flowchart/Statement.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QFontMetrics>
#include <QPainter>

TReturnBlock::TReturnBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TBlock(ABranch, AParms, shpEllipse, yymReturn, Qt::AlignHCenter)
    , FReturnLabel(i18Manager->GetString(QStringLiteral("CaptionExit")))
{
    const QSize axes = EllipseHalfAxes();
    const int blockWidth = qMax(width(), 2 * axes.width() + 48);
    resize(blockWidth, height());
    BottomHook = blockWidth / 2;
    TopHook.setX(blockWidth / 2);
    BottomPoint = QPoint(blockWidth / 2, 19);
    const int ellipseHeight = 2 * axes.height();
    FStatement->setGeometry(BottomHook - 26, ellipseHeight + 1, 52, FStatement->height());
    FStatement->SetBackColor(GSettings->DesktopColor());
    IPoint = QPoint(BottomHook + 30, ellipseHeight + 1);
}

TReturnBlock::TReturnBlock(TBranch *ABranch)
    : TReturnBlock(ABranch, TBlockParms(blReturn, 0, 0, 140, 63, -1))
{
}

TBlock *TReturnBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TReturnBlock(ABranch, AParms);
}

QSize TReturnBlock::EllipseHalfAxes() const
{
    const QFontMetrics metrics(font());
    return Geometry::EllipseHalfAxes(metrics.horizontalAdvance(FReturnLabel), metrics.height());
}

void TReturnBlock::ChangeColor(TColor AColor)
{
    SetColor(AColor);
    FStatement->SetBackColor(AColor);
}

void TReturnBlock::Paint(QPainter &APainter)
{
    TBlock::Paint(APainter);
    const QSize axes = EllipseHalfAxes();
    DrawEllipsedText(APainter, BottomHook, 2 * axes.height(), FReturnLabel, axes);
}

void TReturnBlock::MouseMoveAt(const QPoint &APos)
{
    SelectAtGrip(IsAtSelectPos(APos));
}
