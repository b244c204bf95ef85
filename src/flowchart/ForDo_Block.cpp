/*
 * Draws, edits, saves and generates code for a counting loop: a road sign holding the variable,
 * start and stop edits and a direction mark, with the body below. Typing reaches EditChanged or
 * VarChanged, which fit the edit to its text, run LayoutEdits if its width changed and keep the
 * code editor in step. LayoutEdits stores the rectangles that Paint and the variable list rely on,
 * so it must follow a change of text or caption. Red font colour doubles as the error state read
 * by GetTextControl and CountErrWarn. Python 3 and Java headers are built in code here, other
 * languages' from templates.
 */
#include "flowchart/ForDo_Block.h"
#include "lang/CodeLines.h"
#include "lang/XMLValues.h"
#include <QDomElement>

#include "lang/LangDefinition.h"
#include "flowchart/Geometry.h"
#include "flowchart/Statement.h"
#include "flowchart/FlowchartOwner.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Null before the infrastructure exists, so callers test the result or fall back to "=" as the
// assignment text.
const TLangDefinition *CurrentLang()
{
    return GInfra ? GInfra->CurrentLang() : nullptr;
}

} // namespace

TForDoBlock::TForDoBlock(TBranch *ABranch, const TBlockParms &AParms)
    : TGroupBlock(ABranch, AParms, shpRoadSign, yymUndefined, Qt::AlignLeft)
    , FForLabel(i18Manager->GetString(QStringLiteral("CaptionFor")))
{
    FreeStatement();
    // These match the sizes of the default constructor. LayoutEdits later replaces Width and the x
    // of BottomPoint with values that follow the edits.
    FInitParms.Width = 246;
    FInitParms.Height = 91;
    FInitParms.BottomHook = 123;
    FInitParms.BranchPoint.setX(123);
    FInitParms.BottomPoint.setX(235);
    FInitParms.HeightAffix = 22;
    setMinimumSize(FInitParms.Width, FInitParms.Height);
    BottomHook = AParms.bh;
    // The 39 is also the bottom of the sign: Paint takes signBottom from TopHook.y().
    TopHook = QPoint(AParms.br.x(), 39);
    BottomPoint = QPoint(width() - 11, 20);
    IPoint = QPoint(AParms.br.x() + 30, 39);

    const TColor shapeColor = GSettings->GetShapeColor(shpRoadSign);
    const auto makeEdit = [this, shapeColor] {
        auto *edit = new TStatement(this, yymFor, Qt::AlignLeft);
        edit->resize(30, LineHeight());
        edit->SetBackColor(shapeColor);
        // Start and stop share EditChanged, which returns at once until FIsInitialized is set, so
        // an edit that reports a change during construction does no harm.
        edit->EditorAction = [this](TStatement *AEdit) { EditChanged(AEdit); };
        return edit;
    };
    edtStart = makeEdit();
    edtStop = makeEdit();
    // The loop variable: a statement of its own check, on the default edit colours.
    edtVar = new TStatement(this, yymUndefined, Qt::AlignLeft);
    edtVar->resize(30, LineHeight());
    edtVar->SetBackColor(clWindow);
    // Where the language offers a list of loop variables, the name is picked from it and cannot be
    // typed.
    edtVar->setReadOnly(ForDoVarList());
    edtVar->EditorAction = [this](TStatement *) { VarChanged(); };
    // Set once all three edits exist, because LayoutEdits reads each of them. VarChanged comes
    // after the first layout and repeats it if the variable's width changes.
    FIsInitialized = true;
    LayoutEdits();
    VarChanged();
}

TForDoBlock::TForDoBlock(TBranch *ABranch)
    : TForDoBlock(ABranch, TBlockParms(blFor, 0, 0, 246, 91, 123, 69, 123, -1))
{
}

TBlock *TForDoBlock::NewInstance(TBranch *ABranch, const TBlockParms &AParms) const
{
    return new TForDoBlock(ABranch, AParms);
}

// Made on first need. LayoutEdits moves the list just when it exists, so a new one has to take its
// place from the last stored FVarListRect.
QComboBox *TForDoBlock::VarList()
{
    if (!cbVar) {
        cbVar = new QComboBox(this);
        cbVar->hide();
        cbVar->setGeometry(FVarListRect);
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // filling or loading the list does not run VarChosen.
        connect(cbVar, &QComboBox::activated, this, [this] { VarChosen(); });
    }
    return cbVar;
}

