/*
 * Extends the plain text edit so that a text set while the memo is hidden costs no layout until it
 * is needed. SetText then keeps the text and its scroll position aside, Text and ScrollPos answer
 * from there, and FillDocument moves both into the document when the memo is shown, painted or
 * edited through its own methods. Settings travel between the widget and XML through TMemoOptions,
 * whose setters, like the memo's, switch word wrap off when a horizontal scroll bar is turned on
 * and the other way round. Mouse presses and the context menu also involve the parent block.
 */
#include "flowchart/MemoEx.h"

#include "flowchart/Base_Block.h"
#include "flowchart/Statement.h"
#include "lang/XMLValues.h"

#include <QDomElement>
#include <QFontMetrics>

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

#include <algorithm>
#include <climits>
#include <utility>

TMemoEx::TMemoEx(QWidget *AParent)
    : QPlainTextEdit(AParent)
{
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { UpdateScrolls(); });
    // The edit's own slots bypass the memo: a text they put into the document replaces one kept
    // aside. Format changes leave an empty document empty.
    connect(QPlainTextEdit::document(), &QTextDocument::contentsChange, this,
            [this](int, int ARemoved, int AAdded) {
                // FFilling marks the memo's own changes. It is needed besides the signal blockers,
                // because those silence the memo and not its document, whose contentsChange still
                // arrives here.
                if (FTextPending && !FFilling &&
                    (ARemoved != AAdded || !QPlainTextEdit::document()->isEmpty())) {
                    FTextPending = false;
                    FPendingText = QString();
                    FPendingScroll = QPoint();
                }
            });
    UpdateScrolls();
}

// Counts characters between white space, line breaks included: "ab cde f" gives 3, and an empty
// text gives 0.
qsizetype LongestUnspacedRun(const QString &AText)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar character : AText) {
        run = character.isSpace() ? 0 : run + 1;
        longest = qMax(longest, run);
    }
    return longest;
}

namespace {

// Far longer than any word that fits a line.
constexpr qsizetype LongestWord = 10000;

} // namespace

// A run of exactly 10000 characters still wraps at words; one more switches to wrapping anywhere.
// It is const because FillDocument, itself const, calls it.
void TMemoEx::ChooseWrapFor(const QString &AText) const
{
    const QTextOption::WrapMode mode = LongestUnspacedRun(AText) > LongestWord
                                           ? QTextOption::WrapAnywhere
                                           : QTextOption::WrapAtWordBoundaryOrAnywhere;
    // Setting a wrap mode can lay the text out again, so an unchanged mode is left alone.
    if (wordWrapMode() != mode)
        const_cast<TMemoEx *>(this)->setWordWrapMode(mode);
}

void TMemoEx::insertFromMimeData(const QMimeData *ASource)
{
    // The mode is set before the insertion, so the long run is laid out in the cheaper way from
    // the start. Pasting never switches back to word wrapping; the next text set as a whole
    // chooses the mode afresh.
    if (ASource && ASource->hasText() && LongestUnspacedRun(ASource->text()) > LongestWord)
        setWordWrapMode(QTextOption::WrapAnywhere);
    QPlainTextEdit::insertFromMimeData(ASource);
}

// Reading a text kept aside does not move it into the document, so saving or copying a hidden memo
// stays cheap.
QString TMemoEx::Text() const
{
    return FTextPending ? FPendingText : QPlainTextEdit::toPlainText();
}

void TMemoEx::SetText(const QString &AText)
{
    QTextDocument *textDocument = QPlainTextEdit::document();
    // Also false when the memo itself is shown but a parent is hidden, so the memos of a hidden
    // body keep their texts aside.
    if (isVisible()) {
        FTextPending = false;
        FPendingText = QString();
        ChooseWrapFor(AText);
        // Through the document: the edit would also place its cursor in view, which lays a long
        // line out once more.
        textDocument->setPlainText(AText);
        return;
    }
    // The old text must go, or the document would hold one text while Text returns another. The
    // signal is blocked so that listeners hear of one change, at the end, and not of a passing
    // empty text.
    if (!textDocument->isEmpty()) {
        const QSignalBlocker blocker(this);
        FFilling = true;
        textDocument->clear();
        FFilling = false;
    }
    // The pending state is complete before the signal goes out, so a listener that calls Text gets
    // the new text.
    FPendingText = AText;
    FTextPending = true;
    FPendingScroll = QPoint();
    // Those who follow the text learn of the change as if the document had taken it.
    emit textChanged();
}

