#pragma once

#include "flowchart/MemoEx.h"
#include "services/Colors.h"
#include "services/Interfaces.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QDomElement;

class QMimeData;
class TBlock;
class TBlockTabSheet;
class TCommentMemo;

// A free text note on a flowchart page. A comment lying over a block travels with it: it is
// pinned to the block while the block is saved, folded, hidden or moved to another page.
// A comment is a light widget that keeps its text, colours and memo options itself and paints
// them as its memo would. Its memo, which fills it, is made on first need: when the mouse comes
// onto it, when the user edits it or a command works on its text, and for a picture of it. A
// file read only to generate code makes none.
class TComment final : public QWidget,
                       public IGenericComparable,
                       public IWinControl,
                       public IXMLable,
                       public IMemoEx
{
    Q_OBJECT

public:
    TComment(TBlockTabSheet *APage, int ALeft, int ATop, int AWidth, int AHeight);
    static TComment *CreateDefault(TBlockTabSheet *APage);
    ~TComment() override;

    TComment *Clone(TBlockTabSheet *APage, const QPoint &ATopLeft) const;

    TBlock *PinControl() const { return FPinControl; }
    void SetPinControl(TBlock *AControl) { FPinControl = AControl; }
    TBlockTabSheet *Page() const { return FPage; }
    void SetPage(TBlockTabSheet *APage);
    bool IsHeader() const;
    void SetIsHeader(bool AValue);

    // The memo, made now if it was not yet; the one that exists, if any.
    TMemoEx *Memo() const;
    TMemoEx *ExistingMemo() const;
    // The memo takes the keyboard focus, with the caret where the user types.
    void BeginEdit();

    // The text and look, the memo's once it is made.
    QString Text() const;
    void SetText(const QString &AText);
    void setPlainText(const QString &AText) { SetText(AText); }
    void clear() { SetText(QString()); }
    TColor FontColor() const;
    void SetFontColor(TColor AColor);
    TColor BackColor() const;
    void SetBackColor(TColor AColor);
    TMemoOptions Options() const;
    // The border the comment shows: while the mouse is on it, while it has the focus, and while
    // it is empty, so that an empty comment can be seen and found.
    QFrame::Shape frameShape() const;
    // The caret and selection of the memo; none while it is not made.
    QTextCursor textCursor() const;

    // IMemoEx: the memo, made for the commands of the memo menu.
    TMemoEx *GetMemoEx() const override { return Memo(); }
    // IGenericComparable
    int GetCompareValue(int) const override { return FZOrder; }
    // IWinControl
    QWidget *GetHandle() const override;
    void BringAllToFront() override { raise(); }
    void SetZOrder(int AValue) override;
    int GetZOrder() const override { return FZOrder; }
    // IXMLable
    bool GetActive() const override { return FActive; }
    void SetActive(bool AValue) override;
    // Page-level comments: those lying on no flowchart are written here; the others are written
    // inside the element of their block.
    void ExportToXML(QDomElement &ANode) override;
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode) override;
    // Appends this comment's element to ANode, with its position relative to its pin control.
    void ExportToXML2(QDomElement &ANode);
    // Reads a comment element; with a pin control its position is relative to that block.
    TError ImportFromXML(const TXMLNode &ANode, TBlock *APinControl);

    // The drag data of a comment (Shift-drag): its text, for the code editor to insert.
    QMimeData *CreateDragData() const;
    static inline const QString DragMimeType = QStringLiteral("application/x-tessaline-comment");
    // Runs the drag of a comment and takes the data; when empty, a drag of the window system runs.
    static inline std::function<void(TComment *ASource, QMimeData *AData)> RunDrag;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    // The mouse coming onto the comment makes its memo, which then takes the events.
    void enterEvent(QEnterEvent *AEvent) override;
    // The border of a memo made as the mouse came goes with the mouse.
    void leaveEvent(QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;

private:
    // Runs on every change of the text: the project is changed, the header's program follows.
    void TextChanged();
    // Sends AEvent on to the memo, made now, in its viewport's coordinates.
    void PassToMemo(QMouseEvent *AEvent);
    void BeginDrag();

    // What the comment keeps while its memo is not made.
    QString FText;
    TColor FFontColor = clNavy;
    TColor FBackColor = clWhite;
    TMemoOptions FOptions;
    mutable TCommentMemo *FMemo = nullptr;

    QPointer<TBlock> FPinControl;
    TBlockTabSheet *FPage;
    bool FActive = true;
    int FZOrder = -1;

    friend class TCommentMemo;
};
