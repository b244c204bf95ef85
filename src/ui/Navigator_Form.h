#pragma once

#include "services/Base_Form.h"

class QCheckBox;
class QPainter;
class QScrollBar;
class QWheelEvent;
class TScrollBoxEx;

// The navigator: the active page in miniature with a red frame round the part the main window
// shows; a click or drag scrolls the page there. Its opacity follows the slider.
class TNavigatorForm final : public TBaseForm
{
    Q_OBJECT

public:
    explicit TNavigatorForm(QWidget *AParent = nullptr);
    ~TNavigatorForm() override;

    void ResetForm() override;
    void ExportToXML(QDomElement &ANode) override;
    TError ImportFromXML(const QDomElement &ANode, TImportMode AImportMode) override;

    // Paints the active page scaled onto ASize with the frame of its visible part; nothing
    // without a project.
    void PaintPage(QPainter &APainter, const QSize &ASize) const;
    // Scrolls the active page so that the page point under APos (in the view of ASize) comes to
    // the centre.
    void ScrollTo(const QPoint &APos, const QSize &ASize);
    // The page's drawing area scrolls by a wheel turned over the navigator.
    void PassWheel(const QWheelEvent &AEvent);
    // The area the miniature is drawn in.
    QWidget *View() const { return FView; }
    // The drawing area of the active page, when there is a project.
    static TScrollBoxEx *ActiveBox();

    // While true, statement checks repaint the navigator; bulk re-checks switch it off.
    bool InvalidateIndicator = true;
    // After a statement check: the shown miniature repaints unless a bulk re-check holds it.
    static void RepaintAfterCheck();

    QScrollBar *scbAlphaVal;
    QCheckBox *chkAlphaVisible;

protected:
    void showEvent(QShowEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void SetAlphaVisible(bool AVisible);
    void SetAlpha(int AValue);
    void ApplyOpacity();
    void PlaceSlider();
    void SetDefaultBounds();

    QWidget *FView;
};
