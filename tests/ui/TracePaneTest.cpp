// Traced runs in the main window: the gcd flowchart traced with the real Python, its steps
// walked forwards and backwards, from breakpoint to breakpoint and to a chosen block.
#include "ui/MainFormFixture.h"

#include "build/Build_Pane.h"
#include "editor/Editor_Form.h"
#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "project/Project.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/TraceMarker.h"
#include "ui/TracePane.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <vector>

namespace {

// The blocks of the fixture by id: 10 the flowchart, 11 input, 12 while b != 0, 14 t = a % b,
// 15 a = b, 16 b = t, 17 if a > 1, 19 print gcd, 21 print coprime, 22 s = 0, 23 for i,
// 25 s = s + i, 26 print sum.
const QString Gcd = QStringLiteral(TESSALINE_FIXTURES_DIR "/trace/gcd_python/project.xml");
// Every step of the trace for the input 48 18.
const std::vector<int> GcdSteps{10, 11, 12, 14, 15, 16, 12, 14, 15, 16, 12, 14, 15,
                                16, 12, 17, 19, 22, 23, 25, 23, 25, 23, 25, 26};

// Opens the gcd project under Python 3 and gives the tests the trace pane and the build pane of
// the main window. A test either runs the program with Trace() or loads a written trace file into
// the pane's runner, then moves between steps and compares the marked block, the variables, the
// output or the stack. Step numbers start at 1, so step n is GcdSteps[n - 1].
class TracePaneTest : public MainFormFixture
{
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        // A fatal assertion in the base SetUp() leaves just that function, so the failure is
        // tested for here before the form is used.
        if (HasFatalFailure())
            return;
        GSettings->SetCurrentLangName(QStringLiteral("Python 3"));
        ASSERT_TRUE(FForm->OpenProject(Gcd));
        FPane = FForm->findChild<TTracePane *>();
        FBuild = FForm->findChild<TBuildPane *>();
        ASSERT_NE(FPane, nullptr);
        ASSERT_NE(FBuild, nullptr);
    }

    // Trace from the Build menu; AInput typed into the build pane once the program runs, as a
    // user types it.
    void Trace(const QString &AInput)
    {
        QAction *trace = FForm->findChild<QAction *>(QStringLiteral("actTrace"));
        ASSERT_NE(trace, nullptr);
        trace->trigger();
        // Waits for either outcome: the program runs, or the runner has given up, for example
        // because the start failed. The assertion after it tells the two apart and prints the
        // pane's status.
        ASSERT_TRUE(WaitUntil([this] {
            return FBuild->Session().State() == TBuildSession::TState::Running ||
                   FPane->Runner().State() != TTraceRunner::TState::Running;
        }));
        ASSERT_EQ(FBuild->Session().State(), TBuildSession::TState::Running) << Status();
        // A null string leaves the program waiting for its input. An empty string that is not null
        // would still send Return.
        if (AInput.isNull())
            return;
        QTest::keyClicks(FBuild->InputLine(), AInput);
        QTest::keyClick(FBuild->InputLine(), Qt::Key_Return);
        ASSERT_TRUE(FPane->Runner().WaitForReady(60000)) << Status();
    }

    // Handles events until ADone holds. 1200 rounds with a wait of 50 ms make at least 60 seconds
    // before it gives up, and the final call of ADone decides the result, so a condition met in
    // the last round still counts.
    static bool WaitUntil(const std::function<bool()> &ADone)
    {
        for (int i = 0; i < 1200 && !ADone(); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QTest::qWait(50);
        }
        return ADone();
    }

    std::string Status() const { return FPane->StatusText().toStdString(); }

    // The id of the block the marker stands on, or 0 when it stands on none, so that a comparison
    // with a fixture id fails instead of dereferencing null.
    int ShownBlock() const
    {
        TBlock *block = FPane->Marker().Block();
        return block ? block->GetId() : 0;
    }

