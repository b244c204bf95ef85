#pragma once

#include "lang/XMLFileReader.h"
#include "services/Types.h"

#include <QPlainTextEdit>

#include <functional>

class QDomElement;

class QMimeData;

// The length of the longest run of characters without a space in AText.
qsizetype LongestUnspacedRun(const QString &AText);

// The options of a memo, kept as values by an object that has no memo yet: scroll bars allowed,
// word wrap, alignment, the size of its editor window and the scroll position (pixels across,
// lines down).
struct TMemoOptions
{
    bool HasVScroll = true;
    bool HasHScroll = false;
    bool WordWrap = true;
    Qt::Alignment Alignment = Qt::AlignLeft;
    int EditFormWidth = 280;
    int EditFormHeight = 182;
    QPoint Scroll;

    // A horizontal scroll bar and word wrap exclude each other, as on a memo.
    void SetHasHScroll(bool AValue);
    void SetWordWrap(bool AValue);
    // The memo attributes of the owning element; AFont gives the width of a character.
    void SaveInXML(QDomElement &ANode, const QFont &AFont) const;
    void GetFromXML(const TXMLNode &ANode, const QFont &AFont);
};

// The memo shared by comments, fold notes and multi-line blocks: scroll bars only where allowed
// and needed, word wrap, alignment, and the size of its editor window.
class TMemoEx : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemoEx(QWidget *AParent = nullptr);

    bool HasVScroll() const { return FHasVScroll; }
    void SetHasVScroll(bool AValue);
    bool HasHScroll() const { return FHasHScroll; }
    // A horizontal scroll bar and word wrap exclude each other.
    void SetHasHScroll(bool AValue);
    bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void SetWordWrap(bool AValue);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment AAlignment);

    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor AColor);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor AColor);

    void UpdateScrolls();
    // The options as values, and set from values.
    TMemoOptions Options() const;
    void SetOptions(const TMemoOptions &AOptions);
    // The memo options as attributes of the owning element.
    void SaveInXML(QDomElement &ANode) const;
    void GetFromXML(const TXMLNode &ANode);
    // The options of a memo that was never made: the defaults.
    static void SaveDefaultsInXML(QDomElement &ANode);
    // Whether the element's memo options (checked as a read would) differ from the defaults.
    static bool HasOwnOptions(const TXMLNode &ANode);
    void CloneFrom(const TMemoEx *AMemo);

    // The memo's whole text, whether or not its document holds it yet.
    QString Text() const;
    // A memo that is not on screen keeps the text aside and fills its document only when it is
    // shown or painted or something asks for the document: laying out a long text is the dearest
    // part of reading a file, and a file read only to generate code never shows it.
    void SetText(const QString &AText);
    // Whether the text is kept aside, out of the document.
    bool HasPendingText() const { return FTextPending; }
    // Puts a text kept aside into the document, with the scroll position it was given.
    void FillDocument() const;
    // The scroll position: pixels across, lines down.
    QPoint ScrollPos() const;
    void SetScrollPos(const QPoint &APos);

    // The edit's own access to its text, hidden so that through a memo it always sees the whole
    // text: what reads or changes the document fills it first.
    QTextDocument *document() const;
    QString toPlainText() const { return Text(); }
    void setPlainText(const QString &AText) { SetText(AText); }
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &ACursor);
    void insertPlainText(const QString &AText);
    void appendPlainText(const QString &AText);
    void clear() { SetText(QString()); }
    void selectAll();

    int EditFormWidth = 280;
    int EditFormHeight = 182;
    // A double click selects the whole text rather than a word.
    bool DoubleClickSelectsAll = false;
    // Runs after a left click or an arrow key moved the caret.
    std::function<void()> CaretMovedByUser;

protected:
    void showEvent(QShowEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    // A pasted or dropped text with such a run is wrapped anywhere before it is laid out.
    void insertFromMimeData(const QMimeData *ASource) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    // A left press also reaches the parent, so that clicks on a block's memo act on the block.
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    // Ctrl with the wheel scales the page the memo lies on, not the memo's text.
    void wheelEvent(QWheelEvent *AEvent) override;
    // The memo of a block offers the block's commands beside its text commands.
    void contextMenuEvent(QContextMenuEvent *AEvent) override;
    // The press as the parent sees it.
    void PassPressToParent(const QMouseEvent *AEvent);

private:
    // Wrapping at word boundaries looks for the end of the word on every line: along a very long
    // run without a space that costs the square of its length. Such a run is broken anywhere in
    // either mode, so a text that has one is wrapped anywhere.
    void ChooseWrapFor(const QString &AText) const;

    bool FHasVScroll = true;
    bool FHasHScroll = false;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    TColor FFontColor = clBlack;
    TColor FBackColor = clWhite;
    // The text kept out of the document and the scroll position to show it at (see SetText).
    mutable bool FTextPending = false;
    mutable QString FPendingText;
    mutable QPoint FPendingScroll;
    mutable bool FFilling = false;
};
