/*
 * Shows and edits a block's text of several lines through an editor widget that is made late.
 * Until Memo() runs, the block's own fields hold the text, colours and hint; Memo() hands them to
 * the widget, and from then on the accessors read and write the widget, choosing by whether
 * FStatements is set. A change of the text leads to MemoChanged(), which in the instruction block
 * checks the lines and leaves its result in the font colour, the hint and FErrLine, where the tree
 * text and the error counts find it. Unmade memos are drawn through one shared hidden widget.
 */
#include "flowchart/MultiInstr_Block.h"

#include "lang/CodeLines.h"

#include "flowchart/MemoEx.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/LocalizationManager.h"
#include "services/PaintRecorder.h"
#include "services/Settings.h"
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QPaintEngine>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <utility>

namespace {

// One memo that is never shown paints the text of every block whose memo is not made, so that
// such a block looks as its own memo would make it look.
TMemoEx *PaintingMemo()
{
    // The QPointer turns null if the widget is ever destroyed, so the next call makes a new one
    // instead of returning a dangling pointer.
    static QPointer<TMemoEx> memo;
    if (!memo) {
        memo = new TMemoEx;
        memo->setAttribute(Qt::WA_DontShowOnScreen);
        // Shown (off screen) so that its scroll bars come and go with the text as a made
        // memo's do, and are drawn with it.
        memo->show();
    }
    return memo;
}

} // namespace

TMultiLineBlock::TMultiLineBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TBlock(ABranch, AParms, shpRectangle, yymUndefined, Qt::AlignLeft)
    , FFontColor(GSettings->FontColor())
    , FBackColor(GSettings->GetShapeColor(shpRectangle))
{
    FreeStatement();
    setMinimumSize(140, 48);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. In a block of 140 by 91
    // the memo covers 138 by 60 from (1, 1), so memoBottom is 61, BottomPoint is (70, 62) and
    // IPoint is (100, 70).
    const int memoBottom = MemoRect().bottom() + 1;
    BottomHook = width() / 2;
    BottomPoint = QPoint(width() / 2, memoBottom + 1);
    TopHook.setX(width() / 2);
    IPoint = QPoint(width() / 2 + 30, memoBottom + 9);
}

// Makes the widget on the first call and returns the same one afterwards. It is const so that
// readers can ask for it, which is why FStatements is mutable and the rest goes through a
// const_cast. The textChanged connection comes after the text is handed over, so making a memo
// does not count as a change of the text.
TMemoEx *TMultiLineBlock::Memo() const
{
    if (FStatements)
        return FStatements;
    auto *self = const_cast<TMultiLineBlock *>(this);
    auto *memo = new TMemoEx(self);
    memo->setGeometry(MemoRect());
    memo->setFont(font());
    memo->SetBackColor(FBackColor);
    memo->SetFontColor(FFontColor);
    memo->setToolTip(std::exchange(self->FHint, QString()));
    // The text was announced when it was set: taken over before the memo is followed.
    memo->SetText(std::exchange(self->FText, QString()));
    // Set before the steps below, so that a nested call of Memo() or of an accessor finds this
    // memo rather than making a second one or reading the emptied fields.
    FStatements = memo;
    // In the focus chain right after its block, as a memo made with the block would be; the
    // chain is only reordered after a widget that takes the focus.
    const Qt::FocusPolicy policy = focusPolicy();
    self->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(self, memo);
    self->setFocusPolicy(policy);
    connect(memo, &QPlainTextEdit::textChanged, self, [self] { self->MemoChanged(); });
    self->MemoMade(memo);
    memo->show();
    return memo;
}

QObject *TMultiLineBlock::GetTextControl() const
{
    return Memo();
}

QString TMultiLineBlock::BlockText() const
{
    return FStatements ? FStatements->Text() : FText;
}

void TMultiLineBlock::SetBlockText(const QString &AText)
{
    if (FStatements) {
        FStatements->SetText(AText);
        return;
    }
    // There is no widget to signal the change, so MemoChanged() is called directly. FText must be
    // stored first, because the check reads it back through BlockText().
    FText = AText;
    MemoChanged();
    update();
}

TColor TMultiLineBlock::MemoFontColor() const
{
    return FStatements ? FStatements->FontColor() : FFontColor;
}

TColor TMultiLineBlock::MemoBackColor() const
{
    return FStatements ? FStatements->BackColor() : FBackColor;
}

QString TMultiLineBlock::MemoHint() const
{
    return FStatements ? FStatements->toolTip() : FHint;
}

void TMultiLineBlock::SetVerdict(TColor AFontColor, const QString &AHint)
{
    if (FStatements) {
        FStatements->setToolTip(AHint);
        FStatements->SetFontColor(AFontColor);
        return;
    }
    FHint = AHint;
    // The hint is not drawn, so a new hint alone needs no repaint.
    if (FFontColor != AFontColor) {
        FFontColor = AFontColor;
        update();
    }
}

