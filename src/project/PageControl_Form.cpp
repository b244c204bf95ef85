/*
 * Runs a window whose items sit on the tabs of one tab widget, with a menu to act on them.
 * Removing the current tab deactivates its object and keeps it for undo, while removing all
 * deletes the objects behind the visible tabs. Mouse events of the tab bar come in through
 * eventFilter, which follows a drag until it ends in SwapTabs and keeps the tooltip current. A
 * hidden tab stays in the widget and keeps its index, so code here has to ask for visibility where
 * it matters. Hiding the window or leaving it for another makes the project refresh its
 * statements.
 */
#include "project/PageControl_Form.h"

#include "flowchart/Base_Block.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "project/TabComponent.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QAction>
#include <QEvent>
#include <QHideEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

TPageControlForm::TPageControlForm(QWidget *AParent, const QString &AObjectName,
                                   const QString &APrefix)
    : TBaseForm(AParent)
    , FPrefix(APrefix)
{
    setObjectName(AObjectName);
    pgcTabs = new QTabWidget(this);
    pgcTabs->setObjectName(QStringLiteral("pgcTabs"));
    pgcTabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 65px; }"));
    // Without tracking, move events arrive only while a button is held, and the tooltip would not
    // follow the mouse.
    pgcTabs->tabBar()->setMouseTracking(true);
    // The bar receives the mouse events of the tabs, not this form, so they are caught by the
    // filter.
    pgcTabs->tabBar()->installEventFilter(this);
    setCentralWidget(pgcTabs);

    miAction = menuBar()->addMenu(QStringLiteral("Action"));
    miAction->setObjectName(QStringLiteral("miAction"));
    // Appends the action at once, so the order of the calls below is the order in the menu.
    const auto addItem = [this](const char *AName, const char *ACaption) {
        auto *action = new QAction(QString::fromLatin1(ACaption), this);
        action->setObjectName(QString::fromLatin1(AName));
        miAction->addAction(action);
        return action;
    };
    miAdd = addItem("miAdd", "Add");
    miRemove = addItem("miRemove", "Remove");
    miRemoveAll = addItem("miRemoveAll", "Remove All");
    miAction->addSeparator();
    miImport = addItem("miImport", "Import...");
    miExport = addItem("miExport", "Export...");
    miExportAll = addItem("miExportAll", "Export All...");
    // Import and the exports go through the project file procedures.

    connect(miAction, &QMenu::aboutToShow, this, [this] { UpdateActionMenu(); });
    connect(miAdd, &QAction::triggered, this, [this] { miAddClick(); });
    connect(miRemove, &QAction::triggered, this, [this] { miRemoveClick(); });
    connect(miRemoveAll, &QAction::triggered, this, [this] { miRemoveAllClick(); });
    connect(pgcTabs, &QTabWidget::currentChanged, this, [this] { pgcTabsChange(); });
}

void TPageControlForm::ResetForm()
{
    // In this class the plain name means this flag; the free function of the same name needs the
    // leading colons.
    UpdateCodeEditor = true;
    FLastHintPageIndex = -1;
    // -1 stands for no tab, both for the drag and for the tooltip.
    FDragTab = -1;
    FDragging = false;
    TBaseForm::ResetForm();
}

// With no visible current tab, the selection in the code stays as it was.
void TPageControlForm::pgcTabsChange()
{
    if (TTabComponent *tab = CurrentTab()) {
        if (TDeclareChecks::SelectCodeOf)
            TDeclareChecks::SelectCodeOf(tab);
    }
}

void TPageControlForm::FormDeactivate()
{
    // Instance may give null and creates nothing, so hiding a window after the project has closed
    // does not open a new one.
    if (TProject *project = TProject::Instance())
        project->RefreshStatements();
}

void TPageControlForm::RefreshTabs() {}

void TPageControlForm::miRemoveClick()
{
    TTabComponent *tab = CurrentTab();
    if (!tab)
        return;
    QObject *object = tab->ParentObject();
    tab->SetActive(false);
    // If the object is already the one held for undo, freeing it here would leave a dead pointer
    // to be stored in the next step.
    if (TBlock::UndoObject() != object)
        TBlock::FreeUndoObject();
    TBlock::SetUndoObject(object);
    ::UpdateCodeEditor(nullptr);
}

void TPageControlForm::miRemoveAllClick()
{
    // Cancel and No both end here; a switched off confirmation goes straight to the removal.
    if (GSettings->ConfirmRemove() &&
        TInfra::ShowQuestionBox(QStringLiteral("ConfirmRemove"), {},
                                TMsgFlags::YesNoCancel | TMsgFlags::IconQuestion) !=
            TMsgResult::Yes)
        return;
    // Tabs are collected anew in each round, because a deletion changes the widget. Hidden tabs
    // are passed over, so an item whose tab is hidden survives.
    for (;;) {
        TTabComponent *first = nullptr;
        for (TTabComponent *tab : Tabs()) {
            if (pgcTabs->isTabVisible(pgcTabs->indexOf(tab))) {
                first = tab;
                break;
            }
        }
        if (!first)
            break;
        QObject *object = first->ParentObject();
        const qsizetype before = Tabs().size();
        delete object;
        // If the deletion took no tab away, for example because the object was null, the same tab
        // would be found forever.
        if (Tabs().size() >= before)
            break;
    }
    ::UpdateCodeEditor(nullptr);
}

