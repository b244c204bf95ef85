/*
 * Outlines the block of a traced step and puts a label with its failure or its values beside it.
 * Show takes a step's block id, finds the block on the screen that stands for it, repaints the old
 * and the new one, brings the page forward, scrolls to the block and places the label. The outline
 * itself is drawn later: the blocks call PaintOverlay while painting, and Paint answers for the
 * one held in FBlock. FBlock and the labels are guarded pointers, so a block or canvas deleted
 * meanwhile reads as null.
 */
#include "ui/TraceMarker.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/FlowchartOwner.h"
#include "flowchart/Statement.h"

#include <QLabel>
#include <QPainter>
#include <QTabWidget>

namespace {

const QColor StepColor(0xff, 0x8c, 0x00);
const QColor FailureColor(0xd0, 0x10, 0x10);

// A block inside a folded group is not on the screen: the outermost folded group stands for it.
TBlock *VisibleBlock(TBlock *ABlock)
{
    TBlock *shown = ABlock;
    // The walk goes on to the root instead of stopping at the first folded parent: a folded group
    // inside another folded group gives the outer one, inside an open group it gives itself.
    for (TGroupBlock *parent = ABlock->ParentBlock(); parent; parent = parent->ParentBlock()) {
        if (!parent->Expanded())
            shown = parent;
    }
    return shown;
}

} // namespace

TTraceMarker::TTraceMarker()
{
    // The hook is one static slot shared by the blocks and captures this, so a second marker would
    // take it over from the first.
    TBlock::Hooks.PaintOverlay = [this](const TBlock &ABlock, QPainter &APainter) {
        Paint(ABlock, APainter);
    };
}

TTraceMarker::~TTraceMarker()
{
    // The hook goes first, since its lambda would otherwise call into a destroyed marker at the
    // next paint.
    TBlock::Hooks.PaintOverlay = nullptr;
    Clear();
}

TBlock *TTraceMarker::FindBlock(int AId)
{
    IFlowchartOwner *owner = IFlowchartOwner::Current();
    return owner && AId > 0 ? qobject_cast<TBlock *>(owner->FindObject(AId)) : nullptr;
}

QRect TTraceMarker::StepArea(const TBlock &ABlock)
{
    QRect statements;
    for (const TStatement *statement :
         ABlock.findChildren<TStatement *>(Qt::FindDirectChildrenOnly)) {
        // isHidden is tested, not isVisible, which is also false for a statement whose tab page is
        // not in front.
        if (!statement->isHidden())
            statements |= statement->geometry();
    }
    // For a group whose statements cover 100 x 20, the area grows by 26 on the left and right and
    // by 16 above and below, then is cut to the block.
    const auto *group = qobject_cast<const TGroupBlock *>(&ABlock);
    if (!group) {
        // The shape, without the arrow to the next block.
        if (statements.isEmpty())
            return ABlock.rect();
        return QRect(0, 0, ABlock.width(), qMin(ABlock.height(), statements.bottom() + 4));
    }
    // A condition's text lies inside its diamond: the outline goes round the diamond.
    if (!statements.isEmpty())
        return statements.adjusted(-statements.height() - 6, -statements.height() / 2 - 6,
                                   statements.height() + 6, statements.height() / 2 + 6) &
               ABlock.rect();
    // A flowchart's head: its start, down to where its blocks begin.
    if (!group->Expanded() || group->BranchListCount() < 2)
        return ABlock.rect();
    // A hook at (100, 40) gives a head from x 40 to 160 and 32 high; the height is at least 20
    // before the cut to the block.
    const QPoint hook = group->GetBranch(1)->Hook;
    return QRect(hook.x() - 60, 0, 120, qMax(20, hook.y() - 8)) & ABlock.rect();
}

namespace {

// A label on ACanvas beside AAt, made once and kept in ALabel.
void ShowBeside(QPointer<QLabel> &ALabel, QWidget *ACanvas, const char *AName,
                const QString &AStyle, Qt::TextFormat AFormat, const QString &AText,
                const QPoint &AAt)
{
    // A label is a child of one canvas, so a step on another page needs a new one.
    if (!ALabel || ALabel->parentWidget() != ACanvas) {
        delete ALabel;
        ALabel = new QLabel(ACanvas);
        ALabel->setObjectName(QLatin1String(AName));
        ALabel->setWordWrap(true);
        ALabel->setMaximumWidth(360);
        ALabel->setStyleSheet(AStyle);
        ALabel->setTextFormat(AFormat);
        // Clicks pass through the label to the blocks it covers.
        ALabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ALabel->setText(AText);
    ALabel->adjustSize();
    ALabel->move(AAt);
    ALabel->show();
    ALabel->raise();
}

} // namespace

void TTraceMarker::Show(int AId, const QString &AFailure, const QString &AValues)
{
    TBlock *found = FindBlock(AId);
    TBlock *block = found ? VisibleBlock(found) : nullptr;
    // Repainting is needed only when the block or its colour changes; the labels below are
    // refreshed in any case, as successive steps may stay on one block with other values.
    if (block != FBlock || FFailed != !AFailure.isEmpty()) {
        if (FBlock)
            FBlock->update();
        FBlock = block;
        FFailed = !AFailure.isEmpty();
        if (FBlock)
            FBlock->update();
    }
    TBlockTabSheet *page = FBlock ? FBlock->Page() : nullptr;
    if (!page) {
        delete FNote;
        delete FValues;
        return;
    }
    if (page->FPageControl && page->FPageControl->currentWidget() != page)
        page->FPageControl->setCurrentWidget(page);
    const QRect area = StepArea(*FBlock);
    QWidget *canvas = page->Box->Canvas();
    const QPoint centre = FBlock->mapTo(canvas, area.center());
    // The margins ask for half the area plus 40 around its centre, with a cap: an area 300 wide
    // asks for 190, one 500 wide for 200.
    page->Box->ensureVisible(centre.x(), centre.y(), qMin(area.width() / 2 + 40, 200),
                             qMin(area.height() / 2 + 40, 150));
    const QPoint beside = FBlock->mapTo(canvas, area.topRight()) + QPoint(10, 0);
    // Both labels use the same spot, so a failure displaces the values. Its text is shown as plain
    // text, while AValues is read as markup and must come escaped.
    if (AFailure.isEmpty())
        delete FNote;
    else
        ShowBeside(FNote, canvas, "lblTraceFailure",
                   QStringLiteral("QLabel { background: #fff4c0; color: #800000; "
                                  "border: 1px solid #d01010; padding: 3px; }"),
                   Qt::PlainText, AFailure, beside);
    if (!AFailure.isEmpty() || AValues.isEmpty())
        delete FValues;
    else
        ShowBeside(FValues, canvas, "lblTraceValues",
                   QStringLiteral("QLabel { background: rgba(255, 248, 225, 230); color: #303030; "
                                  "border: 1px solid #ff8c00; padding: 2px; }"),
                   Qt::RichText, AValues, beside);
}

void TTraceMarker::Clear()
{
    delete FNote;
    delete FValues;
    if (FBlock)
        FBlock->update();
    FBlock = nullptr;
    FFailed = false;
}

void TTraceMarker::Paint(const TBlock &ABlock, QPainter &APainter) const
{
    if (&ABlock != FBlock.data())
        return;
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.setBrush(Qt::NoBrush);
    APainter.setPen(QPen(FFailed ? FailureColor : StepColor, 3));
    // The inset is half the width of the 3 pixel pen, which keeps the stroke inside the area.
    APainter.drawRoundedRect(QRectF(StepArea(ABlock)).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    APainter.restore();
}
