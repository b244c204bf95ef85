/*
 * Drives the navigator pane through real widgets and checks it against the page it mirrors. The
 * main fixture builds a tall page and exposes both windows; the tests then scroll the page and
 * read the grabbed picture, or send mouse and wheel events to the view and read the scroll
 * position back. Others cover closing the project, the opacity slider and its setting, and the
 * window state written to and read from project XML. A separate parameterised suite starts from
 * stored settings and needs no tall page.
 */
#include "support/FlowchartFixture.h"

#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/Navigator_Form.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QDomDocument>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// The navigator shown beside the main window, over a page some thousands of pixels tall.
class NavigatorFormTest : public FlowchartFixture
{
protected:
    void SetUp() override
    {
        FlowchartFixture::SetUp();
        GetMainForm()->resize(800, 600);
        GetMainForm()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(GetMainForm()));
        TBlock *after = nullptr;
        // The first block is inserted with a null predecessor, and each later one goes after the
        // block just returned, so the 60 form a single column.
        for (int i = 0; i < 60; ++i)
            after = Insert(FMain->Branch, blInstr, after);
        // Runs after the last insertion, so the scroll range takes in the whole column before a
        // test reads it.
        FPage->Box->SetScrollBars();
        Form()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form()));
    }

    static TNavigatorForm *Form() { return GetNavigatorForm(); }
    static QWidget *View() { return Form()->View(); }
    TScrollBoxEx *Box() const { return FPage->Box; }
    QSize Range() const { return Box()->Canvas()->size(); }
    // The first and last rows of the view holding red pixels, (-1, -1) when none.
    static QPair<int, int> RedRows()
    {
        const QImage picture = View()->grab().toImage();
        int first = -1;
        int last = -1;
        for (int y = 0; y < picture.height(); ++y) {
            // The rightmost 40 columns are left out, so red pixels there never count.
            for (int x = 0; x < picture.width() - 40; ++x) {
                const QColor color = picture.pixelColor(x, y);
                // Thresholds rather than an exact colour let slightly blended pixels count: (230,
                // 30, 30) passes, while (200, 0, 0) fails because the comparison is strict.
                if (color.red() > 200 && color.green() < 60 && color.blue() < 60) {
                    if (first < 0)
                        first = y;
                    last = y;
                    // One red pixel settles the row. The first such row is kept and the last moves
                    // down with each hit, so rows in between need not be red.
                    break;
                }
            }
        }
        return {first, last};
    }
};

TEST_F(NavigatorFormTest, FrameFollowsTheScrollOfThePage)
{
    // The page must be far taller than the 600 pixel window, or scrolling to 1200 might not be
    // distinct from the maximum.
    ASSERT_GT(Range().height(), 2500);
    const int viewHeight = View()->height();
    for (const int scroll : {0, 1200, Box()->verticalScrollBar()->maximum()}) {
        SCOPED_TRACE(scroll);
        Box()->SetScrollPos(QPoint(0, scroll));
        const QRect shown = Box()->GetDisplayRect();
        const QPair<int, int> rows = RedRows();
        ASSERT_GE(rows.first, 0);
        // Page pixels scale to view rows by the ratio of the heights: with a view of 300 and a
        // page of 3000, a top of 1200 belongs at row 120. The tolerance of 2 absorbs rounding.
        EXPECT_NEAR(rows.first, shown.top() * viewHeight / Range().height(), 2);
        // QRect::bottom() is top + height - 1, so one is added to get the edge just past the shown
        // area.
        EXPECT_NEAR(rows.second, (shown.bottom() + 1) * viewHeight / Range().height(), 2);
    }
}

// Counts the paint events of a widget.
class TPaintCounter : public QObject
{
public:
    int Count = 0;

protected:
    bool eventFilter(QObject *AObject, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            ++Count;
        // The base filter returns false, so the event still reaches the widget and counting
        // doesn't suppress the painting.
        return QObject::eventFilter(AObject, AEvent);
    }
};

// The miniature shows the check colours, so a statement checked anew repaints it.
TEST_F(NavigatorFormTest, StatementCheckedRepaintsTheNavigator)
{
    TPaintCounter counter;
    View()->installEventFilter(&counter);
    // Delivers paints still pending from the setup, so they fall into the baseline and not into
    // the count after the edit.
    QCoreApplication::processEvents();
    const int before = counter.Count;
    auto *statement = FMain->Branch->First()->findChild<TStatement *>();
    ASSERT_NE(statement, nullptr);
    statement->setText(QStringLiteral("x := := 1"));
    QCoreApplication::processEvents();
    EXPECT_GT(counter.Count, before);
    View()->removeEventFilter(&counter);
}

TEST_F(NavigatorFormTest, ClickAndDragScrollThePageToTheirPoint)
{
    const QSize view = View()->size();
    const QSize client = Box()->viewport()->size();
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(view.width() / 2, view.height() / 2));
    // The clicked point should land in the middle of the viewport. With a view of 300, a page of
    // 3000 and a viewport of 500, that is 150 * 3000 / 300 - 250 = 1250.
    const int expected =
        (view.height() / 2) * Range().height() / view.height() - client.height() / 2;
    EXPECT_NEAR(Box()->ScrollPos().y(), expected, 1);

    QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(view.width() / 2, view.height() / 2));
    // A move event names no button of its own; the held left button goes in the following
    // argument, which is what marks this as a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(view.width() / 2, view.height() * 3 / 4),
                     View()->mapToGlobal(QPointF(view.width() / 2, view.height() * 3 / 4)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &drag);
    QTest::mouseRelease(View(), Qt::LeftButton, {},
                        QPoint(view.width() / 2, view.height() * 3 / 4));
    EXPECT_GT(Box()->ScrollPos().y(), expected);

    // Near the top-left corner the centre would lie before the page: clamped to the origin.
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(Box()->ScrollPos(), QPoint(0, 0));
}

