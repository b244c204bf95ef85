/*
 * Builds, sizes, paints, saves and generates code for the root block of a flowchart, adding to
 * TGroupBlock what a block lying directly on a page needs. The START and STOP captions set the
 * smallest width, while later resizes follow the branch and end in KeepReachable, which refreshes
 * the page's scroll ranges. UserFunction steers much of the behaviour: the label, the export, the
 * undo object and the code template depend on whether it is null, the main program or a user
 * function. Canvas positions include the page's scroll offset, which is taken off again when the
 * block is saved.
 */
#include "flowchart/Main_Block.h"
#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "flowchart/FlowchartOwner.h"
#include "services/Infrastructure.h"
#include "lang/XMLValues.h"
#include <QDomElement>

#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Geometry.h"
#include "flowchart/Statement.h"
#include "flowchart/XMLProcessor.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>

void TMainBlock::RetranslateLabels()
{
    TGroupBlock::RetranslateLabels();
    FStartLabel = i18Manager->GetString(QStringLiteral("CaptionStart"));
    FStopLabel = i18Manager->GetString(QStringLiteral("CaptionStop"));
}

TMainBlock::TMainBlock(TBlockTabSheet *APage, const TBlockParms &AParms)
    : TGroupBlock(APage->Box->Canvas(), AParms, shpEllipse)
    , FPage(APage)
    , FStartLabel(i18Manager->GetString(QStringLiteral("CaptionStart")))
    , FStopLabel(i18Manager->GetString(QStringLiteral("CaptionStop")))
{
    FColor = APage->Box->Color();
    // The wider ellipse sets the smallest width: half axes of 35 and 30 give max(70, 60) + 40 =
    // 110.
    const int m = qMax(2 * StartHalfAxes().width(), 2 * StopHalfAxes().width()) + 40;
    // A block narrower than its captions need is widened, and its three hooks move together to the
    // new middle. Otherwise the hooks given in the parameters are kept, so an off-centre branch
    // stays where it was.
    if (width() < m) {
        resize(m, height());
        Branch->Hook.setX(m / 2);
        BottomHook = m / 2;
        TopHook.setX(m / 2);
    } else {
        BottomHook = AParms.bh;
        TopHook.setX(AParms.br.x());
    }
    // The initial width and height equal the minimum size set at the end of the constructor, m by
    // 101.
    FInitParms.Width = m;
    FInitParms.Height = 101;
    FInitParms.BottomHook = m / 2;
    FInitParms.BranchPoint.setX(m / 2);
    FInitParms.BottomPoint.setX(-60000);
    FInitParms.P2X = 0;
    FInitParms.HeightAffix = 42;
    BottomPoint.setX(-60000);
    TopHook.setY(TInfra::Scaled(this, 30));
    IPoint = QPoint(Branch->Hook.x() + 30, 35);
    setMinimumSize(m, 101);
}

// The width of 100 is only a starting value: the other constructor widens the block when the
// translated captions need more.
TMainBlock::TMainBlock(TBlockTabSheet *APage, const QPoint &ATopLeft)
    : TMainBlock(APage, TBlockParms(blMain, ATopLeft.x(), ATopLeft.y(), 100, 101, 50, 59, 50, -1))
{
}

// Reads FPage and FStartLabel, so the constructor may call it from its body, once both are
// initialised, but not from the initialiser list before them.
QSize TMainBlock::StartHalfAxes() const
{
    return CaptionHalfAxes(FPage, font(), FStartLabel);
}

QSize TMainBlock::StopHalfAxes() const
{
    return CaptionHalfAxes(FPage, font(), FStopLabel);
}

bool TMainBlock::EndsWithReturn() const
{
    // The result is an index, so 0 counts as found: a flowchart whose first block is a return has
    // no STOP either.
    return Branch->FindInstanceOf(blReturn) >= 0;
}

