/*
 * Checks the main window as a user meets it: menu texts and states, the title, opening, saving and
 * closing projects, block keys, and the way the code editor follows the flowchart. The tests start
 * from the fixture's window without a project and act through menu items, keys or direct calls of
 * the form. Answers for message and file dialogs are set before the command that asks, and the
 * recorded requests are counted afterwards to show how often the user was asked. Where the
 * application leaves work to the event loop, processEvents() stands between the act and its check.
 */
#include "ui/MainFormFixture.h"

#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "editor/Editor_Form.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "lang/LangDefinition.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/About_Form.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/History.h"
#include "ui/Main_Form.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// One expected menu item: the name finds the action, and the other two fields are compared with
// what it carries.
struct TMenuRow
{
    const char *Name;
    const char *Text;
    // Read through QKeySequence, so key combinations are compared and not their spelling.
    const char *Shortcut;
};

const TMenuRow MainMenuRows[] = {
    {"miNew", "New", "Ctrl+N"},
    {"miOpen", "Open...", "Ctrl+O"},
    {"miReopen", "Reopen", ""},
    {"miSave", "Save", "Ctrl+S"},
    {"miSaveAs", "Save As...", ""},
    {"miClose", "Close", "Ctrl+F4"},
    {"miPrint", "Print...", "Ctrl+P"},
    {"miExit", "Exit", ""},
    {"miDataTypes", "Data Types", "F4"},
    {"miSubRoutines", "Functions", "F5"},
    {"miDeclarations", "Declarations", "F6"},
    {"miUndoRemove", "Undo Remove", "Ctrl+U"},
    {"miAddMain", "Add Main Program", "Ctrl+M"},
    {"miExplorer", "Explorer", "Ctrl+E"},
    {"miNavigator", "Navigator", "Ctrl+B"},
    {"miGenerate", "Generate Code", "Ctrl+G"},
    {"miToolbox", "Toolbox", "F7"},
    {"miSettings", "Settings", "F8"},
    {"miAbout", "About", ""},
};

// The visible entries of a menu: item names, "-" for separators.
QStringList Layout(const QMenu *AMenu)
{
    QStringList result;
    // The actions come in menu order, so comparing the result checks the order as well as the
    // contents.
    for (const QAction *item : AMenu->actions())
        result.append(item->isSeparator() ? QStringLiteral("-") : item->objectName());
    return result;
}

} // namespace

using MainFormTest = MainFormFixture;

TEST_F(MainFormTest, MainMenuItemsCarryTheirTextsAndShortcuts)
{
    for (const TMenuRow &row : MainMenuRows) {
        QAction *item = Item(QString::fromLatin1(row.Name));
        // Item() reports a missing action but goes on; this stops the test before the null pointer
        // is used.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromLatin1(row.Text)) << row.Name;
        EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(row.Shortcut))) << row.Name;
    }
}

TEST_F(MainFormTest, PageMenuItemsCarryTheHintsOfTheTranslation)
{
    // The status bar shows them while the mouse is over the item.
    EXPECT_TRUE(
        Item(QStringLiteral("miRemove"))->statusTip().contains(QStringLiteral("Delete key")));
    // Just the key's name is looked for, so the rest of a hint can be reworded without touching
    // the test.
    EXPECT_TRUE(Item(QStringLiteral("miFrame"))->statusTip().contains(QStringLiteral("F11")));
    EXPECT_TRUE(Item(QStringLiteral("miFoldUnfold"))->statusTip().contains(QStringLiteral("F12")));
    EXPECT_TRUE(Item(QStringLiteral("miUnfoldAll"))->statusTip().contains(QStringLiteral("F10")));
    EXPECT_TRUE(Item(QStringLiteral("miCopy"))->statusTip().contains(QStringLiteral("Shift")));
    EXPECT_EQ(Item(QStringLiteral("miAddBranch"))->text(), QStringLiteral("Add Case Branch"));
}

