/*
 * Runs a window of tabs, each editing an item held by the tab's ParentObject, with a menu to add,
 * remove, import and export them. A removed tab is hidden and its owner kept for undo, so code
 * that works on items goes through VisibleTabs or CurrentTab rather than the raw pages. While a
 * batch is open, tab changes and recolouring are only noted in two flags, and FinishBatch carries
 * them out once. A cache of name counts answers whether another tab has the same name; AddTab,
 * TabNameChanged and TabLeaving keep it in step. Dragging one tab onto another swaps them through
 * an event filter on the tab bar.
 */
#include "ui/PageControl_Form.h"

#include "flowchart/Base_Block.h"
#include "lang/LangDefinition.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "project/TabComponent.h"
#include "project/TabStrip.h"
#include "flowchart/XMLProcessor.h"
#include "lang/XMLValues.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "services/WindowGeometry.h"

#include <QAction>
#include <QDomElement>
#include <QEvent>
#include <QHideEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <utility>

// APrefix goes before each attribute the window reads or writes, so several such windows can share
// one XML node: with the prefix "a_" the height is stored as a_win_h.
TPageControlForm::TPageControlForm(QWidget *AParent, const QString &AObjectName,
                                   const QString &APrefix)
    : TBaseForm(AParent)
    , FPrefix(APrefix)
{
    setObjectName(AObjectName);
    pgcTabs = new TTabStrip(this);
    pgcTabs->setObjectName(QStringLiteral("pgcTabs"));
    pgcTabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 65px; }"));
    // The tooltip code in eventFilter needs moves with no button held as well.
    pgcTabs->tabBar()->setMouseTracking(true);
    pgcTabs->tabBar()->installEventFilter(this);
    setCentralWidget(pgcTabs);

    miAction = menuBar()->addMenu(QStringLiteral("Action"));
    miAction->setObjectName(QStringLiteral("miAction"));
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

    // The enabled states are worked out as the menu opens, so changes to the tabs need not update
    // the items.
    connect(miAction, &QMenu::aboutToShow, this, [this] { UpdateActionMenu(); });
    connect(miAdd, &QAction::triggered, this, [this] { miAddClick(); });
    connect(miRemove, &QAction::triggered, this, [this] { miRemoveClick(); });
    connect(miRemoveAll, &QAction::triggered, this, [this] { miRemoveAllClick(); });
    connect(miImport, &QAction::triggered, this, [this] { miImportClick(); });
    connect(miExport, &QAction::triggered, this, [this] { miExportClick(); });
    connect(miExportAll, &QAction::triggered, this,
            [this] { ExportTabsToXML(ExportAllFileName()); });
    // A batch may change the current tab many times; the flag folds all of that into one
    // pgcTabsChange at the end.
    connect(pgcTabs, &QTabWidget::currentChanged, this, [this] {
        if (InBatch())
            FTabsChangePending = true;
        else
            pgcTabsChange();
    });
}

TError TPageControlForm::ImportFromXML(const QDomElement &ANode, TImportMode)
{
    // The height comes before the win_show test because ExportToXML writes it for a hidden window
    // too.
    const int windowHeight =
        XMLValues::OptionalInt(ANode, FPrefix + QStringLiteral("win_h"), height());
    resize(FitWindowRect(x(), y(), width(), windowHeight, AvailableScreenArea(x(), y())).size());
    if (!XMLValues::OptionalBool(ANode, FPrefix + QStringLiteral("win_show"), false) ||
        !IsEnabled())
        return errNone;
    // The position is required only past the test above, which mirrors the export: win_x and win_y
    // are written together with win_show.
    const int left = XMLValues::RequiredInt(ANode, FPrefix + QStringLiteral("win_x"));
    const int top = XMLValues::RequiredInt(ANode, FPrefix + QStringLiteral("win_y"));
    MoveFitted(this, left, top);
    // The default of -2 fails the range test, so a file without an index leaves the current tab as
    // it is. The upper bound covers an index beyond the tabs present.
    const int index = XMLValues::OptionalInt(ANode, FPrefix + QStringLiteral("idx"), -2);
    if (index >= 0 && index < pgcTabs->count())
        pgcTabs->setCurrentIndex(index);
    const int scroll = XMLValues::OptionalInt(ANode, FPrefix + QStringLiteral("scroll_v"), 0);
    if (XMLValues::OptionalBool(ANode, FPrefix + QStringLiteral("win_min"), false))
        showMinimized();
    else
        show();
    // Done after showing the window: a scroll bar clamps its value to its range, and before the
    // contents are laid out that range may still be too short for the stored position.
    if (TTabComponent *tab = CurrentTab(); tab && scroll > 0)
        tab->sbxElements->verticalScrollBar()->setValue(scroll);
    return errNone;
}

