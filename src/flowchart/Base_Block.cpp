#include "flowchart/Base_Block.h"

#include "codegen/CodeLines.h"
#include "codegen/LangDefinition.h"
#include "flowchart/BlockFactory.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Geometry.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/Statement.h"
#include "flowchart/StatementEditor.h"
#include "project/Project.h"
#include "project/XMLProcessor.h"
#include "project/XMLValues.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"
#include "ui/Main_Form.h"

#include <QDomDocument>
#include <QImage>
#include <QLineEdit>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>
#include <climits>

namespace {

QPointer<QObject> UndoStore;
QPointer<QObject> CopyStore;
// The block the mouse moves over; a block that gets the mouse takes it from the one before,
// so that a group block lets go of its zones when the mouse moves onto a child.
QPointer<TBlock> HoveredBlock;

const TLangDefinition *CurrentLang()
{
    return GInfra ? GInfra->CurrentLang() : nullptr;
}

bool IsInsertableKind(TBlockType AKind)
{
    return AKind != blUnknown && AKind != blMain && AKind != blComment;
}

// The unit step (-1, 0, 1) from AFrom towards ATo on each axis.
QPoint Direction(const QPoint &AFrom, const QPoint &ATo)
{
    const auto sign = [](int AValue) { return (AValue > 0) - (AValue < 0); };
    return QPoint(sign(ATo.x() - AFrom.x()), sign(ATo.y() - AFrom.y()));
}

void SetChangedProject()
{
    if (TProject *project = TProject::Instance())
        project->SetChanged();
}

// Font height in pixels, as the one-line edits measure it.
int FontPixelHeight(const QFont &AFont)
{
    if (AFont.pixelSize() > 0)
        return AFont.pixelSize();
    return qRound(AFont.pointSizeF() * 96.0 / 72.0);
}

// The text of a text control: a memo's, a statement's or a plain edit's.
QString ControlText(const QObject *AControl)
{
    if (auto *memo = qobject_cast<const TMemoEx *>(AControl))
        return memo->Text();
    if (auto *statement = qobject_cast<const TStatement *>(AControl))
        return statement->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(AControl))
        return edit->text();
    return QString();
}

void SetControlText(QObject *AControl, const QString &AText)
{
    if (auto *memo = qobject_cast<TMemoEx *>(AControl))
        memo->SetText(AText);
    else if (auto *statement = qobject_cast<TStatement *>(AControl))
        statement->setText(AText);
    else if (auto *edit = qobject_cast<QLineEdit *>(AControl))
        edit->setText(AText);
}

void SetControlVisible(QObject *AControl, bool AVisible)
{
    if (auto *statement = qobject_cast<TStatement *>(AControl))
        statement->setVisible(AVisible);
    else if (auto *widget = qobject_cast<QWidget *>(AControl))
        widget->setVisible(AVisible);
}

// The hint of a text control; statements keep theirs as the verdict of their check.
QString ControlHint(const QObject *AControl)
{
    if (auto *statement = qobject_cast<const TStatement *>(AControl))
        return statement->Hint();
    auto *widget = qobject_cast<const QWidget *>(AControl);
    return widget ? widget->toolTip() : QString();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TBlock

TBlock::TBlock(TBranch *ABranch, const TBlockParms &AParms, TColorShape AShape, TYYMode AParserMode,
               Qt::Alignment AAlignment)
    : QWidget(ABranch->ParentBlock())
    , FParentBlock(ABranch->ParentBlock())
    , FParentBranch(ABranch)
    , FType(AParms.bt)
    , FTopParentBlock(FParentBlock->TopParentBlock())
    , FShape(AShape)
{
    // A block shares its parent's font (no copy of its own) while it has the flowchart family.
    if (FParentBlock->font().family() != GSettings->FlowchartFontName()) {
        QFont blockFont = FParentBlock->font();
        blockFont.setFamily(GSettings->FlowchartFontName());
        setFont(blockFont);
    }
    FColor = FParentBlock->Color();
    setGeometry(AParms.x, AParms.y, AParms.w, AParms.h);
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, AParms.bid);
    FStatement = new TStatement(this, AParserMode, AAlignment);
    FStatement->resize(FStatement->width(), LineHeight());
    FStatement->EditorAction = [this](TStatement *AEdit) { UpdateEditor(AEdit); };
    FStatement->SetBackColor(GSettings->GetShapeColor(AShape));
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TBlock::TBlock(QWidget *ABox, const TBlockParms &AParms, TColorShape AShape)
    : QWidget(ABox)
    , FType(AParms.bt)
    , FShape(AShape)
{
    QFont blockFont = ABox ? ABox->font() : font();
    blockFont.setFamily(GSettings->FlowchartFontName());
    setFont(blockFont);
    FColor = GSettings->DesktopColor();
    setGeometry(AParms.x, AParms.y, AParms.w, AParms.h);
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, AParms.bid);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TBlock::~TBlock()
{
    // The comments pinned to the block (a folded, hidden or removed block) go with it: left
    // alive they would be saved at page level with positions relative to a block that is gone.
    const QList<TComment *> pinned = GetPinComments();
    for (TComment *comment : pinned)
        delete comment;
    if (TProject *project = TProject::Instance())
        project->UnRegister(this);
}

void TBlock::FreeStatement()
{
    delete FStatement;
    FStatement = nullptr;
}

QObject *TBlock::UndoObject()
{
    return UndoStore;
}

void TBlock::SetUndoObject(QObject *AObject)
{
    UndoStore = AObject;
    if (Hooks.UndoStoreChanged)
        Hooks.UndoStoreChanged();
}

void TBlock::FreeUndoObject()
{
    QObject *object = UndoStore;
    UndoStore = nullptr;
    delete object;
    if (Hooks.UndoStoreChanged)
        Hooks.UndoStoreChanged();
}

QObject *TBlock::CopyObject()
{
    return CopyStore;
}

void TBlock::SetCopyObject(QObject *AObject)
{
    CopyStore = AObject;
}

int TBlock::LineHeight() const
{
    return FontPixelHeight(font()) + 6;
}

void TBlock::SetFrame(bool AValue)
{
    if (AValue == FFrame)
        return;
    FFrame = AValue;
    SetChangedProject();
    DeSelect();
    update();
    if (Hooks.SelectCode)
        Hooks.SelectCode(this, FFrame);
}

TBlock *TBlock::Next() const
{
    if (!FParentBranch)
        return nullptr;
    const int index = FParentBranch->IndexOf(this);
    if (index < 0 || index + 1 >= FParentBranch->Count())
        return nullptr;
    return FParentBranch->Blocks()[index + 1];
}

void TBlock::MoveTo(int ALeft, int ATop)
{
    if (ALeft == x() && ATop == y())
        return;
    MoveComments(ALeft, ATop);
    move(ALeft, ATop);
}

void TBlock::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    MoveTo(ALeft, ATop);
    if (AWidth == width() && AHeight == height())
        return;
    if (CanResize(AWidth, AHeight))
        resize(AWidth, AHeight);
}

bool TBlock::CanResize(int ANewWidth, int ANewHeight)
{
    if (ANewWidth < minimumWidth() || ANewHeight < minimumHeight())
        return false;
    if (FHResize) {
        BottomPoint.setX(ANewWidth / 2);
        TopHook.setX(ANewWidth / 2);
        IPoint.setX(ANewWidth / 2 + 30);
    }
    return true;
}

TBlockTabSheet *TBlock::Page() const
{
    return FTopParentBlock && FTopParentBlock != this ? FTopParentBlock->Page() : nullptr;
}

void TBlock::MoveComments(int ALeft, int ATop)
{
    const int oldLeft = x();
    const int oldTop = y();
    if (ALeft == 0 || ATop == 0 || oldLeft == 0 || oldTop == 0)
        return;
    if (ALeft == oldLeft && ATop == oldTop)
        return;
    for (TComment *comment : GetComments(true)) {
        if (comment->isHidden())
            continue;
        comment->move(comment->x() + ALeft - oldLeft, comment->y() + ATop - oldTop);
        comment->raise();
    }
}

QPoint TBlock::PagePos() const
{
    const TBlockTabSheet *page = Page();
    if (!page)
        return pos();
    return mapTo(page->Box->Canvas(), QPoint(0, 0));
}

QList<TComment *> TBlock::GetComments(bool AInFront) const
{
    QList<TComment *> result;
    TProject *project = TProject::Instance();
    const TBlockTabSheet *page = Page();
    if (!project || !project->HasComments() || !page || isHidden())
        return result;
    const QRect area(PagePos(), size());
    const QWidget *canvas = page->Box->Canvas();
    const QObjectList stack = canvas->children();
    const qsizetype flowchartIndex =
        FTopParentBlock ? stack.indexOf(static_cast<QObject *>(FTopParentBlock)) : -1;
    for (TComment *comment : project->GetComponents<TComment>()) {
        if (comment->Page() != page || comment->PinControl() || !comment->GetActive())
            continue;
        if (!area.contains(comment->pos()))
            continue;
        if (AInFront && stack.indexOf(static_cast<QObject *>(comment)) < flowchartIndex)
            continue;
        result.append(comment);
    }
    return result;
}

QList<TComment *> TBlock::GetPinComments() const
{
    QList<TComment *> result;
    if (TProject *project = TProject::Instance()) {
        for (TComment *comment : project->GetComponents<TComment>()) {
            if (comment->PinControl() == this)
                result.append(comment);
        }
    }
    return result;
}

int TBlock::PinComments()
{
    const QPoint origin = PagePos();
    const QList<TComment *> comments = GetComments();
    for (TComment *comment : comments) {
        comment->hide();
        comment->move(comment->pos() - origin);
        comment->SetPinControl(this);
    }
    return static_cast<int>(comments.size());
}

void TBlock::UnPinComments()
{
    const QPoint origin = PagePos();
    for (TComment *comment : GetPinComments()) {
        comment->move(comment->pos() + origin);
        comment->show();
        comment->SetPinControl(nullptr);
        comment->raise();
    }
}

void TBlock::CloneComments(TBlock *ASource)
{
    if (!ASource || !Page())
        return;
    ASource->PinComments();
    for (TComment *comment : ASource->GetPinComments()) {
        TComment *copy = comment->Clone(Page(), comment->pos());
        copy->hide();
        copy->SetPinControl(this);
    }
    ASource->UnPinComments();
    UnPinComments();
}

