/*
 * Checks the tab strip, a tab widget that can take many pages out at once and can add pages whose
 * tabs are held back from the tab bar until later. The tests build a second strip, change it one
 * tab at a time and expect both to end with the same order, front page and tab rectangles. An
 * event filter on the pages counts Show events, which reveals pages brought to front on the way.
 * Page positions are also checked after moves, deletions and insertions made through the ordinary
 * Qt calls.
 */
#include "project/TabStrip.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the pages brought to front (shown) while it watches them.
class TShowCounter : public QObject
{
public:
    // Counts events, not distinct pages, and includes those raised during setup, so a test resets
    // it just before the step it measures.
    int Shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Show)
            ++Shown;
        // False lets the event go on to the page, so watching does not change what happens.
        return false;
    }
};

// Each page is named after the index it was created with. Two strips hold different widgets, so
// Order compares them by these names. Pages keeps plain pointers: a page that is deleted must also
// be taken out of the list.
struct TStrip
{
    std::unique_ptr<TTabStrip> Strip = std::make_unique<TTabStrip>(nullptr);
    QList<QWidget *> Pages;
    TShowCounter Counter;

    explicit TStrip(int ACount)
    {
        // A fixed size gives both strips the same room, which the comparison of tab rectangles
        // relies on.
        Strip->resize(300, 200);
        for (int i = 0; i < ACount; ++i) {
            auto *page = new QWidget;
            page->setObjectName(QString::number(i));
            page->installEventFilter(&Counter);
            Pages.append(page);
            Strip->setTabText(Strip->AddPage(page, false), QString::number(i));
        }
    }
    QStringList Order() const
    {
        QStringList names;
        for (int i = 0; i < Strip->count(); ++i)
            names.append(Strip->widget(i)->objectName());
        return names;
    }
};

// Front and Taken are indexes in creation order. Taken must be ascending and not empty, because
// the test reads its first entry as the lowest index.
struct TTakeCase
{
    const char *Name;
    int Count;
    int Front;
    QList<int> Taken;
};

class TabStripTakeTest : public ::testing::TestWithParam<TTakeCase>
{
};

// A page's position answers as the tab widget's own search does, through every kind of change.
TEST(TabStripTest, PagePositionsFollowEveryChange)
{
    TStrip strip(6);
    const auto expectPositions = [&strip](const char *AAfter) {
        SCOPED_TRACE(AAfter);
        for (int i = 0; i < strip.Strip->count(); ++i)
            EXPECT_EQ(strip.Strip->PageIndex(strip.Strip->widget(i)), i);
        QWidget stranger;
        EXPECT_EQ(strip.Strip->PageIndex(&stranger), -1);
    };
    expectPositions("adding");
    // The move is made on the bar itself, and the next line deletes a page without removeTab. The
    // positions must follow changes that do not come through the strip's own methods.
    strip.Strip->tabBar()->moveTab(0, 4);
    expectPositions("moving");
    delete strip.Pages.takeAt(2);
    expectPositions("freeing a page");
    auto *inserted = new QWidget;
    strip.Strip->insertTab(1, inserted, QStringLiteral("in"));
    expectPositions("inserting");
    strip.Strip->removeTab(strip.Strip->count() - 1);
    expectPositions("removing the last");
    strip.Strip->AddPage(new QWidget, true);
    strip.Strip->ShowHeldTabs();
    expectPositions("adding held");
}

} // namespace