void TPageControlForm::ExportToXML(QDomElement &ANode)
{
    RefreshTabs();
    ANode.setAttribute(FPrefix + QStringLiteral("win_h"), height());
    if (!isVisible())
        return;
    ANode.setAttribute(FPrefix + QStringLiteral("win_show"), XMLValues::BoolText(true));
    ANode.setAttribute(FPrefix + QStringLiteral("win_x"), x());
    ANode.setAttribute(FPrefix + QStringLiteral("win_y"), y());
    if (TTabComponent *tab = CurrentTab()) {
        ANode.setAttribute(FPrefix + QStringLiteral("idx"), pgcTabs->currentIndex());
        // A position of zero is left out, as the import takes a missing scroll_v for 0.
        if (tab->ScrollPos() > 0)
            ANode.setAttribute(FPrefix + QStringLiteral("scroll_v"), tab->ScrollPos());
    }
    if (isMinimized())
        ANode.setAttribute(FPrefix + QStringLiteral("win_min"), XMLValues::BoolText(true));
}

void TPageControlForm::miImportClick()
{
    const QString read = TXMLProcessor::ImportFromXMLFile(
        [this](const QDomElement &ARoot, TImportMode AMode) {
            // The batch ends as the callback returns, so the tabs are read in one go and the bar
            // is brought up to date once.
            const TBatch batch;
            return ImportTabsFromXML(ARoot, AMode);
        },
        impSelectTab, QString());
    // An empty result means no file was read, and the code is left as it stands.
    if (!read.isEmpty())
        ::UpdateCodeEditor(nullptr);
}

void TPageControlForm::miExportClick()
{
    if (TTabComponent *tab = CurrentTab())
        TInfra::ExportToFile(tab);
}

TError TPageControlForm::ExportTabsToXML(const QString &AFile)
{
    RefreshTabs();
    return TXMLProcessor::ExportToXMLFile(
        [this](QDomElement &ARoot) {
            // Tabs hidden by a removal are skipped, so items waiting for undo do not reach the
            // file.
            for (TTabComponent *tab : VisibleTabs())
                tab->ExportToXML(ARoot);
        },
        AFile);
}