void TBlock::BringAllToFront()
{
    raise();
    for (TComment *comment : GetComments())
        comment->raise();
}

void TBlock::BringToFrontWithCommentsInFront()
{
    // Taken before the block rises: those behind it stay behind, the others keep their order.
    QList<TComment *> inFront = GetComments(true);
    if (const TBlockTabSheet *page = Page()) {
        const QObjectList stack = page->Box->Canvas()->children();
        std::stable_sort(inFront.begin(), inFront.end(), [&stack](TComment *a, TComment *b) {
            return stack.indexOf(a) < stack.indexOf(b);
        });
    }
    raise();
    for (TComment *comment : inFront)
        comment->raise();
}

TBlockParms TBlock::GetBlockParms() const
{
    return TBlockParms(FType, x(), y(), width(), height(), -1);
}

void TBlock::SetColor(TColor AColor)
{
    FColor = AColor;
    update();
}

void TBlock::ChangeColor(TColor AColor)
{
    SetColor(AColor);
    for (TComment *comment : GetComments()) {
        if (!comment->isHidden())
            comment->SetBackColor(AColor);
    }
    const TColor shapeColor = GSettings->GetShapeColor(FShape);
    const TColor editColor = shapeColor == GSettings->DesktopColor() ? AColor : shapeColor;
    SetTextBackColor(editColor);
}

void TBlock::SetTextBackColor(TColor AColor)
{
    if (auto *statement = qobject_cast<TStatement *>(GetTextControl()))
        statement->SetBackColor(AColor);
    else if (auto *memo = qobject_cast<TMemoEx *>(GetTextControl()))
        memo->SetBackColor(AColor);
}

QObject *TBlock::GetTextControl() const
{
    return FStatement;
}

QString TBlock::BlockText() const
{
    return ControlText(GetTextControl());
}

void TBlock::SetBlockText(const QString &AText)
{
    SetControlText(GetTextControl(), AText);
}

TColor TBlock::ControlFontColor(const QObject *AControl)
{
    if (auto *statement = qobject_cast<const TStatement *>(AControl))
        return statement->FontColor();
    if (auto *memo = qobject_cast<const TMemoEx *>(AControl))
        return memo->FontColor();
    // Plain edits that carry a verdict keep it in a property.
    const QVariant color = AControl ? AControl->property("fontColor") : QVariant();
    return color.isValid() ? color.toInt() : clNone;
}

bool TBlock::ControlCanFocus(const QObject *AControl)
{
    if (auto *statement = qobject_cast<const TStatement *>(AControl))
        return !statement->isHidden() && statement->isEnabled();
    auto *widget = qobject_cast<const QWidget *>(AControl);
    return widget && !widget->isHidden() && widget->isEnabled();
}

TColor TBlock::GetFocusColor() const
{
    const QObject *control = GetTextControl();
    return control && control->parent() ? ControlFontColor(control) : clGreen;
}

bool TBlock::CanInsertReturnBlock() const
{
    return FRedArrow == 0 && FParentBranch && !FParentBranch->IsEmpty() &&
           FParentBranch->Last() == this;
}

TErrWarnCount TBlock::CountErrWarn() const
{
    TErrWarnCount result;
    if (const QObject *control = GetTextControl()) {
        const TColor color = ControlFontColor(control);
        if (color == clRed)
            ++result.ErrorCount;
        else if (color == clOlive)
            ++result.WarningCount;
    }
    return result;
}

void TBlock::SetVisible(bool AVisible, bool ASetComments)
{
    if (AVisible != !isHidden() && ASetComments) {
        if (AVisible)
            UnPinComments();
        else
            PinComments();
    }
    setVisible(AVisible);
    if (AVisible && ASetComments)
        UnPinComments();
}

void TBlock::CloneFrom(const TBlock *ABlock)
{
    if (!ABlock)
        return;
    CloneLookFrom(ABlock);
    auto *source = qobject_cast<TStatement *>(ABlock->GetTextControl());
    auto *target = qobject_cast<TStatement *>(GetTextControl());
    if (source && target) {
        target->setText(source->text());
        target->setGeometry(source->geometry());
        target->setVisible(!source->isHidden());
        target->setCursorPosition(source->cursorPosition());
    }
}

void TBlock::CloneLookFrom(const TBlock *ABlock)
{
    setVisible(!ABlock->isHidden());
    setFont(ABlock->font());
    FFrame = ABlock->FFrame;
}

TBlock *TBlock::Clone(TBranch *ABranch) const
{
    TBlock *copy = NewInstance(ABranch, GetBlockParms());
    if (copy)
        copy->CloneFrom(this);
    return copy;
}

void TBlock::OnMouseLeave(bool AClearRedArrow)
{
    unsetCursor();
    DeSelect();
    if (FShownRedArrow >= 0) {
        FShownRedArrow = -1;
        update();
    }
    if (AClearRedArrow)
        FRedArrow = -1;
    if (FHResize || FVResize)
        EndUserResize();
}

TBlock *TBlock::FindSelectedBlock()
{
    return IsSelected() ? this : nullptr;
}

bool TBlock::IsSelected() const
{
    return FColor == GSettings->SelectColor();
}

void TBlock::DeSelect()
{
    if (!IsSelected())
        return;
    TBlockTabSheet *page = Page();
    ChangeColor(page ? page->Box->Color() : GSettings->DesktopColor());
    // A framed block keeps its code selected.
    if (!FFrame && Hooks.SelectCode)
        Hooks.SelectCode(this, false);
    if (Hooks.RepaintOverview)
        Hooks.RepaintOverview();
}

bool TBlock::UndoRemove()
{
    if (FParentBlock) {
        if (!FParentBlock->Expanded() || !FParentBlock->CanBeFocused())
            return false;
        if (FType == blReturn && FParentBranch->FindInstanceOf(blReturn) >= 0)
            return false;
        if (!FParentBranch->UndoRemove(this))
            return false;
        FParentBlock->ResizeWithDrawLock();
    }
    SetVisible(true, true);
    SetUndoObject(nullptr);
    return true;
}

bool TBlock::Remove(QTreeWidgetItem *)
{
    if (!CanRemove())
        return false;
    FreeUndoObject();
    DeSelect();
    SetVisible(false, true);
    if (FParentBranch) {
        FParentBranch->Remove(this);
        FParentBlock->ResizeWithDrawLock();
    }
    SetUndoObject(GetUndoObject());
    return true;
}

void TBlock::PerformRefreshStatements()
{
    const bool refreshMode = FRefreshMode;
    FRefreshMode = true;
    if (FStatement)
        FStatement->Change();
    FRefreshMode = refreshMode;
}

void TBlock::LockDrawing()
{
    ++FDrawLock;
}

void TBlock::UnlockDrawing()
{
    if (FDrawLock > 0 && --FDrawLock == 0) {
        if (TProject *project = TProject::Instance())
            project->RepaintFlowcharts();
        else
            RepaintAll();
    }
}

void TBlock::RepaintAll()
{
    // Qt paints the children lying in a widget's dirty area with it: one update covers the
    // whole flowchart, and only its part in view is painted.
    update();
}

namespace {

// Places the caret or selection that a focus record describes: the selected text where the
// control holds it, else the column of the record (1-based, counted from the first character
// of the control's text within the code row).
void ApplyFocusCaret(QObject *AControl, const TFocusInfo &AInfo)
{
    if (auto *statement = qobject_cast<TStatement *>(AControl)) {
        const QString text = statement->text();
        const int found =
            AInfo.SelText.isEmpty()
                ? -1
                : static_cast<int>(text.indexOf(AInfo.SelText, 0, Qt::CaseInsensitive));
        if (found >= 0) {
            statement->setSelection(found, static_cast<int>(AInfo.SelText.size()));
            return;
        }
        const QString trimmed = text.trimmed();
        const int start =
            trimmed.isEmpty() ? -1 : static_cast<int>(AInfo.LineText.indexOf(trimmed));
        const int leading = static_cast<int>(text.indexOf(trimmed));
        const int column = AInfo.SelStart - 1 - qMax(0, start) + qMax(0, leading);
        statement->setCursorPosition(qBound(0, column, static_cast<int>(text.size())));
        return;
    }
    if (auto *memo = qobject_cast<TMemoEx *>(AControl)) {
        // The record's line counts from the first code row of the block.
        QTextCursor cursor(memo->document()->findBlockByNumber(qMax(0, AInfo.RelativeLine)));
        if (cursor.isNull())
            return;
        const QString row = cursor.block().text();
        const int found =
            AInfo.SelText.isEmpty()
                ? -1
                : static_cast<int>(row.indexOf(AInfo.SelText, 0, Qt::CaseInsensitive));
        int leading = 0;
        while (leading < row.size() && row[leading].isSpace())
            ++leading;
        const int column = found >= 0 ? found : leading + qMax(0, AInfo.SelStart - 1);
        cursor.setPosition(cursor.block().position() +
                           qBound(0, column, static_cast<int>(row.size())));
        if (found >= 0)
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                                static_cast<int>(AInfo.SelText.size()));
        memo->setTextCursor(cursor);
    }
}

} // namespace

bool TBlock::RetrieveFocus(TFocusInfo &AInfo)
{
    QObject *control = AInfo.FocusEdit ? AInfo.FocusEdit : GetTextControl();
    if (!control)
        return false;
    // The block's page becomes the current page of its window.
    if (TBlockTabSheet *page = Page()) {
        for (QWidget *parent = page->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(parent)) {
                tabs->setCurrentWidget(page);
                break;
            }
        }
    }
    return FocusOnTextControl(control, AInfo);
}

