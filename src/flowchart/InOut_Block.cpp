/*
 * Builds, lays out and draws the input and output blocks: a parallelogram with a translated
 * caption on the left and an editable statement after it. The two concrete classes differ only in
 * block type, parsing mode, caption key and the language's function text that is preset in the
 * statement. Everything horizontal depends on the caption's pixel width, so a change of font or
 * translation runs LayoutStatement again.
 */
#include "flowchart/InOut_Block.h"

#include "lang/LangDefinition.h"
#include "flowchart/Geometry.h"
#include "flowchart/Statement.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Null when there is no infrastructure object; callers test the result and fall back to an empty
// text.
const TLangDefinition *CurrentLang()
{
    return GInfra ? GInfra->CurrentLang() : nullptr;
}

} // namespace

TInOutBlock::TInOutBlock(TBranch *ABranch, const TBlockParms &AParms, TYYMode AMode,
                         const QString &ACaptionKey, const QString &AInitialText, bool ANew)
    : TBlock(ABranch, AParms, shpParallel, AMode, Qt::AlignLeft)
    , FCaptionKey(ACaptionKey)
    , FCaption(i18Manager->GetString(ACaptionKey))
{
    setMinimumSize(153, 64);
    FStatement->setText(AInitialText);
    // A positive setting is a 1-based caret position, zero or less counts back from the end: for 7
    // characters, 3 gives 2, 0 gives 7 and -1 gives 6.
    if (const TLangDefinition *lang = CurrentLang())
        FStatement->setCursorPosition(
            Geometry::InOutCaretPos(static_cast<int>(AInitialText.size()), lang->InOutCursorPos));
    // Only a new block is widened to fit its preset text; one built from given parameters keeps
    // its width. The 34 and 20 match the margins in LayoutStatement: caption 40 and text 120 need
    // 214, which leaves the statement exactly 120.
    if (ANew) {
        const int needed = QFontMetrics(FStatement->font()).horizontalAdvance(AInitialText) +
                           CaptionWidth() + 34 + 20;
        if (width() < needed)
            resize(needed, height());
    }
    LayoutStatement();
}

void TInOutBlock::RetranslateLabels()
{
    FCaption = i18Manager->GetString(FCaptionKey);
    LayoutStatement();
}

int TInOutBlock::CaptionWidth() const
{
    return QFontMetrics(font()).horizontalAdvance(FCaption);
}

// Takes the statement's height from the line height and centres the hooks on the current width. A
// line height of 20 puts the statement at y 10, one of 30 at y 2. BottomPoint lies at 34, the
// lower edge of the parallelogram drawn in Paint, where the outgoing arrow begins.
void TInOutBlock::LayoutStatement()
{
    const int captionWidth = CaptionWidth();
    const int statementHeight = LineHeight();
    FStatement->setGeometry(captionWidth + 34, Geometry::InOutStatementTop(statementHeight),
                            width() - captionWidth - 54, statementHeight);
    BottomHook = width() / 2;
    BottomPoint = QPoint(width() / 2, 34);
    IPoint = QPoint(width() / 2 + 30, 44);
    TopHook.setX(width() / 2);
}

void TInOutBlock::OnFontChanged()
{
    LayoutStatement();
}

// Only the statement's width follows here; its position and height stay as LayoutStatement set
// them.
void TInOutBlock::resizeEvent(QResizeEvent *AEvent)
{
    TBlock::resizeEvent(AEvent);
    FStatement->resize(width() - CaptionWidth() - 54, FStatement->height());
}

TInputBlock::TInputBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TInOutBlock(ABranch, AParms, yymInput, QStringLiteral("CaptionIn"),
                  CurrentLang() ? CurrentLang()->InputFunction : QString(), false)
{
}

TInputBlock::TInputBlock(TBranch *ABranch)
    : TInOutBlock(ABranch, TBlockParms(blInput, 0, 0, 153, 64, -1), yymInput,
                  QStringLiteral("CaptionIn"),
                  CurrentLang() ? CurrentLang()->InputFunction : QString(), true)
{
}

TBlock *TInputBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TInputBlock(ABranch, AParms);
}

TOutputBlock::TOutputBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TInOutBlock(ABranch, AParms, yymOutput, QStringLiteral("CaptionOut"),
                  CurrentLang() ? CurrentLang()->OutputFunction : QString(), false)
{
}

TOutputBlock::TOutputBlock(TBranch *ABranch)
    : TInOutBlock(ABranch, TBlockParms(blOutput, 0, 0, 153, 64, -1), yymOutput,
                  QStringLiteral("CaptionOut"),
                  CurrentLang() ? CurrentLang()->OutputFunction : QString(), true)
{
}

TBlock *TOutputBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TOutputBlock(ABranch, AParms);
}

void TInOutBlock::Paint(QPainter &APainter)
{
    TBlock::Paint(APainter);
    const int captionWidth = CaptionWidth();
    // The sides slant by 20 over a height of 34, and the separator below uses the same offsets.
    const QPoint corners[4] = {QPoint(20, 0), QPoint(width() - 1, 0), QPoint(width() - 21, 34),
                               QPoint(0, 34)};
    BeginCrisp(APainter);
    SetShapePens(APainter);
    APainter.drawPolygon(corners, 4);
    // The separator after the caption runs parallel to the slanted sides.
    APainter.drawLine(QPoint(captionWidth + 34, 0), QPoint(captionWidth + 14, 34));
    APainter.restore();
    DrawCaption(APainter, QPoint(15, 17), FCaption, Qt::AlignLeft | Qt::AlignVCenter);
    DrawBottomArrow(APainter);
    DrawBlockLabel(APainter, QPoint(BottomPoint.x() - 5, 36));
}