void TPageControlForm::UpdateActionMenu()
{
    const bool selected = CurrentTab() != nullptr;
    const bool anyVisible = GetVisiblePageCount() > 0;
    miAdd->setEnabled(true);
    miRemove->setEnabled(selected);
    miExport->setEnabled(selected);
    miRemoveAll->setEnabled(anyVisible);
    miExportAll->setEnabled(anyVisible);
}

// Exchanges two tabs and leaves those between them in place. Equal or out of range indices change
// nothing and give false.
bool TPageControlForm::SwapTabs(int AFrom, int ATo)
{
    const int count = pgcTabs->count();
    if (AFrom == ATo || AFrom < 0 || ATo < 0 || AFrom >= count || ATo >= count)
        return false;
    const int first = qMin(AFrom, ATo);
    const int second = qMax(AFrom, ATo);
    QTabBar *bar = pgcTabs->tabBar();
    // moveTab shifts the tabs in between, so the second move starts one place lower. With A B C D
    // and indices 1 and 3, the first move gives A C D B and the second, from 2 to 1, gives A D C
    // B.
    bar->moveTab(first, second);
    bar->moveTab(second - 1, first);
    RefreshTabs();
    // Tab order is the order of the items in code and in files.
    if (TProject *project = TProject::Instance())
        project->SetChanged();
    ::UpdateCodeEditor(nullptr);
    return true;
}

int TPageControlForm::GetVisiblePageCount() const
{
    int result = 0;
    for (int i = 0; i < pgcTabs->count(); ++i) {
        if (pgcTabs->isTabVisible(i))
            ++result;
    }
    return result;
}

// Hidden tabs are included and pages of other classes left out, so a position in this list need
// not be the tab index.
QList<TTabComponent *> TPageControlForm::Tabs() const
{
    QList<TTabComponent *> result;
    for (int i = 0; i < pgcTabs->count(); ++i) {
        if (auto *tab = qobject_cast<TTabComponent *>(pgcTabs->widget(i)))
            result.append(tab);
    }
    return result;
}

TTabComponent *TPageControlForm::CurrentTab() const
{
    const int index = pgcTabs->currentIndex();
    // The current index can point to a hidden tab, which must not count as selected.
    if (index < 0 || !pgcTabs->isTabVisible(index))
        return nullptr;
    return qobject_cast<TTabComponent *>(pgcTabs->widget(index));
}

void TPageControlForm::SetCurrentTab(TTabComponent *ATab)
{
    if (ATab)
        pgcTabs->setCurrentWidget(ATab);
}

int TPageControlForm::AddTab(TTabComponent *ATab)
{
    const int index = pgcTabs->addTab(ATab, QString());
    pgcTabs->tabBar()->setTabTextColor(index, QColor(Qt::red));
    return index;
}

void TPageControlForm::SetTabVisible(TTabComponent *ATab, bool AVisible)
{
    const int index = pgcTabs->indexOf(ATab);
    if (index >= 0)
        pgcTabs->setTabVisible(index, AVisible);
}

void TPageControlForm::RepaintTabs()
{
    for (TTabComponent *tab : Tabs())
        tab->RefreshFontColor();
    pgcTabs->tabBar()->update();
}

// Watches the tab bar without taking its events, except for the release that ends a drag.
bool TPageControlForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    QTabBar *bar = pgcTabs->tabBar();
    if (AWatched != bar)
        return TBaseForm::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto *event = static_cast<QMouseEvent *>(AEvent);
        if (event->button() == Qt::LeftButton) {
            FDragStart = event->position().toPoint();
            FDragTab = bar->tabAt(FDragStart);
            FDragging = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *event = static_cast<QMouseEvent *>(AEvent);
        const QPoint pos = event->position().toPoint();
        // A drag begins at a distance of 3, counted as horizontal plus vertical steps: from 10, 5
        // to 12, 6 is 2 + 1 and just enough. Shorter movements remain a click.
        if (FDragTab >= 0 && (event->buttons() & Qt::LeftButton) &&
            (pos - FDragStart).manhattanLength() >= 3)
            FDragging = true;
        const int index = bar->tabAt(pos);
        if (index != FLastHintPageIndex) {
            FLastHintPageIndex = index;
            bar->setToolTip(index >= 0 ? bar->tabText(index) : QString());
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *event = static_cast<QMouseEvent *>(AEvent);
        // The drag state is copied and cleared first, so it is already at rest while SwapTabs
        // runs.
        const int from = FDragTab;
        const bool dragging = FDragging;
        FDragTab = -1;
        FDragging = false;
        if (dragging && event->button() == Qt::LeftButton) {
            const int to = bar->tabAt(event->position().toPoint());
            if (to >= 0 && to != from)
                SwapTabs(from, to);
            // The release is consumed after a drag even if it ends outside the tabs and swaps
            // nothing.
            return true;
        }
        break;
    }
    case QEvent::Leave:
        // Forgetting the index makes the tooltip return when the mouse comes back to the same tab.
        FLastHintPageIndex = -1;
        bar->setToolTip(QString());
        break;
    default:
        break;
    }
    return false;
}

void TPageControlForm::hideEvent(QHideEvent *AEvent)
{
    TBaseForm::hideEvent(AEvent);
    // A spontaneous hide comes from the window system, such as on minimizing, and does not count
    // as leaving the form.
    if (!AEvent->spontaneous())
        FormDeactivate();
}

void TPageControlForm::changeEvent(QEvent *AEvent)
{
    TBaseForm::changeEvent(AEvent);
    // The event comes on gaining and on losing activation, and only the loss matters. A window
    // already hidden is left to hideEvent, so the refresh does not run twice.
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        FormDeactivate();
}