// Ignores a null page and the current one. Visibility has to be read before the change of parent,
// because Qt hides a widget when setParent is called; the saved flag is then applied to the block
// on its new page.
void TMainBlock::SetPage(TBlockTabSheet *APage)
{
    if (!APage || APage == FPage)
        return;
    // The comments lying on the body travel pinned; those of a hidden body are pinned already.
    const bool visible = !isHidden();
    if (visible)
        PinComments();
    TBlockTabSheet *oldPage = FPage;
    FPage = APage;
    setParent(APage->Box->Canvas());
    setVisible(visible);
    // Relies on the pinning done above: the comments to move are found through the pinned list,
    // and they are released only after both they and the block are on the new page.
    for (TComment *comment : GetPinComments())
        comment->SetPage(APage);
    if (visible)
        UnPinComments();
    // Both pages get new scroll ranges, since one has lost the block and the other has gained it.
    if (oldPage)
        oldPage->Box->SetScrollBars();
    APage->Box->SetScrollBars();
    if (UserFunction)
        Function.SetPageCaption(UserFunction, APage->Caption());
}

// Fits the width to the content, with AMinX as a lower bound. If the branch reaches 270, v is 300:
// an AMinX of 250 gives 300, and an AMinX of 300 gives 305. A label at x 200 that is 150 wide
// raises v to 360. A folded block keeps its width.
void TMainBlock::SetWidth(int AMinX)
{
    if (!FExpanded)
        return;
    int v = Branch->GetMostRight() + 30;
    // The label's place follows the branch just laid out, not where it was last drawn.
    FLabelRect = FunctionLabelRect();
    if (GSettings->ShowFuncLabels() && UserFunction && !FLabelRect.isEmpty())
        v = qMax(v, FLabelRect.x() + FLabelRect.width() + 10);
    SetBounds(x(), y(), AMinX < v ? v : AMinX + 5, height());
}

void TMainBlock::ResizeHorz(bool AContinue)
{
    TGroupBlock::ResizeHorz(AContinue);
    // The same distance of 30 from the hook as in the constructor, repeated here because the base
    // resize can move the hook.
    IPoint.setX(Branch->Hook.x() + 30);
    KeepReachable();
}

void TMainBlock::ResizeVert(bool AContinue)
{
    TGroupBlock::ResizeVert(AContinue);
    KeepReachable();
}

void TMainBlock::KeepReachable()
{
    if (!FPage)
        return;
    FPage->Box->SetScrollBars();
    // Files keep positions relative to the scrolled view; the canvas holds page positions, so
    // "left 0" is the left edge of the view.
    const QPoint scroll = FPage->Box->ScrollPos();
    // A block at x -80 and 100 wide ends near 20, short of 50, so it is brought to the left edge
    // of the view. The vertical test comes second and passes the current x on, so a block lost
    // both ways is corrected in both directions.
    if (Right() < 50)
        MoveTo(scroll.x(), y());
    if (Bottom() < 50)
        MoveTo(x(), scroll.y());
    BringAllToFront();
}

QObject *TMainBlock::GetUndoObject()
{
    return UserFunction ? Function.Object(UserFunction) : this;
}

bool TMainBlock::Remove(QTreeWidgetItem *ANode)
{
    // The function is switched off only once the base class has removed the body; a refused
    // removal leaves it active.
    if (!TGroupBlock::Remove(ANode))
        return false;
    if (UserFunction)
        Function.SetActive(UserFunction, false);
    return true;
}

QString TMainBlock::GetExportFileName() const
{
    return UserFunction ? Function.Name(UserFunction) : QString();
}

TError TMainBlock::ExportToXMLFile(const QString &AFile)
{
    // A function's flowchart is written as its routine, header and all, so that importing the
    // file gives the function back; the main program's flowchart is written as a block.
    if (!UserFunction || Function.IsMain(UserFunction))
        return TGroupBlock::ExportToXMLFile(AFile);
    return TXMLProcessor::ExportToXMLFile(
        [this](QDomElement &ARoot) { Function.ExportToXML(UserFunction, ARoot); }, AFile);
}

bool TMainBlock::CanBeFocusedAsBody() const
{
    if (!UserFunction)
        return true;
    return Function.Active(UserFunction) && Function.BodyVisible(UserFunction);
}

