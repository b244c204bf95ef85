/*
 * Lays out, paints, stores and turns into code a choice block whose branches hang side by side
 * below a diamond. Branch indexes tie the methods together: 1 is the default branch and from 2 on
 * a branch carries a value edit, so loops start at 1 for all branches and at 2 for values.
 * ResizeHorz and ResizeVert set the hooks, TopHook and BottomPoint that Paint later draws from,
 * and with AContinue they pass the change on to the parent block. Cloning, loading and saving let
 * TGroupBlock do its part first, then handle the value edits by branch index.
 */
#include "flowchart/Case_Block.h"
#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"
#include "lang/XMLValues.h"
#include <QDomElement>

#include "flowchart/Geometry.h"
#include "flowchart/Statement.h"
#include "services/Settings.h"

#include <QFontMetrics>
#include "services/LocalizationManager.h"
#include <QPainter>

TCaseBlock::TCaseBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TGroupBlock(ABranch, AParms, shpDiamond, yymCase, Qt::AlignHCenter)
{
    FInitParms.Width = 200;
    FInitParms.Height = 131;
    FInitParms.BottomHook = 100;
    FInitParms.BranchPoint.setX(100);
    FInitParms.BottomPoint.setX(100);
    FInitParms.HeightAffix = 32;
    setMinimumSize(FInitParms.Width, FInitParms.Height);
    BottomHook = AParms.bh;
    TopHook = QPoint(AParms.br.x(), 70);
    BottomPoint = QPoint(AParms.br.x(), height() - 31);
    IPoint = QPoint(AParms.br.x() + 30, 50);
    FStatement->EditorAction = [this](TStatement *AEdit) {
        // When case values are parsed, an edit of the selector also runs Change() on the value
        // edits, before the selector itself is updated.
        if (GSettings->ParseCase())
            RevalidateValues(AEdit);
        UpdateEditor(AEdit);
    };
    PlaceInDiamond();
}

// The default size is what ResizeVert gives for branches of height 0: 0 + 131 high, with the
// default hook at y = 99.
TCaseBlock::TCaseBlock(TBranch *ABranch)
    : TCaseBlock(ABranch, TBlockParms(blCase, 0, 0, 200, 131, 100, 99, 100, -1))
{
}

TBlock *TCaseBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TCaseBlock(ABranch, AParms);
}

// The count includes slot 0, so it is 2 once the default branch exists and that branch gets no
// edit. The next one makes it 3 and is the first to get a value edit.
TBranch *TCaseBlock::AddBranch(const QPoint &AHook, int ABranchId, int ABranchTextId)
{
    TBranch *branch = TGroupBlock::AddBranch(AHook, ABranchId, ABranchTextId);
    if (BranchListCount() > 2) {
        auto *edit = new TStatement(this, yymCaseValue, Qt::AlignRight, ABranchTextId);
        edit->resize(edit->width(), LineHeight());
        edit->SetBackColor(FStatement ? FStatement->BackColor()
                                      : GSettings->GetShapeColor(shpDiamond));
        edit->EditorAction = [this](TStatement *AEdit) { UpdateEditor(AEdit); };
        // A branch added while the block is folded keeps its edit hidden; SetFoldedControlsVisible
        // switches it later.
        edit->setVisible(FExpanded);
        branch->Statement = edit;
    }
    return branch;
}

// With a count of 4 (branches 1 to 3), AIndex 2 puts the new branch before the old branch 2, while
// -1, 4 or 9 put it at the end. The result is null for 0 and 1, so the default branch stays first.
TBranch *TCaseBlock::InsertNewBranch(int AIndex)
{
    const int count = BranchListCount();
    if (AIndex >= 0 && AIndex <= 1)
        return nullptr;
    const int position = AIndex < 0 || AIndex > count ? count : AIndex;
    const TBranch *before = GetBranch(position - 1);
    // 60 is the gap ResizeHorz leaves between branches, and height() - 32 is where ResizeVert
    // hooks a branch of height 0.
    const QPoint hook(before->GetMostRight() + 60, height() - 32);
    TBranch *branch = AddBranch(hook);
    // AddBranch appends, so the branch is moved to its place before anything looks it up by index.
    FBranchList.move(FBranchList.size() - 1, position);
    PlaceValueEdit(position);
    ResizeWithDrawLock();
    return branch;
}