    // The variables pane as "name=value" lines, changed ones with a "*".
    QStringList Variables() const
    {
        QStringList shown;
        QTreeWidget *view = FPane->VariablesView();
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = view->topLevelItem(i);
            shown << item->text(0) + QLatin1Char('=') + item->text(1) +
                         (item->font(0).bold() ? QStringLiteral("*") : QString());
        }
        return shown;
    }

    static TBlock *Block(int AId) { return TTraceMarker::FindBlock(AId); }

    // The action is triggered by its name alone, so the page menu has to be prepared for the block
    // first; that is what ties the command to AId.
    void SetBreakpointFromMenu(int AId)
    {
        FForm->PreparePageMenu(Block(AId), QPoint());
        ASSERT_TRUE(Item(QStringLiteral("miBreakpoint"))->isVisible());
        Trigger(QStringLiteral("miBreakpoint"));
        ASSERT_TRUE(Block(AId)->Breakpoint());
    }

    TTracePane *FPane = nullptr;
    TBuildPane *FBuild = nullptr;
};

TEST_F(TracePaneTest, StepsForwardAndBackShowEachBlockAndTheVariablesBeforeIt)
{
    Trace(QStringLiteral("48 18"));
    ASSERT_EQ(FPane->StepCount(), static_cast<int>(GcdSteps.size())) << Status();
    EXPECT_EQ(FPane->StatusText(),
              QStringLiteral("25 step(s); the program ended with exit code 0"));
    EXPECT_TRUE(FForm->PaneDock(QStringLiteral("dckTrace"))->isVisible());
    // The walk starts at the first step: the flowchart's entry.
    EXPECT_EQ(FPane->CurrentStep(), 1);
    // Steps forward once after the last block too. The 25 calls start at step 1, so the check for
    // step 25 below also shows that a step past the end stays where it is.
    for (size_t i = 0; i < GcdSteps.size(); ++i) {
        EXPECT_EQ(ShownBlock(), GcdSteps[i]) << "step " << i + 1;
        FPane->StepForward();
    }
    EXPECT_EQ(FPane->CurrentStep(), 25);
    // The index is unsigned, so it is compared before it is decreased: the body sees 24 down to 0
    // and the loop ends without wrapping round into the body.
    for (size_t i = GcdSteps.size(); i-- > 0;) {
        EXPECT_EQ(FPane->CurrentStep(), static_cast<int>(i + 1));
        EXPECT_EQ(ShownBlock(), GcdSteps[i]) << "step " << i + 1;
        FPane->StepBack();
    }

    // The variables when each block is reached, before it runs; those the step before changed
    // marked.
    const std::pair<int, QStringList> states[] = {
        {4, {QStringLiteral("a=48"), QStringLiteral("b=18")}},
        {6, {QStringLiteral("a=18*"), QStringLiteral("b=18"), QStringLiteral("t=12")}},
        {7, {QStringLiteral("a=18"), QStringLiteral("b=12*"), QStringLiteral("t=12")}},
        {15, {QStringLiteral("a=6"), QStringLiteral("b=0*"), QStringLiteral("t=0")}},
    };
    // The values follow from 48 and 18. Step 4 reaches t = a % b before t exists; step 6 comes
    // after a = b, with t = 48 % 18 = 12; step 7 follows b = t. Two rounds later, at step 15, a is
    // 6 and b is 0.
    for (const auto &[step, variables] : states) {
        // The marks compare a step with the one before it in the trace, not with the step shown
        // last. The jump from 4 to 6 proves it: t is new to the view there but has no mark,
        // because step 4 set it and step 5 changed a.
        FPane->GoToStep(step);
        EXPECT_EQ(Variables(), variables) << "step " << step;
    }
    // The flowchart shows them beside the step's block too.
    FPane->GoToStep(7);
    ASSERT_NE(FPane->Marker().Values(), nullptr);
    EXPECT_TRUE(FPane->Marker().Values()->isVisible());
    EXPECT_EQ(FPane->Marker().Values()->text(),
              QStringLiteral("a = 18<br><b>b = 12</b><br>t = 12"));
    // Alt+Left and Alt+Right walk from the flowchart, the slider anywhere.
    FForm->PageControl()->setFocus();
    // The keys go to the main window, not to the pane. From step 7 they lead to 6, back to 7 and
    // on to 8.
    QTest::keyClick(FForm, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(FPane->CurrentStep(), 6);
    QTest::keyClick(FForm, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(FForm, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(FPane->CurrentStep(), 8);
    // While the code editor has the keyboard, its own Alt keys stay its own.
    QWidget *editor = nullptr;
    // Looks for the editing widget by its class name among the children of the editor form.
    for (QWidget *widget : GetEditorForm()->findChildren<QWidget *>()) {
        if (widget->inherits("QsciScintillaBase"))
            editor = widget;
    }
    ASSERT_NE(editor, nullptr);
    // Qt gives the keyboard focus to a widget of the active window, so the window is activated
    // first. The assertion on focusWidget() makes sure that the shortcut check below really runs
    // with the editor focused.
    QApplication::setActiveWindow(FForm);
    editor->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), editor);
    // The walk action loses its shortcut while the editor has the focus and gets it back when the
    // focus returns to the flowchart's pages.
    EXPECT_TRUE(FPane->WalkActions().first()->shortcut().isEmpty());
    FForm->PageControl()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(FPane->WalkActions().first()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Home));
    // The slider's value is the step number itself, counted from 1: step 16 is the if block, 17.
    FPane->Slider()->setValue(16);
    EXPECT_EQ(ShownBlock(), 17);
    // The step's block comes into view: its page to the front, scrolled to it.
    auto *other = new TBlockTabSheet(FForm, FForm->PageControl());
    FForm->PageControl()->setCurrentWidget(other);
    TBlock *last = Block(26);
    TScrollBoxEx *box = last->Page()->Box;
    // The block's rectangle in canvas coordinates, so that it can be compared with the part of the
    // canvas on display.
    const QRect place(last->mapTo(box->Canvas(), QPoint(0, 0)), last->size());
    box->SetScrollPos(QPoint(0, 0));
    // Without this the later check could pass although nothing was scrolled.
    ASSERT_FALSE(box->GetDisplayRect().intersects(place)) << "the page shows the block anyway";
    FPane->GoToStep(25);
    ASSERT_EQ(FForm->PageControl()->currentWidget(), last->Page());
    EXPECT_TRUE(box->GetDisplayRect().intersects(place));
    FPane->GoToStep(16);
    // The output up to the step, and the call stack.
    EXPECT_EQ(FPane->OutputView()->toPlainText(), QString());
    // Step 16 tests a > 1, step 17 reaches the print and step 18 the block after it. The text is
    // therefore there after the second step: at step 17 the print has been reached but has not
    // run.
    FPane->StepForward();
    FPane->StepForward();
    EXPECT_EQ(FPane->OutputView()->toPlainText(), QStringLiteral("gcd 6\n"));
    ASSERT_EQ(FPane->StackView()->count(), 1);
    EXPECT_EQ(FPane->StackView()->item(0)->text(), QStringLiteral("main (depth 0)"));
}

