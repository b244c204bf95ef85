#pragma once

#include "flowchart/MemoEx.h"
#include "services/Interfaces.h"

#include <QPointer>

#include <functional>

class QDomElement;

class QMimeData;
class TBlock;
class TBlockTabSheet;

// A free text note on a flowchart page. A comment lying over a block travels with it: it is
// pinned to the block while the block is saved, folded, hidden or moved to another page.
class TComment final : public TMemoEx,
                       public IGenericComparable,
                       public IWinControl,
                       public IXMLable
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
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;

private:
    // What a left press started.
    enum class TMouseAction
    {
        None,
        Press,
        Move,
        Resize
    };

    // The single border shown while the mouse is over the comment.
    void SetHoverBorder(bool AValue);
    // The border shows while the mouse is on the comment, while it has the focus, and while it
    // is empty, so that an empty comment can be seen and found.
    void UpdateBorder();
    void ShowCursorAt(const QPoint &APos);
    void EndMoveOrResize();
    void BeginDrag();

    TMouseAction FMouseAction = TMouseAction::None;
    Qt::Edges FResizeEdges;
    QPoint FPressPoint;
    QRect FPressGeometry;

    QPointer<TBlock> FPinControl;
    TBlockTabSheet *FPage;
    bool FActive = true;
    int FZOrder = -1;
};