// Texts are compared trimmed and case-sensitively: " 1" duplicates "1", and two empty values
// duplicate each other. A control that does not belong to a value branch is never a duplicate.
bool TCaseBlock::IsDuplicatedCase(const QObject *AEdit) const
{
    const auto *edit = qobject_cast<const TStatement *>(AEdit);
    if (!edit || GetBranchIndexByControl(edit) < 2)
        return false;
    const QString text = edit->text().trimmed();
    for (int i = 2; i < BranchListCount(); ++i) {
        const TStatement *other = GetBranch(i)->Statement;
        if (other && other != edit && other->text().trimmed() == text)
            return true;
    }
    return false;
}

QPoint TCaseBlock::GetDiamondTop() const
{
    return QPoint(Branch->Hook.x(), 0);
}

// The edit's place depends on its own hook and that of the branch to its left, so both must be
// final before the call.
void TCaseBlock::PlaceValueEdit(int ABranchIndex)
{
    const TBranch *branch = GetBranch(ABranchIndex);
    const TBranch *previous = GetBranch(ABranchIndex - 1);
    if (!branch || !previous || !branch->Statement)
        return;
    branch->Statement->setGeometry(Geometry::CaseValueEditRect(
        branch->Hook.x(), previous->Hook.x(), TopHook.y(), branch->Statement->height()));
}

void TCaseBlock::PlaceValueEdits()
{
    for (int k = 2; k < BranchListCount(); ++k)
        PlaceValueEdit(k);
}

void TCaseBlock::ResizeHorz(bool AContinue)
{
    // A folded block keeps its own size, but the parent is still laid out when asked.
    if (!FExpanded) {
        if (FParentBlock && AContinue)
            FParentBlock->ResizeHorz(true);
        return;
    }
    BottomHook = Branch->Hook.x();
    int a = 100;
    for (int k = 1; k < BranchListCount(); ++k) {
        TBranch *branch = GetBranch(k);
        branch->Hook.setX(a);
        LinkBranch(branch);
        if (!branch->IsEmpty()) {
            // Blocks reaching left of the branch's start push the hook right by the overhang: with
            // a = 100 and a leftmost edge of 60 the hook moves to 140. The branch is then linked
            // again to bring its blocks along.
            const int m = qMin(a, MostLeft(branch));
            branch->Hook.rx() += a - m;
            LinkBranch(branch);
        }
        PlaceValueEdit(k);
        // BottomHook ends up at the x where the last branch without a return block leaves;
        // branches with one do not count.
        if (branch->FindInstanceOf(blReturn) < 0) {
            const TBlock *last = branch->Last();
            BottomHook = last ? last->Left() + last->BottomPoint.x() : branch->Hook.x();
        }
        a = branch->GetMostRight() + 60;
    }
    TopHook.setX(Branch->Hook.x());
    BottomPoint.setX(Branch->Hook.x());
    // a is already 60 past the last branch, so the block ends 30 to the right of it.
    SetBounds(x(), y(), a - 30, height());
    PlaceStatement();
    if (FParentBlock && AContinue)
        FParentBlock->ResizeHorz(true);
}

void TCaseBlock::ResizeVert(bool AContinue)
{
    if (!FExpanded) {
        if (FParentBlock && AContinue)
            FParentBlock->ResizeVert(true);
        return;
    }
    const TBranch *tallest = Branch;
    for (int k = 2; k < BranchListCount(); ++k) {
        if (GetBranch(k)->Height() > tallest->Height())
            tallest = GetBranch(k);
    }
    const int tallestHeight = tallest->Height();
    SetBounds(x(), y(), width(), tallestHeight + 131);
    for (int k = 1; k < BranchListCount(); ++k) {
        TBranch *branch = GetBranch(k);
        // Shorter branches hang lower so that all end level. With heights 200 and 50 the hooks are
        // at 99 and 249, both ending at 299 in a block 331 high.
        branch->Hook.setY(branch == tallest ? 99 : tallestHeight - branch->Height() + 99);
    }
    BottomPoint.setY(height() - 31);
    LinkBlocks();
    if (FParentBlock && AContinue)
        FParentBlock->ResizeVert(true);
}

// Passing nullptr covers every value edit. One edit's IsDuplicatedCase result depends on the
// others, so a change to one can alter the state of the rest.
void TCaseBlock::RevalidateValues(const QObject *AExcept)
{
    for (int k = 2; k < BranchListCount(); ++k) {
        TStatement *edit = GetBranch(k)->Statement;
        if (edit && edit != AExcept)
            edit->Change();
    }
}

void TCaseBlock::AfterRemovingBranch()
{
    RevalidateValues(nullptr);
    ResizeWithDrawLock();
}

