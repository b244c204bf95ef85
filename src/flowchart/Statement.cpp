#include "flowchart/Statement.h"

#include "flowchart/Base_Block.h"
#include "flowchart/StatementEditor.h"
#include "project/Project.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolTip>

TStatement::TValidator TStatement::Validator;
std::function<void()> TStatement::AfterCheck;

QColor ToQColor(TColor AColor)
{
    const auto value = static_cast<quint32>(AColor);
    if ((value & 0xFF000000u) == 0xFF000000u) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFF) {
        case 5:
            return palette.color(QPalette::Base);
        case 8:
            return palette.color(QPalette::Text);
        case 13:
            return palette.color(QPalette::Highlight);
        case 15:
            return palette.color(QPalette::Button);
        case 17:
            return palette.color(QPalette::Disabled, QPalette::Text);
        case 26:
            return palette.color(QPalette::Link);
        default:
            return palette.color(QPalette::WindowText);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TColor FromQColor(const QColor &AColor)
{
    return static_cast<TColor>(static_cast<quint32>(AColor.red()) |
                               (static_cast<quint32>(AColor.green()) << 8) |
                               (static_cast<quint32>(AColor.blue()) << 16));
}

TStatement::TStatement(QWidget *AParent, TYYMode AParserMode, Qt::Alignment AAlignment, int AId)
    : QWidget(AParent)
    , FParserMode(AParserMode)
    , FAlignment(AAlignment | Qt::AlignVCenter)
{
    FFocusParent = dynamic_cast<IWithFocus *>(AParent);
    FHasFocusParent = FFocusParent != nullptr;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, AId);
    Change();
}

TStatement::~TStatement()
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->Detach();
    if (TProject *project = TProject::Instance())
        project->UnRegister(this);
}

void TStatement::RequestId(int AId)
{
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, AId);
}

void TStatement::SetLRMargins(int ALeft, int ARight)
{
    if (ALeft >= 0)
        FLMargin = ALeft;
    if (ARight >= 0)
        FRMargin = ARight;
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->TakeLook();
    update();
}

void TStatement::setText(const QString &AText)
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this)) {
        // The line edit reports the change back through TakeEditedText.
        editor->setText(AText);
        return;
    }
    if (AText == FText)
        return;
    FText = AText;
    // As a line edit does, a new text puts the caret at its end.
    FCursorPos = static_cast<int>(FText.size());
    FSelStart = -1;
    FSelLength = 0;
    Change();
    emit textChanged(FText);
    update();
}

void TStatement::setAlignment(Qt::Alignment AAlignment)
{
    FAlignment = AAlignment;
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->TakeLook();
    update();
}

int TStatement::cursorPosition() const
{
    if (const TStatementEditor *editor = TStatementEditor::EditorOf(this))
        return editor->cursorPosition();
    return FCursorPos;
}

void TStatement::setCursorPosition(int APosition)
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this)) {
        editor->setCursorPosition(APosition);
        return;
    }
    FCursorPos = qBound(0, APosition, static_cast<int>(FText.size()));
    FSelStart = -1;
    FSelLength = 0;
}

void TStatement::setSelection(int AStart, int ALength)
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this)) {
        editor->setSelection(AStart, ALength);
        return;
    }
    const int size = static_cast<int>(FText.size());
    const int start = qBound(0, AStart, size);
    const int end = qBound(0, AStart + ALength, size);
    FSelStart = qMin(start, end);
    FSelLength = qAbs(end - start);
    FCursorPos = end;
    if (FSelLength == 0)
        FSelStart = -1;
}

void TStatement::selectAll()
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this)) {
        editor->selectAll();
        return;
    }
    setSelection(0, static_cast<int>(FText.size()));
}

void TStatement::deselect()
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this)) {
        editor->deselect();
        return;
    }
    FSelStart = -1;
    FSelLength = 0;
}

int TStatement::selectionStart() const
{
    if (const TStatementEditor *editor = TStatementEditor::EditorOf(this))
        return editor->selectionStart();
    return FSelStart;
}

int TStatement::selectionLength() const
{
    if (const TStatementEditor *editor = TStatementEditor::EditorOf(this))
        return editor->selectionLength();
    return FSelLength;
}

QString TStatement::selectedText() const
{
    if (const TStatementEditor *editor = TStatementEditor::EditorOf(this))
        return editor->selectedText();
    return FSelStart >= 0 ? FText.mid(FSelStart, FSelLength) : QString();
}

