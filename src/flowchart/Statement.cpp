#include "flowchart/Statement.h"

#include "project/Project.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

TStatement::TValidator TStatement::Validator;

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
    : QLineEdit(AParent)
    , FParserMode(AParserMode)
{
    FFocusParent = dynamic_cast<IWithFocus *>(AParent);
    FHasFocusParent = FFocusParent != nullptr;
    setAlignment(AAlignment | Qt::AlignVCenter);
    setFrame(false);
    if (TProject *project = TProject::Instance())
        FId = project->Register(this, AId);
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    Change();
}

TStatement::~TStatement()
{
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
    setTextMargins(FLMargin, 0, FRMargin, 0);
}

void TStatement::SetFontColor(TColor AColor)
{
    if (AColor == FFontColor)
        return;
    FFontColor = AColor;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, ToQColor(AColor));
    setPalette(palette);
}

void TStatement::SetBackColor(TColor AColor)
{
    FBackColor = AColor;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, ToQColor(AColor));
    setPalette(palette);
}

void TStatement::Change()
{
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    const QString text = this->text().trimmed();
    const QString lineBreak = QStringLiteral("\n");
    QString hint = i18Manager->GetFormattedString(QStringLiteral("ExpOk"), {text, lineBreak});
    TColor color = GSettings->FontColor();
    if (GSettings->ExecuteParse(FParserMode)) {
        if (!text.isEmpty()) {
            QString message;
            if (Validator && !Validator(this, text, FParserMode, message)) {
                hint = i18Manager->GetFormattedString(QStringLiteral("ExpErr"),
                                                      {text, lineBreak, message});
                color = clRed;
            }
        } else {
            switch (FParserMode) {
            case yymCondition:
                hint = i18Manager->GetFormattedString(QStringLiteral("NoCExp"), {lineBreak});
                color = clRed;
                break;
            case yymAssign:
                hint = i18Manager->GetFormattedString(QStringLiteral("NoInstr"), {lineBreak});
                color = clOlive;
                break;
            case yymFor:
                hint = i18Manager->GetFormattedString(
                    QStringLiteral("ExpErr"),
                    {text, lineBreak, i18Manager->GetString(QStringLiteral("IntReq"))});
                color = clRed;
                break;
            case yymFuncCall:
                hint = i18Manager->GetFormattedString(QStringLiteral("NoFCall"), {lineBreak});
                color = clOlive;
                break;
            case yymCase:
                hint = i18Manager->GetFormattedString(QStringLiteral("NoCaseExp"), {lineBreak});
                color = clRed;
                break;
            default:
                break;
            }
        }
    }
    setToolTip(hint);
    SetFontColor(color);
    if (EditorAction)
        EditorAction(this);
}

void TStatement::focusInEvent(QFocusEvent *AEvent)
{
    QLineEdit::focusInEvent(AEvent);
    if (EditorAction)
        EditorAction(this);
}

void TStatement::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(AEvent);
}

void TStatement::mousePressEvent(QMouseEvent *AEvent)
{
    QLineEdit::mousePressEvent(AEvent);
}
