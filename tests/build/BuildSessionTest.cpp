/*
 * Drives the build pane with real compilers and interpreters on fixture projects, from a click or
 * a key through TBuildSession to the status, the message list and the marks on the blocks.
 * TPaneFixture starts the application, imports a project and creates a pane; the derived fixtures
 * choose the project and the language. A build or a run goes on while the event loop turns, so the
 * tests click, wait for a session state and only then read results. Open has to succeed before
 * anything else is used, and it skips the test when the tool is not installed.
 */
#include "support/TestSupport.h"

#include "build/Build_Pane.h"
#include "lang/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "flowchart/XMLProcessor.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "flowchart/BlockTabSheet.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QToolBar>
#include <QTest>

#include <functional>

namespace {

// One row for each language. Folder and Fixture form the path of the project, and Folder is also
// the suffix of the test's name, so it must be unique and made of letters, digits and underscores.
struct TLanguageCase
{
    const char *Folder;    // fixture folder under tests/fixtures/e2e
    const char *Fixture;   // the fixture that reads numbers and prints results
    const char *Language;  // the definition's name
    const char *Tool;      // skipped when this program is not installed
    const char *Faulty;    // a statement the compiler refuses
    const char *Complaint; // the start of its message
};

// GoogleTest finds this overload through the argument's namespace and prints the folder instead of
// the raw bytes of the struct.
void PrintTo(const TLanguageCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Folder;
}

// The shipped definitions, a project opened from a fixture, and the build pane, shown.
class TPaneFixture : public TProcessFixture
{
protected:
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }

    // Opens the project at APath in ALanguage; skips the test without ATool.
    void Open(const char *ALanguage, const QString &APath, const char *ATool)
    {
        // Skipping returns from Open only, but GoogleTest leaves out the test body once SetUp has
        // skipped. The check comes before StartProcess, so a skipped case creates no forms.
        if (QStandardPaths::findExecutable(QString::fromLatin1(ATool)).isEmpty())
            GTEST_SKIP() << ATool << " is not installed";
        WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\n"));
        StartProcess();
        ASSERT_TRUE(CreateApplicationForms());
        GSettings->SetCurrentLangName(QString::fromLatin1(ALanguage));
        FProject = TProject::GetInstance();
        // The import gives back an empty string when it fails, so the assertion below stops at a
        // project that could not be read.
        const QString read = TXMLProcessor::ImportFromXMLFile(
            [this](const QDomElement &ARoot, TImportMode AMode) {
                return FProject->ImportFromXML(ARoot, AMode);
            },
            impAll, APath);
        ASSERT_FALSE(read.isEmpty());
        FProject->Name = QStringLiteral("project");
        FProject->ChangingOn = true;
        // This pane is a separate one from the pane in the main window's dock. It has no parent,
        // so the unique_ptr is its only owner.
        FPane = std::make_unique<TBuildPane>();
        FPane->show();
        connect();
    }

    void TearDown() override
    {
        if (FStarted) {
            // The pane goes first, while the project and the forms its session works with still
            // exist; the forms go last.
            FPane.reset();
            TInfra::Reset();
            DestroyApplicationForms();
        }
        TProcessFixture::TearDown();
    }

    void connect()
    {
        TBuildPane *pane = FPane.get();
        // The pane is the context object, so the connection ends with it and the lambda never uses
        // a deleted pane.
        QObject::connect(&pane->Session(), &TBuildSession::Output, pane,
                         [this, pane](const QString &AText, bool AIsError) {
                             // Output counts only in the Running state and not from the error
                             // stream. Compiler messages would otherwise get into the text that is
                             // compared with expected.txt.
                             if (pane->Session().State() == TBuildSession::TState::Running &&
                                 !AIsError)
                                 FProgramOutput += AText;
                         });
    }