bool TForDoBlock::ForDoVarList() const
{
    const TLangDefinition *lang = CurrentLang();
    return lang && lang->ForDoVarList;
}

QString TForDoBlock::DirectionText() const
{
    return FDescOrder ? QStringLiteral("\u00AB") : QStringLiteral("\u00BB");
}

// An unchanged value returns early, so the project is not marked as changed for nothing. One
// UpdateEditor call on the start edit is enough here, as the three edits and the direction belong
// to one loop header.
void TForDoBlock::SetDescOrder(bool AValue)
{
    if (AValue == FDescOrder)
        return;
    FDescOrder = AValue;
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        project->SetChanged();
    update();
    UpdateEditor(edtStart);
}

// Fits the edit to AText but not below 30 pixels, and returns whether the width changed, which
// tells the caller to lay out again. Text 12 pixels wide in an edit already 30 wide gives false.
bool TForDoBlock::AutoSize(QObject *AEdit, const QString &AText)
{
    const int newWidth = qMax(30, QFontMetrics(font()).horizontalAdvance(AText));
    if (auto *statement = qobject_cast<TStatement *>(AEdit)) {
        if (newWidth == statement->width())
            return false;
        statement->resize(newWidth, statement->height());
        return true;
    }
    auto *edit = qobject_cast<QWidget *>(AEdit);
    if (!edit || newWidth == edit->width())
        return false;
    edit->resize(newWidth, edit->height());
    return true;
}

// Places the parts from left to right, each starting from the right end of the one before:
// caption, variable, assignment text, start, direction mark, stop. The order of the steps matters,
// since each reads the position just set.
void TForDoBlock::LayoutEdits()
{
    if (!FIsInitialized)
        return;
    const QFontMetrics metrics(font());
    // Keeps the edits centred on y = 22 whatever their height: 20 high gives y0 = 26 and a top of
    // 38 - 26 = 12, while 30 high gives y0 = 31 and a top of 7.
    const int y0 = edtStart->height() / 2 + 16;
    const int captionWidth = metrics.horizontalAdvance(FForLabel);
    FCaptionRect =
        QRect(Branch->Hook.x() - 97, y0 - metrics.height(), captionWidth, metrics.height());
    const int captionRight = FCaptionRect.x() + FCaptionRect.width();
    FVarListRect = QRect(captionRight + 1, 34 - y0, edtVar->width() + 5, edtVar->height() + 8);
    if (cbVar)
        cbVar->setGeometry(FVarListRect);
    edtVar->move(FVarListRect.x() + 4, 38 - y0);
    // Paint picks its text by the same rule, so the width measured here fits what is drawn.
    const QString varString = CurrentLang() ? CurrentLang()->ForDoVarString : QStringLiteral("=");
    FVarStringRect = QRect(edtVar->x() + edtVar->width() + 3, 38 - y0,
                           metrics.horizontalAdvance(varString), edtVar->height());
    edtStart->move(FVarStringRect.x() + FVarStringRect.width() + 4, 38 - y0);
    FDirectionRect = QRect(edtStart->x() + edtStart->width() + 3, 38 - y0,
                           metrics.horizontalAdvance(DirectionText()), edtStart->height());
    edtStop->move(FDirectionRect.x() + FDirectionRect.width() + 4, 38 - y0);
    const int stopRight = edtStop->x() + edtStop->width();
    // A stop edit ending at 164 gives width 246 and exit 235, the constructor's starting values.
    // The exit stays 11 pixels inside the right edge, as in SetWidth, so the two offsets must
    // change together.
    FInitParms.Width = stopRight + 82;
    FInitParms.BottomPoint.setX(stopRight + 71);
}

void TForDoBlock::EditChanged(TStatement *AEdit)
{
    if (!FIsInitialized)
        return;
    if (AutoSize(AEdit, AEdit->text()))
        LayoutEdits();
    UpdateEditor(AEdit);
}

