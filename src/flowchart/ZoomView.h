#pragma once

#include <QGraphicsView>
#include <QPoint>

class QGraphicsProxyWidget;
class QGraphicsScene;
class TScrollBoxEx;

// The view scales of a page: from a quarter to four times the drawing as laid out.
namespace Zoom {

constexpr double Min = 0.25;
constexpr double Max = 4.0;

// AZoom kept within Min and Max.
double Clamped(double AZoom);
// The scale ASteps steps above AZoom (below when negative) on the ladder of usual scales
// (25%, 33%, 50%, 67%, 75%, 90%, 100%, 110%, ..., 400%); a scale between two steps goes to the
// next one in the direction asked.
double Stepped(double AZoom, int ASteps);
// The largest scale at which an area of APage fits AView, within Min and 1.
double Fitting(const QSize &APage, const QSize &AView);
// AZoom as a whole percentage.
int Percent(double AZoom);

} // namespace Zoom

// Shows a page's canvas at a scale other than 1. The canvas and everything on it keep the
// geometry they have at scale 1, which is what is laid out and saved; the view paints them
// scaled and maps the mouse, keys, drops and hints back onto them, so that a press lands on
// the block drawn under it. The page's scroll box owns the scroll bars: the view follows them.
class TZoomView final : public QGraphicsView
{
    Q_OBJECT

public:
    explicit TZoomView(TScrollBoxEx *ABox);
    ~TZoomView() override;

    // ACanvas (a window without a parent) is shown in the view; Release gives it back.
    void Embed(QWidget *ACanvas);
    QWidget *Release();
    void SetScale(double AZoom);
    // The canvas point shown at AScroll + the view's top-left (the box's scroll bar values).
    void FollowScroll(const QPoint &AScroll);
    // The canvas size changed.
    void FollowCanvas();

protected:
    void wheelEvent(QWheelEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    TScrollBoxEx *FBox;
    QGraphicsScene *FScene;
    QGraphicsProxyWidget *FProxy = nullptr;
    QPoint FScroll;
    double FZoom = 1.0;
    void ShowPagePart();
};
