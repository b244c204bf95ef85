#include "flowchart/Comment.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "project/Project.h"
#include "project/XMLValues.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QDomDocument>

TComment::TComment(TBlockTabSheet *APage, int ALeft, int ATop, int AWidth, int AHeight)
    : TMemoEx(APage->Box->Canvas())
    , FPage(APage)
{
    SetBackColor(APage->Box->Color());
    QFont commentFont = font();
    commentFont.setFamily(GSettings->FlowchartFontName());
    commentFont.setPointSize(GSettings->FlowchartFontSize());
    setFont(commentFont);
    SetFontColor(clNavy);
    setMinimumSize(25, 25);
    setGeometry(ALeft, ATop, AWidth, AHeight);
    show();
    if (TProject *project = TProject::Instance())
        project->AddComponent(this);
    connect(this, &QPlainTextEdit::textChanged, this, [] {
        if (TProject *project = TProject::Instance())
            project->SetChanged();
    });
}

TComment *TComment::CreateDefault(TBlockTabSheet *APage)
{
    return new TComment(APage, 20, 20, 150, 50);
}

TComment::~TComment()
{
    hide();
    if (TProject *project = TProject::Instance()) {
        if (project->HeaderComment == this)
            project->HeaderComment = nullptr;
    }
    if (FPage)
        FPage->Box->SetScrollBars();
}

TComment *TComment::Clone(TBlockTabSheet *APage, const QPoint &ATopLeft) const
{
    auto *copy = new TComment(APage, ATopLeft.x(), ATopLeft.y(), width(), height());
    copy->CloneFrom(this);
    return copy;
}

void TComment::SetPage(TBlockTabSheet *APage)
{
    if (!APage || APage == FPage)
        return;
    FPage = APage;
    setParent(APage->Box->Canvas());
    show();
}

bool TComment::IsHeader() const
{
    TProject *project = TProject::Instance();
    return project && project->HeaderComment == this;
}

void TComment::SetIsHeader(bool AValue)
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    if (AValue)
        project->HeaderComment = this;
    else if (project->HeaderComment == this)
        project->HeaderComment = nullptr;
}

QWidget *TComment::GetHandle() const
{
    return isVisible() ? const_cast<TComment *>(this) : nullptr;
}

void TComment::SetZOrder(int AValue)
{
    FZOrder = AValue + 100 * (FPage ? FPage->PageIndex() : 0);
}

void TComment::SetActive(bool AValue)
{
    FActive = AValue;
    setVisible(AValue);
}

void TComment::ExportToXML(QDomElement &ANode)
{
    // Comments over a flowchart are saved with its blocks.
    TProject *project = TProject::Instance();
    if (FPinControl || (project && project->FindMainBlockForControl(this)))
        return;
    ExportToXML2(ANode);
    // Files keep page-level positions relative to the scrolled view.
    if (FPage) {
        QDomElement element = ANode.lastChildElement(QStringLiteral("comment"));
        const QPoint scroll = FPage->Box->ScrollPos();
        element.setAttribute(QStringLiteral("x"), x() - scroll.x());
        element.setAttribute(QStringLiteral("y"), y() - scroll.y());
    }
}

void TComment::ExportToXML2(QDomElement &ANode)
{
    QDomElement element = ANode.ownerDocument().createElement(QStringLiteral("comment"));
    element.appendChild(ANode.ownerDocument().createCDATASection(Text()));
    element.setAttribute(QStringLiteral("x"), x());
    element.setAttribute(QStringLiteral("y"), y());
    element.setAttribute(QStringLiteral("w"), width());
    element.setAttribute(QStringLiteral("h"), height());
    element.setAttribute(QStringLiteral("fontsize"), font().pointSize());
    element.setAttribute(QStringLiteral("v"), XMLValues::BoolText(!isHidden() || FPinControl));
    element.setAttribute(QStringLiteral("ZOrdVal"), FZOrder);
    element.setAttribute(QStringLiteral("isHeader"), XMLValues::BoolText(IsHeader()));
    if (FPage && !FPage->IsMain())
        element.setAttribute(QStringLiteral("tab"), FPage->Caption());
    const int style = TInfra::EncodeFontStyle(font());
    if (style != 0)
        element.setAttribute(QStringLiteral("fontstyle"), style);
    SaveInXML(element);
    ANode.appendChild(element);
}

TError TComment::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    return ImportFromXML(ANode, nullptr);
}

TError TComment::ImportFromXML(const QDomElement &ANode, TBlock *APinControl)
{
    using namespace XMLValues;
    setGeometry(RequiredInt(ANode, QStringLiteral("x")), RequiredInt(ANode, QStringLiteral("y")),
                RequiredInt(ANode, QStringLiteral("w")), RequiredInt(ANode, QStringLiteral("h")));
    const int fontSize = RequiredInt(ANode, QStringLiteral("fontsize"), 0, MaxFontSize);
    QFont commentFont = font();
    if (fontSize >= 8 && fontSize <= 12)
        commentFont.setPointSize(fontSize);
    const int style = OptionalInt(ANode, QStringLiteral("fontstyle"), 0);
    if (style > 0)
        TInfra::DecodeFontStyle(style, commentFont);
    setFont(commentFont);
    const bool visible = RequiredBool(ANode, QStringLiteral("v"));
    FZOrder = RequiredInt(ANode, QStringLiteral("ZOrdVal"));
    SetIsHeader(RequiredBool(ANode, QStringLiteral("isHeader")));
    SetText(ElementText(ANode));
    GetFromXML(ANode);
    FPinControl = APinControl;
    // A pinned comment waits hidden until its block unpins it.
    setVisible(visible && !APinControl);
    return errNone;
}