// Marks the project as changed, then shows the state of the variable through its font colour and
// hint. With ParseFor off the name is not checked and keeps the normal colour; with it on, an
// unset IsValidLoopVar counts as invalid.
void TForDoBlock::VarChanged()
{
    if (IFlowchartOwner *project = IFlowchartOwner::Current())
        project->SetChanged();
    const QString text = edtVar->text().trimmed();
    const QString lineBreak = QStringLiteral("\n");
    TColor color = GSettings->FontColor();
    QString hint = i18Manager->GetFormattedString(QStringLiteral("ExpOk"), {text, lineBreak});
    // With a variable list, VarChosen updates the code editor itself once the new name is in the
    // edit.
    if (!ForDoVarList())
        UpdateEditor(edtVar);
    if (GSettings->ParseFor()) {
        const bool valid = IsValidLoopVar && IsValidLoopVar(this, text);
        if (!valid) {
            color = clRed;
            hint =
                text.isEmpty()
                    ? i18Manager->GetFormattedString(QStringLiteral("NoCVar"), {lineBreak})
                    : i18Manager->GetFormattedString(QStringLiteral("BadCVar"), {text, lineBreak});
        }
    }
    edtVar->SetFontColor(color);
    edtVar->setToolTip(hint);
    // The untrimmed text is measured, so spaces typed at the ends still fit in the edit.
    if (AutoSize(edtVar, edtVar->text()))
        LayoutEdits();
}

// Ends what mousePressEvent began: the list gives its place back to the edit, which holds the name
// that is drawn, saved and generated.
void TForDoBlock::VarChosen()
{
    cbVar->hide();
    edtVar->show();
    if (cbVar->currentText() != edtVar->text())
        edtVar->setText(cbVar->currentText());
    UpdateEditor(edtVar);
}

void TForDoBlock::mousePressEvent(QMouseEvent *AEvent)
{
    // With the language's list of loop variables, a click on the variable opens the list.
    if (AEvent->button() == Qt::LeftButton && !FromStatementEditor && ForDoVarList() &&
        TStatement::At(this, AEvent->position().toPoint()) == edtVar) {
        edtVar->hide();
        // VarList() makes the list if needed, so cbVar can be used directly on the next line.
        VarList()->show();
        cbVar->showPopup();
        return;
    }
    TGroupBlock::mousePressEvent(AEvent);
}

void TForDoBlock::PopulateComboBoxes()
{
    TGroupBlock::PopulateComboBoxes();
    if (!ForDoVarList())
        return;
    VarList()->clear();
    if (LoopVarList)
        cbVar->addItems(LoopVarList(this));
    // A name missing from the list gives index -1, which leaves the list with no selection while
    // edtVar keeps its text.
    cbVar->setCurrentIndex(cbVar->findText(edtVar->text()));
}

// Gives the first edit in error, start before variable. The stop edit is the answer both when it
// is the one in error and when nothing is.
QObject *TForDoBlock::GetTextControl() const
{
    if (edtStart->FontColor() == clRed)
        return edtStart;
    if (edtVar->FontColor() == clRed)
        return edtVar;
    return edtStop;
}

// Adds the red edits other than the one GetTextControl returns, which is left to the base count so
// that it is not counted twice. With start and variable both red, GetTextControl gives start and
// just the variable adds one here.
TErrWarnCount TForDoBlock::CountErrWarn() const
{
    TErrWarnCount result = TGroupBlock::CountErrWarn();
    const QObject *counted = GetTextControl();
    if (edtStart != counted && edtStart->FontColor() == clRed)
        ++result.ErrorCount;
    if (edtStop != counted && edtStop->FontColor() == clRed)
        ++result.ErrorCount;
    if (edtVar != counted && edtVar->FontColor() == clRed)
        ++result.ErrorCount;
    return result;
}

void TForDoBlock::RunChecks()
{
    edtStart->Change();
    edtStop->Change();
    VarChanged();
}

void TForDoBlock::PerformRefreshStatements()
{
    // The old mode is put back at the end, so a pass started within another refresh does not end
    // the outer one.
    const bool refreshMode = FRefreshMode;
    FRefreshMode = true;
    // A language change runs this pass: the variable is chosen from a list or typed.
    edtVar->setReadOnly(ForDoVarList());
    RunChecks();
    TGroupBlock::PerformRefreshStatements();
    FRefreshMode = refreshMode;
}