bool TBlock::FocusOnTextControl(QObject *AControl, const TFocusInfo &AInfo)
{
    auto *statement = qobject_cast<TStatement *>(AControl);
    auto *widget = qobject_cast<QWidget *>(AControl);
    const bool ours =
        statement ? isAncestorOf(statement->parentWidget()) || statement->parentWidget() == this
                  : widget && isAncestorOf(widget);
    if (!ours || !ControlCanFocus(AControl))
        return false;
    TBlockTabSheet *page = Page();
    if (page)
        page->Box->show();
    raise();
    for (TComment *comment : GetComments())
        comment->raise();
    if (page && statement) {
        const QWidget *canvas = page->Box->widget();
        const QRect area(statement->mapTo(canvas, QPoint(0, 0)), statement->size());
        page->Box->ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + 50,
                                 area.height() / 2 + 50);
    } else if (page) {
        page->Box->ensureWidgetVisible(widget);
    }
    if (statement)
        statement->setFocus(Qt::OtherFocusReason);
    else
        widget->setFocus(Qt::OtherFocusReason);
    ApplyFocusCaret(AControl, AInfo);
    // The control flashes in the highlight colour, then shows its caret again and the
    // record's callback runs.
    const TColor backColor = statement ? statement->BackColor() : clNone;
    if (statement)
        statement->SetBackColor(FromQColor(QApplication::palette().color(QPalette::Highlight)));
    QPointer<QObject> control(AControl);
    const TFocusInfo info = AInfo;
    QTimer::singleShot(FlashMilliseconds, AControl, [control, info, backColor]() {
        if (!control)
            return;
        if (auto *flashed = qobject_cast<TStatement *>(control.data()))
            flashed->SetBackColor(backColor);
        ApplyFocusCaret(control, info);
        if (info.FocusEditCallBack)
            info.FocusEditCallBack(control);
    });
    return true;
}

bool TBlock::CanBeFocused() const
{
    if (FParentBranch && FParentBranch->IndexOf(this) < 0)
        return false;
    for (TGroupBlock *parent = FParentBlock; parent; parent = parent->ParentBlock()) {
        if (!parent->Expanded())
            return false;
    }
    if (auto *main = qobject_cast<TMainBlock *>(FTopParentBlock)) {
        if (!main->CanBeFocusedAsBody())
            return false;
    }
    return true;
}

QString TBlock::GetTreeNodeText(int) const
{
    const QObject *control = GetTextControl();
    if (!control)
        return QString();
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    QString text = GetDescription(lang ? lang->Name() : QString());
    const TColor color = ControlFontColor(control);
    if (color == clRed || color == clOlive) {
        const QStringList hintLines = ControlHint(control).split(QLatin1Char('\n'));
        text += QStringLiteral(" - ") + hintLines.last();
    }
    return text;
}

TError TBlock::ExportToXMLFile(const QString &AFile)
{
    return TXMLProcessor::ExportToXMLFile([this](QDomElement &ARoot) { ExportToXML(ARoot); },
                                          AFile);
}

void TBlock::SaveInXML(QDomElement &ANode)
{
    ANode.setAttribute(QStringLiteral("type"), BlockTypeToString(FType));
    ANode.setAttribute(QStringLiteral("frame"), XMLValues::BoolText(FFrame));
    ANode.setAttribute(QStringLiteral("x"), x());
    ANode.setAttribute(QStringLiteral("y"), y());
    ANode.setAttribute(QStringLiteral("h"), height());
    ANode.setAttribute(QStringLiteral("w"), width());
    ANode.setAttribute(QStringLiteral("bh"), BottomHook);
    ANode.setAttribute(QStringLiteral("brx"), BottomPoint.x());
    ANode.setAttribute(QStringLiteral("hash"), FId);
    ANode.setAttribute(QStringLiteral("fontsize"), font().pointSize());
    ANode.setAttribute(QStringLiteral("fontstyle"), TInfra::EncodeFontStyle(font()));
    // A memo that was never made saves the default options without being made now.
    if (TMemoEx *memo = ExistingMemo())
        memo->SaveInXML(ANode);
    else if (MakesMemoOnDemand())
        TMemoEx::SaveDefaultsInXML(ANode);
    const QString text = BlockText();
    if (!text.isEmpty())
        XMLValues::AppendCDataElement(ANode, QStringLiteral("text"),
                                      XMLValues::EncodeLineBreaks(text));
    if (!qobject_cast<TGroupBlock *>(this) && PinComments() > 0) {
        for (TComment *comment : GetPinComments())
            comment->ExportToXML2(ANode);
        UnPinComments();
    }
}

TError TBlock::GetFromXML(const QDomElement &ANode)
{
    using namespace XMLValues;
    const QDomElement textNode = ANode.firstChildElement(QStringLiteral("text"));
    if (!textNode.isNull()) {
        const bool refreshMode = FRefreshMode;
        FRefreshMode = true;
        SetBlockText(DecodeLineBreaks(ElementText(textNode)));
        FRefreshMode = refreshMode;
    }
    QFont blockFont = font();
    const int fontSize = RequiredInt(ANode, QStringLiteral("fontsize"), 0, MaxFontSize);
    if (fontSize >= 8 && fontSize <= 12)
        blockFont.setPointSize(fontSize);
    TInfra::DecodeFontStyle(RequiredInt(ANode, QStringLiteral("fontstyle")) & 15, blockFont);
    if (blockFont != font()) {
        setFont(blockFont);
        OnFontChanged();
    }
    SetFrame(RequiredBool(ANode, QStringLiteral("frame")));
    TMemoEx *memo = ExistingMemo();
    if (!memo && MakesMemoOnDemand() && TMemoEx::HasOwnOptions(ANode))
        memo = GetMemoEx();
    if (memo)
        memo->GetFromXML(ANode);
    ImportCommentsFromXML(ANode);
    return errNone;
}

void TBlock::ImportCommentsFromXML(const QDomElement &ANode)
{
    if ((FParentBlock && FParentBlock->BlockImportMode()) || !Page())
        return;
    bool any = false;
    for (QDomElement node = ANode.firstChildElement(QStringLiteral("comment")); !node.isNull();
         node = node.nextSiblingElement(QStringLiteral("comment"))) {
        auto *comment = TComment::CreateDefault(Page());
        comment->ImportFromXML(node, this);
        any = true;
    }
    if (any)
        UnPinComments();
}

void TBlock::ExportToXML(QDomElement &ANode)
{
    QDomDocument document = ANode.ownerDocument();
    QDomElement element = document.createElement(QStringLiteral("block"));
    ANode.appendChild(element);
    SaveInXML(element);
    for (TBlock *block = Next(); block && block->Frame(); block = block->Next()) {
        QDomElement next = document.createElement(QStringLiteral("block"));
        ANode.appendChild(next);
        block->SaveInXML(next);
    }
}

TError TBlock::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    const QDomElement first = ANode.firstChildElement(QStringLiteral("block"));
    const TBlockType type =
        first.isNull() ? blUnknown : BlockTypeFromString(first.attribute(QStringLiteral("type")));
    if (type == blUnknown || type == blMain || type == blComment) {
        ImportErrorText = i18Manager->GetString(QStringLiteral("BadImportTag"));
        return errValidate;
    }
    TGroupBlock *targetBlock = nullptr;
    TBlock *previous = nullptr;
    int branchIndex = 0;
    auto *group = qobject_cast<TGroupBlock *>(this);
    if (FRedArrow >= 1 && group && group->GetBranch(FRedArrow)) {
        targetBlock = group;
        branchIndex = FRedArrow;
    } else if (FRedArrow == 0 && FParentBlock) {
        targetBlock = FParentBlock;
        previous = this;
    }
    if (!targetBlock)
        return errValidate;
    TError error = errNone;
    targetBlock->SetBlockImportMode(true);
    TBlock *created =
        TXMLProcessor::ImportFlowchartFromXML(first, targetBlock, previous, branchIndex, error);
    targetBlock->SetBlockImportMode(false);
    if (created) {
        targetBlock->ResizeWithDrawLock();
        created->ImportCommentsFromXML(first);
    }
    return error;
}

void TBlock::ExportToGraphic(QImage &AGraphic)
{
    AGraphic = QImage(GraphicSize(), QImage::Format_RGB32);
    QPainter painter(&AGraphic);
    PaintGraphic(painter);
}

void TBlock::ExportCode(TOutputLines &ALines)
{
    if (GInfra && GInfra->CurrentLang())
        GenerateCode(ALines, GInfra->CurrentLang()->Name(), 0, -1);
}

QString TBlock::StatementText() const
{
    const QObject *control = GetTextControl();
    if (auto *memo = qobject_cast<const TMemoEx *>(control))
        return memo->Text();
    return ControlText(control).trimmed();
}

QString TBlock::GetBlockTemplate(const QString &ALangId) const
{
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    return lang ? lang->GetBlockTemplate(FType) : QString();
}

int TBlock::GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep, int AFromLine)
{
    if (IsStruckOut())
        return 0;
    TOutputLines lines;
    GenerateDefaultTemplate(lines, ALangId, ADeep);
    InsertLinesIntoList(ALines, lines, AFromLine);
    return static_cast<int>(lines.size());
}

void TBlock::GenerateDefaultTemplate(TOutputLines &ALines, const QString &ALangId, int ADeep)
{
    QString blockTemplate = GetBlockTemplate(ALangId);
    if (blockTemplate.isEmpty())
        blockTemplate = QStringLiteral("%s1");
    blockTemplate.replace(QLatin1String("%s1"), StatementText());
    GenerateTemplateSection(ALines, blockTemplate, ALangId, ADeep);
}

void TBlock::GenerateTemplateSection(TOutputLines &ALines, const QString &ATemplate,
                                     const QString &ALangId, int ADeep)
{
    GenerateTemplateSection(ALines, TextToLines(ATemplate), ALangId, ADeep);
}

void TBlock::GenerateTemplateSection(TOutputLines &ALines, const TOutputLines &ATemplate,
                                     const QString &ALangId, int ADeep)
{
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    const QString instrEnd = lang ? lang->InstrEnd : QString();
    const QString indent = GSettings->IndentString(ADeep);
    for (const TOutputLine &line : ATemplate)
        ALines.append({indent + StripInstrEnd(TInfra::ReplaceXMLIndents(line.Text), instrEnd),
                       line.Obj ? line.Obj : this});
}

QString TBlock::FillCodedTemplate(const QString &) const
{
    return BlockText().trimmed();
}

namespace {

// The first line of a block template that holds the statement; "%s1" for an empty template.
QString FirstStatementLine(const QString &ATemplate)
{
    if (ATemplate.isEmpty())
        return QStringLiteral("%s1");
    for (const TOutputLine &line : TextToLines(ATemplate)) {
        if (line.Text.contains(QLatin1String("%s1")))
            return line.Text;
    }
    return QString();
}

} // namespace

QString TBlock::FillTemplate(const QString &ALangId, const QString &ATemplate) const
{
    QString chosen = ATemplate;
    if (chosen.isEmpty()) {
        const QString blockTemplate = GetBlockTemplate(ALangId);
        if (!blockTemplate.isEmpty())
            chosen = FirstStatementLine(blockTemplate);
    }
    if (chosen.isEmpty())
        return FillCodedTemplate(ALangId);
    return chosen.replace(QLatin1String("%s1"), FillCodedTemplate(ALangId));
}