QObject *TMultiLineBlock::CheckedEdit() const
{
    if (FStatements)
        return FStatements;
    if (!FCheckedStandIn)
        FCheckedStandIn = new QObject(const_cast<TMultiLineBlock *>(this));
    return FCheckedStandIn;
}

void TMultiLineBlock::SetTextBackColor(TColor AColor)
{
    if (FStatements) {
        FStatements->SetBackColor(AColor);
        return;
    }
    FBackColor = AColor;
    update();
}

// The count is read from the colour the last check left, so a block adds at most one: with three
// faulty lines it still reports a single error.
TErrWarnCount TMultiLineBlock::CountErrWarn() const
{
    TErrWarnCount result;
    const TColor color = MemoFontColor();
    if (color == clRed)
        ++result.ErrorCount;
    else if (color == clOlive)
        ++result.WarningCount;
    return result;
}

void TMultiLineBlock::resizeEvent(QResizeEvent *AEvent)
{
    TBlock::resizeEvent(AEvent);
    // The memo's top left corner stays at (1, 1), so only its size has to follow the block.
    if (FStatements)
        FStatements->resize(MemoRect().size());
}

bool TMultiLineBlock::CanResize(int ANewWidth, int ANewHeight)
{
    if (!TBlock::CanResize(ANewWidth, ANewHeight))
        return false;
    // An accepted height also moves the exit points here. The block still has its old height, so
    // the memo's bottom is worked out from ANewHeight: 121 gives 1 + 121 - 31 = 91, hence 92 and
    // 100. The offsets must match those in the constructor.
    if (FVResize) {
        const int memoBottom = MemoRect().y() + ANewHeight - 31;
        BottomPoint.setY(memoBottom + 1);
        IPoint.setY(memoBottom + 9);
    }
    return true;
}

void TMultiLineBlock::CloneFrom(const TBlock *ABlock)
{
    if (!ABlock)
        return;
    CloneLookFrom(ABlock);
    const auto *source = qobject_cast<const TMultiLineBlock *>(ABlock);
    if (!source)
        return;
    // A made memo is copied memo to memo, which makes one here too. An unmade one has only its
    // text to give, and no memo is made for that; the verdict comes from checking the text again.
    if (source->FStatements)
        Memo()->CloneFrom(source->FStatements);
    else
        SetBlockText(source->FText);
}

void TMultiLineBlock::PerformRefreshStatements()
{
    // The former value is put back rather than false, so that a refresh started within another
    // does not end the outer one's mode.
    const bool refreshMode = FRefreshMode;
    FRefreshMode = true;
    MemoChanged();
    FRefreshMode = refreshMode;
}

bool TMultiLineBlock::OnUnmadeMemo(const QPoint &APos) const
{
    return !FStatements && MemoRect().contains(APos);
}

// Memo() sets FStatements before the event is sent, so OnUnmadeMemo() is false from then on: a
// press that the memo hands back to the block goes to TBlock instead of coming round here again.
void TMultiLineBlock::PassToMemo(QMouseEvent *AEvent)
{
    TMemoEx *memo = Memo();
    QWidget *viewport = memo->viewport();
    // A press the user makes gives the focus; one passed on must give it itself.
    if (AEvent->type() != QEvent::MouseMove && (memo->focusPolicy() & Qt::ClickFocus))
        memo->setFocus(Qt::MouseFocusReason);
    // A text edit takes its mouse events on the viewport, whose origin is not the block's, so the
    // local position is translated while the global one stays as it is.
    const QPointF local = viewport->mapFrom(this, AEvent->position().toPoint());
    QMouseEvent event(AEvent->type(), local, AEvent->globalPosition(), AEvent->button(),
                      AEvent->buttons(), AEvent->modifiers());
    QCoreApplication::sendEvent(viewport, &event);
    AEvent->accept();
}

void TMultiLineBlock::mouseMoveEvent(QMouseEvent *AEvent)
{
    // With a button held, the move belongs to a press that began on the block itself, so it stays
    // with TBlock and makes no memo.
    if (AEvent->buttons() == Qt::NoButton && OnUnmadeMemo(AEvent->position().toPoint())) {
        // The moves that follow reach the memo, as they would have without the wait.
        Memo();
        AEvent->accept();
        return;
    }
    TBlock::mouseMoveEvent(AEvent);
}

void TMultiLineBlock::mousePressEvent(QMouseEvent *AEvent)
{
    if (OnUnmadeMemo(AEvent->position().toPoint())) {
        PassToMemo(AEvent);
        return;
    }
    TBlock::mousePressEvent(AEvent);
}

