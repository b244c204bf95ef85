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
    for (TGroupBlock *parent = ABlock->ParentBlock(); parent; parent = parent->ParentBlock()) {
        if (!parent->Expanded())
            shown = parent;
    }
    return shown;
}

} // namespace

TTraceMarker::TTraceMarker()
{
    TBlock::Hooks.PaintOverlay = [this](const TBlock &ABlock, QPainter &APainter) {
        Paint(ABlock, APainter);
    };
}

TTraceMarker::~TTraceMarker()
{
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
        if (!statement->isHidden())
            statements |= statement->geometry();
    }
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
    const QPoint hook = group->GetBranch(1)->Hook;
    return QRect(hook.x() - 60, 0, 120, qMax(20, hook.y() - 8)) & ABlock.rect();
}

void TTraceMarker::Show(int AId, const QString &AFailure)
{
    TBlock *found = FindBlock(AId);
    TBlock *block = found ? VisibleBlock(found) : nullptr;
    if (block != FBlock || FFailed != !AFailure.isEmpty()) {
        if (FBlock)
            FBlock->update();
        FBlock = block;
        FFailed = !AFailure.isEmpty();
        if (FBlock)
            FBlock->update();
    }
    if (!FBlock) {
        delete FNote;
        return;
    }
    TBlockTabSheet *page = FBlock->Page();
    if (!page)
        return;
    if (page->FPageControl && page->FPageControl->currentWidget() != page)
        page->FPageControl->setCurrentWidget(page);
    const QRect area = StepArea(*FBlock);
    QWidget *canvas = page->Box->Canvas();
    const QPoint centre = FBlock->mapTo(canvas, area.center());
    page->Box->ensureVisible(centre.x(), centre.y(), qMin(area.width() / 2 + 40, 200),
                             qMin(area.height() / 2 + 40, 150));
    if (AFailure.isEmpty()) {
        delete FNote;
        return;
    }
    if (!FNote || FNote->parentWidget() != canvas) {
        delete FNote;
        FNote = new QLabel(canvas);
        FNote->setObjectName(QStringLiteral("lblTraceFailure"));
        FNote->setWordWrap(true);
        FNote->setMaximumWidth(360);
        FNote->setStyleSheet(QStringLiteral(
            "QLabel { background: #fff4c0; color: #800000; border: 1px solid #d01010; "
            "padding: 3px; }"));
    }
    FNote->setText(AFailure);
    FNote->adjustSize();
    FNote->move(FBlock->mapTo(canvas, area.topRight()) + QPoint(10, 0));
    FNote->show();
    FNote->raise();
}

void TTraceMarker::Clear()
{
    delete FNote;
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
    APainter.drawRoundedRect(QRectF(StepArea(ABlock)).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    APainter.restore();
}
