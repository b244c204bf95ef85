#include "flowchart/Base_Block.h"

#include "services/Infrastructure.h"

#include <functional>

namespace {

// Applies AChange to the font of ABlock, of every control lying in it and, through their own
// setters, of its child blocks; blocks are told afterwards when ANotify is set.
void ApplyFontChange(TBlock *ABlock, const std::function<void(QFont &)> &AChange, bool ANotify,
                     const std::function<void(TBlock *)> &AOnBlock)
{
    QFont blockFont = ABlock->font();
    AChange(blockFont);
    ABlock->setFont(blockFont);
    for (QWidget *child : ABlock->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (auto *block = qobject_cast<TBlock *>(child)) {
            AOnBlock(block);
            continue;
        }
        QFont childFont = child->font();
        AChange(childFont);
        child->setFont(childFont);
        // Controls of a control (a combo box's edit) follow their parent's explicit font.
        for (QWidget *grandChild : child->findChildren<QWidget *>()) {
            QFont grandChildFont = grandChild->font();
            AChange(grandChildFont);
            grandChild->setFont(grandChildFont);
        }
    }
    if (ANotify)
        ABlock->OnFontChanged();
}

} // namespace

void TBlock::SetFontStyle(int AStyle)
{
    ApplyFontChange(
        this, [AStyle](QFont &AFont) { TInfra::DecodeFontStyle(AStyle, AFont); }, false,
        [AStyle](TBlock *ABlock) { ABlock->SetFontStyle(AStyle); });
    update();
}

void TBlock::SetFontSize(int ASize)
{
    if (ASize <= 0)
        return;
    ApplyFontChange(
        this, [ASize](QFont &AFont) { AFont.setPointSize(ASize); }, true,
        [ASize](TBlock *ABlock) { ABlock->SetFontSize(ASize); });
    update();
}

void TBlock::SetFont(const QFont &AFont)
{
    ApplyFontChange(
        this, [&AFont](QFont &AOld) { AOld = AFont; }, true,
        [&AFont](TBlock *ABlock) { ABlock->SetFont(AFont); });
    update();
}