void TStatement::SetFontColor(TColor AColor)
{
    if (AColor == FFontColor)
        return;
    FFontColor = AColor;
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->TakeLook();
    update();
}

void TStatement::SetBackColor(TColor AColor)
{
    if (AColor == FBackColor)
        return;
    FBackColor = AColor;
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->TakeLook();
    update();
}

void TStatement::Change()
{
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    const QString text = this->text().trimmed();
    TVerdict verdict = TVerdict::Ok;
    QString message;
    TColor color = GSettings->FontColor();
    if (GSettings->ExecuteParse(FParserMode)) {
        if (!text.isEmpty()) {
            if (Validator && !Validator(this, text, FParserMode, message)) {
                verdict = TVerdict::Invalid;
                color = clRed;
            }
        } else {
            switch (FParserMode) {
            case yymCondition:
                verdict = TVerdict::NoCondition;
                color = clRed;
                break;
            case yymAssign:
                verdict = TVerdict::NoInstruction;
                color = clOlive;
                break;
            case yymFor:
                verdict = TVerdict::NoInteger;
                color = clRed;
                break;
            case yymFuncCall:
                verdict = TVerdict::NoCall;
                color = clOlive;
                break;
            case yymCase:
                verdict = TVerdict::NoCaseExpression;
                color = clRed;
                break;
            default:
                break;
            }
        }
    }
    FVerdict = verdict;
    FMessage = verdict == TVerdict::Invalid ? message : QString();
    SetFontColor(color);
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->setToolTip(Hint());
    if (EditorAction)
        EditorAction(this);
    if (AfterCheck)
        AfterCheck();
}

QString TStatement::Hint() const
{
    const QString text = FText.trimmed();
    const QString lineBreak = QStringLiteral("\n");
    switch (FVerdict) {
    case TVerdict::Ok:
        return i18Manager->GetFormattedString(QStringLiteral("ExpOk"), {text, lineBreak});
    case TVerdict::Invalid:
        return i18Manager->GetFormattedString(QStringLiteral("ExpErr"),
                                              {text, lineBreak, FMessage});
    case TVerdict::NoCondition:
        return i18Manager->GetFormattedString(QStringLiteral("NoCExp"), {lineBreak});
    case TVerdict::NoInstruction:
        return i18Manager->GetFormattedString(QStringLiteral("NoInstr"), {lineBreak});
    case TVerdict::NoInteger:
        return i18Manager->GetFormattedString(
            QStringLiteral("ExpErr"),
            {text, lineBreak, i18Manager->GetString(QStringLiteral("IntReq"))});
    case TVerdict::NoCall:
        return i18Manager->GetFormattedString(QStringLiteral("NoFCall"), {lineBreak});
    case TVerdict::NoCaseExpression:
        return i18Manager->GetFormattedString(QStringLiteral("NoCaseExp"), {lineBreak});
    case TVerdict::Own:
        break;
    }
    return FMessage;
}

void TStatement::setToolTip(const QString &AHint)
{
    FVerdict = TVerdict::Own;
    FMessage = AHint;
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->setToolTip(AHint);
}

void TStatement::BeginEdit(Qt::FocusReason AReason)
{
    TStatementEditor *editor = TStatementEditor::EditorOf(this);
    if (!editor) {
        editor = TStatementEditor::Instance();
        editor->Attach(this);
    }
    if (!editor->hasFocus())
        editor->FocusFor(AReason);
}

void TStatement::EndEdit()
{
    if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
        editor->Detach();
}

bool TStatement::IsEditing() const
{
    return TStatementEditor::EditorOf(this) != nullptr;
}

QLineEdit *TStatement::Edit() const
{
    return TStatementEditor::EditorOf(this);
}

void TStatement::TakeEditedText(const QString &AText)
{
    if (AText == FText)
        return;
    FText = AText;
    Change();
    emit textChanged(FText);
}

void TStatement::TakeEditedCaret(int APosition, int ASelStart, int ASelLength)
{
    FCursorPos = APosition;
    FSelStart = ASelLength > 0 ? ASelStart : -1;
    FSelLength = ASelLength;
}

bool TStatement::RetrieveFocus(TFocusInfo &AInfo)
{
    if (!FFocusParent)
        return false;
    if (!AInfo.FocusEdit)
        AInfo.FocusEdit = this;
    return FFocusParent->RetrieveFocus(AInfo);
}

