#include "ui/MainFormFixture.h"

#include "editor/CodeFolding.h"
#include "editor/Editor_Form.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "services/Colors.h"
#include "services/DialogService.h"
#include "services/Settings.h"
#include "ui/DataTypes_Form.h"
#include "ui/Functions_Form.h"
#include "ui/About_Form.h"
#include "services/Base_Form.h"
#include "ui/Explorer_Form.h"
#include "ui/Navigator_Form.h"
#include "ui/Toolbox_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/Settings_Form.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The main window with the other windows of the program around it: what closes with it, what
// it owns, and what its toggles and the settings do to them.
class ApplicationWindowsTest : public MainFormFixture
{
protected:
    static TSettingsForm *Settings() { return GetSettingsForm(); }
    // The settings dialog opened, its language set to ALanguage, and OK pressed.
    static void ChooseLanguageAndApply(const QString &ALanguage)
    {
        Settings()->show();
        auto *list = Settings()->findChild<QComboBox *>(QStringLiteral("cbLanguage"));
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(list->findText(ALanguage));
        Settings()->findChild<QPushButton *>(QStringLiteral("btnSaveSettings"))->click();
    }
    // The windows the main window's Exit must take with it.
    static QList<QWidget *> OtherWindows()
    {
        QList<QWidget *> result;
        for (TBaseForm *form : TBaseForm::GetBaseForms()) {
            if (form != GetMainForm() && form->isWindow())
                result.append(form);
        }
        return result;
    }
};

TEST_F(ApplicationWindowsTest, ASettingsChangeThatClosesAChangedProjectOffersToSaveItFirst)
{
    struct TCase
    {
        const char *Name;
        int SaveAnswer;    // to "Save changes to project ...?"
        bool SaveDialogOk; // the save dialog confirmed (a new project saves through it)
        bool ProjectKept;
        bool Saved;
    };
    const TCase cases[] = {
        {"cancel keeps the project and the language", TMsgResult::Cancel, false, true, false},
        {"no closes it unsaved", TMsgResult::No, false, false, false},
        {"yes saves it first", TMsgResult::Yes, true, false, true},
        {"yes with the save dialog cancelled keeps it", TMsgResult::Yes, false, true, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        GSettings->SetCurrentLangName(QStringLiteral("Pascal"));
        NewProject();
        TProject::Instance()->SetChanged();
        const QString path = TempPath(QStringLiteral("kept.xml"));
        QFile::remove(path);
        Dialogs().Reset();
        Dialogs().MessageAnswers = {TMsgResult::Yes, c.SaveAnswer};
        if (c.SaveDialogOk)
            AnswerSaveAs(path);
        ChooseLanguageAndApply(QStringLiteral("ANSI C"));
        ASSERT_EQ(Dialogs().Messages.size(), 2);
        EXPECT_TRUE(
            Dialogs().Messages[0].Text.startsWith(QStringLiteral("Changing some settings")));
        EXPECT_TRUE(Dialogs().Messages[1].Text.startsWith(QStringLiteral("Save changes")));
        EXPECT_EQ(TProject::Instance() != nullptr, c.ProjectKept);
        EXPECT_EQ(QFile::exists(path), c.Saved);
        EXPECT_EQ(GSettings->CurrentLangName(),
                  c.ProjectKept ? QStringLiteral("Pascal") : QStringLiteral("ANSI C"));
        if (TProject::Instance()) {
            TProject::Instance()->SetNotChanged();
            Trigger(QStringLiteral("miClose"));
        }
    }
}

TEST_F(ApplicationWindowsTest, ExitWithEveryWindowOpenEndsTheEventLoop)
{
    NewProject();
    for (const char *toggle : {"miDataTypes", "miSubRoutines", "miDeclarations", "miExplorer",
                               "miNavigator", "miToolbox", "miGenerate"})
        Trigger(QString::fromLatin1(toggle));
    GetEditorForm()->showMinimized();
    for (QWidget *window : OtherWindows()) {
        if (window->isVisible())
            continue;
        // The rest of the tool windows, as a project file may show them.
        if (window != GetSettingsForm() && window != GetAboutForm())
            window->show();
    }
    TProject::Instance()->SetChanged();
    Dialogs().MessageAnswers = {TMsgResult::No};
    QTimer::singleShot(0, FForm, [this] { Trigger(QStringLiteral("miExit")); });
    // Only a failure waits for this: the loop must end at once with the main window.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(20000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(FForm->isVisible());
    for (QWidget *window : OtherWindows())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

TEST_F(ApplicationWindowsTest, TheOtherWindowsBelongToTheMainWindow)
{
    for (QWidget *window : OtherWindows()) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_TRUE(FForm->OwnsWindow(window));
        EXPECT_TRUE(window->windowType() == Qt::Tool || window->windowType() == Qt::Dialog);
        // The main window lies below each of them, whatever came to the front last.
        FForm->activateWindow();
        EXPECT_FALSE(static_cast<TBaseForm *>(window)->LiesBelow(FForm));
        EXPECT_TRUE(FForm->LiesBelow(window));
    }
}

TEST_F(ApplicationWindowsTest, AToggleBringsACoveredWindowForwardAndHidesOnlyASeenOne)
{
    // Windows, not the panes docked in the main window.
    NewProject();
    QWidget *explorer = GetDataTypesForm();
    QWidget *navigator = GetFunctionsForm();
    Trigger(QStringLiteral("miDataTypes"));
    explorer->setGeometry(100, 100, 300, 300);
    Trigger(QStringLiteral("miSubRoutines"));
    navigator->setGeometry(150, 150, 300, 300);
    ASSERT_TRUE(explorer->isVisible());
    ASSERT_TRUE(static_cast<TBaseForm *>(explorer)->IsOverlapped());
    // Covered by the navigator: F4 brings it forward instead of hiding it.
    Trigger(QStringLiteral("miDataTypes"));
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_FALSE(static_cast<TBaseForm *>(explorer)->IsOverlapped());
    // Seen: F4 hides it.
    Trigger(QStringLiteral("miDataTypes"));
    EXPECT_FALSE(explorer->isVisible());
    // A minimized window comes back.
    navigator->showMinimized();
    Trigger(QStringLiteral("miSubRoutines"));
    EXPECT_TRUE(navigator->isVisible());
    EXPECT_FALSE(navigator->isMinimized());
}

TEST_F(ApplicationWindowsTest, GlobalKeysReachTheMainWindowFromTheToolWindows)
{
    QAction *toolbox = Item(QStringLiteral("miToolbox"));
    QAction *generate = Item(QStringLiteral("miGenerate"));
    QAction *build = FForm->findChild<QAction *>(QStringLiteral("miBuildProgram"));
    ASSERT_NE(build, nullptr);
    for (QWidget *window :
         {static_cast<QWidget *>(GetFunctionsForm()), static_cast<QWidget *>(GetExplorerForm()),
          static_cast<QWidget *>(GetNavigatorForm())}) {
        EXPECT_TRUE(window->actions().contains(toolbox)) << window->objectName().toStdString();
        EXPECT_TRUE(window->actions().contains(build)) << window->objectName().toStdString();
    }
    // The code editor keeps its own Ctrl+G (go to a line), and takes F9 from the main window.
    TEditorForm *editor = GetEditorForm();
    EXPECT_FALSE(editor->actions().contains(generate));
    EXPECT_TRUE(editor->actions().contains(build));
    EXPECT_TRUE(editor->actions().contains(toolbox));

    // F7 in the functions window toggles the toolbox (a pane a new project shows).
    NewProject();
    const bool toolboxShown = GetToolboxForm()->isVisible();
    QWidget *functions = GetFunctionsForm();
    functions->show();
    functions->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(functions));
    QTest::keyClick(functions, Qt::Key_F7);
    EXPECT_NE(GetToolboxForm()->isVisible(), toolboxShown);
}