QString TPageControlForm::ExportAllFileName() const
{
    TProject *project = TProject::Instance();
    // Project "Demo" and title "My Items" give "Demo_My_Items"; without a project the name starts
    // with the underscore.
    QString name = (project ? project->Name : QString()) + QLatin1Char(' ') + windowTitle();
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

void TPageControlForm::ResetForm()
{
    // This is the form's own flag. It hides the free function of the same name, which is why calls
    // to that one are written with a leading ::.
    UpdateCodeEditor = true;
    FLastHintPageIndex = -1;
    FDragTab = -1;
    FDragging = false;
    TBaseForm::ResetForm();
}

void TPageControlForm::pgcTabsChange()
{
    if (TTabComponent *tab = CurrentTab()) {
        // The hook is a callable that may be unset, so it is tested before the call.
        if (TDeclareChecks::SelectCodeOf)
            TDeclareChecks::SelectCodeOf(tab);
    }
}

// Runs when the window is hidden or stops being the active one, so that the project's statements
// are refreshed after the user has worked on the items here.
void TPageControlForm::FormDeactivate()
{
    if (TProject *project = TProject::Instance())
        project->RefreshStatements();
}

// Called before the tabs are exported and after two of them are swapped; there is nothing to bring
// up to date at this level.
void TPageControlForm::RefreshTabs() {}

void TPageControlForm::miRemoveClick()
{
    TTabComponent *tab = CurrentTab();
    if (!tab)
        return;
    QObject *object = tab->ParentObject();
    tab->SetActive(false);
    // One removed object is held at a time, so the earlier one is freed before its place is taken.
    // If it is this very object, freeing it would leave SetUndoObject with a dangling pointer.
    if (TBlock::UndoObject() != object)
        TBlock::FreeUndoObject();
    TBlock::SetUndoObject(object);
    ::UpdateCodeEditor(nullptr);
}

void TPageControlForm::miRemoveAllClick()
{
    // With the confirmation switched off the question is not asked. No and Cancel both leave
    // everything in place. Unlike miRemoveClick, this path deletes the owners and stores nothing
    // for undo.
    if (GSettings->ConfirmRemove() &&
        TInfra::ShowQuestionBox(QStringLiteral("ConfirmRemove"), {},
                                TMsgFlags::YesNoCancel | TMsgFlags::IconQuestion) !=
            TMsgResult::Yes)
        return;
    // Every visible tab's owner, freed in tab order once their tabs have left the window.
    QList<QObject *> owners;
    for (TTabComponent *tab : VisibleTabs())
        owners.append(tab->ParentObject());
    // Deleting one owner may take another with it; its QPointer then turns null, and deleting null
    // does nothing.
    const QList<QPointer<QObject>> freed(owners.cbegin(), owners.cend());
    {
        // The inner scope closes the batch before the code editor is updated, so the editor is
        // refreshed with the tab bar already settled.
        const TBatch batch;
        TakeTabsOf(owners);
        for (const QPointer<QObject> &owner : freed)
            delete owner.data();
    }
    ::UpdateCodeEditor(nullptr);
}

void TPageControlForm::UpdateActionMenu()
{
    // Remove and Export act on the current tab, the two "all" items on every visible one, so
    // hidden tabs enable nothing.
    const bool selected = CurrentTab() != nullptr;
    const bool anyVisible = GetVisiblePageCount() > 0;
    miAdd->setEnabled(true);
    miRemove->setEnabled(selected);
    miExport->setEnabled(selected);
    miRemoveAll->setEnabled(anyVisible);
    miExportAll->setEnabled(anyVisible);
}

// Exchanges two tabs and leaves those between them in place. Equal or out-of-range indices return
// false and change nothing.
bool TPageControlForm::SwapTabs(int AFrom, int ATo)
{
    const int count = pgcTabs->count();
    if (AFrom == ATo || AFrom < 0 || ATo < 0 || AFrom >= count || ATo >= count)
        return false;
    const int first = qMin(AFrom, ATo);
    const int second = qMax(AFrom, ATo);
    QTabBar *bar = pgcTabs->tabBar();
    // The first move shifts the tabs in between one to the left, so the second tab is then found
    // at second - 1. Swapping 1 and 3 in A B C D gives A C D B, then A D C B. Moving through the
    // bar makes the tab widget reorder its pages as well.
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

// Includes the hidden tabs, unlike VisibleTabs; NameCounts filters them by Active instead.
QList<TTabComponent *> TPageControlForm::Tabs() const
{
    QList<TTabComponent *> result;
    for (int i = 0; i < pgcTabs->count(); ++i) {
        if (auto *tab = qobject_cast<TTabComponent *>(pgcTabs->widget(i)))
            result.append(tab);
    }
    return result;
}

QList<TTabComponent *> TPageControlForm::VisibleTabs() const
{
    QList<TTabComponent *> result;
    for (int i = 0; i < pgcTabs->count(); ++i) {
        auto *tab = qobject_cast<TTabComponent *>(pgcTabs->widget(i));
        if (tab && pgcTabs->isTabVisible(i))
            result.append(tab);
    }
    return result;
}

TTabComponent *TPageControlForm::CurrentTab() const
{
    const int index = pgcTabs->currentIndex();
    // A hidden tab can still hold the current index; callers get null for it and so never act on a
    // removed item.
    if (index < 0 || !pgcTabs->isTabVisible(index))
        return nullptr;
    return qobject_cast<TTabComponent *>(pgcTabs->widget(index));
}

void TPageControlForm::SetCurrentTab(TTabComponent *ATab)
{
    if (ATab)
        pgcTabs->setCurrentWidget(ATab);
}

namespace {

// The key under which names that compare the same as identifiers meet: ASCII letters in one
// case unless the language tells case apart.
QString NameKey(const QString &AName, bool ACaseSensitive)
{
    if (ACaseSensitive)
        return AName;
    QString key = AName;
    // Letters outside a to z are kept as they are: "total" and "Total" both become "TOTAL", while
    // an accented letter keeps its case.
    for (QChar &c : key) {
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return key;
}

} // namespace

static bool CaseSensitiveNames()
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    // With no language known, names are compared without regard to case.
    return lang && lang->CaseSensitiveSyntax;
}

// Built on first use and again when the number of tabs or the case rule differs from the one
// recorded. A rename or a change of the active state alters neither, so it has to be reported
// through TabNameChanged. This spares a walk over all tabs for each name checked.
const TPageControlForm::TNameCounts &TPageControlForm::NameCounts() const
{
    const bool caseSensitive = CaseSensitiveNames();
    if (!FNameCounts || FNameCounts->TabCount != pgcTabs->count() ||
        FNameCounts->CaseSensitive != caseSensitive) {
        TNameCounts counts;
        counts.TabCount = pgcTabs->count();
        counts.CaseSensitive = caseSensitive;
        for (const TTabComponent *tab : Tabs()) {
            if (!tab->Active())
                continue;
            const QString key = NameKey(tab->NameText().trimmed(), caseSensitive);
            ++counts.Counts[key];
            // The key a tab was counted under is remembered, because by the time it is taken off
            // the count the tab's text may have changed.
            counts.Keys.insert(tab, key);
        }
        FNameCounts = std::move(counts);
    }
    return *FNameCounts;
}

bool TPageControlForm::IsNameOfOtherTab(const TTabComponent *ATab, const QString &AName) const
{
    const TNameCounts &counts = NameCounts();
    const QString key = NameKey(AName, counts.CaseSensitive);
    const auto own = counts.Keys.constFind(ATab);
    const int ownCount = own != counts.Keys.constEnd() && *own == key ? 1 : 0;
    // The tab's own entry is discounted if it stands under the same key. With "TOTAL" counted
    // twice, one of them its own, 2 > 1 reports a clash; counted once as its own, 1 > 1 does not.
    // A tab not counted yet clashes with a single match.
    return counts.Counts.value(key) > ownCount;
}

// Takes the tab's name off the count. ATab serves purely as a lookup key and is not dereferenced.
// Without a cache there is nothing to correct, as the next NameCounts reads the tabs themselves.
void TPageControlForm::TabLeaving(const TTabComponent *ATab)
{
    if (!FNameCounts)
        return;
    const auto own = FNameCounts->Keys.constFind(ATab);
    if (own != FNameCounts->Keys.constEnd()) {
        auto count = FNameCounts->Counts.find(*own);
        if (count != FNameCounts->Counts.end() && --*count <= 0)
            FNameCounts->Counts.erase(count);
        // Comes last, since own points at the key that the count above is looked up by.
        FNameCounts->Keys.erase(own);
    }
}

void TPageControlForm::TabNameChanged(const TTabComponent *ATab)
{
    if (!FNameCounts)
        return;
    // The old key goes first, whatever it was, so calling this again for an unchanged name leaves
    // the counts as they were. An inactive tab, or one not in the strip, is then simply not
    // counted.
    TabLeaving(ATab);
    if (ATab->Active() && pgcTabs->PageIndex(ATab) >= 0) {
        const QString key = NameKey(ATab->NameText().trimmed(), FNameCounts->CaseSensitive);
        ++FNameCounts->Counts[key];
        FNameCounts->Keys.insert(ATab, key);
    }
}

int TPageControlForm::AddTab(TTabComponent *ATab)
{
    // Within a batch the tab reaches the bar at its end, with all the others read.
    const int index = pgcTabs->AddPage(ATab, InBatch());
    if (FNameCounts) {
        // Recording the new number keeps NameCounts from seeing a difference and rebuilding
        // everything after each added tab. The name is counted after AddPage, because
        // TabNameChanged accepts only tabs found in the strip.
        FNameCounts->TabCount = pgcTabs->count();
        TabNameChanged(ATab);
    }
    // Within a batch every tab's colour is set once at its end: each colour set here would lay out
    // the whole tab bar again after the insertion, a cost that grows with the number of tabs.
    if (InBatch())
        FRepaintPending = true;
    else
        pgcTabs->tabBar()->setTabTextColor(index, QColor(Qt::red));
    return index;
}

void TPageControlForm::SetTabVisible(TTabComponent *ATab, bool AVisible)
{
    const int index = pgcTabs->PageIndex(ATab);
    if (index >= 0)
        pgcTabs->setTabVisible(index, AVisible);
}

void TPageControlForm::RepaintTabs()
{
    if (InBatch()) {
        FRepaintPending = true;
        return;
    }
    QTabBar *bar = pgcTabs->tabBar();
    for (int i = 0; i < pgcTabs->count(); ++i) {
        if (auto *tab = qobject_cast<TTabComponent *>(pgcTabs->widget(i)))
            tab->RefreshFontColor(i);
    }
    bar->update();
}

void TPageControlForm::TakeTabsOf(const QList<QObject *> &AOwners)
{
    // A set lets one pass over the tabs serve any number of owners. The pages are gathered first
    // and taken out together, so no index shifts during the loop.
    const QSet<const QObject *> owners(AOwners.cbegin(), AOwners.cend());
    QList<QWidget *> pages;
    for (int i = 0; i < pgcTabs->count(); ++i) {
        auto *tab = qobject_cast<TTabComponent *>(pgcTabs->widget(i));
        if (tab && owners.contains(tab->ParentObject()))
            pages.append(tab);
    }
    pgcTabs->TakePages(pages);
}

// Held tabs go into the bar first, because the steps after it work on the current tab and on tab
// indices. Each flag is cleared before its work starts, so a request raised by that work is not
// lost. RepaintTabs would merely set its flag again if InBatch were still true here.
void TPageControlForm::FinishBatch()
{
    pgcTabs->ShowHeldTabs();
    if (std::exchange(FTabsChangePending, false))
        pgcTabsChange();
    if (std::exchange(FRepaintPending, false))
        RepaintTabs();
}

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
        // A shift of three pixels, across and down added together, turns a press into a drag: from
        // (10, 5) to (12, 6) is enough. Once set, the flag holds until the release, even if the
        // pointer comes back.
        if (FDragTab >= 0 && (event->buttons() & Qt::LeftButton) &&
            (pos - FDragStart).manhattanLength() >= 3)
            FDragging = true;
        const int index = bar->tabAt(pos);
        // The tooltip is touched only when the pointer reaches another tab, not on each move.
        if (index != FLastHintPageIndex) {
            FLastHintPageIndex = index;
            bar->setToolTip(index >= 0 ? bar->tabText(index) : QString());
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *event = static_cast<QMouseEvent *>(AEvent);
        // The drag state is copied and cleared before SwapTabs runs, so events caused by the swap
        // find no drag under way.
        const int from = FDragTab;
        const bool dragging = FDragging;
        FDragTab = -1;
        FDragging = false;
        if (dragging && event->button() == Qt::LeftButton) {
            const int to = bar->tabAt(event->position().toPoint());
            if (to >= 0 && to != from)
                SwapTabs(from, to);
            // The release that ends a drag goes no further, even when dropped on no tab or on the
            // same one; a plain click falls through to the bar.
            return true;
        }
        break;
    }
    case QEvent::Leave:
        // Forgetting the index makes the tooltip get set again when the pointer returns to the
        // same tab.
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
    // A spontaneous hide comes from the window system, as when the window is minimised; it does
    // not count as leaving here.
    if (!AEvent->spontaneous())
        FormDeactivate();
}

void TPageControlForm::changeEvent(QEvent *AEvent)
{
    TBaseForm::changeEvent(AEvent);
    // The event comes on gaining activation as well as on losing it, so the state is tested. A
    // window no longer visible has been dealt with by hideEvent.
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        FormDeactivate();
}