QString TBlock::GetDescTemplate(const QString &) const
{
    return QString();
}

QString TBlock::GetDescription(const QString &ALangId) const
{
    return FillTemplate(ALangId, GetDescTemplate(ALangId));
}

int TBlock::FindLastRow(int AStart, const TOutputLines &ALines) const
{
    return ::FindLastRow(this, AStart, ALines);
}

QSize TBlock::GraphicSize()
{
    return QSize(width() + 2, height() + 2);
}

QList<QWidget *> TBlock::GetExportComments() const
{
    QList<QWidget *> result;
    for (TComment *comment : GetComments())
        result.append(comment);
    return result;
}

void TBlock::PaintGraphic(QPainter &APainter)
{
    DeSelect();
    TBlockTabSheet *page = Page();
    const bool drawI = page && page->DrawI;
    if (page)
        page->DrawI = false;
    const QColor background = ToQColor(page ? page->Box->Color() : GSettings->DesktopColor());
    // Within a clip of the caller (one band of a picture) only that part is painted.
    QRect area(QPoint(0, 0), GraphicSize());
    if (APainter.hasClipping())
        area &= APainter.clipBoundingRect().toAlignedRect();
    APainter.fillRect(area, background);
    RenderWidgetPart(this, APainter, QPoint(1, 1), area);
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    for (QWidget *comment : GetExportComments()) {
        if (comment->isHidden())
            continue;
        const QPoint at = comment->mapTo(window(), QPoint(0, 0)) - origin + QPoint(1, 1);
        RenderWidgetPart(comment, APainter, at, area);
    }
    if (page)
        page->DrawI = drawI;
}

// ---------------------------------------------------------------------------------------------
// Painting

bool TBlock::DrawingLocked() const
{
    return FTopParentBlock && FTopParentBlock->FDrawLock > 0;
}

void TBlock::paintEvent(QPaintEvent *)
{
    if (DrawingLocked())
        return;
    QPainter painter(this);
    Paint(painter);
    if (FFrame) {
        BeginCrisp(painter);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(PenColor(), 1, Qt::DashDotLine));
        painter.drawRect(QRectF(0, 0, width() - 1, height() - 1));
        painter.restore();
    }
    TBlockTabSheet *page = Page();
    if (page && page->DrawI)
        DrawLine(painter, IPoint, IPoint + QPoint(0, 10));
    // The statements lie on top of the drawing, as controls of the block would.
    for (const TStatement *statement : findChildren<TStatement *>(Qt::FindDirectChildrenOnly))
        statement->Paint(painter);
}

void TBlock::Paint(QPainter &APainter)
{
    APainter.fillRect(rect(), ToQColor(FColor));
}

QColor TBlock::PenColor() const
{
    return ToQColor(GSettings->PenColor());
}

QBrush TBlock::ShapeBrush(TColorShape AShape)
{
    const TColor color = GSettings->GetShapeColor(AShape);
    if (color == GSettings->DesktopColor())
        return Qt::NoBrush;
    return QBrush(ToQColor(color));
}

void TBlock::SetShapePens(QPainter &APainter) const
{
    APainter.setPen(QPen(PenColor(), 1));
    APainter.setBrush(ShapeBrush(FShape));
}

void TBlock::BeginCrisp(QPainter &APainter)
{
    // Lines and outlines run through pixel centres: a one-pixel line then covers whole pixels
    // at any device pixel ratio, and lines meet shapes without a seam.
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.translate(0.5, 0.5);
}

void TBlock::DrawLine(QPainter &APainter, const QPoint &AFrom, const QPoint &ATo) const
{
    BeginCrisp(APainter);
    APainter.setPen(QPen(PenColor(), 1));
    APainter.drawLine(AFrom, ATo);
    APainter.restore();
}

void TBlock::DrawPolyline(QPainter &APainter, const QList<QPoint> &APoints) const
{
    BeginCrisp(APainter);
    APainter.setPen(QPen(PenColor(), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    APainter.drawPolyline(APoints.constData(), static_cast<int>(APoints.size()));
    APainter.restore();
}

void TBlock::DrawShapeRect(QPainter &APainter, const QRect &APixels) const
{
    BeginCrisp(APainter);
    SetShapePens(APainter);
    APainter.drawRect(QRectF(APixels).adjusted(0, 0, -1, -1));
    APainter.restore();
}

void TBlock::DrawArrow(QPainter &APainter, const QPoint &AFrom, const QPoint &ATo, bool AAtMiddle,
                       bool ARed) const
{
    const QColor color = ARed ? ToQColor(clRed) : PenColor();
    const QPoint direction = Direction(AFrom, ATo);
    BeginCrisp(APainter);
    APainter.setPen(QPen(color, 1));
    APainter.drawLine(AFrom, ATo);
    APainter.translate(-0.5, -0.5);
    if (direction != QPoint(0, 0)) {
        // The head is 10 long and 10 wide, its tip on the far edge of the end pixel; pixel
        // centres lie at +0.5 so that the head sits symmetrically on the one-pixel line.
        const QPoint tipPixel = AAtMiddle ? (AFrom + ATo) / 2 + direction * 5 : ATo;
        const QPointF step(direction);
        const QPointF across(-step.y(), step.x());
        const QPointF tip = QPointF(tipPixel) + QPointF(0.5, 0.5) + step * 0.5;
        const QPointF base = tip - step * 10.0;
        const QPointF head[3] = {tip, base + across * 5.0, base - across * 5.0};
        APainter.setPen(Qt::NoPen);
        APainter.setBrush(color);
        APainter.drawPolygon(head, 3);
    }
    APainter.restore();
}

void TBlock::DrawBottomArrow(QPainter &APainter) const
{
    const QPoint start = BottomArrowStart();
    if (start.x() < 0 || start.y() >= height() - 1)
        return;
    DrawArrow(APainter, start, QPoint(start.x(), height() - 1), false, FShownRedArrow == 0);
}

namespace {

// The top-left of a text of ASize placed at APos by AAlign.
QPoint PlacedText(const QPoint &APos, const QSize &ASize, Qt::Alignment AAlign)
{
    int x = APos.x();
    if (AAlign & Qt::AlignRight)
        x -= ASize.width();
    else if (AAlign & Qt::AlignHCenter)
        x -= ASize.width() / 2;
    int y = APos.y();
    if (AAlign & Qt::AlignBottom)
        y -= ASize.height();
    else if (AAlign & Qt::AlignVCenter)
        y -= ASize.height() / 2;
    return QPoint(x, y);
}

} // namespace

void TBlock::DrawCaption(QPainter &APainter, const QPoint &APos, const QString &AText,
                         Qt::Alignment AAlign) const
{
    if (AText.isEmpty())
        return;
    APainter.save();
    APainter.setFont(font());
    APainter.setPen(PenColor());
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(AText), metrics.height());
    APainter.drawText(QRect(PlacedText(APos, size, AAlign), size), Qt::AlignLeft | Qt::AlignVCenter,
                      AText);
    APainter.restore();
}

void TBlock::DrawEllipsedText(QPainter &APainter, int ACenterX, int ABottom, const QString &AText,
                              const QSize &AHalfAxes) const
{
    const QRect ellipse = Geometry::EllipseRect(ACenterX, ABottom, AHalfAxes);
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, true);
    SetShapePens(APainter);
    APainter.drawEllipse(QRectF(ellipse).adjusted(0.5, 0.5, -0.5, -0.5));
    APainter.setFont(font());
    APainter.drawText(ellipse, Qt::AlignCenter, AText);
    APainter.restore();
}

QString TBlock::BlockLabel() const
{
    const TLangDefinition *lang = CurrentLang();
    if (!lang)
        return QString();
    switch (FType) {
    case blInstr:
        return lang->LabelInstr;
    case blMultiInstr:
        return lang->LabelMultiInstr;
    case blInput:
        return lang->LabelIn;
    case blOutput:
        return lang->LabelOut;
    case blFuncCall:
        return lang->LabelFuncCall;
    case blWhile:
        return lang->LabelWhile;
    case blRepeat:
        return lang->LabelRepeat;
    case blIf:
        return lang->LabelIf;
    case blIfElse:
        return lang->LabelIfElse;
    case blFor:
        return lang->LabelFor;
    case blCase:
        return lang->LabelCase;
    case blText:
        return lang->LabelText;
    case blFolder:
        return lang->LabelFolder;
    default:
        return QString();
    }
}

void TBlock::DrawBlockLabel(QPainter &APainter, const QPoint &APos, Qt::Alignment AAlign) const
{
    const TLangDefinition *lang = CurrentLang();
    if (!lang || !GSettings->ShowBlockLabels())
        return;
    const QString text = BlockLabel();
    if (text.isEmpty())
        return;
    QFont labelFont(lang->LabelFontName);
    labelFont.setPointSize(lang->LabelFontSize > 0 ? lang->LabelFontSize : 10);
    labelFont.setBold(true);
    // The painter keeps the block font for whatever is drawn after the label.
    APainter.save();
    APainter.setFont(labelFont);
    APainter.setPen(PenColor());
    const QFontMetrics metrics(labelFont);
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    APainter.drawText(QRect(PlacedText(APos, size, AAlign), size), Qt::AlignLeft | Qt::AlignVCenter,
                      text);
    APainter.restore();
}

// ---------------------------------------------------------------------------------------------
// Mouse, keyboard, drag and drop

bool TBlock::IsAtSelectPos(const QPoint &APos) const
{
    return QRect(IPoint.x() - 5, IPoint.y(), 10, 10).contains(APos);
}

bool TBlock::IsMouseAtSelectPos() const
{
    return IsAtSelectPos(mapFromGlobal(QCursor::pos()));
}

int TBlock::InsertionPointAt(const QPoint &APos) const
{
    const QPoint start = BottomArrowStart();
    if (qAbs(APos.x() - start.x()) <= 5 && APos.y() >= start.y() && APos.y() < height())
        return 0;
    return -1;
}

void TBlock::ResizeZoneAt(const QPoint &APos, bool &AHorz, bool &AVert) const
{
    const Qt::Edges edges = FFrame ? Geometry::ResizeEdgesAt(size(), APos) : Qt::Edges();
    AHorz = edges.testFlag(Qt::RightEdge);
    AVert = edges.testFlag(Qt::BottomEdge);
}