// A source of another type gets just the base copy. Otherwise the texts, list and direction are
// copied first, because the layout and checks at the end work from them.
void TForDoBlock::CloneFrom(const TBlock *ABlock)
{
    TGroupBlock::CloneFrom(ABlock);
    const auto *source = qobject_cast<const TForDoBlock *>(ABlock);
    if (!source)
        return;
    edtStart->setText(source->edtStart->text());
    edtStop->setText(source->edtStop->text());
    edtVar->setText(source->edtVar->text());
    // The list is copied just when the source has made one; otherwise it is still made on first
    // need.
    if (source->cbVar) {
        VarList()->clear();
        for (int i = 0; i < source->cbVar->count(); ++i)
            cbVar->addItem(source->cbVar->itemText(i));
        cbVar->setCurrentIndex(source->cbVar->currentIndex());
    }
    FDescOrder = source->FDescOrder;
    // The copy's edits start out visible, so those of a folded source have to be hidden here.
    if (!source->Expanded())
        SetFoldedControlsVisible(false);
    LayoutEdits();
    RunChecks();
}

void TForDoBlock::ChangeColor(TColor AColor)
{
    TGroupBlock::ChangeColor(AColor);
    const TColor shapeColor = GSettings->GetShapeColor(shpRoadSign);
    // The edits take the shape's colour, or the block's own when the shape colour equals the
    // desktop colour. The variable edit is left out and keeps clWindow.
    const TColor editColor = shapeColor == GSettings->DesktopColor() ? AColor : shapeColor;
    edtStart->SetBackColor(editColor);
    edtStop->SetBackColor(editColor);
}

void TForDoBlock::SetFoldedControlsVisible(bool AVisible)
{
    edtStart->setVisible(AVisible);
    edtStop->setVisible(AVisible);
    edtVar->setVisible(AVisible);
    // The list is hidden with the edits but not shown again with them, since a click on the
    // variable is what opens it.
    if (!AVisible && cbVar)
        cbVar->hide();
}

void TForDoBlock::SetWidth(int AMinX)
{
    SetBounds(x(), y(), Geometry::LoopWidth(FInitParms.Width, AMinX), height());
    BottomPoint.setX(width() - 11);
}

void TForDoBlock::ResizeHorz(bool AContinue)
{
    // Passing false holds back the parent until the edits are laid out; it is then resized below,
    // if asked for, from this block's final state. ResizeVert follows the same order.
    TGroupBlock::ResizeHorz(false);
    LayoutEdits();
    if (FParentBlock && AContinue)
        FParentBlock->ResizeHorz(true);
}

void TForDoBlock::ResizeVert(bool AContinue)
{
    TGroupBlock::ResizeVert(false);
    LayoutEdits();
    if (FParentBlock && AContinue)
        FParentBlock->ResizeVert(true);
}

QString TForDoBlock::GetDescTemplate(const QString &ALangId) const
{
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    return lang ? lang->ForDoDescTemplate : QString();
}

// Builds the loop header for Python 3 or Java from the trimmed texts, without indentation. Any
// other language gets an empty string.
QString TForDoBlock::FillCodedTemplate(const QString &ALangId) const
{
    const QString var = edtVar->text().trimmed();
    const QString start = edtStart->text().trimmed();
    const QString stop = edtStop->text().trimmed();
    if (ALangId == QLatin1String("Python 3")) {
        const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
        QString result = QStringLiteral("for ") + var + QLatin1Char(' ') +
                         (lang ? lang->ForDoVarString : QStringLiteral("=")) + QLatin1Char(' ');
        // The stop value is not reached, either way; a stop text with a comma gives the step
        // itself ("0, -2"), and a count from 0 up needs no start.
        const bool givesStep = stop.contains(QLatin1Char(','));
        // Start 0 and stop 10 going up give "range(10):", start 10 and stop 0 going down give
        // "range(10, 0, -1):", and start 0 with stop "10, 2" gives "range(0, 10, 2):". With no
        // stop, a start of 5 gives "range(5):", while a start of "items" is looped over directly
        // as "items:".
        if (!stop.isEmpty() && !start.isEmpty() && !FDescOrder && !givesStep &&
            start == QLatin1String("0"))
            result += QStringLiteral("range(") + stop + QStringLiteral("):");
        else if (!stop.isEmpty() && !start.isEmpty())
            result += QStringLiteral("range(") + start + QStringLiteral(", ") + stop +
                      (FDescOrder && !givesStep ? QStringLiteral(", -1") : QString()) +
                      QStringLiteral("):");
        else if (!stop.isEmpty())
            result += QStringLiteral("range(") + stop + QStringLiteral("):");
        else if (IsIntegerLiteral(start))
            result += QStringLiteral("range(") + start + QStringLiteral("):");
        else
            result += start + QLatin1Char(':');
        return result;
    }
    if (ALangId == QLatin1String("Java")) {
        // No stop value means a loop over a collection: variable "String s" and start "names" give
        // "for (String s : names) {".
        if (stop.isEmpty())
            return QStringLiteral("for (") + var + QStringLiteral(" : ") + start +
                   QStringLiteral(") {");
        // The variable may carry its type, which belongs in the first part alone: "int i" from 0
        // to 9 gives "for (int i = 0; i <= 9; i++) {". Unlike in Python, the stop value is
        // reached.
        const QStringList words = var.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString name = words.isEmpty() ? var : words.last();
        // One arg call with all the texts fills the places in a single pass, so a typed "n %2" is
        // not taken for a place of its own. Chained calls would lose this.
        return QStringLiteral("for (%1 = %2; %3 %4 %5; %6%7) {")
            .arg(var, start, name, FDescOrder ? QStringLiteral(">=") : QStringLiteral("<="), stop,
                 name, FDescOrder ? QStringLiteral("--") : QStringLiteral("++"));
    }
    return QString();
}