// The red font is the error mark of a value edit; an olive one adds nothing here.
TErrWarnCount TCaseBlock::CountErrWarn() const
{
    TErrWarnCount result = TGroupBlock::CountErrWarn();
    for (int k = 2; k < BranchListCount(); ++k) {
        const TStatement *edit = GetBranch(k)->Statement;
        if (edit && edit->FontColor() == clRed)
            ++result.ErrorCount;
    }
    return result;
}

void TCaseBlock::ChangeColor(TColor AColor)
{
    TGroupBlock::ChangeColor(AColor);
    const TColor shapeColor = GSettings->GetShapeColor(FShape);
    // A shape colour equal to the desktop colour gives way to the block's own new colour.
    const TColor editColor = shapeColor == GSettings->DesktopColor() ? AColor : shapeColor;
    for (int k = 2; k < BranchListCount(); ++k) {
        if (TStatement *edit = GetBranch(k)->Statement)
            edit->SetBackColor(editColor);
    }
}

void TCaseBlock::CloneFrom(const TBlock *ABlock)
{
    TGroupBlock::CloneFrom(ABlock);
    const auto *source = qobject_cast<const TCaseBlock *>(ABlock);
    if (!source)
        return;
    for (int k = 2; k < qMin(BranchListCount(), source->BranchListCount()); ++k) {
        const TStatement *from = source->GetBranch(k)->Statement;
        TStatement *to = GetBranch(k)->Statement;
        if (from && to) {
            to->setText(from->text());
            // isHidden() tells whether the edit itself was hidden; isVisible() would also be false
            // while a parent is not shown.
            to->setVisible(!from->isHidden());
        }
    }
    PlaceValueEdits();
}

// ANodeOffset is 0 for the block itself and otherwise a branch index; the default branch, having
// no edit, gives an empty text. A red or olive value adds the last line of its tooltip.
QString TCaseBlock::GetTreeNodeText(int ANodeOffset) const
{
    if (ANodeOffset == 0)
        return TGroupBlock::GetTreeNodeText(0);
    const TBranch *branch = GetBranch(ANodeOffset);
    if (!branch || !branch->Statement)
        return QString();
    QString text = branch->Statement->text() + QStringLiteral(": ");
    const TColor color = branch->Statement->FontColor();
    if (color == clRed || color == clOlive)
        text +=
            QStringLiteral(" - ") + branch->Statement->toolTip().split(QLatin1Char('\n')).last();
    return text;
}

void TCaseBlock::MoveBranchHooksY(int ADelta)
{
    for (int k = 1; k < BranchListCount(); ++k)
        GetBranch(k)->Hook.ry() += ADelta;
}

void TCaseBlock::SetFoldedControlsVisible(bool AVisible)
{
    for (int k = 2; k < BranchListCount(); ++k) {
        if (TStatement *edit = GetBranch(k)->Statement)
            edit->setVisible(AVisible);
    }
}

QString TCaseBlock::GetDescTemplate(const QString &ALangId) const
{
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    return lang ? lang->CaseOfDescTemplate : QString();
}

// Returns the number of lines inserted, 0 when the block is struck out, the language is unknown or
// it has no block template.
int TCaseBlock::GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep, int AFromLine)
{
    if (IsStruckOut())
        return 0;
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    const QString blockTemplate = GetBlockTemplate(ALangId);
    if (!lang || blockTemplate.isEmpty())
        return 0;
    const QString expression = FStatement->text().trimmed();
    TOutputLines values;
    for (int k = 2; k < BranchListCount(); ++k) {
        TStatement *valueEdit = GetBranch(k)->Statement;
        const bool first = k == 2 && !lang->CaseOfFirstValueTemplate.isEmpty();
        // Lines holding the first value belong to the block when the language has a separate
        // first-value template, otherwise to the value edit.
        QObject *owner = first ? static_cast<QObject *>(this) : valueEdit;
        QString valueTemplate = first ? lang->CaseOfFirstValueTemplate : lang->CaseOfValueTemplate;
        // Value templates name their body %b1; renumbering makes it point at this value's branch,
        // so the branch at index 3 gets %b3.
        valueTemplate.replace(QLatin1String("%b1"), QStringLiteral("%b") + QString::number(k));
        values += TextToLines(valueTemplate);
        const QString value = valueEdit ? valueEdit->text().trimmed() : QString();
        for (TOutputLine &line : values) {
            if (line.Text.contains(QLatin1String("%s1"))) {
                line.Text.replace(QLatin1String("%s1"), value);
                line.Obj = owner;
            }
            line.Text.replace(QLatin1String("%s2"), expression);
        }
    }
    QString filled = blockTemplate;
    // The markers differ by template: here %s1 is the selector and %s2 the value lines, while in a
    // value template %s1 is the value and %s2 the selector. The selector is filled in before the
    // value lines are inserted, so their text is not searched for %s1.
    TOutputLines body = TextToLines(filled.replace(QLatin1String("%s1"), expression));
    InsertTemplateLines(body, QStringLiteral("%s2"), values);
    InsertTemplateLines(body, QStringLiteral("%s3"),
                        DefaultBranch()->IsEmpty() ? QString() : lang->CaseOfDefaultValueTemplate);
    TOutputLines lines;
    GenerateTemplateSection(lines, body, ALangId, ADeep);
    InsertLinesIntoList(ALines, lines, AFromLine);
    return static_cast<int>(lines.size());
}