TEST_F(ApplicationWindowsTest, SettingsOkGivesTheEditorItsLookAndTheFoldRegionsOfTheLanguage)
{
    TEditorForm *editor = GetEditorForm();
    ASSERT_EQ(editor->Editor()->tabWidth(), 2);
    ASSERT_TRUE(editor->Folding()->HasFoldText(QStringLiteral("begin")));
    Settings()->show();
    Settings()
        ->findChild<QLineEdit *>(QStringLiteral("edtEditorIndent"))
        ->setText(QStringLiteral("4"));
    Settings()->findChild<QPushButton *>(QStringLiteral("btnSaveSettings"))->click();
    EXPECT_EQ(editor->Editor()->tabWidth(), 4);

    ChooseLanguageAndApply(QStringLiteral("ANSI C"));
    EXPECT_FALSE(editor->Folding()->HasFoldText(QStringLiteral("begin")));
    EXPECT_TRUE(editor->Folding()->HasFoldText(QStringLiteral("{")));
}

TEST_F(ApplicationWindowsTest, ANewDesktopColourReachesPagesBlocksAndCommentsAtOnce)
{
    TMainBlock *main = NewProject();
    auto *comment = new TComment(ActivePage(), 300, 200, 80, 40);
    Settings()->show();
    const QColor chosen(200, 220, 255);
    Dialogs().ColorAnswers = {chosen};
    auto *desktop = Settings()->findChild<QWidget *>(QStringLiteral("pnlDesktop"));
    ASSERT_NE(desktop, nullptr);
    QTest::mouseClick(desktop, Qt::LeftButton, {}, QPoint(6, desktop->height() / 2));
    Settings()->findChild<QPushButton *>(QStringLiteral("btnSaveSettings"))->click();
    const TColor colour = FromQColor(chosen);
    ASSERT_EQ(GSettings->DesktopColor(), colour);
    EXPECT_EQ(ActivePage()->Box->Color(), colour);
    EXPECT_EQ(main->Color(), colour);
    EXPECT_EQ(comment->BackColor(), colour);
}

TEST_F(ApplicationWindowsTest, OpeningAProjectOfAnotherLanguageRefreshesTheMenusAndTheEditor)
{
    ASSERT_TRUE(Item(QStringLiteral("miDataTypes"))->isEnabled() || !TProject::Instance());
    Dialogs().MessageAnswers = {TMsgResult::Yes};
    ASSERT_TRUE(FForm->OpenProject(
        QStringLiteral(TESSALINE_SOURCE_DIR "/tests/fixtures/e2e/tibasic/blocks/project.xml")));
    ASSERT_EQ(GSettings->CurrentLangName(), QStringLiteral("TIBASIC"));
    // The language has no data types: the Project menu says so at once.
    EXPECT_FALSE(Item(QStringLiteral("miDataTypes"))->isEnabled());
    EXPECT_TRUE(Item(QStringLiteral("miSubRoutines"))->isEnabled());
    EXPECT_FALSE(GetEditorForm()->Folding()->HasFoldText(QStringLiteral("begin")));
}

} // namespace
