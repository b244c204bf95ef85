#include "project/TabStrip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QTabBar>

#include <utility>

namespace {

class TUniformTabBar final : public QTabBar
{
public:
    using QTabBar::QTabBar;

    // Lays the tabs out again and scrolls the tab in front into view, as a new size does.
    void Relayout()
    {
        QResizeEvent event(size(), size());
        resizeEvent(&event);
    }

protected:
    QSize tabSizeHint(int AIndex) const override
    {
        if (!FSize.isValid())
            FSize = QTabBar::tabSizeHint(AIndex);
        return FSize;
    }
    QSize minimumTabSizeHint(int AIndex) const override { return tabSizeHint(AIndex); }
    void changeEvent(QEvent *AEvent) override
    {
        // A new font or style sheet gives the tabs a new size.
        if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::StyleChange)
            FSize = QSize();
        QTabBar::changeEvent(AEvent);
    }

private:
    mutable QSize FSize;
};

// The data of a tab held back from the bar.
const QVariant HeldMark = QStringLiteral("held");

} // namespace

TTabStrip::TTabStrip(QWidget *AParent)
    : QTabWidget(AParent)
{
    setTabBar(new TUniformTabBar(this));
    connect(tabBar(), &QTabBar::tabMoved, this, [this] { FIndexesValid = false; });
}

int TTabStrip::PageIndex(const QWidget *APage) const
{
    if (!FIndexesValid) {
        FIndexes.clear();
        for (int i = 0; i < count(); ++i)
            FIndexes.insert(widget(i), i);
        FIndexesValid = true;
    }
    return FIndexes.value(APage, -1);
}

void TTabStrip::tabInserted(int AIndex)
{
    QTabWidget::tabInserted(AIndex);
    if (FIndexesValid && AIndex == count() - 1)
        FIndexes.insert(widget(AIndex), AIndex);
    else
        FIndexesValid = false;
}

void TTabStrip::tabRemoved(int AIndex)
{
    QTabWidget::tabRemoved(AIndex);
    FIndexesValid = false;
}

int TTabStrip::AddPage(QWidget *APage, bool AHeld)
{
    const int index = addTab(APage, QString());
    if (!AHeld || index < 0)
        return index;
    if (!FShownTab) {
        // A bar showing no tab takes no height, and the pages laid out meanwhile would take
        // its room: one tab stays on the bar.
        for (int i = 0; i < count() && !FShownTab; ++i) {
            if (i != index && tabBar()->isTabVisible(i))
                FShownTab = widget(i);
        }
        if (!FShownTab) {
            FShownTab = APage;
            return index;
        }
    }
    // A hidden tab costs the layout of the bar next to nothing. The new tab is in front only
    // when it is the only one, and then it is not held.
    tabBar()->setTabData(index, HeldMark);
    tabBar()->setTabVisible(index, false);
    FHeldTabs = true;
    return index;
}

bool TTabStrip::IsHeld(int AIndex) const
{
    return FHeldTabs && tabBar()->tabData(AIndex) == HeldMark;
}

void TTabStrip::ShowHeldTabs()
{
    FShownTab = nullptr;
    if (!std::exchange(FHeldTabs, false))
        return;
    QTabBar *bar = tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabData(i) == HeldMark) {
            bar->setTabData(i, QVariant());
            bar->setTabVisible(i, true);
        }
    }
    // The tab widget sizes the bar for its tabs, and the bar lays them out with the tab in
    // front in view, as each tab added would have done.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
    static_cast<TUniformTabBar *>(bar)->Relayout();
}

bool TTabStrip::isTabVisible(int AIndex) const
{
    return QTabWidget::isTabVisible(AIndex) || IsHeld(AIndex);
}

void TTabStrip::setTabVisible(int AIndex, bool AVisible)
{
    ShowHeldTabs();
    QTabWidget::setTabVisible(AIndex, AVisible);
}

void TTabStrip::TakePages(const QList<QWidget *> &APages)
{
    ShowHeldTabs();
    const QSet<QWidget *> pages(APages.cbegin(), APages.cend());
    QList<int> taken;
    for (int i = 0; i < count(); ++i) {
        if (pages.contains(widget(i)))
            taken.append(i);
    }
    if (taken.isEmpty())
        return;
    QWidget *front = currentWidget();
    const int frontIndex = currentIndex();
    QTabBar *bar = tabBar();
    {
        // A tab removed before the one in front of the bar brings the tab before it to front of
        // the bar, which lays out all its tabs; the page in front removed brings another page
        // to front, which passes over every page. So the bar alone puts its first tab in front
        // and the tabs go from the last one down, the page in front staying until the end.
        const QSignalBlocker blocker(bar);
        bar->setCurrentIndex(0);
        if (bar->isVisible()) {
            // A shown bar lays out its tabs on each removal: those taken leave it first.
            for (auto i = taken.crbegin(); i != taken.crend(); ++i) {
                if (*i != 0 && bar->isTabVisible(*i))
                    bar->setTabVisible(*i, false);
            }
        }
        for (auto i = taken.crbegin(); i != taken.crend(); ++i) {
            if (widget(*i) != front)
                removeTab(*i);
        }
        bar->setCurrentIndex(indexOf(front));
    }
    if (pages.contains(front))
        removeTab(indexOf(front));
    else if (currentIndex() != frontIndex)
        emit currentChanged(currentIndex());
}
