/*
 * Draws the active page shrunk into a small window and turns mouse input on that picture into
 * scrolling of the page. The view keeps nothing about the page: each paint calls PaintPage, which
 * looks the active page up afresh and walks its widgets with PaintScaled. A press, drag or wheel
 * turn ends in ScrollTo or PassWheel, which move the page's scroll box and then redraw the
 * miniature. Blocks ask for a repaint through a static hook held from constructor to destructor.
 * Opacity and the slider's visibility are mirrored in GSettings, which may be null.
 */
#include "ui/Navigator_Form.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "lang/XMLValues.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QCoreApplication>
#include <QDomElement>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>

namespace {

// Opacity is the slider value over 255, so the lowest setting still leaves the window about a
// fifth opaque (50 / 255 = 0.196).
constexpr int MinAlpha = 50;
constexpr int MaxAlpha = 255;
constexpr int SliderWidth = 17;
constexpr int SliderHeight = 89;
constexpr QRect DefaultBounds(50, 50, 341, 426);
// Below this many device pixels a control is drawn as a plain patch: its details would not show.
constexpr qreal MinDetail = 3.0;

// The miniature: painted by the navigator, a press or drag with the left button scrolls the
// page.
class TNavigatorView final : public QWidget
{
public:
    explicit TNavigatorView(TNavigatorForm *AForm)
        : QWidget(AForm)
        , FForm(AForm)
    {
        // Qt does not clear the background under this attribute, so paintEvent has to cover the
        // whole widget itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Moves then arrive only while a button is held, which is all that dragging needs.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // PaintPage draws nothing when there is no page or the page is empty; this fill is then
        // the whole picture.
        painter.fillRect(rect(), palette().window());
        FForm->PaintPage(painter, size());
    }
    void mousePressEvent(QMouseEvent *AEvent) override
    {
        if (AEvent->button() == Qt::LeftButton)
            FForm->ScrollTo(AEvent->position().toPoint(), size());
    }
    void mouseMoveEvent(QMouseEvent *AEvent) override
    {
        if (AEvent->buttons() & Qt::LeftButton)
            FForm->ScrollTo(AEvent->position().toPoint(), size());
    }
    void wheelEvent(QWheelEvent *AEvent) override
    {
        FForm->PassWheel(*AEvent);
        // Keeps the event from going on to the parent form, whose wheelEvent would pass the same
        // turn to the page a second time.
        AEvent->accept();
    }

private:
    TNavigatorForm *FForm;
};

// Paints AWidget at AOffset and its children over it; controls too small to show their
// details become patches of APatch.
void PaintScaled(QPainter &APainter, QWidget *AWidget, const QPoint &AOffset, const QColor &APatch)
{
    const QRect bounds(AOffset, AWidget->size());
    const QRectF device = APainter.transform().mapRect(QRectF(bounds));
    // Sizes are judged after scaling: at a scale of 0.1 a control 25 pixels wide is 2.5 on screen
    // and becomes a patch, while one of 30 is drawn. Returning here skips its children too, which
    // saves most of the work on a large page.
    if (device.width() < MinDetail || device.height() < MinDetail) {
        APainter.fillRect(bounds, APatch);
        return;
    }
    if (auto *block = qobject_cast<TBlock *>(AWidget)) {
        // Straight to the block's drawing: rendering a control lays out all its descendants
        // first, every time.
        APainter.save();
        APainter.translate(AOffset);
        block->PaintOverview(APainter);
        APainter.restore();
        // Its statements and a memo not made yet, which it paints itself, on top.
        const auto paintPart = [&](const QRect &APart, const std::function<void()> &APaint) {
            const QRect area = APart.translated(AOffset);
            const QRectF shown = APainter.transform().mapRect(QRectF(area));
            if (shown.width() < MinDetail || shown.height() < MinDetail) {
                APainter.fillRect(area, APatch);
                return;
            }
            APainter.save();
            // The origin is the block's corner, not the part's, so what APaint draws is in block
            // coordinates.
            APainter.translate(AOffset);
            APaint();
            APainter.restore();
        };
        for (const TStatement *statement :
             block->findChildren<TStatement *>(Qt::FindDirectChildrenOnly)) {
            // isHidden asks whether the statement itself was hidden; isVisible would also be false
            // whenever a parent is not on screen.
            if (!statement->isHidden())
                paintPart(statement->geometry(), [&] { statement->Paint(APainter); });
        }
        if (auto *multi = qobject_cast<TMultiLineBlock *>(block); multi && !multi->ExistingMemo())
            paintPart(multi->MemoRect(), [&] { multi->PaintUnmadeMemo(APainter); });
    } else {
        // DrawChildren is left out of the flags: the loop below paints the children, so each gets
        // its own size test and nested blocks take the direct route above.
        AWidget->render(&APainter, AOffset, QRegion(), QWidget::DrawWindowBackground);
    }
    for (QObject *child : AWidget->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // A child that is a window of its own has a position on the screen, not in the parent, and
        // does not belong in the picture.
        if (widget && !widget->isHidden() && !widget->isWindow())
            PaintScaled(APainter, widget, AOffset + widget->pos(), APatch);
    }
}

} // namespace