void TBlock::SetInsertionPoint(int AValue)
{
    if (AValue == FRedArrow && AValue == FShownRedArrow)
        return;
    FRedArrow = AValue;
    FShownRedArrow = AValue;
    update();
}

void TBlock::SelectAtGrip(bool AAtGrip)
{
    if (!AAtGrip) {
        DeSelect();
        return;
    }
    if (IsSelected())
        return;
    ChangeColor(GSettings->SelectColor());
    if (GSettings->EditorAutoSelectBlock() && Hooks.SelectCode)
        Hooks.SelectCode(this, true);
    if (Hooks.RepaintOverview)
        Hooks.RepaintOverview();
}

void TBlock::MouseMoveAt(const QPoint &APos)
{
    // Onto a statement is off the block, under the text cursor.
    if (TStatement::At(this, APos)) {
        if (!FOverStatement) {
            FOverStatement = true;
            ControlEntered();
        }
        setCursor(Qt::IBeamCursor);
        return;
    }
    FOverStatement = false;
    SelectAtGrip(IsAtSelectPos(APos));
    bool horz = false;
    bool vert = false;
    ResizeZoneAt(APos, horz, vert);
    const int arrow = InsertionPointAt(APos);
    SetInsertionPoint(arrow);
    if (arrow >= 0)
        setCursor(Hooks.InsertCursor ? Hooks.InsertCursor() : QCursor(Qt::PointingHandCursor));
    else if (horz && vert)
        setCursor(Qt::SizeFDiagCursor);
    else if (horz)
        setCursor(Qt::SizeHorCursor);
    else if (vert)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void TBlock::mouseMoveEvent(QMouseEvent *AEvent)
{
    // A drag from a press on a statement selects in the shared line edit.
    if (FPressed && !FromStatementEditor) {
        if (AEvent->buttons() & Qt::LeftButton)
            FPressed->EditWith(AEvent, AEvent->position().toPoint());
        return;
    }
    if (AEvent->buttons() & Qt::LeftButton) {
        if (FHResize || FVResize)
            UserResizeTo(AEvent->globalPosition().toPoint());
        else if (FMovingFlowchart)
            MoveFlowchartTo(AEvent->globalPosition().toPoint());
        return;
    }
    if (HoveredBlock != this) {
        if (HoveredBlock)
            HoveredBlock->OnMouseLeave(true);
        HoveredBlock = this;
    }
    MouseMoveAt(AEvent->position().toPoint());
}

void TBlock::mousePressEvent(QMouseEvent *AEvent)
{
    // The right button acts on release (the page menu); the press stays with this block.
    if (AEvent->button() != Qt::LeftButton)
        return;
    // A press passed on by a memo gets no release here; the next press starts afresh.
    FMovingFlowchart = false;
    const QPoint pos = AEvent->position().toPoint();
    if (!FromStatementEditor) {
        if (TStatement *statement = TStatement::At(this, pos)) {
            FPressed = statement;
            statement->EditWith(AEvent, pos);
            return;
        }
    }
    if (IsAtSelectPos(pos)) {
        if (FType != blMain && FType != blReturn)
            BeginDrag();
        return;
    }
    bool horz = false;
    bool vert = false;
    ResizeZoneAt(pos, horz, vert);
    if (horz || vert) {
        FHResize = horz;
        FVResize = vert;
        FPressGlobal = AEvent->globalPosition().toPoint();
        FPressSize = size();
        return;
    }
    if (FRedArrow >= 0) {
        const TBlockType kind = Hooks.ChosenKind ? Hooks.ChosenKind() : blUnknown;
        if (IsInsertableKind(kind) && (kind != blReturn || CanInsertReturnBlock()) &&
            Hooks.InsertBlock)
            Hooks.InsertBlock(this, kind);
        return;
    }
    if (FTopParentBlock) {
        FMovingFlowchart = true;
        FPressGlobal = AEvent->globalPosition().toPoint();
        FPressTopLeft = FTopParentBlock->pos();
        FPressSize = FTopParentBlock->size();
    }
}

void TBlock::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (FPressed && !FromStatementEditor) {
        QPointer<TStatement> pressed = std::exchange(FPressed, nullptr);
        if (AEvent->button() == Qt::LeftButton) {
            pressed->EditWith(AEvent, AEvent->position().toPoint());
            return;
        }
    }
    if (AEvent->button() == Qt::RightButton) {
        if (Hooks.PopupPageMenu)
            Hooks.PopupPageMenu(this, AEvent->globalPosition().toPoint());
        return;
    }
    if (AEvent->button() != Qt::LeftButton)
        return;
    if (FHResize || FVResize) {
        EndUserResize();
    } else if (FMovingFlowchart) {
        FMovingFlowchart = false;
        if (auto *main = qobject_cast<TMainBlock *>(FTopParentBlock)) {
            if (main->pos() != FPressTopLeft)
                SetChangedProject();
            main->KeepReachable();
        }
    }
}

void TBlock::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    const QPoint pos = AEvent->position().toPoint();
    if (TStatement *statement = TStatement::At(this, pos)) {
        FPressed = statement;
        statement->EditWith(AEvent, pos);
        return;
    }
    if (AEvent->button() == Qt::LeftButton && IsAtSelectPos(pos)) {
        ChangeFrame();
        MouseMoveAt(pos);
    }
}

void TBlock::leaveEvent(QEvent *AEvent)
{
    QWidget::leaveEvent(AEvent);
    FOverStatement = false;
    if (HoveredBlock == this)
        HoveredBlock = nullptr;
    // A page menu opened over the block keeps its insertion point for the menu's commands.
    OnMouseLeave(QApplication::activePopupWidget() == nullptr);
}

bool TBlock::event(QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::ToolTip:
        if (TStatement *statement =
                TStatement::At(this, static_cast<QHelpEvent *>(AEvent)->pos())) {
            statement->EditWith(AEvent);
            return true;
        }
        break;
    case QEvent::Hide:
    case QEvent::FontChange:
        if (TStatementEditor *editor = TStatementEditor::Existing();
            editor && editor->Statement() && editor->Statement()->parentWidget() == this) {
            if (AEvent->type() == QEvent::Hide)
                editor->Statement()->EndEdit();
            else
                editor->TakeLook();
        }
        break;
    default:
        break;
    }
    return QWidget::event(AEvent);
}

void TBlock::contextMenuEvent(QContextMenuEvent *AEvent)
{
    if (TStatement *statement = TStatement::At(this, AEvent->pos())) {
        statement->EditWith(AEvent, AEvent->pos());
        return;
    }
    AEvent->ignore();
}

void TBlock::childEvent(QChildEvent *AEvent)
{
    QWidget::childEvent(AEvent);
    // Controls are watched for the mouse entering them once they are complete and polished
    // (before they are first shown); statements report it themselves, and blocks are blocks.
    QObject *child = AEvent->child();
    if (AEvent->polished() && child->isWidgetType() && !qobject_cast<TBlock *>(child) &&
        !qobject_cast<TStatement *>(child))
        child->installEventFilter(this);
}

bool TBlock::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::Enter && !qobject_cast<TBlock *>(AWatched))
        ControlEntered();
    return QWidget::eventFilter(AWatched, AEvent);
}

void TBlock::ControlEntered()
{
    if (HoveredBlock == this)
        HoveredBlock = nullptr;
    OnMouseLeave(true);
}

void TBlock::UserResizeTo(const QPoint &AGlobalPos)
{
    const QPoint delta = AGlobalPos - FPressGlobal;
    int newWidth = FHResize ? FPressSize.width() + delta.x() : width();
    int newHeight = FVResize ? FPressSize.height() + delta.y() : height();
    // The block stays inside the visible part of its page.
    if (TBlockTabSheet *page = Page()) {
        QWidget *viewport = page->Box->viewport();
        if (viewport->isAncestorOf(this)) {
            const QPoint inView = mapTo(viewport, QPoint(0, 0));
            newWidth = qMin(newWidth, viewport->width() - inView.x());
            newHeight = qMin(newHeight, viewport->height() - inView.y());
        }
    }
    newWidth = qMax(newWidth, minimumWidth());
    newHeight = qMax(newHeight, minimumHeight());
    SetBounds(x(), y(), newWidth, newHeight);
    update();
}

void TBlock::EndUserResize()
{
    const bool horz = FHResize;
    const bool vert = FVResize;
    TBlock *top = FTopParentBlock ? FTopParentBlock : this;
    top->LockDrawing();
    if (horz && FParentBlock)
        FParentBlock->ResizeHorz(true);
    if (vert) {
        if (auto *group = qobject_cast<TGroupBlock *>(this))
            group->LinkBlocks();
        if (FParentBlock)
            FParentBlock->ResizeVert(true);
    }
    FHResize = false;
    FVResize = false;
    SetChangedProject();
    if (auto *main = qobject_cast<TMainBlock *>(this))
        main->KeepReachable();
    if (Hooks.RepaintOverview)
        Hooks.RepaintOverview();
    top->UnlockDrawing();
}

void TBlock::MoveFlowchartTo(const QPoint &AGlobalPos)
{
    const QPoint topLeft = FPressTopLeft + AGlobalPos - FPressGlobal;
    FTopParentBlock->MoveTo(topLeft.x(), topLeft.y());
}

bool TBlock::BlockKeyDown(int AKey)
{
    auto *group = qobject_cast<TGroupBlock *>(this);
    switch (AKey) {
    case Qt::Key_F10:
        if (group && group->Expanded() && group->HasFoldedBlocks())
            group->ExpandAll();
        return true;
    case Qt::Key_F11:
        ChangeFrame();
        // The cursor and the resize zones follow the new frame at once.
        MouseMoveAt(mapFromGlobal(QCursor::pos()));
        return true;
    case Qt::Key_F12:
        if (group)
            group->ExpandFold(true);
        return true;
    default:
        return false;
    }
}

QMimeData *TBlock::CreateDragData() const
{
    auto *dragData = new QMimeData;
    dragData->setData(DragMimeType, QByteArray::number(FId));
    return dragData;
}

TBlock *TBlock::BlockFromDragData(const QMimeData *AData)
{
    TProject *project = TProject::Instance();
    if (!AData || !project || !AData->hasFormat(DragMimeType))
        return nullptr;
    bool isNumber = false;
    const int id = AData->data(DragMimeType).toInt(&isNumber);
    return isNumber ? qobject_cast<TBlock *>(project->FindObject(id)) : nullptr;
}

void TBlock::BeginDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(CreateDragData());
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