void TMultiLineBlock::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    if (OnUnmadeMemo(AEvent->position().toPoint())) {
        PassToMemo(AEvent);
        return;
    }
    TBlock::mouseDoubleClickEvent(AEvent);
}

void TMultiLineBlock::contextMenuEvent(QContextMenuEvent *AEvent)
{
    if (OnUnmadeMemo(AEvent->pos())) {
        QWidget *viewport = Memo()->viewport();
        QContextMenuEvent event(AEvent->reason(), viewport->mapFrom(this, AEvent->pos()),
                                AEvent->globalPos(), AEvent->modifiers());
        QCoreApplication::sendEvent(viewport, &event);
        AEvent->accept();
        return;
    }
    TBlock::contextMenuEvent(AEvent);
}

// Unlike a press, the drag is not sent on: the memo is only put in place under the pointer, and
// TBlock still handles this event.
void TMultiLineBlock::dragEnterEvent(QDragEnterEvent *AEvent)
{
    if (OnUnmadeMemo(AEvent->position().toPoint()))
        Memo();
    TBlock::dragEnterEvent(AEvent);
}

void TMultiLineBlock::dragMoveEvent(QDragMoveEvent *AEvent)
{
    if (OnUnmadeMemo(AEvent->position().toPoint()))
        Memo();
    TBlock::dragMoveEvent(AEvent);
}

void TMultiLineBlock::paintEvent(QPaintEvent *AEvent)
{
    TBlock::paintEvent(AEvent);
    if (FStatements || DrawingLocked())
        return;
    // Opened only after TBlock::paintEvent() has returned, since Qt allows one active painter on a
    // widget at a time.
    QPainter painter(this);
    PaintUnmadeMemo(painter);
}

void TMultiLineBlock::PaintUnmadeMemo(QPainter &APainter) const
{
    if (FStatements)
        return;
    // Drawn over the block, as the memo would be.
    TMemoEx *memo = PaintingMemo();
    // The shared memo still has the look of the block painted before, so everything that differs
    // between blocks has to be set again here.
    memo->setPalette(palette());
    memo->setFont(font());
    memo->resize(MemoRect().size());
    memo->SetBackColor(FBackColor);
    memo->SetFontColor(FFontColor);
    // Setting a text means laying it out again, which a repaint of the same block can do without.
    if (memo->Text() != FText)
        memo->SetText(FText);
    // Drawn apart and laid on: a widget rendered within another's painting loses where that
    // one lies on the device. Pictures that are not pixels make the memos first (see
    // MakeMemosFor).
    const qreal ratio = APainter.device() ? APainter.device()->devicePixelRatioF() : 1.0;
    // The image is sized in device pixels: 138 by 60 at a ratio of 1.5 gives 207 by 90. Setting
    // the ratio on it makes it count as 138 by 60 again when drawn. It must be filled, because a
    // new QImage has undefined pixels.
    QImage image(MemoRect().size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    memo->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    APainter.drawImage(MemoRect().topLeft(), image);
}

bool TMultiLineBlock::PaintsMemoAsPixels(const QPainter &APainter)
{
    const QPaintEngine *engine = APainter.paintEngine();
    // A recorder of where a picture draws stands for the pixels it precedes: it must make no
    // memo that the pixels would not have.
    const bool pixels = (engine && engine->type() == QPaintEngine::Raster) ||
                        dynamic_cast<const TPaintRecorder *>(APainter.device());
    // A plain shift is accepted. Scaling or rotating would resample the finished image, where a
    // real memo would draw its text anew.
    return pixels && !APainter.worldTransform().isScaling() &&
           !APainter.worldTransform().isRotating();
}

void TMultiLineBlock::MakeMemosFor(QWidget *AWidget, const QPainter &APainter)
{
    if (PaintsMemoAsPixels(APainter))
        return;
    // findChildren() searches at all depths but leaves out AWidget itself, so that one is tested
    // separately. The memos made here stay after the painting.
    if (auto *multi = qobject_cast<TMultiLineBlock *>(AWidget))
        multi->Memo();
    for (TMultiLineBlock *multi : AWidget->findChildren<TMultiLineBlock *>())
        multi->Memo();
}

TMultiInstrBlock::TMultiInstrBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TMultiLineBlock(ABranch, AParms)
{
    // Gives the new block its first verdict. The base constructor cannot do this, since
    // MemoChanged() is pure virtual there and this part of the object does not exist yet.
    MemoChanged();
}

void TMultiInstrBlock::MemoMade(TMemoEx *AMemo)
{
    AMemo->DoubleClickSelectsAll = true;
    // Holding this is fine as long as the memo remains the block's child and goes with it.
    AMemo->CaretMovedByUser = [this] { MoveEditorCaret(); };
}

TMultiInstrBlock::TMultiInstrBlock(TBranch *ABranch)
    : TMultiInstrBlock(ABranch, TBlockParms(blMultiInstr, 0, 0, 140, 91, -1))
{
}

TBlock *TMultiInstrBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TMultiInstrBlock(ABranch, AParms);
}