    // Clicks the pane's tool button of AAction, as the user does.
    void Click(QAction *AAction)
    {
        // widgetForAction gives null for an action that is not on the toolbar. A click on a
        // disabled button does nothing, so without the check the test would fail much later, in a
        // wait.
        QWidget *button = FPane->findChild<QToolBar *>()->widgetForAction(AAction);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // qWaitFor keeps the event loop turning, which the session needs to hear from its process. It
    // gives false when the time is up, by default after 120 * 1000 ms.
    bool WaitUntil(const std::function<bool()> &ACondition, int ASeconds = 120)
    {
        return QTest::qWaitFor(ACondition, ASeconds * 1000);
    }
    // Returns at once if the session is idle already, so it tells something only after a click
    // that has started work.
    bool WaitIdle()
    {
        return WaitUntil(
            [this] { return FPane->Session().State() == TBuildSession::TState::Idle; });
    }

    // The first block of the main flowchart that holds a one-line statement.
    TBlock *FirstStatementBlock() const
    {
        TMainBlock *main = FProject->GetMainBlock();
        for (TBlock *block : main->Branch->Blocks()) {
            // The callers use Statement() without a check of their own, so a block without one
            // must not be returned.
            if (block->Statement() && block->BType() == blInstr)
                return block;
        }
        // No such block in the project; the caller has to test for it.
        return nullptr;
    }

    std::unique_ptr<TBuildPane> FPane;
    TProject *FProject = nullptr;
    // What the program has written to its standard output so far, gathered by connect().
    QString FProgramOutput;
};

class BuildPaneTest : public TPaneFixture, public ::testing::WithParamInterface<TLanguageCase>
{
protected:
    void SetUp() override
    {
        TPaneFixture::SetUp();
        const TLanguageCase &testCase = GetParam();
        // For the C row the path ends in /e2e/c/arithmetic/project.xml.
        Open(testCase.Language,
             QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/%1/%2/project.xml")
                 .arg(QString::fromLatin1(testCase.Folder), QString::fromLatin1(testCase.Fixture)),
             testCase.Tool);
    }
};

TEST_P(BuildPaneTest, BuildMarksExactlyTheFaultyBlock)
{
    const TLanguageCase &testCase = GetParam();
    TBlock *faulty = FirstStatementBlock();
    ASSERT_NE(faulty, nullptr);
    // The fixture builds as it stands, so this statement is the one fault in the project.
    faulty->Statement()->setText(QString::fromUtf8(testCase.Faulty));

    Click(FPane->BuildAction());
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(FPane->Session().CanRun());
    // value(1) gives an empty string when the list is too short, so this also fails for a command
    // without arguments.
    EXPECT_EQ(FPane->Session().LastCommand().value(1).isEmpty(), false);

    const QString hint = faulty->Statement()->toolTip();
    EXPECT_TRUE(hint.contains(QString::fromUtf8(testCase.Complaint))) << hint.toStdString();
    EXPECT_EQ(faulty->Statement()->FontColor(), clRed);
    // At least one and not exactly one, because a compiler may report several errors for one
    // fault.
    EXPECT_EQ(FProject->CountErrWarn().ErrorCount >= 1, true);
    // The explorer's next-error command steps onto it.
    TExplorerForm *explorer = GetExplorerForm();
    // The tree is built again after the build, and the search starts from its first item, so the
    // step does not depend on an earlier selection.
    explorer->BuildTree();
    ASSERT_GT(explorer->tvExplorer->topLevelItemCount(), 0);
    explorer->tvExplorer->setCurrentItem(explorer->tvExplorer->topLevelItem(0));
    ASSERT_TRUE(explorer->SelectNextError(true));
    const IWithFocus *stepped = TExplorerForm::UsableFocus(explorer->tvExplorer->currentItem());
    // The focus may be the block itself or its statement. Both are cast to IWithFocus so that
    // pointers of the same type are compared.
    EXPECT_TRUE(stepped == dynamic_cast<IWithFocus *>(faulty) ||
                stepped == dynamic_cast<IWithFocus *>(faulty->Statement()));

    // The message names the block, and a click on it selects its row in the code editor, brings
    // the block's page forward and focuses the block.
    QListWidget *list = FPane->MessageList();
    ASSERT_GT(list->count(), 0);
    int row = -1;
    // Stops at the first row that holds the complaint, since other messages may stand before it.
    for (int i = 0; i < list->count() && row < 0; ++i) {
        if (list->item(i)->text().contains(QString::fromUtf8(testCase.Complaint)))
            row = i;
    }
    ASSERT_GE(row, 0);
    int selectedRow = 0;
    // SelectCodeRow is a static hook. The lambda writes to a local variable, so the hook has to be
    // cleared before this function returns.
    TBuildPane::SelectCodeRow = [&selectedRow](int ARow) { selectedRow = ARow; };
    QTabWidget *pages = GetMainForm()->PageControl();
    // Another page is brought forward first; otherwise the check of the current page would pass
    // even if the click did nothing.
    pages->setCurrentWidget(FProject->GetPage(QStringLiteral("other"), true));
    // visualItemRect is in the coordinates of the viewport, so the click has to go to the viewport
    // and not to the list.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    TBuildPane::SelectCodeRow = nullptr;
    EXPECT_EQ(FPane->Session().ObjectOfLine(selectedRow), faulty);
    EXPECT_EQ(pages->currentWidget(), faulty->Page());
    ASSERT_NE(faulty->Statement()->Edit(), nullptr);
    // Asks the block's window for its focus widget, which works even when that window is not the
    // active one.
    EXPECT_EQ(faulty->window()->focusWidget(), faulty->Statement()->Edit());

    // The next build takes the mark away, and so does an edit of the statement.
    Click(FPane->BuildAction());
    ASSERT_TRUE(WaitIdle());
    // The fault is still there, so the second build puts the mark back.
    EXPECT_TRUE(faulty->Statement()->toolTip().contains(QString::fromUtf8(testCase.Complaint)));
    // The added space leaves the statement as wrong as before, so the mark can only have gone
    // because of the edit.
    faulty->Statement()->setText(QString::fromUtf8(testCase.Faulty) + QLatin1Char(' '));
    EXPECT_FALSE(faulty->Statement()->toolTip().contains(QString::fromUtf8(testCase.Complaint)));
    // With the statement empty, the build has no reason to bring the complaint back.
    faulty->Statement()->setText(QString());
    Click(FPane->BuildAction());
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(faulty->Statement()->toolTip().contains(QString::fromUtf8(testCase.Complaint)));
}

TEST_P(BuildPaneTest, RunReadsTheTypedInputAndShowsTheOutput)
{
    const TLanguageCase &testCase = GetParam();
    const QString dir =
        QStringLiteral(TESSALINE_FIXTURES_DIR "/e2e/%1/%2/")
            .arg(QString::fromLatin1(testCase.Folder), QString::fromLatin1(testCase.Fixture));
    // Empty parts are dropped, so the line break at the end of the file does not become an extra
    // empty line of input.
    const QStringList input = ReadTextFile(dir + QStringLiteral("input.txt"))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Click(FPane->RunAction());
    // Ends on a running program or on a failed build, which is idle and cannot run. Without the
    // second case a failed build would use up the whole timeout.
    ASSERT_TRUE(WaitUntil([this] {
        return FPane->Session().State() == TBuildSession::TState::Running ||
               (FPane->Session().State() == TBuildSession::TState::Idle &&
                !FPane->Session().CanRun());
    }));
    ASSERT_EQ(FPane->Session().State(), TBuildSession::TState::Running)
        << FPane->OutputView()->toPlainText().toStdString();
    ASSERT_TRUE(FPane->InputLine()->isEnabled());
    // The lines are typed without waiting for a prompt; each Return sends one of them.
    for (const QString &line : input) {
        QTest::keyClicks(FPane->InputLine(), line);
        QTest::keyClick(FPane->InputLine(), Qt::Key_Return);
    }
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(FPane->Session().LastExitCode(), 0);
    EXPECT_EQ(FProgramOutput, ReadTextFile(dir + QStringLiteral("expected.txt")));
    FPane->FlushOutput();
    EXPECT_TRUE(FPane->StatusText().contains(QStringLiteral("exit code 0")));
}

TEST_P(BuildPaneTest, StopEndsAProgramThatWaitsForever)
{
    // The fixture reads its input; without any the program waits for it until stopped.
    EXPECT_FALSE(FPane->StopAction()->isEnabled());
    Click(FPane->RunAction());
    ASSERT_TRUE(
        WaitUntil([this] { return FPane->Session().State() == TBuildSession::TState::Running; }));
    // A program that ends by itself has time to do so, so Running afterwards means that it is
    // waiting for input.
    QTest::qWait(100);
    EXPECT_EQ(FPane->Session().State(), TBuildSession::TState::Running);
    EXPECT_FALSE(FPane->RunAction()->isEnabled());
    Click(FPane->StopAction());
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(FPane->Session().LastExitCode(), 0);
    EXPECT_TRUE(FPane->StatusText().contains(QStringLiteral("stopped")));

    // Closing the project ends a running program too.
    Click(FPane->RunAction());
    ASSERT_TRUE(
        WaitUntil([this] { return FPane->Session().State() == TBuildSession::TState::Running; }));
    // There is no wait after it: the session must be idle and the messages gone by the time Reset
    // returns. TearDown calls Reset once more.
    TInfra::Reset();
    EXPECT_EQ(FPane->Session().State(), TBuildSession::TState::Idle);
    EXPECT_EQ(FPane->MessageList()->count(), 0);
}

// Python gets a syntax error because an assignment to a new name is valid there, so "undefinedName
// = 1" would build.
INSTANTIATE_TEST_SUITE_P(RealCompilers, BuildPaneTest,
                         ::testing::Values(TLanguageCase{"pascal", "arithmetic", "Pascal", "fpc",
                                                         "undefinedName := 1",
                                                         "Identifier not found"},
                                           TLanguageCase{"c", "arithmetic", "ANSI C", "gcc",
                                                         "undefinedName = 1", "undeclared"},
                                           TLanguageCase{"java", "arithmetic_io", "Java", "javac",
                                                         "undefinedName = 1", "cannot find symbol"},
                                           TLanguageCase{"python", "input_output", "Python 3",
                                                         "python3", "x = = 1", "SyntaxError"}),
                         [](const ::testing::TestParamInfo<TLanguageCase> &AInfo) {
                             // Gives names that end in the folder, such as
                             // RealCompilers/BuildPaneTest.StopEndsAProgramThatWaitsForever/pascal.
                             return std::string(AInfo.param.Folder);
                         });

// A run-time error with a place lands on its block like a compiler message.
struct TRunTimeCase
{
    const char *Fixture; // under tests/fixtures/build
    const char *Language;
    const char *Tool;
    // Has to equal the block's text exactly, as the test finds the block by it.
    const char *Statement; // of the block that fails
    const char *Text;      // part of the message
    const char *Status;    // part of the pane's status afterwards
};

void PrintTo(const TRunTimeCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Fixture;
}

class RunTimeErrorTest : public TPaneFixture, public ::testing::WithParamInterface<TRunTimeCase>
{
protected:
    void SetUp() override
    {
        TPaneFixture::SetUp();
        // The row "runtime_c" opens /build/runtime_c/project.xml.
        Open(GetParam().Language,
             QStringLiteral(TESSALINE_FIXTURES_DIR "/build/%1/project.xml")
                 .arg(QString::fromLatin1(GetParam().Fixture)),
             GetParam().Tool);
    }
};

TEST_P(RunTimeErrorTest, MarksTheFailingBlock)
{
    const TRunTimeCase &testCase = GetParam();
    TBlock *failing = nullptr;
    // The loop does not stop at a match, so with equal statements the last block would be taken;
    // the statement should occur once in the fixture.
    for (TBlock *block : FProject->GetMainBlock()->Branch->Blocks()) {
        if (block->Statement() &&
            block->Statement()->text() == QString::fromUtf8(testCase.Statement))
            failing = block;
    }
    ASSERT_NE(failing, nullptr);
    Click(FPane->RunAction());
    // Being idle is not enough, since that also holds when nothing has run. Both end statuses
    // start with "Program", so the word shows that the run is over.
    ASSERT_TRUE(WaitUntil([this] {
        return FPane->Session().State() == TBuildSession::TState::Idle &&
               FPane->StatusText().contains(QStringLiteral("Program"));
    })) << FPane->StatusText().toStdString();
    EXPECT_TRUE(FPane->StatusText().contains(QString::fromUtf8(testCase.Status)))
        << FPane->StatusText().toStdString();
    EXPECT_EQ(failing->Statement()->FontColor(), clRed);
    EXPECT_TRUE(failing->Statement()->toolTip().contains(QString::fromUtf8(testCase.Text)))
        << failing->Statement()->toolTip().toStdString();
    // The whole traceback or assertion text must come down to a single message.
    ASSERT_EQ(FPane->MessageList()->count(), 1);
    EXPECT_TRUE(FPane->MessageList()->item(0)->text().contains(QString::fromUtf8(testCase.Text)));
}

// The two rows cover both kinds of end: Python exits with 1 after an uncaught exception, while
// abort kills the C program with a signal.
INSTANTIATE_TEST_SUITE_P(
    RealCompilers, RunTimeErrorTest,
    ::testing::Values(TRunTimeCase{"runtime_python", "Python 3", "python3", "y = 1 // x",
                                   "ZeroDivisionError", "exit code 1"},
                      // A failed assertion aborts the program: SIGABRT.
                      TRunTimeCase{"runtime_c", "ANSI C", "gcc", "assert(x == 4)",
                                   "Assertion `x == 4' failed.", "signal 6"}),
    [](const ::testing::TestParamInfo<TRunTimeCase> &AInfo) {
        return std::string(AInfo.param.Fixture);
    });

// The pane in a dock of the main window, its actions in a menu and on the keys of the window.
class BuildDockTest : public TPaneFixture
{
protected:
    void SetUp() override
    {
        TPaneFixture::SetUp();
        // This program builds but fails when it runs, which is why the dock test expects exit code
        // 1 and one message.
        Open("Python 3", QStringLiteral(TESSALINE_FIXTURES_DIR "/build/runtime_python/project.xml"),
             "python3");
    }
};

TEST_F(BuildDockTest, TheMainWindowsBuildMenuAndKeysBuildAndRunInTheDock)
{
    TMainForm *window = GetMainForm();
    QAction *buildMenu = window->MenuItem(QStringLiteral("miBuild"));
    ASSERT_NE(buildMenu, nullptr);
    ASSERT_NE(buildMenu->menu(), nullptr);
    const QList<QAction *> items = buildMenu->menu()->actions();
    // Build, Run, Trace and Stop, then the walk through a trace.
    ASSERT_GT(items.size(), 4);
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F9));
    EXPECT_EQ(items[2]->objectName(), QStringLiteral("actTrace"));
    EXPECT_EQ(items[3]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F9));
    // This is the window's own pane, not FPane, so the session is read through the local pointer
    // from here on.
    auto *pane = window->findChild<TBuildPane *>();
    auto *dock = window->findChild<QDockWidget *>(QStringLiteral("dckBuild"));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(dock, nullptr);
    window->show();
    window->activateWindow();
    // Shortcuts reach only an active window, so the keys must not be sent earlier.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Hidden at first, so that its appearance can be put down to F9.
    EXPECT_FALSE(dock->isVisible());

    QTest::keyClick(window, Qt::Key_F9);
    EXPECT_TRUE(dock->isVisible());
    ASSERT_TRUE(
        WaitUntil([pane] { return pane->Session().State() == TBuildSession::TState::Idle; }));
    EXPECT_TRUE(pane->Session().Built()) << pane->StatusText().toStdString();

    QTest::keyClick(window, Qt::Key_F9, Qt::ControlModifier);
    // The session is still idle from the build if the run has not begun, so the status is tested
    // as well.
    ASSERT_TRUE(WaitUntil([pane] {
        return pane->Session().State() == TBuildSession::TState::Idle &&
               pane->StatusText().contains(QStringLiteral("Program"));
    }));
    EXPECT_EQ(pane->Session().LastExitCode(), 1);
    EXPECT_EQ(pane->MessageList()->count(), 1);
}

TEST_F(BuildDockTest, ALanguageWithoutARunCommandOffersBuildOnly)
{
    // The language changes after the pane was made, so the pane has to look at the current one
    // when Run is clicked.
    GSettings->SetCurrentLangName(QStringLiteral("TIBASIC"));
    ASSERT_TRUE(GInfra->CurrentLang()->RunCommand.isEmpty());
    Click(FPane->RunAction());
    EXPECT_EQ(FPane->Session().State(), TBuildSession::TState::Idle);
    // Nothing was built or run before in this test, so an empty command shows that no process was
    // started.
    EXPECT_TRUE(FPane->Session().LastCommand().isEmpty());
    EXPECT_TRUE(FPane->StatusText().contains(QStringLiteral("no run command")));
}

} // namespace