// Moves the kept text into the document; without one it does nothing, so callers need not check.
// It is const because reading methods such as document and textCursor depend on it.
void TMemoEx::FillDocument() const
{
    if (!FTextPending)
        return;
    // Text, scroll position and flag are taken out before the document is touched. A call that
    // comes back here during the fill finds nothing pending and returns.
    const QString text = std::exchange(FPendingText, QString());
    const QPoint scroll = FPendingScroll;
    FTextPending = false;
    FPendingScroll = QPoint();
    {
        // The text is the one announced when it was set: no second change.
        const QSignalBlocker blocker(const_cast<TMemoEx *>(this));
        FFilling = true;
        ChooseWrapFor(text);
        QPlainTextEdit::document()->setPlainText(text);
        FFilling = false;
    }
    // Scrolling comes after the text, because a scroll bar limits its value to its range and an
    // empty document has next to none.
    horizontalScrollBar()->setValue(scroll.x());
    verticalScrollBar()->setValue(scroll.y());
}

QPoint TMemoEx::ScrollPos() const
{
    if (FTextPending)
        return FPendingScroll;
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TMemoEx::SetScrollPos(const QPoint &APos)
{
    if (FTextPending) {
        // Kept as given; the limits of the scroll bars apply only when FillDocument hands it over.
        FPendingScroll = APos;
        return;
    }
    horizontalScrollBar()->setValue(APos.x());
    verticalScrollBar()->setValue(APos.y());
}

// Hides the method of the same name in QPlainTextEdit, which is not virtual. A call through a base
// class pointer therefore skips the fill; the same holds for the cursor, insert, append and select
// methods below.
QTextDocument *TMemoEx::document() const
{
    FillDocument();
    return QPlainTextEdit::document();
}

QTextCursor TMemoEx::textCursor() const
{
    FillDocument();
    return QPlainTextEdit::textCursor();
}

void TMemoEx::setTextCursor(const QTextCursor &ACursor)
{
    FillDocument();
    QPlainTextEdit::setTextCursor(ACursor);
}

void TMemoEx::insertPlainText(const QString &AText)
{
    FillDocument();
    QPlainTextEdit::insertPlainText(AText);
}

void TMemoEx::appendPlainText(const QString &AText)
{
    FillDocument();
    QPlainTextEdit::appendPlainText(AText);
}

void TMemoEx::selectAll()
{
    FillDocument();
    QPlainTextEdit::selectAll();
}

void TMemoEx::showEvent(QShowEvent *AEvent)
{
    // Filled before the base class handles the event, so the memo first appears with its text and
    // scroll position.
    FillDocument();
    QPlainTextEdit::showEvent(AEvent);
}

void TMemoEx::paintEvent(QPaintEvent *AEvent)
{
    // A memo drawn while hidden, into a picture of its block.
    FillDocument();
    QPlainTextEdit::paintEvent(AEvent);
}

void TMemoEx::SetHasVScroll(bool AValue)
{
    FHasVScroll = AValue;
    UpdateScrolls();
}

// Turning the bar on ends word wrap, since wrapped lines leave nothing to scroll. Turning it off
// does not bring word wrap back.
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
    FAlignment = AAlignment;
    // The option outlives the document's text, so a text kept aside stays aside.
    QTextDocument *textDocument = QPlainTextEdit::document();
    QTextOption option = textDocument->defaultTextOption();
    // A new option lays the whole text out again, which a long text feels.
    if (option.alignment() == AAlignment)
        return;
    // The new layout may move the view. The line at the top is put back, while the horizontal
    // position stays as the layout left it, because it depends on the alignment. With a text kept
    // aside both calls use the kept position.
    const QPoint scroll = ScrollPos();
    option.setAlignment(AAlignment);
    textDocument->setDefaultTextOption(option);
    SetScrollPos(QPoint(ScrollPos().x(), scroll.y()));
}