TEST_F(NavigatorFormTest, WheelOverTheNavigatorScrollsThePage)
{
    ASSERT_EQ(Box()->ScrollPos().y(), 0);
    const QPointF at = View()->rect().center();
    // An angle delta of -120 is one wheel notch towards the user, which scrolls down, so the
    // position must rise from 0.
    QWheelEvent wheel(at, View()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View(), &wheel);
    EXPECT_GT(Box()->ScrollPos().y(), 0);
}

TEST_F(NavigatorFormTest, WithoutAProjectNothingIsPaintedAndClicksAreIgnored)
{
    Box()->SetScrollPos(QPoint(0, 300));
    TBlock::FreeUndoObject();
    TProject::Close();
    const QImage picture = View()->grab().toImage();
    // The corner pixel serves as the reference, and any scanned pixel that differs from it counts
    // as something painted.
    const QColor background = picture.pixelColor(0, 0);
    int others = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width() - 40; ++x)
            others += picture.pixelColor(x, y) != background ? 1 : 0;
    }
    EXPECT_EQ(others, 0);
    // No expectation follows: the click only has to be handled while no project exists.
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(10, 10));
}

TEST_F(NavigatorFormTest, SliderSetsTheOpacityAndItsBoxHidesIt)
{
    // Docked in the main window the navigator stays opaque; floated, its window takes the
    // opacity.
    ASSERT_NE(Form()->Dock(), nullptr);
    Form()->scbAlphaVal->setValue(120);
    // Qt gives opacity as a fraction from 0 to 1, so it is scaled to the slider's units and
    // rounded: 120 / 255 is about 0.47 and comes back as 120.
    EXPECT_EQ(qRound(GetMainForm()->windowOpacity() * 255), 255);
    Form()->Dock()->setFloating(true);
    EXPECT_EQ(qRound(Form()->window()->windowOpacity() * 255), 120);
    EXPECT_EQ(GSettings->NavigatorAlphaValue(), 120);

    ASSERT_TRUE(Form()->chkAlphaVisible->isChecked());
    EXPECT_EQ(Form()->scbAlphaVal->height(), 89);
    Form()->chkAlphaVisible->click();
    EXPECT_FALSE(GSettings->NavigatorAlphaVisible());
    // The slider is put away by shrinking it to one pixel, so its size is checked here, not its
    // visibility.
    EXPECT_EQ(Form()->scbAlphaVal->size(), QSize(1, 1));
    Form()->chkAlphaVisible->click();
    EXPECT_EQ(Form()->scbAlphaVal->height(), 89);
}

TEST_F(NavigatorFormTest, WindowStateTravelsWithTheProjectFile)
{
    // Floating, the pane keeps a window's bounds.
    ASSERT_NE(Form()->Dock(), nullptr);
    Form()->Dock()->setFloating(true);
    Form()->SetWindowBounds(QRect(70, 80, 300, 320));
    QDomDocument document;
    QDomElement project = document.createElement(QStringLiteral("project"));
    Form()->ExportToXML(project);
    EXPECT_EQ(project.attribute(QStringLiteral("nav_win_show")), QStringLiteral("1"));
    EXPECT_EQ(project.attribute(QStringLiteral("nav_win_width")), QStringLiteral("300"));
    EXPECT_EQ(project.attribute(QStringLiteral("nav_win_height")), QStringLiteral("320"));
    EXPECT_FALSE(project.hasAttribute(QStringLiteral("nav_win_min")));

    // Moves the form away from the exported state, so the later match can only come from the
    // import.
    Form()->ResetForm();
    EXPECT_FALSE(Form()->isVisible());
    // The floating dock takes the default bounds; the pane fills it when it shows.
    EXPECT_EQ(Form()->Dock()->size(), QSize(341, 426));
    // A project without the attribute leaves the navigator as it is.
    QDomElement bare = document.createElement(QStringLiteral("project"));
    Form()->ImportFromXML(bare, impAll);
    EXPECT_FALSE(Form()->isVisible());
    Form()->ImportFromXML(project, impAll);
    EXPECT_TRUE(Form()->isVisible());
    // 300 by 320 are the exported numbers, distinct from the 341 by 426 set by the reset.
    EXPECT_EQ(Form()->size(), QSize(300, 320));
}

// Pairs the text put in the settings with the slider value expected at start.
struct TAlphaCase
{
    const char *Stored;
    int Expected;
};

// A stored opacity is in force at start, the slider's lowest value included.
class NavigatorAlphaTest : public FlowchartFixture, public ::testing::WithParamInterface<TAlphaCase>
{
protected:
    QString SettingsLines() const override
    {
        // The value goes in as raw text, so a case can store a number the slider itself would not
        // accept.
        return QStringLiteral("NavigatorAlphaValue=%1\n").arg(QLatin1String(GetParam().Stored));
    }
};

TEST_P(NavigatorAlphaTest, StartsAtTheStoredOpacity)
{
    EXPECT_EQ(GetNavigatorForm()->scbAlphaVal->value(), GetParam().Expected);
    // Nothing here moves the slider, so the opacity must already have been applied from the
    // setting.
    EXPECT_EQ(qRound(GetNavigatorForm()->windowOpacity() * 255), GetParam().Expected);
}

// 50 and 180 are kept as stored, while 20 is raised to 50 and 400 lowered to 255.
INSTANTIATE_TEST_SUITE_P(Stored, NavigatorAlphaTest,
                         ::testing::Values(TAlphaCase{"50", 50}, TAlphaCase{"20", 50},
                                           TAlphaCase{"180", 180}, TAlphaCase{"400", 255}));

} // namespace
