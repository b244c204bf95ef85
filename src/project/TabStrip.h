#pragma once

#include <QHash>
#include <QPointer>
#include <QSize>
#include <QTabWidget>

// The tab widget of the tool windows of tabs. Their tabs all have one width and no icons, so
// every tab takes the size of the first; the plain tab bar measures each tab through the style
// whenever a tab is added or changed, which makes a window of a thousand tabs take seconds.
//
// The bar also lays out all its tabs on each tab added and on each removal that changes the
// tab in front, so adding or removing a thousand tabs lays out a million. A tab hidden on the
// bar costs that layout little: tabs added as held stay hidden on the bar (while counted as
// shown) until ShowHeldTabs lays them out once. TakePages removes many tabs in the order that
// changes no tab in front.
class TTabStrip final : public QTabWidget
{
    Q_OBJECT

public:
    explicit TTabStrip(QWidget *AParent);

    // Adds APage as the last tab, held back from the bar when AHeld.
    int AddPage(QWidget *APage, bool AHeld);
    // The held tabs come to the bar, which is laid out once for all of them.
    void ShowHeldTabs();
    // Whether the tab shows, a held tab counting as shown; setting it shows the held tabs
    // first, so that the choice of the tab in front sees the tabs as they are.
    bool isTabVisible(int AIndex) const;
    void setTabVisible(int AIndex, bool AVisible);

    // The tabs of APages leave the strip at once, their pages staying hidden children of it
    // for their owners to free: no tab leaving brings another page to front or lays out the
    // tabs left. The tab in front stays there unless it leaves.
    void TakePages(const QList<QWidget *> &APages);

    // The position of APage among the tabs, -1 when it is none of them. The positions are kept
    // in a table as tabs come at the end, and found again after any other change: a search of
    // the tabs for each of a thousand tabs read would take a million steps.
    int PageIndex(const QWidget *APage) const;

protected:
    void tabInserted(int AIndex) override;
    void tabRemoved(int AIndex) override;

private:
    bool IsHeld(int AIndex) const;

    mutable QHash<const QWidget *, int> FIndexes;
    mutable bool FIndexesValid = true;

    bool FHeldTabs = false;
    // While tabs are held, a tab shown on the bar.
    QPointer<QWidget> FShownTab;
};