// Elements are matched to branches by position, so this relies on the base writing its branch
// elements in list order.
void TCaseBlock::SaveInXML(QDomElement &ANode)
{
    TGroupBlock::SaveInXML(ANode);
    int k = 1;
    for (QDomElement branchNode = ANode.firstChildElement(QStringLiteral("branch"));
         !branchNode.isNull();
         branchNode = branchNode.nextSiblingElement(QStringLiteral("branch")), ++k) {
        if (k < 2)
            continue;
        if (const TBranch *branch = GetBranch(k); branch && branch->Statement)
            XMLValues::AppendCDataElement(branchNode, QStringLiteral("value"),
                                          branch->Statement->text());
    }
}

TError TCaseBlock::GetFromXML(const TXMLNode &ANode)
{
    const TError result = TGroupBlock::GetFromXML(ANode);
    // The earlier mode is put back rather than false, so a caller that had already turned it on
    // keeps it.
    const bool refreshMode = FRefreshMode;
    FRefreshMode = true;
    int k = 1;
    for (TXMLNode branchNode = ANode.firstChildElement(QStringLiteral("branch"));
         !branchNode.isNull();
         branchNode = branchNode.nextSiblingElement(QStringLiteral("branch")), ++k) {
        const TXMLNode value = branchNode.firstChildElement(QStringLiteral("value"));
        if (k >= 2 && !value.isNull()) {
            if (TBranch *branch = GetBranch(k); branch && branch->Statement)
                branch->Statement->setText(XMLValues::ElementText(value));
        }
    }
    FRefreshMode = refreshMode;
    PlaceValueEdits();
    return result;
}

void TCaseBlock::Paint(QPainter &APainter)
{
    TGroupBlock::Paint(APainter);
    if (!FExpanded)
        return;
    const TDiamond &d = FDiamond;
    const int hookX = Branch->Hook.x();
    DrawDiamond(APainter);
    DrawLine(APainter, d.Bottom, QPoint(hookX, TopHook.y()));
    const TBranch *lastBranch = GetBranch(BranchListCount() - 1);
    DrawLine(APainter, QPoint(hookX, TopHook.y()), QPoint(lastBranch->Hook.x(), TopHook.y()));
    DrawCaption(APainter, d.Right + QPoint(4, -1),
                i18Manager->GetString(QStringLiteral("CaptionCase")),
                Qt::AlignLeft | Qt::AlignBottom);
    // Every branch that goes on meets the others on one line above the outgoing arrow.
    const int joinY = height() - 16;
    // Starting both ends at BottomPoint makes the joining line reach the outgoing arrow wherever
    // the branches end: exits at 160 and 260 with BottomPoint at 100 give a line from 100 to 260.
    int joinLeft = BottomPoint.x();
    int joinRight = BottomPoint.x();
    for (int k = 1; k < BranchListCount(); ++k) {
        const TBranch *branch = GetBranch(k);
        DrawBranchArrow(APainter, k);
        if (branch->FindInstanceOf(blReturn) >= 0)
            continue;
        const int endX = BranchEndX(branch);
        DrawLine(APainter, QPoint(endX, BranchBottom(branch)), QPoint(endX, joinY));
        joinLeft = qMin(joinLeft, endX);
        joinRight = qMax(joinRight, endX);
    }
    DrawLine(APainter, QPoint(joinLeft, joinY), QPoint(joinRight, joinY));
    DrawBottomArrow(APainter);
    DrawBlockLabel(APainter, QPoint(d.Left.x() - 4, d.Top.y()));
}