// Takes ATemplate if given, else the first line of the block template that holds %s1, else the
// coded header. For example "%s1 := %s2 %s4 %s3" with i, 1, 10 and a ForDoAsc1 of "to" gives "i :=
// 1 to 10".
QString TForDoBlock::FillTemplate(const QString &ALangId, const QString &ATemplate) const
{
    QString chosen = ATemplate;
    if (chosen.isEmpty()) {
        const QString blockTemplate = GetBlockTemplate(ALangId);
        for (const TOutputLine &line : TextToLines(blockTemplate)) {
            if (line.Text.contains(QLatin1String("%s1"))) {
                chosen = line.Text;
                break;
            }
        }
    }
    if (chosen.isEmpty())
        return FillCodedTemplate(ALangId);
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangId) : nullptr;
    chosen.replace(QLatin1String("%s1"), edtVar->text().trimmed());
    chosen.replace(QLatin1String("%s2"), edtStart->text().trimmed());
    chosen.replace(QLatin1String("%s3"), edtStop->text().trimmed());
    // Without a language definition, %s4 and %s5 stay in the text as they are.
    if (lang) {
        chosen.replace(QLatin1String("%s4"), FDescOrder ? lang->ForDoDesc1 : lang->ForDoAsc1);
        chosen.replace(QLatin1String("%s5"), FDescOrder ? lang->ForDoDesc2 : lang->ForDoAsc2);
    }
    return chosen;
}

int TForDoBlock::GenerateCode(TOutputLines &ALines, const QString &ALangId, int ADeep,
                              int AFromLine)
{
    if (IsStruckOut())
        return 0;
    // Rows are gathered apart and inserted at AFromLine in one go, so the returned size counts
    // this block's rows and not those already in ALines.
    TOutputLines lines;
    const bool python = ALangId == QLatin1String("Python 3");
    const bool java = ALangId == QLatin1String("Java");
    if (python || java) {
        const QString indent = GSettings->IndentString(ADeep);
        lines.append({indent + FillCodedTemplate(ALangId), this});
        // A Python loop needs a statement in its body, as the language's other templates give.
        if (GenerateNestedCode(lines, 1, ADeep + 1, ALangId) == 0 && python)
            lines.append({GSettings->IndentString(ADeep + 1) + QStringLiteral("pass"), this});
        if (java)
            lines.append({indent + QLatin1Char('}'), this});
    } else {
        // Every placeholder of the whole template is filled, not only the first line.
        const QString blockTemplate = GetBlockTemplate(ALangId);
        // A language without a block template adds no rows, and the method returns 0.
        if (!blockTemplate.isEmpty()) {
            const QString text = FillTemplate(ALangId, blockTemplate);
            if (!text.isEmpty())
                GenerateTemplateSection(lines, text, ALangId, ADeep);
        }
    }
    InsertLinesIntoList(ALines, lines, AFromLine);
    return static_cast<int>(lines.size());
}

void TForDoBlock::SaveInXML(QDomElement &ANode)
{
    TGroupBlock::SaveInXML(ANode);
    using XMLValues::AppendTextElement;
    // Copies, because replace() changes the string it is called on. Spaces are written as "#", so
    // "n - 1" is stored as "n#-#1" and GetFromXML turns it back.
    QString start = edtStart->text();
    QString stop = edtStop->text();
    AppendTextElement(ANode, QStringLiteral("i_var"), edtVar->text());
    AppendTextElement(ANode, QStringLiteral("init_val"),
                      start.replace(QLatin1Char(' '), QLatin1Char('#')));
    AppendTextElement(ANode, QStringLiteral("end_val"),
                      stop.replace(QLatin1Char(' '), QLatin1Char('#')));
    ANode.setAttribute(QStringLiteral("order"),
                       FDescOrder ? QStringLiteral("ordDesc") : QStringLiteral("ordAsc"));
}