bool TBlock::CanDrop(const TBlock *ASource, bool ACopy) const
{
    if (FRedArrow < 0 || !ASource)
        return false;
    if (ASource->BType() == blMain || ASource->BType() == blReturn)
        return false;
    if (!ACopy) {
        // A block cannot move into itself.
        for (const TBlock *block = this; block; block = block->ParentBlock()) {
            if (block == ASource)
                return false;
        }
    }
    return true;
}

void TBlock::DropBlock(TBlock *ASource, bool ACopy)
{
    if (!CanDrop(ASource, ACopy))
        return;
    // The drop uses the stores of Copy, Cut and Paste without losing what the user put there.
    QObject *undoObject = UndoObject();
    QObject *copyObject = CopyObject();
    SetUndoObject(nullptr);
    SetCopyObject(nullptr);
    if (ACopy) {
        if (Hooks.CopyBlock)
            Hooks.CopyBlock(ASource);
    } else {
        TBlock *sourceTop = ASource->TopParentBlock() ? ASource->TopParentBlock() : ASource;
        sourceTop->LockDrawing();
        if (Hooks.CutBlock)
            Hooks.CutBlock(ASource);
        sourceTop->UnlockDrawing();
    }
    if (Hooks.PasteBlock)
        Hooks.PasteBlock(this);
    SetUndoObject(undoObject);
    SetCopyObject(copyObject);
}

