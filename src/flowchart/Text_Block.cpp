/*
 * Gives a multi-line block a folded corner, a fixed grey verdict and code output as a comment. The
 * corner is a child widget that must stay above the memo, so it is raised when a memo is made,
 * moved on every resize and repainted when the block's colour changes. A change of the memo's text
 * marks the project as changed and, where allowed, refreshes the code editor.
 */
#include "flowchart/Text_Block.h"
#include "lang/CodeLines.h"

#include "flowchart/MemoEx.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/Settings.h"

#include <QPainter>

namespace {

// The dog-ear at the top right of a text block: the memo's colour below the fold, the block's
// colour above it.
class TTextCorner final : public QWidget
{
public:
    explicit TTextCorner(TTextBlock *ABlock)
        : QWidget(ABlock)
        , FBlock(ABlock)
    {
        // The corner covers part of the memo, so mouse events have to pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(15, 15);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The memo's colour fills the whole square first; the block's colour then covers the
        // triangle above the diagonal.
        painter.fillRect(rect(), ToQColor(FBlock->MemoBackColor()));
        const QPoint cut[3] = {QPoint(0, 0), QPoint(width(), 0), QPoint(width(), height())};
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(FBlock->Color()));
        painter.drawPolygon(cut, 3);
        painter.setPen(QPen(ToQColor(GSettings->PenColor()), 1));
        painter.setBrush(Qt::NoBrush);
        // The outline runs down the left edge, along the bottom and back up the diagonal. At size
        // 15 the last visible pixel is 14, hence the - 1.
        const QPoint fold[4] = {QPoint(0, 0), QPoint(0, height() - 1),
                                QPoint(width() - 1, height() - 1), QPoint(0, 0)};
        painter.drawPolyline(fold, 4);
    }

private:
    TTextBlock *FBlock;
};

} // namespace

TTextBlock::TTextBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TMultiLineBlock(ABranch, AParms)
{
    SetVerdict(clGrayText, QString());
    FCorner = new TTextCorner(this);
    FCorner->setGeometry(CornerRect());
    FCorner->raise();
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
    if (MayUpdateEditor())
        UpdateEditor(Memo());
}

void TTextBlock::MemoMade(TMemoEx *)
{
    // The corner lies over the memo.
    FCorner->raise();
}

void TTextBlock::ChangeColor(TColor AColor)
{
    TMultiLineBlock::ChangeColor(AColor);
    // Set again after the base class has recoloured the block, this time with the memo's current
    // hint.
    SetVerdict(clGrayText, MemoHint());
    FCorner->update();
}

void TTextBlock::resizeEvent(QResizeEvent *AEvent)
{
    TMultiLineBlock::resizeEvent(AEvent);
    // At a block width of 140 the corner starts at x 125.
    FCorner->setGeometry(CornerRect());
}

int TTextBlock::GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep, int AFromLine)
{
    if (IsStruckOut())
        return 0;
    QString blockTemplate = GetBlockTemplate(ALangId);
    // Without a template for the language, the text placeholder alone serves as one.
    if (blockTemplate.isEmpty())
        blockTemplate = QStringLiteral("%s1");
    // Collected in a separate list, so that the count returned covers this block's lines only and
    // not those already in ALines.
    TOutputLines lines;
    GenerateTemplateSection(lines,
                            FillCommentTemplate(blockTemplate, QStringLiteral("%s1"), BlockText(),
                                                ALangId == QLatin1String("Java")),
                            ALangId, ADeep);
    InsertLinesIntoList(ALines, lines, AFromLine);
    return static_cast<int>(lines.size());
}