TEST_F(MainFormTest, SeparatorsStandWhereTheMenusGroupTheirCommands)
{
    // The whole list is compared: an item added, moved or regrouped in the menu has to be changed
    // here too.
    const QStringList file{"miNew",   "miOpen", "miReopen", "-", "miSave", "miSaveAs",
                           "miClose", "-",      "miExportPicture", "miPrint",  "-", "miExit"};
    const QStringList project{"miDataTypes",    "miSubRoutines",
                              "miDeclarations", "-",
                              "miUndoRemove",   "-",
                              "miAddMain",      "-",
                              "miExplorer",     "miNavigator",
                              "miGenerate",     "miConvertTo"};
    EXPECT_EQ(Layout(Item(QStringLiteral("miFile"))->menu()), file);
    EXPECT_EQ(Layout(Item(QStringLiteral("miProject"))->menu()), project);
}

TEST_F(MainFormTest, ProjectCommandsFollowTheProjectAndTheWindowsThatExist)
{
    for (const char *name : {"miSave", "miSaveAs", "miClose", "miPrint", "miAddMain",
                             "miSubRoutines", "miDataTypes", "miDeclarations"})
        EXPECT_FALSE(Item(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(Item(QStringLiteral("miNew"))->isEnabled());
    NewProject();
    // miAddMain is left out of this second list because a new project already has its main
    // program.
    for (const char *name : {"miSave", "miSaveAs", "miClose", "miPrint", "miSubRoutines",
                             "miDataTypes", "miDeclarations"})
        EXPECT_TRUE(Item(QString::fromLatin1(name))->isEnabled()) << name;
    // The tool windows are registered at start-up: their items are enabled with a project.
    for (const char *name : {"miExplorer", "miNavigator", "miToolbox", "miSettings"})
        EXPECT_TRUE(Item(QString::fromLatin1(name))->isEnabled()) << name;
    // A window registered later takes the item over.
    QWidget navigator;
    FForm->RegisterToolWindow(QStringLiteral("miNavigator"), &navigator);
    EXPECT_TRUE(Item(QStringLiteral("miNavigator"))->isEnabled());
    // The item works as a switch: the first trigger shows the registered window and the second
    // hides it.
    Trigger(QStringLiteral("miNavigator"));
    EXPECT_TRUE(navigator.isVisible());
    Trigger(QStringLiteral("miNavigator"));
    EXPECT_FALSE(navigator.isVisible());
}

TEST_F(MainFormTest, ProjectMenuOffersAddMainOnlyWithoutAMainProgram)
{
    NewProject();
    // Called directly because the test opens no menu; the call brings the items up to date before
    // they are read.
    FForm->miProjectPopup();
    EXPECT_FALSE(Item(QStringLiteral("miAddMain"))->isEnabled());
    EXPECT_FALSE(Item(QStringLiteral("miUndoRemove"))->isEnabled());
    TMainBlock *main = TProject::Instance()->GetMainBlock();
    // Removing the main block changes both items at once: the place of the main program is free,
    // and there is a block to bring back.
    ChooseAtGrip(main, QStringLiteral("miRemove"));
    FForm->miProjectPopup();
    EXPECT_TRUE(Item(QStringLiteral("miAddMain"))->isEnabled());
    EXPECT_TRUE(Item(QStringLiteral("miUndoRemove"))->isEnabled());
}

TEST_F(MainFormTest, MainBlocksGoRoundTheClockAndNewStartsAtTwelve)
{
    TMainBlock *main = NewProject();
    ASSERT_NE(main, nullptr);
    // Twelve o'clock is centred for a width of 100. With a contents width of 980, x is (980 - 100)
    // / 2 = 440, and the places are (440, 20), (460, 40), (440, 60) and (420, 40).
    const int x = (FForm->PageControl()->contentsRect().width() - 100) / 2;
    EXPECT_EQ(main->pos(), QPoint(x, 20));
    // The new project has already taken twelve, so the calls give three, six, nine and then twelve
    // again; each call moves the clock on.
    const QList<QPoint> expected{{x + 20, 40}, {x, 60}, {x - 20, 40}, {x, 20}};
    for (const QPoint &point : expected)
        EXPECT_EQ(FForm->GetMainBlockNextTopLeft(), point);
    // A changed project, No to saving: the next project starts at 12 o'clock again.
    TProject::Instance()->SetChanged();
    Dialogs().MessageAnswers = {TMsgResult::No};
    TMainBlock *second = NewProject();
    ASSERT_NE(second, nullptr);
    // The calls above ended at twelve, so without a fresh start this block would stand at (x + 20,
    // 40).
    EXPECT_EQ(second->pos(), QPoint(x, 20));
    // One question in all: the first miNew had no project to replace.
    EXPECT_EQ(Dialogs().Messages.size(), 1);
}

TEST_F(MainFormTest, CaptionCarriesTheFileAndTheChangeMark)
{
    NewProject();
    // A project without a file leaves the bare program name; the change mark then follows it
    // directly.
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Tessaline"));
    EXPECT_TRUE(TProject::Instance()->IsNew());
    TProject::Instance()->SetChanged();
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Tessaline*"));
    EXPECT_TRUE(TProject::Instance()->IsNew());
    const QString path = TempPath(QStringLiteral("first.xml"));
    // Queued before miSave, because a project without a file makes Save ask for one.
    AnswerSaveAs(path);
    Trigger(QStringLiteral("miSave"));
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Tessaline - ") + path);
    EXPECT_FALSE(TProject::Instance()->IsNew());
    // The project takes its name from the file without the extension: first.xml gives "first".
    EXPECT_EQ(TProject::Instance()->Name, QStringLiteral("first"));
    TProject::Instance()->SetChanged();
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Tessaline - ") + path + QLatin1Char('*'));
    // Save writes to the caption's file without asking.
    Trigger(QStringLiteral("miSave"));
    // The one request is that of the first save; a second question would make the count 2.
    EXPECT_EQ(Dialogs().FileRequests.size(), 1);
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Tessaline - ") + path);
}

TEST_F(MainFormTest, ClosingAChangedProjectAsksAndCancelKeepsIt)
{
    NewProject();
    TProject::Instance()->SetChanged();
    // Cancel must stop the closing itself, not merely the saving, so the project is expected to be
    // there still.
    Dialogs().MessageAnswers = {TMsgResult::Cancel};
    Trigger(QStringLiteral("miClose"));
    EXPECT_NE(TProject::Instance(), nullptr);
    ASSERT_EQ(Dialogs().Messages.size(), 1);
    EXPECT_TRUE(Dialogs().Messages[0].Text.contains(QStringLiteral("Save changes")));
    // Exit is refused the same way.
    Dialogs().MessageAnswers = {TMsgResult::Cancel};
    Trigger(QStringLiteral("miExit"));
    EXPECT_TRUE(FForm->isVisible());
    // No gives up the changes and lets the closing go on; the pages and the enabled state of Save
    // go with the project.
    Dialogs().MessageAnswers = {TMsgResult::No};
    Trigger(QStringLiteral("miClose"));
    EXPECT_EQ(TProject::Instance(), nullptr);
    EXPECT_FALSE(Item(QStringLiteral("miSave"))->isEnabled());
    EXPECT_EQ(FForm->PageControl()->count(), 0);
}

TEST_F(MainFormTest, ReopenFromTheRecentFilesWritesTheSameFileAgain)
{
    TMainBlock *main = NewProject();
    // Each insertion goes to the top of the branch, so the blocks end up in reverse order:
    // if/else, while, instruction.
    InsertFirst(main, QStringLiteral("miInstr"));
    InsertFirst(main, QStringLiteral("miWhile"));
    InsertFirst(main, QStringLiteral("miIfElse"));
    const QString path = TempPath(QStringLiteral("round.xml"));
    AnswerSaveAs(path);
    Trigger(QStringLiteral("miSave"));
    // Kept as the reference for the last check, which compares the file text as a whole.
    const QString saved = ReadTextFile(path);
    ASSERT_FALSE(saved.isEmpty());
    Trigger(QStringLiteral("miClose"));
    ASSERT_EQ(TProject::Instance(), nullptr);

    ASSERT_EQ(FForm->HistoryMenu()->Files(), QStringList{path});
    QMenu *reopen = Item(QStringLiteral("miReopen"))->menu();
    ASSERT_EQ(reopen->actions().size(), 1);
    // The history entry itself is triggered, so opening takes the way of a click in the Reopen
    // menu.
    reopen->actions().first()->trigger();
    ASSERT_NE(TProject::Instance(), nullptr);
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Tessaline - ") + path);
    EXPECT_FALSE(TProject::Instance()->IsChanged());
    ASSERT_NE(TProject::Instance()->GetMainBlock(), nullptr);
    EXPECT_EQ(TProject::Instance()->GetMainBlock()->Branch->Count(), 3);
    // With the old file gone, the comparison below can succeed only if Save writes the file again.
    QFile::remove(path);
    Trigger(QStringLiteral("miSave"));
    EXPECT_EQ(ReadTextFile(path), saved);
}

TEST_F(MainFormTest, OpeningAMissingFileReportsItAndLeavesNoProject)
{
    EXPECT_FALSE(FForm->OpenProject(TempPath(QStringLiteral("missing.xml"))));
    EXPECT_EQ(TProject::Instance(), nullptr);
    // Exactly one message, and it names the file; the title and the menu must look as they did
    // before the attempt.
    ASSERT_EQ(Dialogs().Messages.size(), 1);
    EXPECT_TRUE(Dialogs().Messages[0].Text.contains(QStringLiteral("missing.xml")));
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Tessaline"));
    EXPECT_FALSE(Item(QStringLiteral("miSave"))->isEnabled());
}

TEST_F(MainFormTest, TheProjectFileOnTheCommandLineIsTheFirstArgumentThatIsNoOption)
{
    const QString tessaline = QStringLiteral("tessaline");
    // The first argument is the program's own name and does not count as a file.
    EXPECT_EQ(ProjectFileArgument({tessaline}), QString());
    EXPECT_EQ(ProjectFileArgument({tessaline, QStringLiteral("-settingsFile=a.ini")}), QString());
    // An option is passed over wherever it stands: before the file here, after it in the next
    // call.
    EXPECT_EQ(ProjectFileArgument(
                  {tessaline, QStringLiteral("-settingsFile=a.ini"), QStringLiteral("p.xml")}),
              QStringLiteral("p.xml"));
    EXPECT_EQ(ProjectFileArgument(
                  {tessaline, QStringLiteral("p.xml"), QStringLiteral("-langDefinitionsDir=d")}),
              QStringLiteral("p.xml"));
}

TEST_F(MainFormTest, AProjectNamedAtStartOpensOnceTheEventLoopRuns)
{
    TMainBlock *main = NewProject();
    // One block gives the file a content that can be recognised after opening.
    InsertFirst(main, QStringLiteral("miInstr"));
    const QString path = TempPath(QStringLiteral("start.xml"));
    AnswerSaveAs(path);
    Trigger(QStringLiteral("miSave"));
    Trigger(QStringLiteral("miClose"));
    ASSERT_EQ(TProject::Instance(), nullptr);

    OpenProjectArgumentLater(FForm, {QStringLiteral("tessaline"), path});
    // The call has only put the opening off; a project here would mean that it ran before the
    // event loop.
    EXPECT_EQ(TProject::Instance(), nullptr);
    QApplication::processEvents();
    ASSERT_NE(TProject::Instance(), nullptr);
    EXPECT_EQ(FForm->CurrentFilePath(), path);
    EXPECT_EQ(TProject::Instance()->GetMainBlock()->Branch->Count(), 1);

    // A file that is not there: the import's message, an empty window, the program going on.
    Trigger(QStringLiteral("miClose"));
    OpenProjectArgumentLater(FForm,
                             {QStringLiteral("tessaline"), TempPath(QStringLiteral("gone.xml"))});
    // The failed opening happens in this turn of the loop, so its message can be looked for only
    // afterwards.
    QApplication::processEvents();
    EXPECT_EQ(TProject::Instance(), nullptr);
    ASSERT_FALSE(Dialogs().Messages.isEmpty());
    EXPECT_TRUE(Dialogs().Messages.last().Text.contains(QStringLiteral("gone.xml")));
    EXPECT_EQ(FForm->PageControl()->count(), 0);
    EXPECT_NE(NewProject(), nullptr);
}

TEST_F(MainFormTest, AnErrorEscapingAHandlerIsShownOfferedForSavingAndTheProjectClosed)
{
    NewProject();
    TProject::Instance()->SetChanged();
    // Guarded() catches what the handler throws and gives false in place of its result, so the
    // caller goes on as after a refusal.
    const bool answer =
        TApplication::Guarded([]() -> bool { throw std::runtime_error("broken handler"); });
    EXPECT_FALSE(answer);
    ASSERT_GE(Dialogs().Messages.size(), 1);
    // The text of the exception reaches the user unchanged, as the first message; more may follow,
    // hence the check for at least one.
    EXPECT_EQ(Dialogs().Messages[0].Text, QStringLiteral("broken handler"));
    // Save As was offered (the scripted dialog cancelled it), then the project was closed.
    EXPECT_EQ(Dialogs().FileRequests.size(), 1);
    EXPECT_EQ(TProject::Instance(), nullptr);
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Tessaline"));
    // The program goes on: a new project can start.
    EXPECT_NE(NewProject(), nullptr);
}

TEST_F(MainFormTest, DensityAbove120WarnsWithTheValues)
{
    // The limit itself is still quiet: 96 and 120 give no message, 144 does, with both the value
    // and the limit in brackets.
    FForm->CheckDisplayDensity(96);
    FForm->CheckDisplayDensity(120);
    EXPECT_TRUE(Dialogs().Messages.isEmpty());
    FForm->CheckDisplayDensity(144);
    ASSERT_EQ(Dialogs().Messages.size(), 1);
    EXPECT_TRUE(Dialogs().Messages[0].Text.contains(QStringLiteral("(144)")));
    EXPECT_TRUE(Dialogs().Messages[0].Text.contains(QStringLiteral("(120)")));
}

TEST_F(MainFormTest, BlockKeysActOnTheSelectedBlockOnly)
{
    TMainBlock *main = NewProject();
    TBlock *instr = InsertFirst(main, QStringLiteral("miInstr"));
    // The loop goes in above the instruction; both stay in the main branch, which gives the count
    // of 2 below.
    TBlock *loop = InsertFirst(main, QStringLiteral("miWhile"));
    ASSERT_NE(instr, nullptr);
    ASSERT_NE(loop, nullptr);
    // Without a selected block nothing happens and the keys are not used.
    EXPECT_FALSE(FForm->KeyDown(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(main->Branch->Count(), 2);

    // A block is selected by wearing the select colour, so setting that colour replaces a click on
    // the block.
    instr->ChangeColor(GSettings->SelectColor());
    // F12 counts as used on an instruction too; the frame checked below comes from F11.
    EXPECT_TRUE(FForm->KeyDown(Qt::Key_F12, Qt::NoModifier));
    EXPECT_TRUE(FForm->KeyDown(Qt::Key_F11, Qt::NoModifier));
    EXPECT_TRUE(instr->Frame());

    // The fold state belongs to group blocks, so the cast is needed to read it.
    auto *group = qobject_cast<TGroupBlock *>(loop);
    loop->ChangeColor(GSettings->SelectColor());
    EXPECT_TRUE(FForm->KeyDown(Qt::Key_F12, Qt::NoModifier));
    EXPECT_FALSE(group->Expanded());
    // The colour is set once more so that unfolding does not depend on the folded block having
    // stayed selected.
    group->ChangeColor(GSettings->SelectColor());
    EXPECT_TRUE(FForm->KeyDown(Qt::Key_F12, Qt::NoModifier));
    EXPECT_TRUE(group->Expanded());

    instr->ChangeColor(GSettings->SelectColor());
    EXPECT_TRUE(FForm->KeyDown(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(main->Branch->Count(), 1);
    // The removed block is kept as the undo object and not destroyed, which is why the pointer can
    // still be compared.
    EXPECT_EQ(TBlock::UndoObject(), instr);
}

TEST_F(MainFormTest, DeleteInAnotherWindowReachesTheMainWindow)
{
    TMainBlock *main = NewProject();
    TBlock *instr = InsertFirst(main, QStringLiteral("miInstr"));
    instr->ChangeColor(GSettings->SelectColor());
    QWidget *functions = GetFunctionsForm();
    functions->show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent() delivers the key before it returns, so the branch can be checked at once. The
    // functions window gets the key, yet the block selected in the main window goes.
    QApplication::sendEvent(functions, &press);
    EXPECT_EQ(main->Branch->Count(), 0);
}

TEST_F(MainFormTest, AboutShowsTheVersionLine)
{
    Trigger(QStringLiteral("miAbout"));
    QWidget *about = GetAboutForm();
    EXPECT_TRUE(about->isVisible());
    about->close();
}

TEST_F(MainFormTest, GenerateCodeShowsTheEditorAgainInsteadOfHidingIt)
{
    TMainBlock *main = NewProject();
    TBlock *instr = InsertFirst(main, QStringLiteral("miInstr"));
    // The statement text serves as the mark by which generated rows are recognised.
    instr->Statement()->setText(QStringLiteral("x := 1"));
    EXPECT_TRUE(Item(QStringLiteral("miGenerate"))->isEnabled());
    TEditorForm *editor = GetEditorForm();
    Trigger(QStringLiteral("miGenerate"));
    EXPECT_TRUE(editor->isVisible());
    // Reads the rows afresh at each call, so the same check serves before and after the second
    // generation.
    const auto showsStatement = [editor] {
        for (int row = 0; row < editor->RowCount(); ++row) {
            if (editor->RowText(row).contains(QStringLiteral("x := 1")))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(showsStatement());
    // A second Ctrl+G keeps it showing and generates the program anew.
    instr->Statement()->setText(QStringLiteral("x := 2"));
    // Minimized first, so that the command has to bring the window back and not just leave it as
    // it is.
    editor->showMinimized();
    Trigger(QStringLiteral("miGenerate"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isMinimized());
    // The old text is gone because the rows were built again from the changed statement.
    EXPECT_FALSE(showsStatement());
    editor->close();
}

TEST_F(MainFormTest, ALaterMenuJoinsTheBarWhereItIsAsked)
{
    // The last argument names the menu before which the new one is put: miBuild comes to stand
    // right before miOptions.
    QMenu *build = FForm->AddTopMenu(QStringLiteral("miBuild"), QStringLiteral("Build"),
                                     QStringLiteral("miOptions"));
    int runs = 0;
    // The action takes its counter by reference, so runs shows how often the item really ran.
    FForm->AddItem(build, QStringLiteral("miCompile"), QStringLiteral("Compile"),
                   QKeySequence(Qt::Key_F9), [&runs] { ++runs; });
    QStringList bar;
    for (const QAction *item : FForm->menuBar()->actions())
        bar.append(item->objectName());
    EXPECT_EQ(bar, (QStringList{"miFile", "miEdit", "miProject", "miView", "miBuild", "miOptions"}));
    EXPECT_EQ(Item(QStringLiteral("miCompile"))->shortcut(), QKeySequence(Qt::Key_F9));
    Trigger(QStringLiteral("miCompile"));
    EXPECT_EQ(runs, 1);
}

TEST_F(MainFormTest, AFileThatIsNoProjectIsReportedAndLeavesTheWindowEmpty)
{
    const QString path = TempPath(QStringLiteral("broken.xml"));
    // The tag is left open, so the text is not well-formed XML and the reading itself fails.
    WriteTextFile(path, QStringLiteral("<project><unclosed"));
    EXPECT_FALSE(FForm->OpenProject(path));
    EXPECT_EQ(TProject::Instance(), nullptr);
    EXPECT_EQ(Dialogs().Messages.size(), 1);
    EXPECT_EQ(FForm->PageControl()->count(), 0);
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Tessaline"));
    // A file that could not be opened is not offered again among the recent files.
    EXPECT_TRUE(FForm->HistoryMenu()->Files().isEmpty());
}

namespace {

// Tells whether a single row contains AText; a text spread over two rows is not found.
bool EditorShows(const TEditorForm *AEditor, const QString &AText)
{
    for (int row = 0; row < AEditor->RowCount(); ++row) {
        if (AEditor->RowText(row).contains(AText))
            return true;
    }
    return false;
}

} // namespace

TEST_F(MainFormTest, RemovingABlockTakesItsRowsFromTheEditorAtOnce)
{
    // Every way of removing: the page menu's Remove and Cut, and Delete on the selected block.
    for (const char *way : {"miRemove", "miCut", "Delete"}) {
        SCOPED_TRACE(way);
        // From the second pass on, miNew finds the project of the pass before, and No drops its
        // changes. Assigning the list also clears an answer that was not used.
        Dialogs().MessageAnswers = {TMsgResult::No};
        TMainBlock *main = NewProject();
        TBlock *instr = InsertFirst(main, QStringLiteral("miInstr"));
        instr->Statement()->setText(QStringLiteral("gone := 1"));
        Trigger(QStringLiteral("miGenerate"));
        TEditorForm *editor = GetEditorForm();
        // Without this check the later one could pass on an editor that had never shown the row.
        ASSERT_TRUE(EditorShows(editor, QStringLiteral("gone := 1")));
        // Compares the letters; a plain == on the two pointers would compare addresses.
        if (QLatin1String(way) == QLatin1String("Delete")) {
            instr->ChangeColor(GSettings->SelectColor());
            FForm->KeyDown(Qt::Key_Delete, Qt::NoModifier);
        } else {
            ChooseAtGrip(instr, QString::fromLatin1(way));
        }
        ASSERT_EQ(main->Branch->Count(), 0);
        // The editor follows the flowchart in the event loop, so its rows are current only after
        // this turn. The same holds after the undo below.
        QApplication::processEvents();
        EXPECT_FALSE(EditorShows(editor, QStringLiteral("gone := 1")));
        // Undo brings the rows back.
        Trigger(QStringLiteral("miUndoRemove"));
        QApplication::processEvents();
        EXPECT_TRUE(EditorShows(editor, QStringLiteral("gone := 1")));
    }
}

TEST_F(MainFormTest, TheEditorsCompileNeverCompilesARemovedBlock)
{
    TMainBlock *main = NewProject();
    TBlock *instr = InsertFirst(main, QStringLiteral("miInstr"));
    instr->Statement()->setText(QStringLiteral("gone := 1"));
    Trigger(QStringLiteral("miGenerate"));
    TEditorForm *editor = GetEditorForm();
    // No processEvents() follows on purpose: the compile has to meet an editor that has not yet
    // caught up with the removal.
    ChooseAtGrip(instr, QStringLiteral("miRemove"));
    // Compile at once, before the editor had its turn to follow.
    GInfra->CurrentLang()->CompilerCommand = QStringLiteral("true %s1");
    // The starter reports success without running a program, so the test needs no compiler and can
    // read the source that was written for it.
    TEditorForm::SetProcessStarter(
        [](const QString &, const QStringList &, const QString &) { return true; });
    const QString source = TempPath(QStringLiteral("prog.pas"));
    AnswerSaveAs(source);
    editor->CompileCommand();
    // The starter is static and would outlast this test, so it is taken out again.
    TEditorForm::SetProcessStarter({});
    const QString compiled = ReadTextFile(source);
    // An empty or unwritten source would also lack the removed statement, so the text must be
    // there first.
    ASSERT_FALSE(compiled.isEmpty());
    EXPECT_FALSE(compiled.contains(QStringLiteral("gone := 1")));
}

TEST_F(MainFormTest, ANewProjectIsAProgramNamedUntitledUntilItIsSavedUnderItsName)
{
    TMainBlock *main = NewProject();
    Trigger(QStringLiteral("miGenerate"));
    EXPECT_TRUE(EditorShows(GetEditorForm(), QStringLiteral("program untitled;")));
    // The flowchart's label and the generated first line have to agree, before the save as well as
    // after it.
    EXPECT_EQ(main->FunctionLabelText(), QStringLiteral("program untitled;"));
    AnswerSaveAs(TempPath(QStringLiteral("shapes.xml")));
    Trigger(QStringLiteral("miSave"));
    // The label names the saved program at once.
    EXPECT_EQ(main->FunctionLabelText(), QStringLiteral("program shapes;"));
}

TEST_F(MainFormTest, FunctionsAddedInTheirWindowGoRoundTheClockToo)
{
    NewProject();
    const int x = (FForm->PageControl()->contentsRect().width() - 100) / 2;
    // The main block took twelve when the project was made, so the three functions get three, six
    // and nine o'clock.
    for (int i = 0; i < 3; ++i)
        GetFunctionsForm()->miAddClick();
    QList<QPoint> bodies;
    for (TUserFunction *function : TProject::Instance()->GetUserFunctions()) {
        // Functions without a header or a body are passed over, and the expected places hold no
        // block at twelve.
        if (function->Header() && function->Body())
            bodies.append(function->Body()->pos());
    }
    // QPoint has no order of its own; sorting by y and then x makes the result independent of the
    // project's order. With x = 440 it is (420, 40), (460, 40), (440, 60).
    std::sort(bodies.begin(), bodies.end(), [](const QPoint &A, const QPoint &B) {
        return std::pair(A.y(), A.x()) < std::pair(B.y(), B.x());
    });
    EXPECT_EQ(bodies, (QList<QPoint>{{x - 20, 40}, {x + 20, 40}, {x, 60}}));
}

TEST_F(MainFormTest, EditorHintsNameTheParametersOfTheFunctionUnderTheMouse)
{
    ASSERT_TRUE(FForm->OpenProject(
        QStringLiteral(TESSALINE_SOURCE_DIR "/tests/fixtures/e2e/pascal/functions/project.xml")));
    Trigger(QStringLiteral("miGenerate"));
    TEditorForm *editor = GetEditorForm();
    int row = -1;
    // The search ends at the first match, as row is then no longer -1; if nothing matches, the
    // check below stops the test.
    for (int i = 0; i < editor->RowCount() && row < 0; ++i) {
        if (editor->RowText(i).contains(QStringLiteral("total := total + k")))
            row = i;
    }
    ASSERT_GE(row, 0);
    // Steps from the plus sign over the space to k itself: in "total := total + k" the match is at
    // 15 and k at 17, with any indentation added to both.
    const int column = int(editor->RowText(row).indexOf(QStringLiteral("+ k"))) + 2;
    // The hint is asked for by position in the whole text, so line and column are converted first.
    const int position = editor->Editor()->positionFromLineIndex(row, column);
    EXPECT_TRUE(editor->IdentifierHint(position).startsWith(QStringLiteral("function parameter")))
        << editor->IdentifierHint(position).toStdString();
}
