/*
 * Handles the page tabs of the main window: a context menu that adds, removes and renames pages,
 * and a drag that swaps two pages. TabBarEvent takes the tab bar's mouse events, tracks a drag in
 * FDragTab, FDragStart and FDragging, and opens the menu through PopupTabMenu on a right-button
 * release. PrepareTabMenu stores the page in FTabTarget, which Remove and Rename read later, so it
 * has to run before them. Completed commands mark the project as changed.
 */
#include "ui/Main_Form.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "project/DeclareChecks.h"
#include "project/Project.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Drops the '&' marks so that captions compare by their letters: "&Sort" and "Sort" count as the
// same name.
QString WithoutAcceleratorMarks(const QString &ACaption)
{
    QString caption = ACaption;
    return caption.remove(QLatin1Char('&'));
}

// The input box of Add and Rename.
bool AskPageName(const QString &ADefault, QString &AValue)
{
    AValue = ADefault;
    return TInfra::Dialogs().InputText(i18Manager->GetString(QStringLiteral("Page")),
                                       i18Manager->GetString(QStringLiteral("EnterPage")), AValue);
}

} // namespace

// Compares captions without accelerator marks and without regard to case, and returns the first
// other page that matches. APage itself is skipped, so renaming "sort" to "Sort" finds no
// duplicate. A page without a form or tab widget gives null, the same answer as no duplicate.
TBlockTabSheet *FindDuplicatedPage(const TBlockTabSheet *APage, const QString &ACaption)
{
    if (!APage)
        return nullptr;
    auto *pages = qobject_cast<QTabWidget *>(APage->FForm ? APage->FForm->PageControl() : nullptr);
    if (!pages)
        return nullptr;
    const QString wanted = WithoutAcceleratorMarks(ACaption);
    for (int i = 0; i < pages->count(); ++i) {
        auto *page = qobject_cast<TBlockTabSheet *>(pages->widget(i));
        if (page && page != APage &&
            WithoutAcceleratorMarks(page->Caption()).compare(wanted, Qt::CaseInsensitive) == 0)
            return page;
    }
    return nullptr;
}

void TMainForm::CreateTabMenu()
{
    pmTabs = new QMenu(this);
    pmTabs->setObjectName(QStringLiteral("pmTabs"));
    AddItem(pmTabs, QStringLiteral("miAddPage"), QStringLiteral("Add"), QKeySequence(),
            [this] { miAddPageClick(); });
    AddItem(pmTabs, QStringLiteral("miRemovePage"), QStringLiteral("Remove"), QKeySequence(),
            [this] { miRemovePageClick(); });
    AddItem(pmTabs, QStringLiteral("miRenamePage"), QStringLiteral("Rename"), QKeySequence(),
            [this] { miRenamePageClick(); });
    // The overview shows the active page, so a switch of tabs has to repaint it. The hook is empty
    // when no navigator has set it, hence the test before the call.
    connect(pgcPages, &QTabWidget::currentChanged, this, [] {
        if (TBlock::Hooks.RepaintOverview)
            TBlock::Hooks.RepaintOverview();
    });
}

void TMainForm::PopupTabMenu(int ATabIndex, const QPoint &AGlobalPos)
{
    // tabAt gives -1 for a point beside the tabs, so a right click there opens no menu.
    if (!TProject::Instance() || ATabIndex < 0)
        return;
    auto *page = qobject_cast<TBlockTabSheet *>(pgcPages->widget(ATabIndex));
    if (!page)
        return;
    // The page is brought to the front first, so the menu acts on the page the user sees.
    pgcPages->setCurrentIndex(ATabIndex);
    PrepareTabMenu(page);
    pmTabs->popup(AGlobalPos);
}

void TMainForm::PrepareTabMenu(TBlockTabSheet *APage)
{
    // Set before the null test, so a null page also replaces the target of an earlier menu.
    FTabTarget = APage;
    SetEnabled(QStringLiteral("miAddPage"), false);
    SetEnabled(QStringLiteral("miRemovePage"), false);
    SetEnabled(QStringLiteral("miRenamePage"), false);
    if (!APage)
        return;
    // The main page can be neither removed nor renamed; both handlers test this again themselves.
    const bool notMain = !APage->IsMain();
    SetEnabled(QStringLiteral("miRemovePage"), notMain);
    SetEnabled(QStringLiteral("miRenamePage"), notMain);
    SetEnabled(QStringLiteral("miAddPage"), true);
}

