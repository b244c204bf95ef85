#include "flowchart/MemoEx.h"

#include "flowchart/Statement.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

TMemoEx::TMemoEx(QWidget *AParent)
    : QPlainTextEdit(AParent)
{
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { UpdateScrolls(); });
    UpdateScrolls();
}

void TMemoEx::SetHasVScroll(bool AValue)
{
    FHasVScroll = AValue;
    UpdateScrolls();
}

void TMemoEx::SetHasHScroll(bool AValue)
{
    FHasHScroll = AValue;
    if (AValue)
        setLineWrapMode(QPlainTextEdit::NoWrap);
    UpdateScrolls();
}

void TMemoEx::SetWordWrap(bool AValue)
{
    setLineWrapMode(AValue ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    if (AValue)
        FHasHScroll = false;
    UpdateScrolls();
}

void TMemoEx::SetAlignment(Qt::Alignment AAlignment)
{
    const int scroll = verticalScrollBar()->value();
    FAlignment = AAlignment;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(AAlignment);
    document()->setDefaultTextOption(option);
    verticalScrollBar()->setValue(scroll);
}

void TMemoEx::SetFontColor(TColor AColor)
{
    FFontColor = AColor;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, ToQColor(AColor));
    setPalette(palette);
}

void TMemoEx::SetBackColor(TColor AColor)
{
    FBackColor = AColor;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, ToQColor(AColor));
    setPalette(palette);
}

void TMemoEx::UpdateScrolls()
{
    // Qt shows a scroll bar as needed; the options decide whether one may appear at all.
    setVerticalScrollBarPolicy(FHasVScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(FHasHScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TMemoEx::CloneFrom(const TMemoEx *AMemo)
{
    if (!AMemo)
        return;
    setVisible(AMemo->isVisibleTo(AMemo->parentWidget()));
    resize(AMemo->size());
    setFont(AMemo->font());
    SetFontColor(AMemo->FFontColor);
    SetText(AMemo->Text());
    SetWordWrap(AMemo->WordWrap());
    SetAlignment(AMemo->FAlignment);
    EditFormWidth = AMemo->EditFormWidth;
    EditFormHeight = AMemo->EditFormHeight;
    FHasVScroll = AMemo->FHasVScroll;
    FHasHScroll = AMemo->FHasHScroll;
    UpdateScrolls();
    verticalScrollBar()->setValue(AMemo->verticalScrollBar()->value());
    horizontalScrollBar()->setValue(AMemo->horizontalScrollBar()->value());
}

void TMemoEx::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QPlainTextEdit::keyPressEvent(AEvent);
}

void TMemoEx::resizeEvent(QResizeEvent *AEvent)
{
    QPlainTextEdit::resizeEvent(AEvent);
    UpdateScrolls();
}