// Marks the project as changed, then tries the lines from the top and stops at the first one the
// validator rejects, so one verdict stands for the whole memo. With ParseMultiAssign() off, the
// text keeps the normal colour and the ExpOk hint.
void TMultiInstrBlock::MemoChanged()
{
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    FErrLine = -1;
    const QString lineBreak = QStringLiteral("\n");
    const QString allText = BlockText();
    const QString text = allText.trimmed();
    QString hint = i18Manager->GetFormattedString(QStringLiteral("ExpOk"), {text, lineBreak});
    TColor color = GSettings->FontColor();
    // UpdateEditor() needs the edit itself, so this can make the memo in the middle of a change.
    // SetVerdict() below then writes to the memo rather than to the fields.
    if (MayUpdateEditor())
        UpdateEditor(Memo());
    if (GSettings->ParseMultiAssign()) {
        if (text.isEmpty()) {
            hint = i18Manager->GetFormattedString(QStringLiteral("NoInstr"), {lineBreak});
            color = clOlive;
        } else {
            // The untrimmed text is split, so that i counts memo lines even when blank lines come
            // first. A fault in the second line is shown as 2 in the hint and kept as 1 in
            // FErrLine.
            const QStringList lines = allText.split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                const QString line = lines[i].trimmed();
                QString message;
                if (TStatement::Validator &&
                    !TStatement::Validator(CheckedEdit(), line, yymAssign, message)) {
                    hint = i18Manager->GetFormattedString(QStringLiteral("ExpErrMult"),
                                                          {i + 1, line, lineBreak, message});
                    color = clRed;
                    FErrLine = i;
                    break;
                }
            }
        }
    }
    SetVerdict(color, hint);
    if (TStatement::AfterCheck)
        TStatement::AfterCheck();
}

QString TMultiInstrBlock::GetTreeNodeText(int ANodeOffset) const
{
    const QStringList lines = BlockText().split(QLatin1Char('\n'));
    // value() gives an empty string for an offset beyond the last line.
    QString text = lines.value(ANodeOffset);
    if (ANodeOffset == FErrLine) {
        const TColor color = MemoFontColor();
        // Only the part of the hint after its last line break is added: a hint ending in "\nbad
        // sign" turns "x :=" into "x := - bad sign".
        if (color == clRed || color == clOlive)
            text += QStringLiteral(" - ") + MemoHint().split(QLatin1Char('\n')).last();
    }
    return text;
}

// Fills the language's template once for each line of the text and returns the number of code
// lines made, which may exceed the number of memo lines if the template has several. Without a
// template the base class generates the code.
int TMultiInstrBlock::GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                                   int AFromLine)
{
    if (IsStruckOut())
        return 0;
    const QString blockTemplate = GetBlockTemplate(ALangId);
    if (blockTemplate.isEmpty())
        return TMultiLineBlock::GenerateCode(ALines, ALangId, ADeep, AFromLine);
    TOutputLines lines;
    const QString text = BlockText();
    for (const TOutputLine &line : TextToLines(text)) {
        QString filled = blockTemplate;
        GenerateTemplateSection(lines, filled.replace(QLatin1String("%s1"), line.Text.trimmed()),
                                ALangId, ADeep);
    }
    // An empty text still yields the template once, with nothing in place of %s1.
    if (lines.isEmpty()) {
        QString filled = blockTemplate;
        GenerateTemplateSection(lines, filled.replace(QLatin1String("%s1"), QString()), ALangId,
                                ADeep);
    }
    // A final line break means an empty last memo line, which is kept as a line of indentation
    // only.
    if (text.endsWith(QLatin1Char('\n')))
        lines.append({GSettings->IndentString(ADeep), this});
    InsertLinesIntoList(ALines, lines, AFromLine);
    return static_cast<int>(lines.size());
}

void TMultiLineBlock::Paint(QPainter &APainter)
{
    TBlock::Paint(APainter);
    const int shapeBottom = MemoRect().bottom() + 1;
    // The frame is one pixel larger than the memo on each side: for a block of 140 by 91 it is 140
    // by 62 around a memo of 138 by 60.
    DrawShapeRect(APainter, QRect(0, 0, width(), shapeBottom + 1));
    DrawBottomArrow(APainter);
    DrawBlockLabel(APainter, QPoint(BottomPoint.x() - 5, shapeBottom + 2));
}