bool TStatement::CanBeFocused() const
{
    return FFocusParent && FFocusParent->CanBeFocused();
}

TColor TStatement::GetFocusColor() const
{
    return FFocusParent ? FFocusParent->GetFocusColor() : FFontColor;
}

bool TStatement::Remove(QTreeWidgetItem *ANode)
{
    return FFocusParent && FFocusParent->Remove(ANode);
}

bool TStatement::CanRemove() const
{
    return FFocusParent && FFocusParent->CanRemove();
}

bool TStatement::IsBoldDesc() const
{
    return FFocusParent && FFocusParent->IsBoldDesc();
}

QString TStatement::GetTreeNodeText(int ANodeOffset) const
{
    return FFocusParent ? FFocusParent->GetTreeNodeText(ANodeOffset) : FText;
}

bool TStatement::event(QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::ToolTip:
        QToolTip::showText(static_cast<QHelpEvent *>(AEvent)->globalPos(), Hint(), this);
        return true;
    case QEvent::Move:
    case QEvent::Resize:
        if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
            editor->setGeometry(geometry());
        break;
    case QEvent::Hide:
        EndEdit();
        break;
    case QEvent::Enter:
        // The text cursor is set on the first visit only: a cursor of its own costs every
        // statement a block of widget data.
        if (!testAttribute(Qt::WA_SetCursor))
            setCursor(Qt::IBeamCursor);
        // Onto the statement is off its block.
        if (auto *block = qobject_cast<TBlock *>(parentWidget()))
            block->ControlEntered();
        break;
    case QEvent::FontChange:
        if (TStatementEditor *editor = TStatementEditor::EditorOf(this))
            editor->TakeLook();
        break;
    default:
        break;
    }
    return QWidget::event(AEvent);
}

void TStatement::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(FBackColor));
    if (FText.isEmpty())
        return;
    // The text where the line edit shows it: inside the margins and its own 2-pixel inset.
    const QRect area = rect().adjusted(FLMargin + TStatementEditor::TextInset, 0,
                                       -(FRMargin + TStatementEditor::TextInset), 0);
    painter.setPen(ToQColor(FFontColor));
    const Qt::Alignment horizontal = FAlignment & Qt::AlignHorizontal_Mask;
    const int textWidth = fontMetrics().horizontalAdvance(FText);
    // A text wider than the statement shows its beginning.
    const Qt::Alignment shown =
        textWidth > area.width() ? Qt::Alignment(Qt::AlignLeft) : horizontal;
    painter.drawText(area, static_cast<int>(shown | Qt::AlignVCenter | Qt::TextSingleLine), FText);
}

void TStatement::focusInEvent(QFocusEvent *AEvent)
{
    QWidget::focusInEvent(AEvent);
    BeginEdit(AEvent->reason());
}

void TStatement::keyPressEvent(QKeyEvent *AEvent)
{
    BeginEdit();
    ForwardToEdit(AEvent);
}

void TStatement::inputMethodEvent(QInputMethodEvent *AEvent)
{
    BeginEdit();
    ForwardToEdit(AEvent);
}

void TStatement::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(AEvent);
        return;
    }
    BeginEdit(Qt::MouseFocusReason);
    ForwardToEdit(AEvent);
}

void TStatement::mouseMoveEvent(QMouseEvent *AEvent)
{
    // The press that attached the line edit left the mouse with the statement: a drag
    // selects in the line edit.
    if (IsEditing() && (AEvent->buttons() & Qt::LeftButton))
        ForwardToEdit(AEvent);
    else
        QWidget::mouseMoveEvent(AEvent);
}

void TStatement::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (IsEditing() && AEvent->button() == Qt::LeftButton)
        ForwardToEdit(AEvent);
    else
        QWidget::mouseReleaseEvent(AEvent);
}

void TStatement::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    BeginEdit(Qt::MouseFocusReason);
    ForwardToEdit(AEvent);
}

void TStatement::contextMenuEvent(QContextMenuEvent *AEvent)
{
    BeginEdit(Qt::MouseFocusReason);
    ForwardToEdit(AEvent);
}

void TStatement::ForwardToEdit(QEvent *AEvent)
{
    TStatementEditor *editor = TStatementEditor::EditorOf(this);
    if (!editor)
        return;
    // The line edit covers the statement exactly, so positions need no mapping.
    QCoreApplication::sendEvent(editor, AEvent);
}
