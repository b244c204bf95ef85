#include "ui/MainFormFixture.h"

#include "editor/Editor_Form.h"
#include "flowchart/BlockTabSheet.h"
#include "project/Project.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDomDocument>

namespace {

const QString Editor = QStringLiteral("dckEditor");
const QString Explorer = QStringLiteral("dckExplorer");
const QString Navigator = QStringLiteral("dckNavigator");
const QString Toolbox = QStringLiteral("dckToolbox");
const QString Build = QStringLiteral("dckBuild");

class PanesTest : public MainFormFixture
{
protected:
    QDockWidget *Dock(const QString &AName) const { return FForm->PaneDock(AName); }
    QStringList ShownDocks() const
    {
        QStringList shown;
        for (const QString &name : {Editor, Explorer, Navigator, Toolbox, Build}) {
            if (Dock(name) && Dock(name)->isVisible())
                shown << name;
        }
        return shown;
    }
    // The program ended and started again with the same settings store, the window shown.
    void Restart()
    {
        TProject::Close();
        FForm->close();
        DestroyApplicationForms();
        OpenWindows();
    }
};

TEST_F(PanesTest, ANewProjectShowsTheCodeBesideTheFlowchartAndClosingHidesThePanes)
{
    for (const QString &name : {Editor, Explorer, Navigator, Toolbox, Build}) {
        ASSERT_NE(Dock(name), nullptr) << name.toStdString();
        EXPECT_TRUE(FForm->isAncestorOf(Dock(name))) << name.toStdString();
    }
    EXPECT_EQ(Dock(Editor)->widget(), GetEditorForm());
    EXPECT_EQ(ShownDocks(), QStringList());

    NewProject();
    QApplication::processEvents();
    EXPECT_EQ(ShownDocks(), (QStringList{Editor, Toolbox}));
    EXPECT_EQ(FForm->dockWidgetArea(Dock(Editor)), Qt::RightDockWidgetArea);
    EXPECT_EQ(FForm->dockWidgetArea(Dock(Toolbox)), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(GetEditorForm()->isVisible());
    // The code of the new program is there to read once the flowchart has been painted, and
    // the project is not changed by it.
    for (int turn = 0; turn < 5 && GetEditorForm()->FullText().size() <= 3; ++turn)
        QApplication::processEvents();
    EXPECT_GT(GetEditorForm()->FullText().size(), 3);
    EXPECT_FALSE(TProject::Instance()->IsChanged());

    Trigger(QStringLiteral("miClose"));
    EXPECT_EQ(TProject::Instance(), nullptr);
    EXPECT_EQ(ShownDocks(), QStringList());
}

TEST_F(PanesTest, MenuItemsAndTheDockActOnThePane)
{
    NewProject();
    Trigger(QStringLiteral("miExplorer"));
    EXPECT_TRUE(Dock(Explorer)->isVisible());
    EXPECT_TRUE(GetExplorerForm()->isVisible());
    Trigger(QStringLiteral("miExplorer"));
    EXPECT_FALSE(Dock(Explorer)->isVisible());
    EXPECT_FALSE(GetExplorerForm()->isVisible());

    // The dock's close button hides the pane; the menu item brings it back.
    Dock(Editor)->close();
    EXPECT_FALSE(GetEditorForm()->isVisible());
    Trigger(QStringLiteral("miGenerate"));
    EXPECT_TRUE(Dock(Editor)->isVisible());
    EXPECT_TRUE(GetEditorForm()->isVisible());

    // A pane floated is still the same pane and still toggles.
    Dock(Editor)->setFloating(true);
    EXPECT_TRUE(GetEditorForm()->isVisible());
    GetEditorForm()->close();
    EXPECT_FALSE(Dock(Editor)->isVisible());
}

TEST_F(PanesTest, TheLayoutIsKeptBetweenProjectsAndRuns)
{
    NewProject();
    FForm->addDockWidget(Qt::LeftDockWidgetArea, Dock(Editor));
    Dock(Toolbox)->hide();
    Trigger(QStringLiteral("miNavigator"));
    Dock(Navigator)->setFloating(true);
    const QStringList arranged{Editor, Navigator};
    EXPECT_EQ(ShownDocks(), arranged);

    Trigger(QStringLiteral("miClose"));
    EXPECT_EQ(ShownDocks(), QStringList());
    NewProject();
    QApplication::processEvents();
    EXPECT_EQ(ShownDocks(), arranged);
    EXPECT_EQ(FForm->dockWidgetArea(Dock(Editor)), Qt::LeftDockWidgetArea);

    Restart();
    EXPECT_EQ(ShownDocks(), QStringList());
    NewProject();
    QApplication::processEvents();
    EXPECT_EQ(ShownDocks(), arranged);
    EXPECT_EQ(FForm->dockWidgetArea(Dock(Editor)), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(Dock(Navigator)->isFloating());

    Trigger(QStringLiteral("miResetLayout"));
    EXPECT_EQ(ShownDocks(), (QStringList{Editor, Toolbox}));
    EXPECT_EQ(FForm->dockWidgetArea(Dock(Editor)), Qt::RightDockWidgetArea);
    EXPECT_FALSE(Dock(Navigator)->isFloating());
}

TEST_F(PanesTest, ADockedPaneShowsFromTheProjectFileAndWritesWhereItLies)
{
    NewProject();
    QDomDocument document;
    QDomElement project = document.createElement(QStringLiteral("project"));
    project.setAttribute(QStringLiteral("tree_win_show"), QStringLiteral("1"));
    project.setAttribute(QStringLiteral("tree_win_w"), 380);
    project.setAttribute(QStringLiteral("tree_win_h"), 100);
    GetExplorerForm()->ImportFromXML(project, impAll);
    EXPECT_TRUE(Dock(Explorer)->isVisible());
    EXPECT_FALSE(Dock(Explorer)->isFloating());

    QDomElement written = document.createElement(QStringLiteral("project"));
    GetExplorerForm()->ExportToXML(written);
    EXPECT_EQ(written.attribute(QStringLiteral("tree_win_show")), QStringLiteral("1"));
    EXPECT_EQ(written.attribute(QStringLiteral("tree_win_w")).toInt(), GetExplorerForm()->width());
    const QPoint onScreen = GetExplorerForm()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(written.attribute(QStringLiteral("tree_win_x")).toInt(), onScreen.x());
}

TEST_F(PanesTest, APaneWithTheFocusKeepsItsOwnKeys)
{
    NewProject();
    QApplication::processEvents();
    // The keyboard starts on the pages.
    QApplication::processEvents();
    EXPECT_FALSE(GetEditorForm()->isAncestorOf(QApplication::focusWidget()));
    QAction *generate = Item(QStringLiteral("miGenerate"));
    const QKeySequence key = generate->shortcut();
    ASSERT_FALSE(key.isEmpty());
    // The code editor's own Ctrl+G (go to a line) while the focus is in it.
    GetEditorForm()->setFocus();
    QWidget *inEditor =
        GetEditorForm()->focusWidget() ? GetEditorForm()->focusWidget() : GetEditorForm();
    inEditor->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(GetEditorForm()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == GetEditorForm());
    EXPECT_TRUE(generate->shortcut().isEmpty());
    // Back on the flowchart, the window's key is there again.
    FForm->PageControl()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(generate->shortcut(), key);
}

} // namespace

namespace {

// A pane docked at a side takes the width the project file stored for it; one docked at the
// bottom takes the height.
TEST_F(PanesTest, ADockedPaneTakesTheStoredWidthOfTheProjectFile)
{
    NewProject();
    QApplication::processEvents();
    for (const int width : {380, 250, 100}) {
        QDomDocument document;
        QDomElement project = document.createElement(QStringLiteral("project"));
        project.setAttribute(QStringLiteral("tree_win_show"), QStringLiteral("1"));
        project.setAttribute(QStringLiteral("tree_win_x"), 10);
        project.setAttribute(QStringLiteral("tree_win_y"), 10);
        project.setAttribute(QStringLiteral("tree_win_w"), width);
        project.setAttribute(QStringLiteral("tree_win_h"), 300);
        GetExplorerForm()->ImportFromXML(project, impAll);
        QApplication::processEvents();
        ASSERT_FALSE(Dock(Explorer)->isFloating());
        EXPECT_EQ(GetExplorerForm()->width(), std::max(width, GetExplorerForm()->minimumWidth()));
    }
}

// A narrow pane is still wide enough to show its whole title.
TEST_F(PanesTest, ThePaneTitlesAreNotCutShort)
{
    NewProject();
    QApplication::processEvents();
    for (const QString &name : {Editor, Toolbox}) {
        QDockWidget *dock = Dock(name);
        ASSERT_TRUE(dock->isVisible()) << name.toStdString();
        EXPECT_GE(dock->width(), dock->fontMetrics().horizontalAdvance(dock->windowTitle()) + 40)
            << name.toStdString();
    }
}

} // namespace

namespace {

// A file opened while nothing has the keyboard (from the command line, as the window first
// shows) puts it on the page, where the window's keys act, not in the first pane.
TEST_F(PanesTest, AnOpenedProjectHasTheKeyboardOnItsPage)
{
    const QString path = TempPath(QStringLiteral("opened.xml"));
    NewProject();
    AnswerSaveAs(path);
    Trigger(QStringLiteral("miSaveAs"));
    Trigger(QStringLiteral("miClose"));
    if (QWidget *focus = FForm->focusWidget())
        focus->clearFocus();
    ASSERT_TRUE(FForm->OpenProject(path));
    QApplication::processEvents();
    ASSERT_NE(TProject::Instance()->ActivePage(), nullptr);
    EXPECT_EQ(FForm->focusWidget(), TProject::Instance()->ActivePage()->Box);
}

} // namespace
