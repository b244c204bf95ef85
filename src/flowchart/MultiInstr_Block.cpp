#include "flowchart/MultiInstr_Block.h"
#include "codegen/CodeLines.h"

#include "flowchart/MemoEx.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"
#include <QPainter>

TMultiLineBlock::TMultiLineBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TBlock(ABranch, AParms, shpRectangle, yymUndefined, Qt::AlignLeft)
{
    FreeStatement();
    setMinimumSize(140, 48);
    FStatements = new TMemoEx(this);
    FStatements->setGeometry(1, 1, width() - 2, height() - 31);
    FStatements->setFont(font());
    FStatements->SetBackColor(GSettings->GetShapeColor(shpRectangle));
    FStatements->SetFontColor(GSettings->FontColor());
    const int memoBottom = FStatements->y() + FStatements->height();
    BottomHook = width() / 2;
    BottomPoint = QPoint(width() / 2, memoBottom + 1);
    TopHook.setX(width() / 2);
    IPoint = QPoint(width() / 2 + 30, memoBottom + 9);
    connect(FStatements, &QPlainTextEdit::textChanged, this, [this] { MemoChanged(); });
}

QObject *TMultiLineBlock::GetTextControl() const
{
    return FStatements;
}

void TMultiLineBlock::resizeEvent(QResizeEvent *AEvent)
{
    TBlock::resizeEvent(AEvent);
    // The memo is anchored to all sides.
    FStatements->resize(width() - 2, height() - 31);
}

bool TMultiLineBlock::CanResize(int ANewWidth, int ANewHeight)
{
    if (!TBlock::CanResize(ANewWidth, ANewHeight))
        return false;
    if (FVResize) {
        const int memoBottom = FStatements->y() + ANewHeight - 31;
        BottomPoint.setY(memoBottom + 1);
        IPoint.setY(memoBottom + 9);
    }
    return true;
}

void TMultiLineBlock::CloneFrom(const TBlock *ABlock)
{
    TBlock::CloneFrom(ABlock);
    if (const auto *source = qobject_cast<const TMultiLineBlock *>(ABlock))
        FStatements->CloneFrom(source->FStatements);
}

void TMultiLineBlock::PerformRefreshStatements()
{
    const bool refreshMode = FRefreshMode;
    FRefreshMode = true;
    MemoChanged();
    FRefreshMode = refreshMode;
}

TMultiInstrBlock::TMultiInstrBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TMultiLineBlock(ABranch, AParms)
{
    Memo()->DoubleClickSelectsAll = true;
    MemoChanged();
}

TMultiInstrBlock::TMultiInstrBlock(TBranch *ABranch)
    : TMultiInstrBlock(ABranch, TBlockParms(blMultiInstr, 0, 0, 140, 91, -1))
{
}

TBlock *TMultiInstrBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TMultiInstrBlock(ABranch, AParms);
}

void TMultiInstrBlock::MemoChanged()
{
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    FErrLine = -1;
    const QString lineBreak = QStringLiteral("\n");
    const QString text = FStatements->Text().trimmed();
    QString hint = i18Manager->GetFormattedString(QStringLiteral("ExpOk"), {text, lineBreak});
    TColor color = GSettings->FontColor();
    UpdateEditor(FStatements);
    if (GSettings->ParseMultiAssign()) {
        if (text.isEmpty()) {
            hint = i18Manager->GetFormattedString(QStringLiteral("NoInstr"), {lineBreak});
            color = clOlive;
        } else {
            const QStringList lines = FStatements->Text().split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                const QString line = lines[i].trimmed();
                QString message;
                if (TStatement::Validator &&
                    !TStatement::Validator(FStatements, line, yymAssign, message)) {
                    hint = i18Manager->GetFormattedString(QStringLiteral("ExpErrMult"),
                                                          {i + 1, line, lineBreak, message});
                    color = clRed;
                    FErrLine = i;
                    break;
                }
            }
        }
    }
    FStatements->setToolTip(hint);
    FStatements->SetFontColor(color);
    if (TStatement::AfterCheck)
        TStatement::AfterCheck();
}

QString TMultiInstrBlock::GetTreeNodeText(int ANodeOffset) const
{
    const QStringList lines = FStatements->Text().split(QLatin1Char('\n'));
    QString text = lines.value(ANodeOffset);
    if (ANodeOffset == FErrLine) {
        const TColor color = FStatements->FontColor();
        if (color == clRed || color == clOlive)
            text += QStringLiteral(" - ") + FStatements->toolTip().split(QLatin1Char('\n')).last();
    }
    return text;
}

int TMultiInstrBlock::GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                                   int AFromLine)
{
    if (IsStruckOut())
        return 0;
    const QString blockTemplate = GetBlockTemplate(ALangId);
    if (blockTemplate.isEmpty())
        return TMultiLineBlock::GenerateCode(ALines, ALangId, ADeep, AFromLine);
    TOutputLines lines;
    const QString text = FStatements->Text();
    for (const TOutputLine &line : TextToLines(text)) {
        QString filled = blockTemplate;
        GenerateTemplateSection(lines, filled.replace(QLatin1String("%s1"), line.Text.trimmed()),
                                ALangId, ADeep);
    }
    if (lines.isEmpty()) {
        QString filled = blockTemplate;
        GenerateTemplateSection(lines, filled.replace(QLatin1String("%s1"), QString()), ALangId,
                                ADeep);
    }
    if (text.endsWith(QLatin1Char('\n')))
        lines.append({GSettings->IndentString(ADeep), this});
    InsertLinesIntoList(ALines, lines, AFromLine);
    return static_cast<int>(lines.size());
}

void TMultiLineBlock::Paint(QPainter &APainter)
{
    TBlock::Paint(APainter);
    const int shapeBottom = FStatements->y() + FStatements->height();
    DrawShapeRect(APainter, QRect(0, 0, width(), shapeBottom + 1));
    DrawBottomArrow(APainter);
    DrawBlockLabel(APainter, QPoint(BottomPoint.x() - 5, shapeBottom + 2));
}