TNavigatorForm::TNavigatorForm(QWidget *AParent)
    : TBaseForm(AParent)
{
    setObjectName(QStringLiteral("NavigatorForm"));
    setWindowTitle(QStringLiteral("Navigator"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    FView = new TNavigatorView(this);
    FView->setObjectName(QStringLiteral("pnlView"));
    setCentralWidget(FView);

    scbAlphaVal = new QScrollBar(Qt::Vertical, FView);
    scbAlphaVal->setObjectName(QStringLiteral("scbAlphaVal"));
    scbAlphaVal->setRange(MinAlpha, MaxAlpha);
    scbAlphaVal->setPageStep(5);
    chkAlphaVisible = new QCheckBox(FView);
    chkAlphaVisible->setObjectName(QStringLiteral("chkAlphaVisible"));
    chkAlphaVisible->setFocusPolicy(Qt::NoFocus);

    // A resize leads to PlaceSlider, which uses the view, the slider and the check box, so all
    // three are made before any size is set.
    setMinimumSize(150, 150);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setMaximumSize(screen->geometry().size() * 9 / 10);
    SetDefaultBounds();

    SetAlpha(GSettings ? GSettings->NavigatorAlphaValue() : MaxAlpha);
    connect(scbAlphaVal, &QScrollBar::valueChanged, this, [this](int AValue) {
        ApplyOpacity();
        if (GSettings)
            GSettings->SetNavigatorAlphaValue(AValue);
    });
    chkAlphaVisible->setChecked(GSettings ? GSettings->NavigatorAlphaVisible() : true);
    SetAlphaVisible(chkAlphaVisible->isChecked());
    // clicked comes from the user alone; the setChecked calls here and in showEvent do not emit
    // it, so they write nothing back to the settings and have to call SetAlphaVisible themselves.
    connect(chkAlphaVisible, &QCheckBox::clicked, this, [this](bool AChecked) {
        SetAlphaVisible(AChecked);
        if (GSettings)
            GSettings->SetNavigatorAlphaVisible(AChecked);
        FView->update();
    });

    // There is one hook for all blocks and it captures this form, so it must not outlive it.
    // Requests made while the form is hidden can be dropped, as showing it paints it anew.
    TBlock::Hooks.RepaintOverview = [this] {
        if (isVisible())
            FView->update();
    };
}

TNavigatorForm::~TNavigatorForm()
{
    // A block repainting later would otherwise call into a destroyed form.
    TBlock::Hooks.RepaintOverview = nullptr;
}

void TNavigatorForm::SetDefaultBounds()
{
    // A docked pane keeps the place the layout gives it.
    if (!Dock() || Dock()->isFloating())
        SetWindowBounds(DefaultBounds);
}

void TNavigatorForm::SetAlpha(int AValue)
{
    // A stored value outside the range is pulled in: 10 becomes 50 and 300 becomes 255.
    const int alpha = qBound(MinAlpha, AValue, MaxAlpha);
    // With its signals blocked the slider does not write the value back to the settings, nor does
    // it apply the opacity, hence the explicit call below.
    const QSignalBlocker blocker(scbAlphaVal);
    scbAlphaVal->setValue(alpha);
    ApplyOpacity();
}

void TNavigatorForm::ApplyOpacity()
{
    // Docked in the main window the navigator is opaque; its own window or its floating dock
    // takes the opacity.
    QWidget *own = window();
    // window() is the main window when docked, which matches neither case. A slider value of 128
    // gives an opacity of about 0.5.
    if (own == this || own == static_cast<QWidget *>(Dock()))
        own->setWindowOpacity(scbAlphaVal->value() / 255.0);
}

void TNavigatorForm::SetAlphaVisible(bool AVisible)
{
    scbAlphaVal->setVisible(AVisible);
    PlaceSlider();
}

// Puts the check box in the view's top right corner and the slider right under it: in a view 300
// wide the slider starts at x = 283. With the box unticked the slider shrinks to one pixel at the
// edge.
void TNavigatorForm::PlaceSlider()
{
    const int boxSize = chkAlphaVisible->sizeHint().width();
    chkAlphaVisible->setGeometry(FView->width() - boxSize, 0, boxSize,
                                 chkAlphaVisible->sizeHint().height());
    const int top = chkAlphaVisible->height();
    if (chkAlphaVisible->isChecked())
        scbAlphaVal->setGeometry(FView->width() - SliderWidth, top, SliderWidth, SliderHeight);
    else
        scbAlphaVal->setGeometry(FView->width() - 1, top, 1, 1);
}

void TNavigatorForm::showEvent(QShowEvent *AEvent)
{
    TBaseForm::showEvent(AEvent);
    // A dock floated or docked again shows the navigator anew.
    ApplyOpacity();
    // The setting is read again at each showing, so the box follows a change made while the
    // navigator was hidden.
    chkAlphaVisible->setChecked(GSettings ? GSettings->NavigatorAlphaVisible() : true);
    SetAlphaVisible(chkAlphaVisible->isChecked());
}

void TNavigatorForm::resizeEvent(QResizeEvent *AEvent)
{
    TBaseForm::resizeEvent(AEvent);
    PlaceSlider();
    FView->update();
}

void TNavigatorForm::RepaintAfterCheck()
{
    TNavigatorForm *navigator = GetNavigatorForm();
    if (navigator && navigator->InvalidateIndicator && navigator->isVisible())
        navigator->FView->update();
}

TScrollBoxEx *TNavigatorForm::ActiveBox()
{
    TProject *project = TProject::Instance();
    TBlockTabSheet *page = project ? project->ActivePage() : nullptr;
    return page ? page->Box : nullptr;
}

void TNavigatorForm::PaintPage(QPainter &APainter, const QSize &ASize) const
{
    TScrollBoxEx *box = ActiveBox();
    // An empty view would make the scale zero here, and ScrollTo divides by its size.
    if (!box || ASize.isEmpty())
        return;
    const QSize range = box->Canvas()->size();
    if (range.isEmpty())
        return;
    // From here on all coordinates are page pixels. A page of 2000 x 1000 in a view of 200 x 200
    // is scaled by 0.1 across and 0.2 down.
    APainter.save();
    // The whole page stretched onto the view, each axis on its own scale.
    APainter.scale(qreal(ASize.width()) / range.width(), qreal(ASize.height()) / range.height());
    APainter.setClipRect(QRect(QPoint(0, 0), range));
    APainter.fillRect(QRect(QPoint(0, 0), range), ToQColor(box->Color()));
    QColor patch = ToQColor(GSettings ? GSettings->PenColor() : clBlack);
    // At 96 of 255 a patch is about 38 percent opaque, so what lies beneath shows through.
    patch.setAlpha(96);
    for (QObject *child : box->Canvas()->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isHidden())
            PaintScaled(APainter, widget, widget->pos(), patch);
    }
    QPen frame(Qt::red, 2);
    // A cosmetic pen ignores the scale. Otherwise the frame would be 0.2 pixels thick at a scale
    // of 0.1, and differ between the two axes.
    frame.setCosmetic(true);
    APainter.setPen(frame);
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(box->GetDisplayRect());
    APainter.restore();
}

void TNavigatorForm::ScrollTo(const QPoint &APos, const QSize &ASize)
{
    TScrollBoxEx *box = ActiveBox();
    if (!box || ASize.isEmpty())
        return;
    const QSize range = box->Canvas()->size();
    // Rounds to the nearest whole pixel in integers: x = 5 in a view 200 wide on a page 1500 wide
    // is 37.5, and (15000 + 200) / 400 gives 38. The 64-bit product cannot overflow with int
    // factors of pixel size.
    const auto scaled = [](int AValue, int AMul, int ADiv) {
        return static_cast<int>((static_cast<qint64>(AValue) * AMul * 2 + ADiv) / (2 * ADiv));
    };
    const QPoint pagePoint(scaled(APos.x(), range.width(), ASize.width()),
                           scaled(APos.y(), range.height(), ASize.height()));
    // Half the visible size is taken off to centre the point: page x 1000 with 600 pixels visible
    // scrolls to 700.
    const QSize client = box->GetDisplayRect().size();
    // The scroll bars clamp the values.
    box->SetScrollPos(pagePoint - QPoint(client.width() / 2, client.height() / 2));
    // repaint draws at once, where update would wait for the event loop, so frame and page keep up
    // with the pointer during a drag.
    FView->repaint();
    box->viewport()->repaint();
}

void TNavigatorForm::wheelEvent(QWheelEvent *AEvent)
{
    TBaseForm::wheelEvent(AEvent);
    PassWheel(*AEvent);
    AEvent->accept();
}

void TNavigatorForm::PassWheel(const QWheelEvent &AEvent)
{
    TScrollBoxEx *box = ActiveBox();
    if (!box)
        return;
    QWidget *viewport = box->viewport();
    const QPointF centre = viewport->rect().center();
    // The original carries a position in the navigator, which means nothing to the page, so the
    // copy is placed at the centre of the page's viewport. sendEvent delivers it before returning,
    // so a copy on the stack is enough and the update below already finds the new scroll position.
    QWheelEvent copy(centre, viewport->mapToGlobal(centre), AEvent.pixelDelta(),
                     AEvent.angleDelta(), AEvent.buttons(), AEvent.modifiers(), AEvent.phase(),
                     AEvent.inverted());
    QCoreApplication::sendEvent(viewport, &copy);
    FView->update();
}

void TNavigatorForm::ResetForm()
{
    TBaseForm::ResetForm();
    // Repaints after checks are on again, whatever state a bulk re-check left the flag in.
    InvalidateIndicator = true;
    SetDefaultBounds();
}

void TNavigatorForm::ExportToXML(QDomElement &ANode)
{
    // A hidden navigator writes nothing, and ImportFromXML reads the missing nav_win_show as false
    // and leaves the window alone.
    if (!isVisible())
        return;
    const QRect bounds = WindowBounds();
    ANode.setAttribute(QStringLiteral("nav_win_show"), XMLValues::BoolText(true));
    ANode.setAttribute(QStringLiteral("nav_win_x"), bounds.x());
    ANode.setAttribute(QStringLiteral("nav_win_y"), bounds.y());
    ANode.setAttribute(QStringLiteral("nav_win_width"), bounds.width());
    ANode.setAttribute(QStringLiteral("nav_win_height"), bounds.height());
    if (isMinimized())
        ANode.setAttribute(QStringLiteral("nav_win_min"), XMLValues::BoolText(true));
}

TError TNavigatorForm::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    if (!XMLValues::OptionalBool(ANode, QStringLiteral("nav_win_show"), false))
        return errNone;
    // Taken before Show, these bounds stand in for whichever attributes the file lacks.
    const QRect bounds = WindowBounds();
    Show();
    SetWindowBounds(
        XMLValues::OptionalInt(ANode, QStringLiteral("nav_win_x"), bounds.x()),
        XMLValues::OptionalInt(ANode, QStringLiteral("nav_win_y"), bounds.y()),
        XMLValues::OptionalInt(ANode, QStringLiteral("nav_win_width"), bounds.width()),
        XMLValues::OptionalInt(ANode, QStringLiteral("nav_win_height"), bounds.height()));
    if (XMLValues::OptionalBool(ANode, QStringLiteral("nav_win_min"), false))
        showMinimized();
    return errNone;
}
