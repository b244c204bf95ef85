#pragma once

#include "services/Types.h"

#include <QScrollArea>
#include <QWidget>

class QDomElement;
class QPainter;
class TBlockTabSheet;
class TMainForm;

// Paints the part of AWidget and its children that lies in AArea of the painter, the widget's
// top-left corner at AAt; nothing when the widget lies outside AArea.
void RenderWidgetPart(QWidget *AWidget, QPainter &APainter, const QPoint &AAt, const QRect &AArea);

// The scrollable drawing area of a page. Main blocks and comments lie on its canvas, whose
// coordinates are page positions: scrolling moves the view, not the children.
class TScrollBoxEx final : public QScrollArea
{
    Q_OBJECT

public:
    explicit TScrollBoxEx(TBlockTabSheet *APage);

    TBlockTabSheet *Page() const { return FPage; }
    QWidget *Canvas() const { return FCanvas; }
    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);

    // Largest right and bottom edge of the visible children in page coordinates, + (50, 50).
    QPoint GetBottomRight() const;
    // The scroll ranges cover the client area and every child.
    void SetScrollBars();
    // The visible part in page coordinates.
    QRect GetDisplayRect() const;
    QPoint ScrollPos() const;
    void SetScrollPos(const QPoint &APos);
    // Paints the page into APainter in page coordinates: the box colour over the painter's clip
    // (the whole canvas without one), then every visible child from the bottom of the stack up.
    void PaintToCanvas(QPainter &APainter) const;
    // Keyboard scrolling; true when the key was used. AFromMainForm: arrows need Ctrl.
    bool BoxKeyDown(int AKey, Qt::KeyboardModifiers AShift, bool AFromMainForm = false);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    // The overview follows every scroll.
    void scrollContentsBy(int ADx, int ADy) override;

private:
    TBlockTabSheet *FPage;
    QWidget *FCanvas;
    TColor FColor = clWhite;
};

// A page of the main window's page control, holding its scroll box.
class TBlockTabSheet final : public QWidget
{
    Q_OBJECT

public:
    explicit TBlockTabSheet(TMainForm *AMainForm);
    ~TBlockTabSheet() override;

    QString Caption() const;
    void SetCaption(const QString &ACaption);
    int PageIndex() const;
    bool IsMain() const;
    // The page element: its name ("mainPage#!" for the main page) and scroll state.
    void ExportToXML(QDomElement &ANode) const;
    void ImportFromXML(const QDomElement &ANode);

    TMainForm *FForm;
    bool DrawI = true;
    TScrollBoxEx *Box;
};
