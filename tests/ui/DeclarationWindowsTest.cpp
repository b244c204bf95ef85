/*
 * Exercises the windows that hold a project's functions, data types and global declarations: their
 * texts and sizes, the action menu, removing and dragging tabs, tab hints, and which windows a
 * language enables. The fixture supplies the windows and the project; a test changes them through
 * menu actions, sent events or language flags and then reads the windows or the project back. Menu
 * items are read only after the menu has announced that it is about to show.
 */
#include "project/ProjectFixture.h"

#include "support/ScriptedDialogService.h"

#include "lang/LangDefinition.h"
#include "ui/DataTypes_Form.h"
#include "ui/Declarations_Form.h"
#include "flowchart/Main_Block.h"
#include "project/DeclareList.h"
#include "ui/Functions_Form.h"
#include "ui/PageControl_Form.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class DeclarationWindowsTest : public ProjectFixture
{
protected:
    // The enabled state of five menu items, compared as a whole by the defaulted operator. The
    // braces in the tests follow this member order, so {true, false, false, false, false} means
    // that only Add can be chosen.
    struct TMenuState
    {
        bool Add, Remove, RemoveAll, Export, ExportAll;
        friend bool operator==(const TMenuState &, const TMenuState &) = default;
    };

    static TMenuState MenuState(TPageControlForm *AForm)
    {
        // Emitted by hand so that the items are brought up to date without opening the menu, which
        // would wait for the user.
        emit AForm->miAction->aboutToShow();
        return {AForm->miAdd->isEnabled(), AForm->miRemove->isEnabled(),
                AForm->miRemoveAll->isEnabled(), AForm->miExport->isEnabled(),
                AForm->miExportAll->isEnabled()};
    }
};

TEST_F(DeclarationWindowsTest, WindowsTakeTheirTextsAndSizes)
{
    EXPECT_EQ(FFunctions->windowTitle(), QStringLiteral("Functions"));
    EXPECT_EQ(FDataTypes->windowTitle(), QStringLiteral("Data Types"));
    EXPECT_EQ(FDeclarations->windowTitle(), QStringLiteral("Global Declarations"));
    EXPECT_EQ(FFunctions->miRemoveAll->text(), QStringLiteral("Remove All"));
    EXPECT_EQ(FDataTypes->miAction->title(), QStringLiteral("Action"));
    EXPECT_EQ(FFunctions->Prefix(), QStringLiteral("func_"));
    EXPECT_EQ(FDataTypes->Prefix(), QStringLiteral("struct_"));

    // These sizes all differ from what a reset gives. Functions goes from 413 x 900 to 413 x 625
    // and Data Types from 330 x 700 to 330 x 323: the width stays and the height goes back. The
    // declarations window gets its width back too.
    FFunctions->resize(413, 900);
    FDataTypes->resize(330, 700);
    FDeclarations->resize(900, 700);
    for (TBaseForm *form : TBaseForm::GetBaseForms())
        form->ResetForm();
    EXPECT_EQ(FFunctions->size(), QSize(413, 625));
    EXPECT_EQ(FDataTypes->size(), QSize(330, 323));
    EXPECT_EQ(FDeclarations->height(), 323);
    // The window cannot be narrower than its minimum, which may exceed 610 where its contents need
    // more room.
    EXPECT_EQ(FDeclarations->width(), qMax(610, FDeclarations->minimumWidth()));
    EXPECT_FALSE(FFunctions->isVisible());
}

TEST_F(DeclarationWindowsTest, TheActionMenuFollowsTheTabs)
{
    EXPECT_EQ(MenuState(FFunctions), (TMenuState{true, false, false, false, false}));
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    EXPECT_EQ(MenuState(FFunctions), (TMenuState{true, true, true, true, true}));
    FFunctions->miRemove->trigger();
    EXPECT_EQ(MenuState(FFunctions), (TMenuState{true, false, false, false, false}));
    // The removed function still exists and is made active again through the same pointer, which
    // brings the menu items back.
    function->SetActive(true);
    EXPECT_EQ(MenuState(FFunctions), (TMenuState{true, true, true, true, true}));
}

TEST_F(DeclarationWindowsTest, RemoveAllAsksFirstAndDestroysEveryVisibleTab)
{
    // A QPointer turns null when its object is destroyed, so it tells a destroyed tab from one
    // that is only hidden.
    QPointer<TUserDataType> a = AddDataType(QStringLiteral("a"), dtRecord);
    QPointer<TUserDataType> b = AddDataType(QStringLiteral("b"), dtRecord);
    FDataTypes->SetCurrentTab(b);
    // Type b is removed singly first, so that Remove All meets one visible tab, a, and one already
    // removed.
    FDataTypes->miRemove->trigger();

    TScriptedDialogService::Current().MessageAnswers = {TMsgResult::No};
    FDataTypes->miRemoveAll->trigger();
    ASSERT_EQ(MessageTexts(), QStringList{QStringLiteral(
                                  "This operation cannot be undone. Are you sure to continue?")});
    // The flags are checked as well as the text: three buttons and the question icon.
    EXPECT_EQ(TScriptedDialogService::Current().Messages.first().Flags,
              TMsgFlags::YesNoCancel | TMsgFlags::IconQuestion);
    EXPECT_FALSE(a.isNull());

    TScriptedDialogService::Current().MessageAnswers = {TMsgResult::Yes};
    FDataTypes->miRemoveAll->trigger();
    EXPECT_TRUE(a.isNull());
    // The removed tab waits for undo.
    EXPECT_FALSE(b.isNull());
    // The one tab left is that of b, which still counts although it was removed.
    EXPECT_EQ(FDataTypes->pgcTabs->count(), 1);
}