// Walks the nested groups with a list of groups still to visit. The first block without stored
// geometry settles the answer. Otherwise the collected positions decide: three blocks all at (50,
// 60) need a layout, while one moved to (50, 90) makes the count 2 of 3 and the stored layout is
// kept. A single block proves nothing, hence the minimum of two.
bool TMainBlock::NeedsLayout() const
{
    if (!HasStoredGeometry())
        return true;
    QList<const TGroupBlock *> groups{this};
    QList<QPoint> spots;
    while (!groups.isEmpty()) {
        const TGroupBlock *group = groups.takeLast();
        for (const TBlock *block : group->GetAllBlocks()) {
            if (!block->HasStoredGeometry())
                return true;
            spots.append(block->pos());
            if (const auto *inner = qobject_cast<const TGroupBlock *>(block))
                groups.append(inner);
        }
    }
    return spots.size() >= 2 && spots.count(spots.first()) == spots.size();
}

QWidget *TMainBlock::GetHandle() const
{
    // Null while the block is not visible, so callers have to test the result.
    return isVisible() ? const_cast<TMainBlock *>(this) : nullptr;
}

void TMainBlock::BringAllToFront()
{
    // The comments lying in front of the flowchart stay in front of it after any edit.
    BringToFrontWithCommentsInFront();
}

void TMainBlock::SetZOrder(int AValue)
{
    // Leaves a range of 100 for each page: value 3 on the page with index 2 becomes 203. Pages
    // stay apart as long as AValue is from 0 to 99.
    FZOrder = AValue + 100 * (FPage ? FPage->PageIndex() : 0);
}

bool TMainBlock::IsFunctionBody() const
{
    return UserFunction && !Function.IsMain(UserFunction);
}

// Collects the code in a local list, inserts it into ALines at AFromLine and returns the number of
// lines added. An unknown language or an empty template adds nothing and returns 0.
int TMainBlock::GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep, int AFromLine)
{
    TOutputLines lines;
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    // This language gets the code of the nested blocks directly, one level deeper, with no program
    // template around it.
    if (ALangId == QLatin1String("TIBASIC")) {
        GenerateNestedCode(lines, 1, ADeep + 1, ALangId);
    } else if (lang) {
        IFlowchartOwner *project = IFlowchartOwner::Current();
        const bool isFunctionBody = IsFunctionBody();
        TVarDeclareList *variables = project ? project->GlobalVars() : nullptr;
        QString name = ProgramName ? ProgramName() : QString();
        QString bodyTemplate = lang->MainFunctionTemplate;
        // A function body replaces all three inputs: variables, name and template. Without the
        // installed hooks the name stays empty and the variables null, so a section generator must
        // be ready for a null list.
        if (isFunctionBody) {
            variables = BodyVariables ? BodyVariables(this) : nullptr;
            name = BodyName ? BodyName(this) : QString();
            bodyTemplate = GetBlockTemplate(ALangId);
        }
        if (!bodyTemplate.isEmpty()) {
            // The name goes in before the text is split into lines; the placeholders filled below
            // are replaced line by line.
            TOutputLines body = TextToLines(bodyTemplate.replace(QLatin1String("%s1"), name));
            if (!isFunctionBody) {
                // The closing return of the program is left out when the branch already ends with
                // one; the placeholder is then filled with an empty text.
                InsertTemplateLines(body, QStringLiteral("%s3"),
                                    Branch->EndsWithReturn() ? QString()
                                                             : lang->ProgramReturnTemplate);
            }
            TOutputLines varSection;
            // A language without its own generator borrows that of the template language. GInfra
            // needs no test here, because lang can be non-null only when GInfra is.
            const auto &generator = lang->Hooks.VarSectionGenerator
                                        ? lang->Hooks.VarSectionGenerator
                                        : GInfra->TemplateLang()->Hooks.VarSectionGenerator;
            if (generator)
                generator(varSection, variables);
            InsertTemplateLines(body, QStringLiteral("%s2"), varSection);
            GenerateTemplateSection(lines, body, ALangId, ADeep);
        }
    }
    InsertLinesIntoList(ALines, lines, AFromLine);
    return static_cast<int>(lines.size());
}

void TMainBlock::SaveInXML(QDomElement &ANode)
{
    TGroupBlock::SaveInXML(ANode);
    // Files keep positions relative to the scrolled view.
    if (FPage) {
        // Set after the base class has saved, so these values replace any x and y it wrote. A
        // block at x 250 on a view scrolled by 200 is stored at 50.
        const QPoint scroll = FPage->Box->ScrollPos();
        ANode.setAttribute(QStringLiteral("x"), x() - scroll.x());
        ANode.setAttribute(QStringLiteral("y"), y() - scroll.y());
    }
    ANode.setAttribute(QStringLiteral("ZOrdVal"), FZOrder);
    if (FPage && !FPage->IsMain())
        ANode.setAttribute(QStringLiteral("tab"), FPage->Caption());
}

