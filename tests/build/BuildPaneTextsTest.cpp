/*
 * Checks the texts of the build pane, its dock and its menu, first with the built-in English
 * translation and then with a file chosen in the settings dialog while the program is up. SetUp
 * writes the settings, starts the process and creates the forms; only then can the pane and the
 * dock be looked up for the tests. RunProgram merely sets a status here, because the language has
 * no run command, and the ends of a build or a run are imitated by emitting the session's signals.
 * ChooseTranslation makes the switch, after which the same widgets are read again.
 */
#include "support/ScriptedDialogService.h"
#include "support/TestSupport.h"

#include "build/Build_Pane.h"
#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/Settings_Form.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace {

// The main window with its build pane, against the shipped definitions (TI-Basic has no run
// command, so Run answers with a status of its own without a compiler) and no project.
class BuildPaneTextsTest : public TProcessFixture
{
protected:
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }

    void SetUp() override
    {
        TProcessFixture::SetUp();
        // The service is reached through Current() and outlives a single test, so answers queued
        // by an earlier one are dropped before this one starts.
        TScriptedDialogService::Current().Reset();
        // Written before StartProcess, so that TIBASIC is the current language once the forms
        // exist; the assertion on RunCommand confirms it.
        WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\nCurrentLanguageName=TIBASIC\n"));
        StartProcess();
        ASSERT_TRUE(CreateApplicationForms());
        ASSERT_TRUE(GInfra->CurrentLang()->RunCommand.isEmpty());
        // Both belong to the main window: the test must not delete them, and they are gone after
        // DestroyApplicationForms.
        FPane = GetMainForm()->findChild<TBuildPane *>();
        FDock = GetMainForm()->findChild<QDockWidget *>(QStringLiteral("dckBuild"));
        ASSERT_NE(FPane, nullptr);
        ASSERT_NE(FDock, nullptr);
    }

    void TearDown() override
    {
        // TearDown runs even when an assertion ended SetUp early, so the forms are destroyed only
        // after a start.
        if (FStarted)
            DestroyApplicationForms();
        TScriptedDialogService::Current().Reset();
        TProcessFixture::TearDown();
    }

    // Chooses the translation file APath in the settings dialog, as the user does (none: the
    // built-in English one).
    static void ChooseTranslation(const QString &APath)
    {
        TSettingsForm *form = GetSettingsForm();
        form->show();
        auto *list = form->findChild<QComboBox *>(QStringLiteral("cbTranslation"));
        if (APath.isEmpty()) {
            // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so
            // the signal is sent by hand.
            list->setCurrentIndex(0);
            emit list->activated(0);
        } else {
            // "Other file..." asks for the file.
            TScriptedDialogService::Current().FileAnswers.append({true, APath});
            // The answer is queued before the signal, because the file is asked for while the
            // signal is handled.
            list->setCurrentIndex(list->count() - 1);
            emit list->activated(list->count() - 1);
        }
        form->findChild<QPushButton *>(QStringLiteral("btnSaveSettings"))->click();
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_EQ(GSettings->TranslateFile(), APath);
    }

    QString MenuTitle() const
    {
        return GetMainForm()->MenuItem(QStringLiteral("miBuild"))->menu()->title();
    }

    TBuildPane *FPane = nullptr;
    QDockWidget *FDock = nullptr;
};

TEST_F(BuildPaneTextsTest, TheBuiltInEnglishFileGivesThePanesTexts)
{
    // Puts the "no run command" status in place, which the last row below expects.
    FPane->RunProgram();
    // The strings are read while the array is built, so whatever changes them has to happen before
    // this line.
    const std::pair<QString, const char *> texts[] = {
        {MenuTitle(), "Build"},
        {FDock->windowTitle(), "Build"},
        {FPane->findChild<QToolBar *>()->windowTitle(), "Build"},
        {FPane->BuildAction()->text(), "Build"},
        {FPane->BuildAction()->toolTip(), "Compile the program (F9)"},
        {FPane->RunAction()->text(), "Run"},
        {FPane->RunAction()->toolTip(), "Build and run the program (Ctrl+F9)"},
        {FPane->StopAction()->text(), "Stop"},
        {FPane->StopAction()->toolTip(), "End the build or the program (Shift+F9)"},
        {FPane->InputLine()->placeholderText(),
         "Input for the running program (Enter sends a line)"},
        {FPane->StatusText(), "The language has no run command; Build (F9) compiles only"},
    };
    for (const auto &[shown, expected] : texts)
        EXPECT_EQ(shown, QString::fromLatin1(expected));
}