void TMemoEx::SetFontColor(TColor AColor)
{
    // The colour is kept beside the palette so that CloneFrom can pass it on in its original form.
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
    // Asks whether the source is hidden in its own right. A plain isVisible would also be false
    // when just its page is not showing, and the copy would then stay hidden for good.
    setVisible(AMemo->isVisibleTo(AMemo->parentWidget()));
    resize(AMemo->size());
    setFont(AMemo->font());
    SetFontColor(AMemo->FFontColor);
    SetText(AMemo->Text());
    SetWordWrap(AMemo->WordWrap());
    SetAlignment(AMemo->FAlignment);
    EditFormWidth = AMemo->EditFormWidth;
    EditFormHeight = AMemo->EditFormHeight;
    // Copied after SetWordWrap, which clears the horizontal flag when wrapping is on, and written
    // straight to the fields, so UpdateScrolls has to follow.
    FHasVScroll = AMemo->FHasVScroll;
    FHasHScroll = AMemo->FHasHScroll;
    UpdateScrolls();
    // Comes last, since text, font and wrapping all change how far the memo can scroll.
    SetScrollPos(AMemo->ScrollPos());
}

void TMemoEx::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->matches(QKeySequence::SelectAll)) {
        // Handled here so that the memo's own selectAll runs, which fills the document first.
        selectAll();
        return;
    }
    QPlainTextEdit::keyPressEvent(AEvent);
    const int key = AEvent->key();
    // Told after the base class has handled the key, so the listener finds the caret in its new
    // place.
    if (CaretMovedByUser &&
        (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down))
        CaretMovedByUser();
}

void TMemoEx::mousePressEvent(QMouseEvent *AEvent)
{
    QPlainTextEdit::mousePressEvent(AEvent);
    if (AEvent->button() == Qt::LeftButton && CaretMovedByUser)
        CaretMovedByUser();
    if (AEvent->button() == Qt::LeftButton) {
        // Sent once, in the parent's coordinates, rather than left to propagate when ignored.
        AEvent->accept();
        PassPressToParent(AEvent);
    }
}

void TMemoEx::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    if (DoubleClickSelectsAll && AEvent->button() == Qt::LeftButton) {
        selectAll();
        AEvent->accept();
        return;
    }
    // Without the option, a double click keeps its usual meaning of selecting a word.
    QPlainTextEdit::mouseDoubleClickEvent(AEvent);
}

void TMemoEx::PassPressToParent(const QMouseEvent *AEvent)
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    // The event's position is the viewport's; the parent wants its own.
    const QPointF local = viewport()->mapTo(parent, AEvent->position().toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, local, AEvent->globalPosition(), AEvent->button(),
                      AEvent->buttons(), AEvent->modifiers());
    // Delivered before the call returns, so the event can live on the stack.
    QCoreApplication::sendEvent(parent, &press);
}

void TMemoEx::resizeEvent(QResizeEvent *AEvent)
{
    QPlainTextEdit::resizeEvent(AEvent);
    UpdateScrolls();
}

