#include "flowchart/Return_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"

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
    return CaptionHalfAxes(Page(), font(), FReturnLabel);
}

void TReturnBlock::ChangeColor(TColor AColor)
{
    // The comments lying on it take the colour as on any block; the edit always does.
    TBlock::ChangeColor(AColor);
    FStatement->SetBackColor(AColor);
}

QString TReturnBlock::GetDescTemplate(const QString &ALangId) const
{
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    return lang ? lang->ReturnDescTemplate : QString();
}

int TReturnBlock::GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                               int AFromLine)
{
    if (IsStruckOut())
        return 0;
    if (ALangId != QLatin1String("Pascal"))
        return TBlock::GenerateCode(ALines, ALangId, ADeep, AFromLine);
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    const QString value = FStatement->text().trimmed();
    const QString functionName = value.isEmpty() ? QString() : ReturningFunctionName();
    const QString indent = GSettings->IndentString(ADeep);
    TOutputLines lines;
    if (!functionName.isEmpty())
        lines.append(
            {QStringLiteral("%1%2 %3 %4;")
                 .arg(indent, functionName, lang ? lang->AssignOperator : QString(), value),
             this});
    const bool endsFunction = FTopParentBlock && FParentBranch == FTopParentBlock->Branch &&
                              FParentBranch->Last() == this;
    if (functionName.isEmpty() || !endsFunction)
        lines.append({indent + QStringLiteral("exit;"), this});
    InsertLinesIntoList(ALines, lines, AFromLine);
    return static_cast<int>(lines.size());
}

QString TReturnBlock::ReturningFunctionName() const
{
    return ReturningFunction ? ReturningFunction(this) : QString();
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
