#include "flowchart/ForDo_Block.h"

#include "codegen/LangDefinition.h"
#include "flowchart/Geometry.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

namespace {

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
    FInitParms.Width = 246;
    FInitParms.Height = 91;
    FInitParms.BottomHook = 123;
    FInitParms.BranchPoint.setX(123);
    FInitParms.BottomPoint.setX(235);
    FInitParms.HeightAffix = 22;
    setMinimumSize(FInitParms.Width, FInitParms.Height);
    BottomHook = AParms.bh;
    TopHook = QPoint(AParms.br.x(), 39);
    BottomPoint = QPoint(width() - 11, 20);
    IPoint = QPoint(AParms.br.x() + 30, 39);

    const TColor shapeColor = GSettings->GetShapeColor(shpRoadSign);
    const auto makeEdit = [this, shapeColor] {
        auto *edit = new TStatement(this, yymFor, Qt::AlignLeft);
        edit->resize(30, LineHeight());
        edit->SetBackColor(shapeColor);
        edit->EditorAction = [this](TStatement *AEdit) { EditChanged(AEdit); };
        return edit;
    };
    edtStart = makeEdit();
    edtStop = makeEdit();
    edtVar = new QLineEdit(this);
    edtVar->setFrame(false);
    edtVar->resize(30, LineHeight());
    edtVar->setReadOnly(ForDoVarList());
    edtVar->installEventFilter(this);
    connect(edtVar, &QLineEdit::textChanged, this, [this] { VarChanged(); });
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

QComboBox *TForDoBlock::VarList()
{
    if (!cbVar) {
        cbVar = new QComboBox(this);
        cbVar->hide();
        cbVar->setGeometry(FVarListRect);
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

void TForDoBlock::SetDescOrder(bool AValue)
{
    if (AValue == FDescOrder)
        return;
    FDescOrder = AValue;
    update();
    UpdateEditor(edtStart);
}

bool TForDoBlock::AutoSize(QWidget *AEdit, const QString &AText)
{
    const int newWidth = qMax(30, QFontMetrics(AEdit->font()).horizontalAdvance(AText));
    if (newWidth == AEdit->width())
        return false;
    AEdit->resize(newWidth, AEdit->height());
    return true;
}

void TForDoBlock::LayoutEdits()
{
    if (!FIsInitialized)
        return;
    const QFontMetrics metrics(font());
    const int y0 = edtStart->height() / 2 + 16;
    const int captionWidth = metrics.horizontalAdvance(FForLabel);
    FCaptionRect =
        QRect(Branch->Hook.x() - 97, y0 - metrics.height(), captionWidth, metrics.height());
    const int captionRight = FCaptionRect.x() + FCaptionRect.width();
    FVarListRect = QRect(captionRight + 1, 34 - y0, edtVar->width() + 5, edtVar->height() + 8);
    if (cbVar)
        cbVar->setGeometry(FVarListRect);
    edtVar->move(FVarListRect.x() + 4, 38 - y0);
    const QString varString = CurrentLang() ? CurrentLang()->ForDoVarString : QStringLiteral("=");
    FVarStringRect = QRect(edtVar->x() + edtVar->width() + 3, 38 - y0,
                           metrics.horizontalAdvance(varString), edtVar->height());
    edtStart->move(FVarStringRect.x() + FVarStringRect.width() + 4, 38 - y0);
    FDirectionRect = QRect(edtStart->x() + edtStart->width() + 3, 38 - y0,
                           metrics.horizontalAdvance(DirectionText()), edtStart->height());
    edtStop->move(FDirectionRect.x() + FDirectionRect.width() + 4, 38 - y0);
    const int stopRight = edtStop->x() + edtStop->width();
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

void TForDoBlock::VarChanged()
{
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    const QString text = edtVar->text().trimmed();
    const QString lineBreak = QStringLiteral("\n");
    TColor color = GSettings->FontColor();
    QString hint = i18Manager->GetFormattedString(QStringLiteral("ExpOk"), {text, lineBreak});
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
    QPalette palette = edtVar->palette();
    palette.setColor(QPalette::Text, ToQColor(color));
    edtVar->setPalette(palette);
    edtVar->setProperty("fontColor", color);
    edtVar->setToolTip(hint);
    if (AutoSize(edtVar, edtVar->text()))
        LayoutEdits();
}

void TForDoBlock::VarChosen()
{
    cbVar->hide();
    edtVar->show();
    if (cbVar->currentText() != edtVar->text())
        edtVar->setText(cbVar->currentText());
    UpdateEditor(edtVar);
}

bool TForDoBlock::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == edtVar && AEvent->type() == QEvent::MouseButtonPress && ForDoVarList()) {
        edtVar->hide();
        VarList()->show();
        cbVar->showPopup();
        return true;
    }
    return TGroupBlock::eventFilter(AWatched, AEvent);
}

void TForDoBlock::PopulateComboBoxes()
{
    TGroupBlock::PopulateComboBoxes();
    if (!ForDoVarList())
        return;
    VarList()->clear();
    if (LoopVarList)
        cbVar->addItems(LoopVarList(this));
    cbVar->setCurrentIndex(cbVar->findText(edtVar->text()));
}

QWidget *TForDoBlock::GetTextControl() const
{
    if (edtStart->FontColor() == clRed)
        return edtStart;
    if (edtVar->property("fontColor").toInt() == clRed)
        return edtVar;
    return edtStop;
}

TErrWarnCount TForDoBlock::CountErrWarn() const
{
    TErrWarnCount result = TGroupBlock::CountErrWarn();
    const QWidget *counted = GetTextControl();
    if (edtStart != counted && edtStart->FontColor() == clRed)
        ++result.ErrorCount;
    if (edtStop != counted && edtStop->FontColor() == clRed)
        ++result.ErrorCount;
    if (edtVar != counted && edtVar->property("fontColor").toInt() == clRed)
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
    const bool refreshMode = FRefreshMode;
    FRefreshMode = true;
    RunChecks();
    TGroupBlock::PerformRefreshStatements();
    FRefreshMode = refreshMode;
}

void TForDoBlock::CloneFrom(const TBlock *ABlock)
{
    TGroupBlock::CloneFrom(ABlock);
    const auto *source = qobject_cast<const TForDoBlock *>(ABlock);
    if (!source)
        return;
    edtStart->setText(source->edtStart->text());
    edtStop->setText(source->edtStop->text());
    edtVar->setText(source->edtVar->text());
    if (source->cbVar) {
        VarList()->clear();
        for (int i = 0; i < source->cbVar->count(); ++i)
            cbVar->addItem(source->cbVar->itemText(i));
        cbVar->setCurrentIndex(source->cbVar->currentIndex());
    }
    FDescOrder = source->FDescOrder;
    if (!source->Expanded())
        SetFoldedControlsVisible(false);
    LayoutEdits();
    RunChecks();
}

void TForDoBlock::ChangeColor(TColor AColor)
{
    TGroupBlock::ChangeColor(AColor);
    const TColor shapeColor = GSettings->GetShapeColor(shpRoadSign);
    const TColor editColor = shapeColor == GSettings->DesktopColor() ? AColor : shapeColor;
    edtStart->SetBackColor(editColor);
    edtStop->SetBackColor(editColor);
}

void TForDoBlock::SetFoldedControlsVisible(bool AVisible)
{
    edtStart->setVisible(AVisible);
    edtStop->setVisible(AVisible);
    edtVar->setVisible(AVisible);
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
    const int loopY = height() - 11;
    DrawPolyline(APainter, {QPoint(BottomHook, BranchBottom(Branch)), QPoint(BottomHook, loopY),
                            QPoint(5, loopY), QPoint(5, middle)});
    DrawArrow(APainter, QPoint(5, middle), QPoint(signLeft, middle));
    DrawBlockLabel(APainter, QPoint(signLeft - 4, signBottom + 2));
}