namespace {

QString AlignmentName(Qt::Alignment AAlignment)
{
    // Right is tested before centre, and anything else, such as justified text, is saved as left.
    if (AAlignment & Qt::AlignRight)
        return QStringLiteral("taRightJustify");
    if (AAlignment & Qt::AlignHCenter)
        return QStringLiteral("taCenter");
    return QStringLiteral("taLeftJustify");
}

// Reverses AlignmentName. A missing or unknown name gives left, so reading does not fail on it.
Qt::Alignment AlignmentFromName(const QString &AName)
{
    if (AName == QLatin1String("taRightJustify"))
        return Qt::AlignRight;
    if (AName == QLatin1String("taCenter"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

} // namespace

void TMemoOptions::SetHasHScroll(bool AValue)
{
    HasHScroll = AValue;
    if (AValue)
        WordWrap = false;
}

void TMemoOptions::SetWordWrap(bool AValue)
{
    WordWrap = AValue;
    if (AValue)
        HasHScroll = false;
}

void TMemoOptions::SaveInXML(QDomElement &ANode, const QFont &AFont) const
{
    using XMLValues::BoolText;
    ANode.setAttribute(QStringLiteral("memW"), EditFormWidth);
    ANode.setAttribute(QStringLiteral("memH"), EditFormHeight);
    ANode.setAttribute(QStringLiteral("mem_vscroll"), BoolText(HasVScroll));
    ANode.setAttribute(QStringLiteral("mem_hscroll"), BoolText(HasHScroll));
    ANode.setAttribute(QStringLiteral("mem_wordwrap"), BoolText(WordWrap));
    ANode.setAttribute(QStringLiteral("mem_align"), AlignmentName(Alignment));
    // The horizontal position is stored in average characters, not pixels: 38 pixels at 7 per
    // character become column 5, which reads back as 35. The lower limit of 1 prevents a division
    // by zero. Positions of 0 are not written, and reading takes a missing one as 0.
    const int charWidth = qMax(1, QFontMetrics(AFont).averageCharWidth());
    const int column = Scroll.x() / charWidth;
    if (column > 0)
        ANode.setAttribute(QStringLiteral("mem_hscroll_pos"), column);
    const int line = Scroll.y();
    if (line > 0)
        ANode.setAttribute(QStringLiteral("mem_vscroll_pos"), line);
}

void TMemoOptions::GetFromXML(const TXMLNode &ANode, const QFont &AFont)
{
    using namespace XMLValues;
    EditFormWidth = RequiredInt(ANode, QStringLiteral("memW"));
    EditFormHeight = RequiredInt(ANode, QStringLiteral("memH"));
    const bool vertical = RequiredBool(ANode, QStringLiteral("mem_vscroll"));
    const bool horizontal = RequiredBool(ANode, QStringLiteral("mem_hscroll"));
    const bool wordWrap = RequiredBool(ANode, QStringLiteral("mem_wordwrap"));
    HasVScroll = vertical;
    SetWordWrap(wordWrap);
    // Word wrap wins when a file has both switched on. Without the extra test this call would turn
    // off the wrapping just set.
    SetHasHScroll(horizontal && !wordWrap);
    Alignment = AlignmentFromName(ANode.attribute(QStringLiteral("mem_align")));
    const int charWidth = qMax(1, QFontMetrics(AFont).averageCharWidth());
    // Stored in characters; a wide font must not carry the pixel offset past an int.
    const qint64 offset =
        qint64(OptionalInt(ANode, QStringLiteral("mem_hscroll_pos"), 0)) * charWidth;
    // The product is formed in 64 bits and then limited: 400000000 columns of 8 pixels would be
    // 3200000000, beyond the int maximum of 2147483647.
    Scroll = QPoint(int(std::clamp<qint64>(offset, INT_MIN, INT_MAX)),
                    OptionalInt(ANode, QStringLiteral("mem_vscroll_pos"), 0));
}

TMemoOptions TMemoEx::Options() const
{
    TMemoOptions options;
    options.HasVScroll = FHasVScroll;
    options.HasHScroll = FHasHScroll;
    options.WordWrap = WordWrap();
    options.Alignment = FAlignment;
    options.EditFormWidth = EditFormWidth;
    options.EditFormHeight = EditFormHeight;
    // Read through ScrollPos, so taking the options of a hidden memo leaves its text aside.
    options.Scroll = ScrollPos();
    return options;
}

void TMemoEx::SetOptions(const TMemoOptions &AOptions)
{
    EditFormWidth = AOptions.EditFormWidth;
    EditFormHeight = AOptions.EditFormHeight;
    FHasVScroll = AOptions.HasVScroll;
    SetWordWrap(AOptions.WordWrap);
    // Runs after SetWordWrap, so if both options are on, the horizontal bar wins and wrapping
    // ends. The scroll position follows last, when wrapping and alignment are settled.
    SetHasHScroll(AOptions.HasHScroll);
    SetAlignment(AOptions.Alignment);
    SetScrollPos(AOptions.Scroll);
}

void TMemoEx::SaveInXML(QDomElement &ANode) const
{
    Options().SaveInXML(ANode, font());
}

// These values must agree with the comparisons in HasOwnOptions; changing a default in one place
// alone would make untouched memos count as changed.
void TMemoEx::SaveDefaultsInXML(QDomElement &ANode)
{
    using XMLValues::BoolText;
    ANode.setAttribute(QStringLiteral("memW"), 280);
    ANode.setAttribute(QStringLiteral("memH"), 182);
    ANode.setAttribute(QStringLiteral("mem_vscroll"), BoolText(true));
    ANode.setAttribute(QStringLiteral("mem_hscroll"), BoolText(false));
    ANode.setAttribute(QStringLiteral("mem_wordwrap"), BoolText(true));
    ANode.setAttribute(QStringLiteral("mem_align"), AlignmentName(Qt::AlignLeft));
}

// True as soon as one setting differs from the defaults. A missing alignment counts as left and a
// missing scroll position as 0, so a node written by SaveDefaultsInXML gives false.
bool TMemoEx::HasOwnOptions(const TXMLNode &ANode)
{
    using namespace XMLValues;
    const bool changed = RequiredInt(ANode, QStringLiteral("memW")) != 280 ||
                         RequiredInt(ANode, QStringLiteral("memH")) != 182 ||
                         !RequiredBool(ANode, QStringLiteral("mem_vscroll")) ||
                         RequiredBool(ANode, QStringLiteral("mem_hscroll")) ||
                         !RequiredBool(ANode, QStringLiteral("mem_wordwrap"));
    return changed ||
           AlignmentFromName(ANode.attribute(QStringLiteral("mem_align"))) != Qt::AlignLeft ||
           OptionalInt(ANode, QStringLiteral("mem_hscroll_pos"), 0) != 0 ||
           OptionalInt(ANode, QStringLiteral("mem_vscroll_pos"), 0) != 0;
}

void TMemoEx::GetFromXML(const TXMLNode &ANode)
{
    TMemoOptions options = Options();
    // Columns become pixels with the memo's current font, so the font has to be set before the
    // options are read.
    options.GetFromXML(ANode, font());
    SetOptions(options);
}

void TMemoEx::wheelEvent(QWheelEvent *AEvent)
{
    if (AEvent->modifiers() & Qt::ControlModifier) {
        // An ignored wheel event goes on to the parent widget, so turning the wheel with Ctrl held
        // does not scroll the text.
        AEvent->ignore();
        return;
    }
    QPlainTextEdit::wheelEvent(AEvent);
}

void TMemoEx::contextMenuEvent(QContextMenuEvent *AEvent)
{
    auto *block = qobject_cast<TBlock *>(parentWidget());
    // A memo outside a block, or one used before the hook is installed, keeps the standard menu.
    if (!block || !TBlock::Hooks.AddBlockCommands) {
        QPlainTextEdit::contextMenuEvent(AEvent);
        return;
    }
    // The standard menu enables its entries according to the document, so a text kept aside has to
    // be in it first.
    FillDocument();
    QMenu *menu = createStandardContextMenu(AEvent->pos());
    menu->setObjectName(QStringLiteral("pmMemoText"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    TBlock::Hooks.AddBlockCommands(menu, block);
    // Returns at once, while the menu is still open. The menu is therefore on the heap and deletes
    // itself when closed.
    menu->popup(AEvent->globalPos());
    AEvent->accept();
}