// Taking tabs at once leaves the tabs, the tab in front and the tab bar as removing each page
// in turn would, without bringing any page taken to front on the way.
TEST_P(TabStripTakeTest, TakingPagesEndsAsRemovingThemInTurn)
{
    const TTakeCase &c = GetParam();
    TStrip taken(c.Count);
    TStrip reference(c.Count);
    for (TStrip *strip : {&taken, &reference}) {
        strip->Strip->show();
        strip->Strip->setCurrentIndex(c.Front);
        // Showing the strip and choosing the front page raise Show events of their own, which must
        // not count.
        strip->Counter.Shown = 0;
    }
    QList<QWidget *> pages;
    for (int index : c.Taken)
        pages.append(taken.Pages[index]);
    int changes = 0;
    // As the connection's context, this object is destroyed before the counter and the strip,
    // which ends the connection while both still exist.
    const QObject watch;
    QObject::connect(taken.Strip.get(), &QTabWidget::currentChanged, &watch,
                     [&changes] { ++changes; });

    taken.Strip->TakePages(pages);
    // Earlier removals shift the later tabs, so the index is looked up again for each page.
    for (int index : c.Taken)
        reference.Strip->removeTab(reference.Strip->indexOf(reference.Pages[index]));

    EXPECT_EQ(taken.Order(), reference.Order());
    EXPECT_EQ(taken.Strip->currentIndex(), reference.Strip->currentIndex());
    const auto frontName = [](const TStrip &AStrip) {
        const QWidget *front = AStrip.Strip->currentWidget();
        return front ? front->objectName() : QString();
    };
    EXPECT_EQ(frontName(taken), frontName(reference));
    for (int i = 0; i < taken.Strip->count(); ++i) {
        EXPECT_EQ(taken.Strip->tabBar()->tabRect(i), reference.Strip->tabBar()->tabRect(i)) << i;
        EXPECT_TRUE(taken.Strip->isTabVisible(i));
    }
    // At most the page in front leaving brings one other to front.
    const bool frontLeaves = c.Taken.contains(c.Front);
    EXPECT_LE(taken.Counter.Shown, frontLeaves ? 1 : 0);
    // The current index also changes when a tab before the front one leaves: taking 0 with 3 in
    // front moves it to 2 while the page stays the same. That allows one change signal but no Show
    // event.
    EXPECT_LE(changes, frontLeaves || c.Taken.first() < c.Front ? 1 : 0);
    // The pages taken stay alive for their owners to free.
    for (QWidget *page : pages)
        EXPECT_EQ(taken.Strip->indexOf(page), -1);
    qDeleteAll(pages);
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabStripTakeTest,
    ::testing::Values(TTakeCase{"AllFrontLast", 12, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                      TTakeCase{"AllFrontFirst", 12, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                      TTakeCase{"AllFrontInside", 12, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                      TTakeCase{"SomeFrontAfter", 12, 9, {1, 3, 4, 7}},
                      TTakeCase{"SomeFrontBefore", 12, 2, {3, 4, 10, 11}},
                      TTakeCase{"SomeFrontTaken", 12, 4, {0, 4, 5, 11}},
                      TTakeCase{"FirstFrontStays", 5, 3, {0}}),
    [](const ::testing::TestParamInfo<TTakeCase> &AInfo) { return std::string(AInfo.param.Name); });

TEST(TabStripTest, HeldTabsCountAsShownUntilTheyReachTheBar)
{
    TStrip strip(2);
    TStrip reference(5);
    for (TStrip *each : {&strip, &reference}) {
        each->Strip->show();
        each->Strip->setCurrentIndex(1);
    }
    // Asking the strip and asking its bar give different answers for a held tab: tab 3 is visible
    // to the strip and still hidden on the bar.
    QTabBar *bar = strip.Strip->tabBar();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(strip.Strip->AddPage(new QWidget, true), 2 + i);
    EXPECT_EQ(strip.Strip->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(strip.Strip->isTabVisible(i)) << i;
    EXPECT_FALSE(bar->isTabVisible(3));
    EXPECT_EQ(strip.Strip->currentIndex(), 1);

    // Hiding a tab first brings the held ones to the bar: the tab coming to front in place of
    // the one hidden is chosen among them as well.
    strip.Strip->setTabVisible(1, false);
    reference.Strip->setTabVisible(1, false);
    EXPECT_TRUE(bar->isTabVisible(3));
    EXPECT_FALSE(strip.Strip->isTabVisible(1));
    EXPECT_EQ(strip.Strip->currentIndex(), reference.Strip->currentIndex());

    strip.Strip->AddPage(new QWidget, true);
    reference.Strip->AddPage(new QWidget, false);
    // Tab 1 was hidden on request, not held, so bringing the held tabs to the bar must leave it
    // hidden.
    strip.Strip->ShowHeldTabs();
    for (int i = 0; i < strip.Strip->count(); ++i) {
        EXPECT_EQ(bar->isTabVisible(i), i != 1) << i;
        EXPECT_EQ(bar->tabRect(i), reference.Strip->tabBar()->tabRect(i)) << i;
    }
    EXPECT_EQ(bar->geometry(), reference.Strip->tabBar()->geometry());
}

TEST(TabStripTest, TheOnlyTabHeldStaysInFront)
{
    // The first page added to an empty strip comes to front although its tab is held, and neither
    // a second held page nor showing the tabs may replace it.
    TStrip strip(0);
    auto *page = new QWidget;
    strip.Strip->AddPage(page, true);
    EXPECT_EQ(strip.Strip->currentWidget(), page);
    strip.Strip->AddPage(new QWidget, true);
    strip.Strip->ShowHeldTabs();
    EXPECT_EQ(strip.Strip->currentWidget(), page);
    EXPECT_TRUE(strip.Strip->tabBar()->isTabVisible(0));
}