TEST_F(BuildPaneTextsTest, TheEndOfABuildOrARunShowsItsStatus)
{
    // The session's end signals, sent by hand: each status with its numbers in place.
    TBuildSession &session = FPane->Session();
    // An exit code of 3 is shown as such, while -1 selects the signal wording. The error, warning
    // and signal numbers are 0 since nothing was built or run.
    const std::pair<std::function<void()>, const char *> ends[] = {
        {[&] { emit session.BuildFinished(true); }, "Built"},
        {[&] { emit session.BuildFinished(false); }, "Build failed: 0 error(s), 0 warning(s)"},
        {[&] { emit session.RunFinished(3); }, "Program ended with exit code 3"},
        {[&] { emit session.RunFinished(-1); }, "Program ended by signal 0"},
    };
    for (const auto &[end, expected] : ends) {
        end();
        EXPECT_EQ(FPane->StatusText(), QString::fromLatin1(expected));
    }
}

TEST_F(BuildPaneTextsTest, ATranslationChosenWhileRunningRetitlesThePane)
{
    // Gives the pane a status before the switch, to see that a text already shown is translated
    // again.
    FPane->RunProgram();
    // The pane's own keys, and a line of the main window's section about one of its items,
    // which wins over the pane's key.
    const QString path = TempPath(QStringLiteral("chosen.lng"));
    // StopProgramHint says "Halt" and miStopProgram.Hint says "Halt everything", so the tooltip
    // tells which of the two was used.
    WriteTextFile(path, QStringLiteral("[BuildPane]\n"
                                       "BuildMenu=Compile\n"
                                       "BuildPaneCaption=Compiler\n"
                                       "BuildProgram=Make\n"
                                       "RunProgramHint=Make and start it\n"
                                       "StopProgramHint=Halt\n"
                                       "ProgramInputHint=Type here\n"
                                       "NoRunCommand=Nothing to run\n"
                                       "ProgramExitCode=Ended (%d)\n"
                                       "[MainForm]\n"
                                       "miStopProgram.Hint=Halt everything\n"));
    ChooseTranslation(path);
    EXPECT_EQ(MenuTitle(), QStringLiteral("Compile"));
    EXPECT_EQ(FDock->windowTitle(), QStringLiteral("Compiler"));
    EXPECT_EQ(FPane->BuildAction()->text(), QStringLiteral("Make"));
    EXPECT_EQ(FPane->RunAction()->toolTip(), QStringLiteral("Make and start it"));
    EXPECT_EQ(FPane->StopAction()->toolTip(), QStringLiteral("Halt everything"));
    EXPECT_EQ(FPane->InputLine()->placeholderText(), QStringLiteral("Type here"));
    // The status already shown follows the translation too.
    EXPECT_EQ(FPane->StatusText(), QStringLiteral("Nothing to run"));
    emit FPane->Session().RunFinished(4);
    EXPECT_EQ(FPane->StatusText(), QStringLiteral("Ended (4)"));
    // Replaces the exit code status, so that the check after the return to English meets the "no
    // run command" text again.
    FPane->RunProgram();
    // Names and keys stay.
    EXPECT_EQ(FPane->BuildAction()->objectName(), QStringLiteral("miBuildProgram"));
    EXPECT_EQ(FPane->RunAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F9));

    ChooseTranslation(QString());
    EXPECT_EQ(MenuTitle(), QStringLiteral("Build"));
    EXPECT_EQ(FPane->StopAction()->toolTip(),
              QStringLiteral("End the build or the program (Shift+F9)"));
    EXPECT_EQ(FPane->StatusText(),
              QStringLiteral("The language has no run command; Build (F9) compiles only"));
}

} // namespace