TEST_F(DeclarationWindowsTest, DraggingFunctionTabsReordersTheFunctions)
{
    TUserFunction *f = AddFunction(QStringLiteral("f"));
    TUserFunction *g = AddFunction(QStringLiteral("g"));
    Activate(FFunctions);
    QTabBar *bar = FFunctions->pgcTabs->tabBar();
    // Dropping the first tab on the centre of the second swaps them, and the project's own list
    // must take the new order, not just the tab bar.
    Drag(bar, bar->tabRect(0).center(), bar->tabRect(1).center());
    const QList<TUserFunction *> functions = FProject->GetUserFunctions();
    ASSERT_EQ(functions.size(), 3);
    EXPECT_EQ(functions[0], g);
    EXPECT_EQ(functions[1], f);
    // The main program comes last.
    EXPECT_TRUE(functions[2]->IsMain());
}

TEST_F(DeclarationWindowsTest, ATabsCaptionIsTheHintOfTheTabSet)
{
    AddDataType(QStringLiteral("alpha"), dtRecord);
    AddDataType(QStringLiteral("beta"), dtRecord);
    Activate(FDataTypes);
    QTabBar *bar = FDataTypes->pgcTabs->tabBar();
    // Sends a mouse move straight to the tab bar with no button held, so it counts as hovering and
    // not as a drag.
    const auto moveTo = [bar](const QPoint &APos) {
        QMouseEvent event(QEvent::MouseMove, APos, bar->mapToGlobal(APos), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    moveTo(bar->tabRect(1).center());
    EXPECT_EQ(bar->toolTip(), QStringLiteral("beta"));
    // The second move, to another tab, shows that the hint is replaced while the pointer stays
    // inside the bar.
    moveTo(bar->tabRect(0).center());
    EXPECT_EQ(bar->toolTip(), QStringLiteral("alpha"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar, &leave);
    EXPECT_TRUE(bar->toolTip().isEmpty());
}

TEST_F(DeclarationWindowsTest, WindowsAreEnabledByTheLanguage)
{
    EXPECT_TRUE(FFunctions->IsEnabled());
    EXPECT_TRUE(FDataTypes->IsEnabled());
    EXPECT_TRUE(FDeclarations->IsEnabled());

    // Variables and constants share this window, so it stays enabled with one of them switched off
    // and is disabled only when both are.
    Lang()->EnabledVars = false;
    EXPECT_TRUE(FDeclarations->IsEnabled());
    Lang()->EnabledConsts = false;
    EXPECT_FALSE(FDeclarations->IsEnabled());

    // The plain-flowchart language enables none of them, and the project has no global lists.
    TProject::Close();
    GInfra->SetCurrentLang(GInfra->TemplateLang()->Name());
    EXPECT_FALSE(FFunctions->IsEnabled());
    EXPECT_FALSE(FDataTypes->IsEnabled());
    EXPECT_FALSE(FDeclarations->IsEnabled());
    TProject *project = TProject::GetInstance();
    EXPECT_EQ(project->GlobalVars(), nullptr);
    EXPECT_EQ(project->GlobalConsts(), nullptr);
    EXPECT_TRUE(project->PointerTypesSet().test(99));
}

TEST_F(DeclarationWindowsTest, OnlyTheEnabledGlobalListsAreBuilt)
{
    // The flag is cleared before SetGlobalDeclarations, which builds the lists according to the
    // language. With constants off, the variables list has no partner to be associated with.
    Lang()->EnabledConsts = false;
    FProject->SetGlobalDeclarations(FDeclarations);
    ASSERT_NE(FProject->GlobalVars(), nullptr);
    EXPECT_EQ(FProject->GlobalConsts(), nullptr);
    EXPECT_EQ(FProject->GlobalVars()->AssociatedList, nullptr);
    EXPECT_EQ(FDeclarations->Lists().size(), 1);
}

TEST_F(DeclarationWindowsTest, TheDeclarationsWindowShowsItsFieldCaptionsWhole)
{
    // At the size a reset gives it, side by side, both lists show every caption of their
    // editing areas whole.
    FProject->SetGlobalDeclarations(FDeclarations);
    FDeclarations->ResetForm();
    FDeclarations->show();
    // Widths mean something only once the window is exposed and pending layout events are handled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FDeclarations));
    QApplication::processEvents();
    for (TDeclareList *list : FDeclarations->Lists()) {
        for (QLabel *label : list->gbBox->findChildren<QLabel *>()) {
            // Labels that are not shown are passed over, as their width need not fit their text.
            if (!label->isVisible())
                continue;
            // A label narrower than its minimum size hint would cut its caption off.
            EXPECT_GE(label->width(), label->minimumSizeHint().width())
                << label->text().toStdString();
        }
    }
}