TError TMainBlock::GetFromXML(const TXMLNode &ANode)
{
    const TError result = TGroupBlock::GetFromXML(ANode);
    // Assigned directly and not through SetZOrder: the saved number already contains the page's
    // share, which would otherwise be added twice.
    FZOrder = XMLValues::RequiredInt(ANode, QStringLiteral("ZOrdVal"));
    return result;
}

// An empty text means that no label is shown, and both the layout and the painting rely on that.
// The main program takes its text from the current language, a user function from the installed
// header hook.
QString TMainBlock::FunctionLabelText() const
{
    if (!GSettings->ShowFuncLabels() || !UserFunction || !FExpanded || !GInfra ||
        !GInfra->CurrentLang())
        return QString();
    if (!Function.IsMain(UserFunction))
        return HeaderLabelText ? HeaderLabelText(UserFunction) : QString();
    const auto &mainProgramDesc = GInfra->CurrentHook(&TLangHooks::GetMainProgramDesc);
    return mainProgramDesc ? mainProgramDesc() : QString();
}

QRect TMainBlock::FunctionLabelRect() const
{
    const QString text = FunctionLabelText();
    if (text.isEmpty())
        return QRect();
    // The huge rectangle keeps the measured text from being wrapped, so a header of several lines
    // gets its natural size.
    const QSize size =
        QFontMetrics(font()).boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, text).size();
    QRect rect(QPoint(Branch->Hook.x() + 75, 7), size);
    // Beside the first block when it would cover the label.
    if (const TBlock *first = Branch->First()) {
        // With the hook at 100 the label starts at (175, 7). If it is 32 high it ends at 39; a
        // first block with its top at 40 and right edge at 220 comes within the margin of 5, so
        // the label moves to x 225.
        if (first->Top() - 5 < rect.y() + rect.height() && rect.x() < first->Right() + 5)
            rect.moveLeft(first->Right() + 5);
    }
    return rect;
}

void TMainBlock::DrawLabel()
{
    FLabelRect = FunctionLabelRect();
    update();
}

int TMainBlock::InsertionPointAt(const QPoint &APos) const
{
    return FExpanded ? TGroupBlock::InsertionPointAt(APos) : -1;
}

QSize TMainBlock::GraphicSize()
{
    int right = width();
    int bottom = height();
    for (QWidget *comment : GetExportComments()) {
        if (comment->isHidden())
            continue;
        // Turns the comment's position into one relative to the block, which works because both
        // lie on the same canvas. For a block at x 100, a comment at 350 that is 120 wide reaches
        // 370.
        const QPoint at = comment->pos() - pos();
        right = qMax(right, at.x() + comment->width());
        bottom = qMax(bottom, at.y() + comment->height());
    }
    return QSize(right + 1, bottom + 1);
}

void TMainBlock::Paint(QPainter &APainter)
{
    TGroupBlock::Paint(APainter);
    if (!FExpanded)
        return;
    const int hookX = Branch->Hook.x();
    // Worked out again at each painting, because the hook or the first block may have moved since
    // the last one.
    FLabelRect = FunctionLabelRect();
    if (!FLabelRect.isEmpty()) {
        APainter.save();
        APainter.setFont(font());
        APainter.setPen(ToQColor(clNavy));
        APainter.drawText(FLabelRect, Qt::AlignLeft, FunctionLabelText());
        APainter.restore();
    }
    DrawEllipsedText(APainter, hookX, TopHook.y(), FStartLabel, StartHalfAxes());
    DrawBranchArrow(APainter, 1);
    if (!EndsWithReturn()) {
        const QSize stop = StopHalfAxes();
        // The branch end and the height of the STOP ellipse give its place, so a taller font moves
        // it further down.
        DrawEllipsedText(APainter, BottomHook, BranchBottom(Branch) + 2 * stop.height(), FStopLabel,
                         stop);
    }
}