void TMainForm::miAddPageClick()
{
    TProject *project = TProject::Instance();
    QString answer;
    if (!project || !AskPageName(QString(), answer))
        return;
    answer = answer.trimmed();
    // Blank names and names already taken end the command without a message.
    if (answer.isEmpty() || project->GetPage(answer, false))
        return;
    TBlockTabSheet *page = project->GetPage(answer, true);
    pgcPages->setCurrentWidget(page);
    if (TBlock::Hooks.RepaintOverview)
        TBlock::Hooks.RepaintOverview();
    project->SetChanged();
}

void TMainForm::miRemovePageClick()
{
    TBlockTabSheet *page = FTabTarget;
    if (!page || page->IsMain())
        return;
    // No and Cancel both keep the page; Yes alone goes on.
    if (GSettings->ConfirmRemove() &&
        TInfra::ShowQuestionBox(QStringLiteral("ConfirmRemove"), {}, TMsgFlags::YesNoCancel) !=
            TMsgResult::Yes)
        return;
    // Destroying the page widget also takes its tab out of the QTabWidget, so no removeTab call is
    // needed.
    delete page;
    if (TBlock::Hooks.RepaintOverview)
        TBlock::Hooks.RepaintOverview();
    UpdateCodeEditor(nullptr);
    if (TProject *project = TProject::Instance())
        project->SetChanged();
}

void TMainForm::miRenamePageClick()
{
    TProject *project = TProject::Instance();
    TBlockTabSheet *page = FTabTarget;
    QString answer;
    if (!project || !page || page->IsMain() || !AskPageName(page->Caption(), answer))
        return;
    answer = answer.trimmed();
    // The page itself does not count as a duplicate, so a change of case alone is accepted.
    if (answer.isEmpty() || FindDuplicatedPage(page, answer))
        return;
    page->SetCaption(answer);
    project->UpdateHeadersBody(page);
    project->SetChanged();
}

void TMainForm::SwapPages(int AFrom, int ATo)
{
    QTabBar *bar = pgcPages->tabBar();
    if (AFrom < 0 || ATo < 0 || AFrom >= bar->count() || ATo >= bar->count())
        return;
    if (AFrom != ATo) {
        // Two moves make a swap. With A B C D, from 0 to 2, the first gives B C A D; the second
        // takes C from 1 to 0 and gives C B A D.
        bar->moveTab(AFrom, ATo);
        // The page that stood at ATo moved one place towards AFrom: it goes where AFrom was.
        bar->moveTab(AFrom < ATo ? ATo - 1 : ATo + 1, AFrom);
    }
    if (TProject *project = TProject::Instance())
        project->SetChanged();
}

bool TMainForm::TabBarEvent(QEvent *AEvent)
{
    QTabBar *bar = pgcPages->tabBar();
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouseEvent = static_cast<QMouseEvent *>(AEvent);
        const int index = bar->tabAt(mouseEvent->position().toPoint());
        if (mouseEvent->button() == Qt::LeftButton) {
            // A press beside the tabs stores -1, and MouseMove then starts no drag.
            FDragTab = index;
            FDragStart = mouseEvent->position().toPoint();
            FDragging = false;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouseEvent = static_cast<QMouseEvent *>(AEvent);
        // The distance is the sum of both axes: 2 pixels across and 1 down reach 3 and start the
        // drag. FDragging then stays set until a release or a new left press, even if the mouse
        // returns.
        if (FDragTab >= 0 && (mouseEvent->buttons() & Qt::LeftButton) &&
            (mouseEvent->position().toPoint() - FDragStart).manhattanLength() >= 3)
            FDragging = true;
        return FDragging;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouseEvent = static_cast<QMouseEvent *>(AEvent);
        const int index = bar->tabAt(mouseEvent->position().toPoint());
        if (mouseEvent->button() == Qt::RightButton) {
            PopupTabMenu(index, mouseEvent->globalPosition().toPoint());
            return true;
        }
        const bool dropped = FDragging && FDragTab >= 0 && index >= 0 &&
                             qobject_cast<TBlockTabSheet *>(pgcPages->widget(FDragTab));
        // The start tab is copied out and the drag state cleared before the swap, so every path
        // from here leaves no drag behind.
        const int from = FDragTab;
        FDragTab = -1;
        FDragging = false;
        if (dropped && TProject::Instance()) {
            SwapPages(from, index);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