TEST_F(TracePaneTest, BreakpointsStopTheWalkBothWaysAndPlay)
{
    // From the page menu and with F2 on the block under the mouse.
    SetBreakpointFromMenu(15);
    // Giving the block the selection colour stands in for the mouse resting on it, which is how F2
    // finds its block.
    Block(22)->ChangeColor(GSettings->SelectColor());
    QTest::keyClick(FForm, Qt::Key_F2);
    ASSERT_TRUE(Block(22)->Breakpoint());
    EXPECT_TRUE(TProject::Instance()->IsChanged());
    // The mark lies in the block's top right corner.
    const QColor mark = Block(15)->grab().toImage().pixelColor(Block(15)->width() - 8, 7);
    // Bounds instead of an exact colour: enough to tell a red mark from the block's background.
    EXPECT_GT(mark.red(), 150);
    EXPECT_LT(mark.green(), 80);

    Trace(QStringLiteral("48 18"));
    // Block 15 is reached at steps 5, 9 and 13 and block 22 at step 18. With no further breakpoint
    // in a direction the walk stays put, hence 18 and 5 appear twice.
    const struct
    {
        bool Backwards;
        int Step;
    } walk[] = {{false, 5}, {false, 9}, {false, 13}, {false, 18}, {false, 18},
                {true, 13}, {true, 9},  {true, 5},   {true, 5}};
    for (const auto &[backwards, step] : walk) {
        FPane->RunToBreakpoint(backwards);
        EXPECT_EQ(FPane->CurrentStep(), step) << (backwards ? "back" : "on");
    }
    EXPECT_EQ(FPane->StatusText(), QStringLiteral("No step at a breakpoint that way"));
    // Alt+PgDown from the flowchart; Play halts at the next breakpoint.
    QTest::keyClick(FForm, Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(FPane->CurrentStep(), 9);
    FPane->SpeedBox()->setCurrentIndex(FPane->SpeedBox()->count() - 1);
    FPane->SetPlaying(true);
    // The last walk action is checked while the trace plays, so its being unchecked again means
    // that Play has halted. It started at step 9, and the next breakpoint is at step 13.
    ASSERT_TRUE(WaitUntil([this] { return !FPane->WalkActions().last()->isChecked(); }));
    EXPECT_EQ(FPane->CurrentStep(), 13);

    // Cleared again from the menu.
    FForm->PreparePageMenu(Block(15), QPoint());
    EXPECT_TRUE(Item(QStringLiteral("miBreakpoint"))->isChecked());
    Trigger(QStringLiteral("miBreakpoint"));
    EXPECT_FALSE(Block(15)->Breakpoint());
    FPane->GoToStep(1);
    // With the mark on block 15 gone, the walk from step 1 passes 5, 9 and 13 and halts at block
    // 22.
    FPane->RunToBreakpoint(false);
    EXPECT_EQ(FPane->CurrentStep(), 18);
}

TEST_F(TracePaneTest, RunToTheBlockUnderTheCursorGoesToItsNextStep)
{
    Trace(QStringLiteral("48 18"));
    // Block 25 is reached at steps 20, 22 and 24. After the last of them the search starts again
    // from the beginning, so the fourth call returns to 20.
    for (const int step : {20, 22, 24, 20}) {
        FPane->RunToBlock(Block(25));
        EXPECT_EQ(FPane->CurrentStep(), step);
    }
    // The page menu's Run Trace to Here.
    FForm->PreparePageMenu(Block(19), QPoint());
    ASSERT_TRUE(Item(QStringLiteral("miRunToHere"))->isVisible());
    Trigger(QStringLiteral("miRunToHere"));
    // Step 17 lies before the current step 20, so this too is found by searching on from the
    // start.
    EXPECT_EQ(FPane->CurrentStep(), 17);
    // Alt+Down with the mouse on a block at its grip.
    Block(26)->ChangeColor(GSettings->SelectColor());
    QTest::keyClick(FForm, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(FPane->CurrentStep(), 25);
    Block(26)->DeSelect();
    // A block the run never reached.
    FPane->RunToBlock(Block(21));
    // A failed search leaves the current step alone and says so in the status.
    EXPECT_EQ(FPane->CurrentStep(), 25);
    EXPECT_EQ(FPane->StatusText(), QStringLiteral("The program never reached that block"));
}

TEST_F(TracePaneTest, ACrashEndsTheTraceAtTheBlockThatFailedWithItsMessage)
{
    Trace(QStringLiteral("x y"));
    // The input is not a pair of numbers, so the program gets as far as the entry, block 10, and
    // the input, block 11. After a crash the pane opens at the last step, where a run that ended
    // normally opens at the first.
    ASSERT_EQ(FPane->StepCount(), 2) << Status();
    EXPECT_EQ(FPane->CurrentStep(), 2);
    EXPECT_EQ(ShownBlock(), 11);
    EXPECT_TRUE(FPane->StatusText().contains(QStringLiteral("failed at the last step: ValueError")))
        << Status();
    ASSERT_NE(FPane->Marker().Note(), nullptr);
    EXPECT_TRUE(FPane->Marker().Note()->isVisible());
    EXPECT_TRUE(FPane->Marker().Note()->text().startsWith(QStringLiteral("ValueError")));
    // The message stays with the failing step.
    FPane->StepBack();
    EXPECT_EQ(FPane->Marker().Note(), nullptr);
}

TEST_F(TracePaneTest, StoppingEndsTheTraceWhereTheProgramWaited)
{
    Trace(QString());
    // The program waits for its input: the flowchart shows the input block.
    ASSERT_TRUE(WaitUntil([this] { return ShownBlock() == 11; })) << Status();
    FBuild->StopAction()->trigger();
    ASSERT_TRUE(FPane->Runner().WaitForReady(60000)) << Status();
    EXPECT_EQ(FPane->StepCount(), 2);
    EXPECT_EQ(FPane->StatusText(), QStringLiteral("2 step(s); the program was stopped"));
    EXPECT_EQ(ShownBlock(), 11);
}

TEST_F(TracePaneTest, TheLimitIsASettingAndEndsTheTraceWhileTheProgramRunsOn)
{
    // The default limit. The box writes the setting that TraceLimit() reads, so the value set next
    // applies to the run below without any further call.
    EXPECT_EQ(TTracePane::TraceLimit(), 1000000);
    FPane->LimitBox()->setValue(5);
    EXPECT_EQ(TTracePane::TraceLimit(), 5);
    Trace(QStringLiteral("48 18"));
    EXPECT_EQ(FPane->StepCount(), 5);
    EXPECT_EQ(FPane->StatusText(),
              QStringLiteral("5 step(s): the limit; the program ran on without a trace and ended "
                             "with exit code 0"));
    // Brings output still held back into the view before it is read. The sum is printed in the
    // last block, far beyond the fifth step, which shows that the program itself was not cut
    // short.
    FBuild->FlushOutput();
    EXPECT_TRUE(FBuild->OutputView()->toPlainText().contains(QStringLiteral("sum 6")));
}

TEST_F(TracePaneTest, BreakpointsAreSavedOnlyWhereSetAndReadBack)
{
    // Sets the breakpoints on the blocks directly, as the subject here is the file and not the
    // menu.
    Block(14)->SetBreakpoint(true);
    Block(23)->SetBreakpoint(true);
    const QString saved = TempPath(QStringLiteral("saved.xml"));
    ASSERT_EQ(TProject::Instance()->ExportToXMLFile(saved), errNone);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    QStringList marked;
    const QDomNodeList blocks = document.elementsByTagName(QStringLiteral("block"));
    for (int i = 0; i < blocks.size(); ++i) {
        const QDomElement block = blocks.at(i).toElement();
        // Collects the blocks that have the attribute at all, whatever its value, so a
        // "breakpoint=0" written for an unmarked block would show up in the list and fail the
        // comparison. The hash attribute holds the block's id.
        if (block.hasAttribute(QStringLiteral("breakpoint")))
            marked << block.attribute(QStringLiteral("hash")) + QLatin1Char('=') +
                          block.attribute(QStringLiteral("breakpoint"));
    }
    EXPECT_EQ(marked, (QStringList{QStringLiteral("14=1"), QStringLiteral("23=1")}));

    // The project counts as changed after the breakpoints were set; clearing that lets the next
    // one open without a question about saving.
    TProject::Instance()->SetNotChanged();
    ASSERT_TRUE(FForm->OpenProject(saved));
    EXPECT_TRUE(Block(14)->Breakpoint());
    EXPECT_TRUE(Block(23)->Breakpoint());
    EXPECT_FALSE(Block(15)->Breakpoint());
    // A file without them has none.
    ASSERT_TRUE(FForm->OpenProject(Gcd));
    EXPECT_EQ(TTracePane::BreakpointBlocks(), QSet<int>());
}

} // namespace

namespace {

// The rows under AItem as "name=value" with a "*" for a changed one.
QStringList Rows(const QTreeWidgetItem *AItem)
{
    // Goes one level down. A nested array appears as its own row with its length, and its elements
    // need another call on that child.
    QStringList rows;
    for (int i = 0; i < AItem->childCount(); ++i) {
        const QTreeWidgetItem *child = AItem->child(i);
        rows << child->text(0) + QLatin1Char('=') + child->text(1) +
                    (child->font(0).bold() ? QStringLiteral("*") : QString());
    }
    return rows;
}

// The top row named AName.
QTreeWidgetItem *Row(QTreeWidget *AView, const QString &AName)
{
    const QList<QTreeWidgetItem *> found = AView->findItems(AName, Qt::MatchExactly, 0);
    // A missing row gives a new item reading "(none)" instead of null, so the test fails with a
    // readable text and does not crash. The item is added to the view, so the count of top rows
    // grows with it.
    return found.isEmpty() ? new QTreeWidgetItem(AView, {AName, QStringLiteral("(none)")})
                           : found.first();
}

TEST_F(TracePaneTest, ArraysAndRecordsOpenIntoTheirPartsWithTheChangedOnesMarked)
{
    const QString file = TempPath(QStringLiteral("values.jsonl"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    QByteArray many = "{\"items\":[";
    // An array cut short is written as an object with the elements kept and the true length: here
    // 1000 of 1500.
    for (int i = 0; i < 1000; ++i)
        many += (i ? "," : "") + QByteArray::number(i);
    many += "],\"length\":1500}";
    // The first step lists its variables under "vars", the second just the new values under "set".
    // As m is missing from the second step, its row must still show the earlier value at the end
    // of the test.
    out.write("{\"trace\":1,\"language\":\"Python 3\",\"program\":\"values\"}\n"
              "{\"step\":1,\"block\":14,\"routine\":\"main\",\"depth\":0,\"out\":0,\"vars\":"
              "{\"a\":[1,2,3],\"r\":{\"x\":1,\"y\":[4,5]},\"m\":" +
              many +
              "}}\n"
              "{\"step\":2,\"block\":15,\"routine\":\"main\",\"depth\":0,\"out\":0,\"set\":"
              "{\"a\":[1,9,3],\"r\":{\"x\":1,\"y\":[4,6]}}}\n"
              "{\"end\":{\"steps\":2,\"exit\":0,\"truncated\":false}}\n");
    // Closing writes out what is still buffered before the runner reads the file by its path.
    out.close();
    QString error;
    ASSERT_TRUE(FPane->Runner().LoadTrace(file, QByteArray(), error)) << error.toStdString();
    ASSERT_EQ(FPane->CurrentStep(), 1);
    QTreeWidget *view = FPane->VariablesView();
    ASSERT_EQ(view->topLevelItemCount(), 3);
    QTreeWidgetItem *a = Row(view, QStringLiteral("a"));
    EXPECT_EQ(a->text(1), QStringLiteral("[3]"));
    EXPECT_EQ(Rows(a), (QStringList{QStringLiteral("[0]=1"), QStringLiteral("[1]=2"),
                                    QStringLiteral("[2]=3")}));
    // An array longer than the trace keeps shows its length and the elements kept.
    QTreeWidgetItem *m = Row(view, QStringLiteral("m"));
    EXPECT_EQ(m->text(1), QStringLiteral("[1500]"));
    EXPECT_EQ(m->childCount(), 1000);
    view->expandItem(a);

    FPane->StepForward();
    // The rows are looked up again after the step instead of relying on the item pointers of the
    // step before.
    a = Row(view, QStringLiteral("a"));
    QTreeWidgetItem *r = Row(view, QStringLiteral("r"));
    EXPECT_EQ(Rows(a), (QStringList{QStringLiteral("[0]=1"), QStringLiteral("[1]=9*"),
                                    QStringLiteral("[2]=3")}));
    // An array the user opened stays open from step to step.
    EXPECT_TRUE(a->isExpanded());
    EXPECT_FALSE(r->isExpanded());
    // A change inside a part marks the part as well: y keeps its length of 2 but carries the mark,
    // because its second element went from 5 to 6.
    EXPECT_EQ(Rows(r), (QStringList{QStringLiteral("x=1"), QStringLiteral("y=[2]*")}));
    EXPECT_EQ(Rows(r->child(1)), (QStringList{QStringLiteral("[0]=4"), QStringLiteral("[1]=6*")}));
    EXPECT_EQ(Row(view, QStringLiteral("m"))->text(1), QStringLiteral("[1500]"));
}

} // namespace

namespace {

// A program that fails, traced in the editor in its own language: the trace ends at the block
// that failed, with the failure's message beside it.
struct TCrashCase
{
    // The directory below the fixtures directory that holds the project.xml.
    const char *Fixture;
    const char *Language;
    const char *Statement; // of the block that fails
    const char *Message;   // in the failure's message
};

// GoogleTest finds this overload through the type's namespace and names a failing case by its
// fixture instead of printing the struct's bytes.
void PrintTo(const TCrashCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Fixture;
}

class TracedCrashTest : public MainFormFixture, public ::testing::WithParamInterface<TCrashCase>
{
};

// Runs each fixture with its real toolchain and compares the end of the trace in three places: the
// block marked, the note beside it and the status text.
TEST_P(TracedCrashTest, TheLastStepIsTheBlockThatFailedWithTheMessageBesideIt)
{
    const TCrashCase &crash = GetParam();
    GSettings->SetCurrentLangName(QLatin1String(crash.Language));
    ASSERT_TRUE(FForm->OpenProject(QStringLiteral(TESSALINE_FIXTURES_DIR "/") +
                                   QLatin1String(crash.Fixture) + QStringLiteral("/project.xml")));
    auto *pane = FForm->findChild<TTracePane *>();
    ASSERT_TRUE(pane->TraceProgram()) << pane->StatusText().toStdString();
    // Twice the wait of the Python runs, as these programs are compiled before they start.
    ASSERT_TRUE(pane->Runner().WaitForReady(120000)) << pane->StatusText().toStdString();
    EXPECT_EQ(pane->Runner().End(), TTraceRunner::TEnd::Crashed);
    ASSERT_GT(pane->StepCount(), 0);
    EXPECT_EQ(pane->CurrentStep(), pane->StepCount());
    TBlock *failed = pane->Marker().Block();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->BlockText().trimmed(), QLatin1String(crash.Statement));
    ASSERT_NE(pane->Marker().Note(), nullptr);
    EXPECT_TRUE(pane->Marker().Note()->text().contains(QLatin1String(crash.Message)))
        << pane->Marker().Note()->text().toStdString();
    EXPECT_TRUE(pane->StatusText().contains(QLatin1String(crash.Message)));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TracedCrashTest,
    ::testing::Values(
        TCrashCase{"build/runtime_c", "ANSI C", "assert(x == 4)", "Assertion `x == 4' failed."},
        TCrashCase{"trace/crash_java", "Java", "y = 1 / x",
                   "Exception in thread \"main\" java.lang.ArithmeticException"},
        TCrashCase{"trace/crash_pascal", "Pascal", "y := 1 div x", "Runtime error 200"}),
    [](const ::testing::TestParamInfo<TCrashCase> &AInfo) {
        // GoogleTest allows letters, digits and underscores in a test name, so "ANSI C" with its
        // space becomes "C". Building a std::string makes this a comparison of the text and not of
        // two pointers.
        return std::string(AInfo.param.Language == std::string("ANSI C") ? "C"
                                                                         : AInfo.param.Language);
    });

} // namespace

namespace {

TEST_F(TracePaneTest, TheCallStackListsEachRoutineWithTheStepItWaitsIn)
{
    const QString file = TempPath(QStringLiteral("calls.jsonl"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("{\"trace\":1,\"language\":\"Python 3\",\"program\":\"calls\"}\n");
    // main calls f at step 2, f calls itself at step 4.
    const std::pair<const char *, int> steps[] = {{"main", 0}, {"main", 0}, {"f", 1},
                                                  {"f", 1},    {"f", 2},    {"main", 0}};
    int number = 0;
    // The number is increased before it is written, so the steps run from 1 to 6 in the order of
    // the table.
    for (const auto &[routine, depth] : steps)
        out.write(QStringLiteral("{\"step\":%1,\"block\":14,\"routine\":\"%2\",\"depth\":%3,"
                                 "\"out\":0,\"vars\":{}}\n")
                      .arg(++number)
                      .arg(QLatin1String(routine))
                      .arg(depth)
                      .toUtf8());
    out.write("{\"end\":{\"steps\":6,\"exit\":0,\"truncated\":false}}\n");
    out.close();
    QString error;
    ASSERT_TRUE(FPane->Runner().LoadTrace(file, QByteArray(), error)) << error.toStdString();
    const std::pair<int, QStringList> stacks[] = {
        {1, {QStringLiteral("main (depth 0)")}},
        {4, {QStringLiteral("f (depth 1)"), QStringLiteral("main (depth 0)")}},
        {5,
         {QStringLiteral("f (depth 2)"), QStringLiteral("f (depth 1)"),
          QStringLiteral("main (depth 0)")}},
        {6, {QStringLiteral("main (depth 0)")}}};
    // The innermost routine comes first. From step 5 to step 6 the depth falls from 2 to 0 at
    // once, so both calls of f have to leave the list together.
    for (const auto &[step, stack] : stacks) {
        FPane->GoToStep(step);
        QStringList shown;
        for (int i = 0; i < FPane->StackView()->count(); ++i)
            shown << FPane->StackView()->item(i)->text();
        EXPECT_EQ(shown, stack) << "step " << step;
    }
    // A caller's row goes to the call it waits in.
    FPane->GoToStep(5);
    // At step 5 the third row is main, whose last step before it called f is step 2.
    emit FPane->StackView()->itemActivated(FPane->StackView()->item(2));
    EXPECT_EQ(FPane->CurrentStep(), 2);
}

} // namespace