TError TForDoBlock::GetFromXML(const TXMLNode &ANode)
{
    const TError result = TGroupBlock::GetFromXML(ANode);
    const bool refreshMode = FRefreshMode;
    // Refresh mode covers the setting of the texts; it is put back before the layout and checks,
    // which then run once on the complete set of values.
    FRefreshMode = true;
    const QString var = ANode.firstChildElement(QStringLiteral("i_var")).text();
    if (cbVar) {
        cbVar->setCurrentIndex(cbVar->findText(var));
    }
    edtVar->setText(var);
    edtStart->setText(ANode.firstChildElement(QStringLiteral("init_val"))
                          .text()
                          .replace(QLatin1Char('#'), QLatin1Char(' ')));
    edtStop->setText(ANode.firstChildElement(QStringLiteral("end_val"))
                         .text()
                         .replace(QLatin1Char('#'), QLatin1Char(' ')));
    // Any value other than "ordDesc" is read as ascending.
    FDescOrder =
        XMLValues::RequiredString(ANode, QStringLiteral("order")) == QLatin1String("ordDesc");
    FRefreshMode = refreshMode;
    LayoutEdits();
    RunChecks();
    return result;
}

// A folded block is left to the base painting. Otherwise the sign is drawn from the rectangles and
// edit positions of the last LayoutEdits.
void TForDoBlock::Paint(QPainter &APainter)
{
    TGroupBlock::Paint(APainter);
    if (!FExpanded)
        return;
    // The road sign around the captions and edits points to the exit on the right.
    const int signTop = 1;
    const int signBottom = TopHook.y();
    const int middle = (signTop + signBottom) / 2;
    const int signLeft = FCaptionRect.x() - 6;
    const int signRight = edtStop->x() + edtStop->width() + 6;
    // The tip stands out by half the sign's height, which gives slopes of 45 degrees: from 1 to 39
    // the middle is 20 and the tip lies 19 pixels right of signRight.
    const int tipX = signRight + (signBottom - signTop) / 2;
    const QPoint sign[5] = {QPoint(signLeft, signTop), QPoint(signRight, signTop),
                            QPoint(tipX, middle), QPoint(signRight, signBottom),
                            QPoint(signLeft, signBottom)};
    BeginCrisp(APainter);
    SetShapePens(APainter);
    APainter.drawPolygon(sign, 5);
    APainter.restore();
    DrawCaption(APainter, FCaptionRect.topLeft(), FForLabel);
    const QString varString = CurrentLang() ? CurrentLang()->ForDoVarString : QStringLiteral("=");
    DrawCaption(APainter, QPoint(FVarStringRect.x(), FVarStringRect.center().y()), varString,
                Qt::AlignLeft | Qt::AlignVCenter);
    DrawCaption(APainter, QPoint(FDirectionRect.x(), FDirectionRect.center().y()), DirectionText(),
                Qt::AlignLeft | Qt::AlignVCenter);
    // Out on the right; the body below; back from its end to the sign on the left.
    DrawPolyline(APainter, {QPoint(tipX, middle), QPoint(BottomPoint.x(), middle), BottomPoint});
    DrawBottomArrow(APainter);
    DrawBranchArrow(APainter, 1);
    // The way back runs below the body, 11 pixels above the block's lower edge, then up the left
    // side at x = 5 to the sign's middle.
    const int loopY = height() - 11;
    DrawPolyline(APainter, {QPoint(BottomHook, BranchBottom(Branch)), QPoint(BottomHook, loopY),
                            QPoint(5, loopY), QPoint(5, middle)});
    DrawArrow(APainter, QPoint(5, middle), QPoint(signLeft, middle));
    DrawBlockLabel(APainter, QPoint(signLeft - 4, signBottom + 2));
}

void TForDoBlock::RetranslateLabels()
{
    TGroupBlock::RetranslateLabels();
    FForLabel = i18Manager->GetString(QStringLiteral("CaptionFor"));
    // The new caption may have another width, and everything to its right is placed from its end.
    LayoutEdits();
}