void TBlock::dragEnterEvent(QDragEnterEvent *AEvent)
{
    // Accepted for any block, so that the moves that follow can find an insertion point.
    if (BlockFromDragData(AEvent->mimeData()))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TBlock::dragMoveEvent(QDragMoveEvent *AEvent)
{
    TBlock *source = BlockFromDragData(AEvent->mimeData());
    const bool copy = AEvent->modifiers() & Qt::ShiftModifier;
    SetInsertionPoint(InsertionPointAt(AEvent->position().toPoint()));
    if (CanDrop(source, copy)) {
        AEvent->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        AEvent->accept();
    } else {
        AEvent->ignore();
    }
}

void TBlock::dragLeaveEvent(QDragLeaveEvent *)
{
    OnMouseLeave(true);
}

void TBlock::dropEvent(QDropEvent *AEvent)
{
    TBlock *source = BlockFromDragData(AEvent->mimeData());
    const bool copy = AEvent->modifiers() & Qt::ShiftModifier;
    SetInsertionPoint(InsertionPointAt(AEvent->position().toPoint()));
    if (!CanDrop(source, copy)) {
        AEvent->ignore();
        return;
    }
    AEvent->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    AEvent->accept();
    DropBlock(source, copy);
    OnMouseLeave(true);
}

// ---------------------------------------------------------------------------------------------
// TGroupBlock

TGroupBlock::TGroupBlock(TBranch *ABranch, const TBlockParms &AParms, TColorShape AShape,
                         TYYMode AParserMode, Qt::Alignment AAlignment)
    : TBlock(ABranch, AParms, AShape, AParserMode, AAlignment)
{
    InitGroup(AParms);
}

TGroupBlock::TGroupBlock(QWidget *ABox, const TBlockParms &AParms, TColorShape AShape)
    : TBlock(ABox, AParms, AShape)
{
    FTopParentBlock = this;
    InitGroup(AParms);
}

void TGroupBlock::InitGroup(const TBlockParms &AParms)
{
    if (FStatement)
        FStatement->resize(65, FStatement->height());
    FExpanded = true;
    FFixedBranches = 1;
    FFoldParms.Width = 140;
    FFoldParms.Height = 91;
    TGroupBlock::RetranslateLabels();
    FBranchList.append(nullptr);
    Branch = TGroupBlock::AddBranch(AParms.br, -1, -1);
}

void TGroupBlock::RetranslateLabels()
{
    FTrueLabel = i18Manager->GetString(QStringLiteral("CaptionTrue"));
    FFalseLabel = i18Manager->GetString(QStringLiteral("CaptionFalse"));
}

TMemoEx *TGroupBlock::GetMemoEx() const
{
    if (!FMemoFolder) {
        auto *self = const_cast<TGroupBlock *>(this);
        FMemoFolder = new TMemoEx(self);
        FMemoFolder->setVisible(!FExpanded);
        FMemoFolder->setGeometry(4, 4, 132, 55);
        const TColor shapeColor = GSettings->GetShapeColor(shpFolder);
        FMemoFolder->SetBackColor(shapeColor == GSettings->DesktopColor() ? FColor : shapeColor);
        FMemoFolder->SetFontColor(clNavy);
    }
    return FMemoFolder;
}

TGroupBlock::~TGroupBlock()
{
    hide();
    // A main block under destruction answers no page here; its page follows in its own time.
    if (TBlockTabSheet *page = Page())
        page->Box->SetScrollBars();
    // The branches free their blocks before the widget frees its remaining children.
    const QList<TBranch *> branches = FBranchList;
    FBranchList.clear();
    for (TBranch *branch : branches)
        delete branch;
    Branch = nullptr;
}

TBranch *TGroupBlock::GetBranch(int AIndex) const
{
    if (AIndex >= 1 && AIndex < FBranchList.size())
        return FBranchList[AIndex];
    return nullptr;
}

int TGroupBlock::GetBranchIndexByControl(const QObject *AControl) const
{
    for (int i = 1; i < FBranchList.size(); ++i) {
        if (AControl && FBranchList[i]->Statement == AControl)
            return i;
    }
    return -1;
}

QList<TBlock *> TGroupBlock::GetAllBlocks() const
{
    QList<TBlock *> result;
    for (int i = 1; i < FBranchList.size(); ++i)
        result += FBranchList[i]->Blocks();
    return result;
}

TBranch *TGroupBlock::AddBranch(const QPoint &AHook, int ABranchId, int)
{
    auto *branch = new TBranch(this, AHook, ABranchId);
    FBranchList.append(branch);
    return branch;
}

bool TGroupBlock::RemoveBranch(int AIndex)
{
    TBranch *branch = GetBranch(AIndex);
    if (!branch || AIndex <= FFixedBranches)
        return false;
    if (auto *undoBlock = qobject_cast<TBlock *>(UndoObject());
        undoBlock && undoBlock->ParentBranch() == branch) {
        FreeUndoObject();
    }
    FBranchList.removeAt(AIndex);
    delete branch;
    AfterRemovingBranch();
    return true;
}

void TGroupBlock::AfterRemovingBranch()
{
    ResizeWithDrawLock();
}

bool TGroupBlock::HasFoldedBlocks() const
{
    if (!FExpanded)
        return true;
    for (TBlock *block : GetAllBlocks()) {
        if (auto *group = qobject_cast<TGroupBlock *>(block); group && group->HasFoldedBlocks())
            return true;
    }
    return false;
}

void TGroupBlock::ExpandAll()
{
    if (!FExpanded)
        ExpandFold(true);
    for (TBlock *block : GetAllBlocks()) {
        if (auto *group = qobject_cast<TGroupBlock *>(block))
            group->ExpandAll();
    }
}

int TGroupBlock::MostLeft(const TBranch *ABranch)
{
    int result = INT_MAX;
    for (const TBlock *block : ABranch->Blocks())
        result = qMin(result, block->Left());
    return result;
}

int TGroupBlock::MostRightEdge(const TBranch *ABranch)
{
    int result = INT_MIN;
    for (const TBlock *block : ABranch->Blocks())
        result = qMax(result, block->Right());
    return result;
}

void TGroupBlock::LinkBranch(TBranch *ABranch)
{
    if (!ABranch)
        return;
    const TBlock *previous = nullptr;
    for (TBlock *block : ABranch->Blocks()) {
        if (!previous)
            block->MoveTo(ABranch->Hook.x() - block->TopHook.x(), ABranch->Hook.y() + 1);
        else
            block->MoveTo(previous->Left() + previous->BottomPoint.x() - block->TopHook.x(),
                          previous->Bottom());
        previous = block;
    }
}

void TGroupBlock::LinkBlocks()
{
    for (int i = 1; i < FBranchList.size(); ++i)
        LinkBranch(FBranchList[i]);
}

void TGroupBlock::SetWidth(int) {}

void TGroupBlock::ResizeHorz(bool AContinue)
{
    // A folded block keeps its folded size; only the blocks around it move.
    if (!FExpanded) {
        if (FParentBlock && AContinue)
            FParentBlock->ResizeHorz(true);
        return;
    }
    Branch->Hook.setX(FInitParms.BranchPoint.x());
    TopHook.setX(Branch->Hook.x());
    LinkBranch(Branch);
    if (!Branch->IsEmpty()) {
        const int m = qMin(30, MostLeft(Branch));
        Branch->Hook.setX(Branch->Hook.x() - m + 30);
        TopHook.setX(Branch->Hook.x());
        LinkBranch(Branch);
        const TBlock *last = Branch->Last();
        BottomHook = last->Left() + last->BottomPoint.x();
        SetWidth(MostRightEdge(Branch));
    } else {
        SetBounds(x(), y(), FInitParms.Width, height());
        BottomHook = FInitParms.BottomHook;
        BottomPoint.setX(FInitParms.BottomPoint.x());
    }
    PlaceStatement();
    if (FParentBlock && AContinue)
        FParentBlock->ResizeHorz(true);
}

void TGroupBlock::ResizeVert(bool AContinue)
{
    if (!FExpanded) {
        if (FParentBlock && AContinue)
            FParentBlock->ResizeVert(true);
        return;
    }
    SetBounds(x(), y(), width(), Branch->Height() + Branch->Hook.y() + FInitParms.HeightAffix);
    LinkBranch(Branch);
    PlaceAfterResizeVert();
    if (FParentBlock && AContinue)
        FParentBlock->ResizeVert(true);
}

void TGroupBlock::RelayoutAll()
{
    for (TBlock *block : GetAllBlocks()) {
        if (auto *group = qobject_cast<TGroupBlock *>(block))
            group->RelayoutAll();
    }
    ResizeHorz(false);
    ResizeVert(false);
}

void TGroupBlock::ResizeWithDrawLock()
{
    TBlock *top = FTopParentBlock ? FTopParentBlock : this;
    top->LockDrawing();
    ResizeHorz(true);
    ResizeVert(true);
    top->UnlockDrawing();
}

bool TGroupBlock::CanResize(int ANewWidth, int ANewHeight)
{
    if (ANewWidth < minimumWidth() || ANewHeight < minimumHeight())
        return false;
    if (FHResize) {
        if (FExpanded) {
            if (MovesBottomPointWithWidth())
                BottomPoint.rx() += ANewWidth - width();
        } else {
            BottomPoint.setX(ANewWidth / 2);
            TopHook.setX(ANewWidth / 2);
            IPoint.setX(ANewWidth / 2 + 30);
        }
    }
    if (FVResize) {
        if (FExpanded) {
            MoveBranchHooksY(ANewHeight - height());
        } else {
            IPoint.setY(ANewHeight - 21);
            BottomPoint.setY(ANewHeight - 28);
        }
    }
    return true;
}

void TGroupBlock::MoveBranchHooksY(int ADelta)
{
    Branch->Hook.ry() += ADelta;
}

int TGroupBlock::InsertionPointAt(const QPoint &APos) const
{
    if (FExpanded) {
        for (int i = 1; i < FBranchList.size(); ++i) {
            const QPoint &hook = FBranchList[i]->Hook;
            if (qAbs(APos.x() - hook.x()) <= 5 && APos.y() >= TopHook.y() && APos.y() <= hook.y())
                return i;
        }
    }
    return TBlock::InsertionPointAt(APos);
}

int TGroupBlock::BranchEndX(const TBranch *ABranch)
{
    const TBlock *last = ABranch->Last();
    return last ? last->Left() + last->BottomPoint.x() : ABranch->Hook.x();
}

int TGroupBlock::BranchBottom(const TBranch *ABranch)
{
    const TBlock *last = ABranch->Last();
    return last ? last->Bottom() : ABranch->Hook.y() + 1;
}

void TGroupBlock::Paint(QPainter &APainter)
{
    TBlock::Paint(APainter);
    if (FExpanded)
        return;
    // The fold note in a double frame: 3 pixels outside it with a 2-pixel pen, 1 pixel
    // outside it with a 1-pixel pen.
    const QRect note =
        FMemoFolder ? FMemoFolder->geometry() : QRect(4, 4, width() - 8, height() - 36);
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.setPen(QPen(PenColor(), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    APainter.setBrush(ShapeBrush(shpFolder));
    APainter.drawRect(QRectF(note).adjusted(-3, -3, 3, 3));
    APainter.setPen(QPen(PenColor(), 1));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(QRectF(note).adjusted(-0.5, -0.5, 0.5, 0.5));
    APainter.restore();
    if (FTopParentBlock != this)
        DrawBottomArrow(APainter);
}

void TGroupBlock::DrawBranchArrow(QPainter &APainter, int AIndex) const
{
    const TBranch *branch = GetBranch(AIndex);
    if (!branch)
        return;
    DrawArrow(APainter, QPoint(branch->Hook.x(), TopHook.y()), branch->Hook, false,
              FShownRedArrow == AIndex);
}

void TGroupBlock::DrawDiamond(QPainter &APainter) const
{
    const QPoint corners[4] = {FDiamond.Top, FDiamond.Right, FDiamond.Bottom, FDiamond.Left};
    BeginCrisp(APainter);
    SetShapePens(APainter);
    APainter.drawPolygon(corners, 4);
    APainter.restore();
}

void TGroupBlock::PlaceInDiamond()
{
    if (!FStatement)
        return;
    FDiamond = Geometry::DiamondAround(GetDiamondTop(), FStatement->width(), FStatement->height());
    FStatement->move(Geometry::DiamondEditPos(FDiamond, FStatement->width(), FStatement->height()));
}

void TGroupBlock::ExpandFold(bool AResize)
{
    SetChangedProject();
    // The comments lying on the block stay pinned and hidden for as long as it is folded.
    if (FExpanded)
        PinComments();
    FExpanded = !FExpanded;
    SetControlVisible(GetTextControl(), FExpanded);
    if (!FExpanded || FMemoFolder)
        GetMemoEx()->setVisible(!FExpanded);
    SetFoldedControlsVisible(FExpanded);
    for (TBlock *block : GetAllBlocks())
        block->setVisible(FExpanded);

    if (FExpanded) {
        const int foldedWidth = width();
        const int foldedHeight = height();
        RestoreFoldKindParms();
        setMinimumSize(FInitParms.Width, FInitParms.Height);
        SetBounds(x(), y(), FFoldParms.Width, FFoldParms.Height);
        FFoldParms.Width = foldedWidth;
        FFoldParms.Height = foldedHeight;
        BottomHook = FFoldParms.BottomHook;
        TopHook.setX(FFoldParms.TopHook);
        BottomPoint = FFoldParms.BottomPoint;
        Branch->Hook.setX(FFoldParms.BranchPoint.x());
        IPoint = FFoldParms.IPoint;
        PerformRefreshStatements();
    } else {
        const int foldedWidth = FFoldParms.Width;
        const int foldedHeight = FFoldParms.Height;
        FFoldParms.Width = width();
        FFoldParms.Height = height();
        FFoldParms.BottomHook = BottomHook;
        FFoldParms.TopHook = TopHook.x();
        FFoldParms.BottomPoint = BottomPoint;
        FFoldParms.BranchPoint.setX(Branch->Hook.x());
        FFoldParms.IPoint = IPoint;
        SaveFoldKindParms();
        setMinimumSize(140, 54);
        SetBounds(x(), y(), foldedWidth, foldedHeight);
        GetMemoEx()->setGeometry(4, 4, width() - 8, height() - 36);
        BottomHook = width() / 2;
        BottomPoint.setX(width() / 2);
        TopHook.setX(width() / 2);
        BottomPoint.setY(height() - 28);
        IPoint = QPoint(width() / 2 + 30, FMemoFolder->height() + 15);
    }
    if (AResize && FParentBlock)
        FParentBlock->ResizeWithDrawLock();
    // Unpinned after the layout, so that they land relative to where the block is now.
    if (FExpanded)
        UnPinComments();
}

void TGroupBlock::resizeEvent(QResizeEvent *AEvent)
{
    TBlock::resizeEvent(AEvent);
    if (!FExpanded && FMemoFolder)
        FMemoFolder->setGeometry(4, 4, width() - 8, height() - 36);
    // The diamond of a user-resized block follows the new size.
    if (FExpanded)
        PlaceStatement();
}

void TGroupBlock::ChangeColor(TColor AColor)
{
    TBlock::ChangeColor(AColor);
    if (FExpanded) {
        for (TBlock *block : GetAllBlocks())
            block->ChangeColor(AColor);
    }
    if (FMemoFolder) {
        const TColor shapeColor = GSettings->GetShapeColor(shpFolder);
        FMemoFolder->SetBackColor(shapeColor == GSettings->DesktopColor() ? AColor : shapeColor);
    }
}

void TGroupBlock::PopulateComboBoxes()
{
    for (TBlock *block : GetAllBlocks())
        block->PopulateComboBoxes();
}

TErrWarnCount TGroupBlock::CountErrWarn() const
{
    TErrWarnCount result = TBlock::CountErrWarn();
    for (TBlock *block : GetAllBlocks())
        result += block->CountErrWarn();
    return result;
}

bool TGroupBlock::CanInsertReturnBlock() const
{
    if (FRedArrow >= 1) {
        const TBranch *branch = GetBranch(FRedArrow);
        return branch && branch->IsEmpty();
    }
    if (FRedArrow == 0)
        return TBlock::CanInsertReturnBlock();
    return false;
}

void TGroupBlock::SetVisible(bool AVisible, bool)
{
    TBlock::SetVisible(AVisible, FExpanded);
}

void TGroupBlock::CloneFrom(const TBlock *ABlock)
{
    TBlock::CloneFrom(ABlock);
    const auto *source = qobject_cast<const TGroupBlock *>(ABlock);
    if (!source)
        return;
    if (source->FMemoFolder)
        GetMemoEx()->CloneFrom(source->FMemoFolder);
    if (source->FExpanded) {
        FFoldParms.Width = source->FFoldParms.Width;
        FFoldParms.Height = source->FFoldParms.Height;
    } else {
        FExpanded = false;
        FFoldParms = source->FFoldParms;
        setMinimumSize(140, 54);
        SetBounds(x(), y(), source->width(), source->height());
        GetMemoEx()->setGeometry(4, 4, width() - 8, height() - 36);
        BottomHook = width() / 2;
        BottomPoint = QPoint(width() / 2, height() - 28);
        IPoint = QPoint(width() / 2 + 30, FMemoFolder->height() + 15);
        TopHook.setX(width() / 2);
        FMemoFolder->show();
        SetControlVisible(GetTextControl(), false);
        SetFoldedControlsVisible(false);
    }
    for (int i = 1; i < source->FBranchList.size(); ++i) {
        const TBranch *sourceBranch = source->FBranchList[i];
        TBranch *branch = GetBranch(i);
        if (!branch)
            branch = AddBranch(sourceBranch->Hook);
        TBlock *previous = nullptr;
        for (const TBlock *sourceBlock : sourceBranch->Blocks()) {
            TBlock *copy = sourceBlock->Clone(branch);
            if (!copy)
                continue;
            branch->InsertAfter(copy, previous);
            previous = copy;
        }
    }
}

void TGroupBlock::PerformRefreshStatements()
{
    const bool refreshMode = FRefreshMode;
    FRefreshMode = true;
    TBlock::PerformRefreshStatements();
    for (int i = 1; i < FBranchList.size(); ++i) {
        if (FBranchList[i]->Statement)
            FBranchList[i]->Statement->Change();
    }
    QObject *undo = UndoObject();
    for (TBlock *block : GetAllBlocks()) {
        if (block != undo)
            block->PerformRefreshStatements();
    }
    FRefreshMode = refreshMode;
}

TBlock *TGroupBlock::FindSelectedBlock()
{
    if (IsSelected())
        return this;
    if (FExpanded) {
        for (TBlock *block : GetAllBlocks()) {
            if (TBlock *selected = block->FindSelectedBlock())
                return selected;
        }
    }
    return nullptr;
}

bool TGroupBlock::Remove(QTreeWidgetItem *ANode)
{
    if (ANode) {
        QObject *control = ANode->data(0, Qt::UserRole).value<QObject *>();
        if (RemoveBranch(GetBranchIndexByControl(control)))
            return true;
    }
    return TBlock::Remove(ANode);
}

bool TGroupBlock::CanBeFocused() const
{
    return FExpanded && TBlock::CanBeFocused();
}

TBlockParms TGroupBlock::GetBlockParms() const
{
    TBlockParms parms = TBlock::GetBlockParms();
    parms.br = Branch->Hook;
    parms.bh = BottomHook;
    return parms;
}

void TGroupBlock::GenerateTemplateSection(TOutputLines &ALines, const TOutputLines &ATemplate,
                                          const QString &ALangId, int ADeep)
{
    const QString indent = GSettings->IndentString(ADeep);
    const int firstLine = static_cast<int>(ALines.size());
    for (const TOutputLine &line : ATemplate) {
        const qsizetype marker = line.Text.indexOf(QLatin1String("%b"));
        int branchNumber = 0;
        if (marker >= 0) {
            qsizetype pos = marker + 2;
            while (pos < line.Text.size() && line.Text[pos].isDigit() &&
                   line.Text[pos].unicode() < 128) {
                branchNumber = branchNumber * 10 + line.Text[pos].digitValue();
                if (branchNumber > 100000)
                    break;
                ++pos;
            }
        }
        if (marker >= 0 && branchNumber >= 1 && branchNumber < BranchListCount()) {
            if (!ALines.isEmpty() && !ALines.last().Obj)
                ALines.last().Obj = GetBranch(branchNumber);
            int tabs = 0;
            while (tabs < line.Text.size() && line.Text[tabs] == QLatin1Char('\t'))
                ++tabs;
            GenerateNestedCode(ALines, branchNumber, ADeep + tabs, ALangId);
        } else {
            ALines.append(
                {indent + TInfra::ReplaceXMLIndents(line.Text), line.Obj ? line.Obj : this});
        }
    }
    // A branch that gave no code may leave a body the language does not accept empty.
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    if (lang && lang->Hooks.FillEmptyBodies)
        lang->Hooks.FillEmptyBodies(ALines, firstLine);
}

int TGroupBlock::GenerateNestedCode(TOutputLines &ALines, int ABranchInd, int ADeep,
                                    const QString &ALangId)
{
    const TBranch *branch = GetBranch(ABranchInd);
    if (!branch)
        return 0;
    int count = 0;
    for (TBlock *block : branch->Blocks())
        count += block->GenerateCode(ALines, ALangId, ADeep, -1);
    return count;
}

int TGroupBlock::FindLastRow(int AStart, const TOutputLines &ALines) const
{
    int result = TBlock::FindLastRow(AStart, ALines);
    for (int i = 1; i < BranchListCount(); ++i) {
        if (const TBlock *last = GetBranch(i)->Last())
            result = qMax(result, last->FindLastRow(AStart, ALines));
    }
    return result;
}

void TGroupBlock::UnPinComments()
{
    if (FExpanded)
        TBlock::UnPinComments();
}

namespace {

// Whether the document holds the element of this comment already (a comment is written once).
bool CommentAlreadySaved(const QDomElement &ANode, const TComment *AComment)
{
    const QDomNodeList comments =
        ANode.ownerDocument().elementsByTagName(QStringLiteral("comment"));
    for (int i = 0; i < comments.size(); ++i) {
        const QDomElement element = comments.at(i).toElement();
        if (element.attribute(QStringLiteral("ZOrdVal")).toInt() != AComment->GetZOrder())
            continue;
        const QString tab = element.attribute(QStringLiteral("tab"));
        const TBlockTabSheet *page = AComment->Page();
        if ((page && tab == page->Caption()) || (tab.isEmpty() && page && page->IsMain()))
            return true;
    }
    return false;
}

} // namespace

void TGroupBlock::SaveInXML(QDomElement &ANode)
{
    using XMLValues::BoolText;
    TBlock::SaveInXML(ANode);
    const bool pinned = FExpanded && PinComments() > 0;
    if (!FExpanded) {
        ANode.setAttribute(QStringLiteral("h"), FFoldParms.Height);
        ANode.setAttribute(QStringLiteral("w"), FFoldParms.Width);
        ANode.setAttribute(QStringLiteral("bh"), FFoldParms.BottomHook);
    }
    ANode.setAttribute(QStringLiteral("bry"), Branch->Hook.y());
    ANode.setAttribute(QStringLiteral("brx"),
                       FExpanded ? Branch->Hook.x() : FFoldParms.BranchPoint.x());
    ANode.setAttribute(QStringLiteral("fw"), FExpanded ? FFoldParms.Width : width());
    ANode.setAttribute(QStringLiteral("fh"), FExpanded ? FFoldParms.Height : height());
    ANode.setAttribute(QStringLiteral("folded"), BoolText(!FExpanded));
    if (FMemoFolder && !FMemoFolder->Text().isEmpty())
        XMLValues::AppendCDataElement(ANode, QStringLiteral("foldtext"),
                                      XMLValues::EncodeLineBreaks(FMemoFolder->Text()));
    for (TComment *comment : GetPinComments()) {
        if (!CommentAlreadySaved(ANode, comment))
            comment->ExportToXML2(ANode);
    }
    QDomDocument document = ANode.ownerDocument();
    for (int i = 1; i < FBranchList.size(); ++i) {
        const TBranch *branch = FBranchList[i];
        QDomElement branchNode = document.createElement(QStringLiteral("branch"));
        branchNode.setAttribute(QStringLiteral("hash"), branch->GetId());
        if (branch->Statement)
            branchNode.setAttribute(QStringLiteral("bstmnt_hash"), branch->Statement->GetId());
        XMLValues::AppendTextElement(branchNode, QStringLiteral("x"),
                                     QString::number(branch->Hook.x()));
        XMLValues::AppendTextElement(branchNode, QStringLiteral("y"),
                                     QString::number(branch->Hook.y()));
        for (TBlock *block : branch->Blocks()) {
            QDomElement blockNode = document.createElement(QStringLiteral("block"));
            branchNode.appendChild(blockNode);
            block->SaveInXML(blockNode);
        }
        ANode.appendChild(branchNode);
    }
    if (pinned)
        UnPinComments();
}

TError TGroupBlock::GetFromXML(const QDomElement &ANode)
{
    using namespace XMLValues;
    TError result = TBlock::GetFromXML(ANode);
    int k = 1;
    for (QDomElement branchNode = ANode.firstChildElement(QStringLiteral("branch"));
         !branchNode.isNull();
         branchNode = branchNode.nextSiblingElement(QStringLiteral("branch")), ++k) {
        const int hookX = ChildInt(branchNode, QStringLiteral("x"), 0);
        const int hookY = ChildInt(branchNode, QStringLiteral("y"), 0);
        const int id = RequiredId(branchNode, QStringLiteral("hash"));
        const int statementId = OptionalId(branchNode, QStringLiteral("bstmnt_hash"));
        if (TBranch *existing = GetBranch(k)) {
            // A branch made by the constructor takes its stored id when that is free, so that
            // it does not hold an id that a later block of the file was saved with.
            existing->RequestId(id);
            if (existing->Statement && statementId != -1)
                existing->Statement->RequestId(statementId);
        } else {
            AddBranch(QPoint(hookX, hookY), id, statementId);
        }
        const QDomElement firstBlock = branchNode.firstChildElement(QStringLiteral("block"));
        if (!firstBlock.isNull()) {
            TError error = errNone;
            TXMLProcessor::ImportFlowchartFromXML(firstBlock, this, nullptr, k, error);
            if (error != errNone) {
                result = error;
                break;
            }
        }
    }
    const QDomElement foldText = ANode.firstChildElement(QStringLiteral("foldtext"));
    if (!foldText.isNull())
        GetMemoEx()->SetText(DecodeLineBreaks(ElementText(foldText)));
    FFoldParms.Width = RequiredInt(ANode, QStringLiteral("fw"));
    FFoldParms.Height = RequiredInt(ANode, QStringLiteral("fh"));
    if (RequiredBool(ANode, QStringLiteral("folded")))
        ExpandFold(false);
    return result;
}

// ---------------------------------------------------------------------------------------------
// TBranch

TBranch::TBranch(TGroupBlock *AParent, const QPoint &AHook, int AId)
    : Hook(AHook)
    , FParentBlock(AParent)
{
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, AId);
}

TBranch::~TBranch()
{
    const QList<TBlock *> blocks = FBlocks;
    FBlocks.clear();
    for (TBlock *block : blocks)
        delete block;
    delete Statement;
    Statement = nullptr;
    if (TProject *project = TProject::Instance())
        project->UnRegister(this);
}

void TBranch::RequestId(int AId)
{
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, AId);
}

int TBranch::IndexOf(const TBlock *ABlock) const
{
    return static_cast<int>(FBlocks.indexOf(const_cast<TBlock *>(ABlock)));
}

int TBranch::Height() const
{
    int result = 0;
    for (const TBlock *block : FBlocks)
        result += block->height();
    return result;
}

int TBranch::GetMostRight() const
{
    int result = Hook.x();
    for (const TBlock *block : FBlocks)
        result = qMax(result, block->Right());
    return result;
}

void TBranch::InsertAfter(TBlock *ANewBlock, TBlock *ABlock)
{
    // A block is in one branch at one place at most: inserting it again moves it.
    if (TBranch *current = ANewBlock->FParentBranch) {
        const int currentIndex = current->IndexOf(ANewBlock);
        if (currentIndex >= 0)
            current->FBlocks.removeAt(currentIndex);
    }
    const int index = ABlock ? IndexOf(ABlock) : -1;
    FBlocks.insert(index < 0 ? 0 : index + 1, ANewBlock);
    ANewBlock->FParentBranch = this;
    ANewBlock->FParentBlock = FParentBlock;
}

void TBranch::Remove(TBlock *ABlock)
{
    const int index = IndexOf(ABlock);
    if (index < 0)
        return;
    FBlocks.removeAt(index);
    FRemovedBlockIdx = index;
}

void TBranch::Detach(TBlock *ABlock)
{
    const int index = IndexOf(ABlock);
    if (index >= 0)
        FBlocks.removeAt(index);
}

bool TBranch::UndoRemove(TBlock *ABlock)
{
    if (!ABlock || ABlock->ParentBranch() != this || FRemovedBlockIdx < 0)
        return false;
    FBlocks.insert(qMin(FRemovedBlockIdx, Count()), ABlock);
    FRemovedBlockIdx = -1;
    return true;
}

int TBranch::FindInstanceOf(TBlockType AType) const
{
    for (int i = 0; i < FBlocks.size(); ++i) {
        if (FBlocks[i]->BType() == AType)
            return i;
    }
    return -1;
}
