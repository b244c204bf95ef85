#include "editor/Editor_Form.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/UnattendedDialogService.h"
#include "services/Infrastructure.h"
#include "editor/Editor_Form.h"
#include "ui/Forms.h"
#include "ui/History.h"
#include "ui/MainToolbar.h"
#include "ui/Main_Form.h"
#include "ui/UndoHistory.h"
#include "flowchart/Statement.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDomDocument>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "BenchFlowchart.h"

// The real main window, shown offscreen, with a 10,000-block Pascal project: opened from the
// recent-files menu, edited through the page menu, scrolled.

namespace {

using TClock = std::chrono::steady_clock;

constexpr int BlockCount = 10000;

double MillisSince(TClock::time_point AStart)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - AStart).count();
}

// Sorts its own copy, so the caller's samples keep their order. It needs at least one value. An
// odd count gives the true middle (101 samples: index 50), an even one the upper of the two middle
// values (4 samples: index 2).
double Median(std::vector<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    return AValues[AValues.size() / 2];
}

// No one answers: questions are cancelled, dialogs refused.
class TSilentDialogService final : public TUnattendedDialogService
{
public:
    TSilentDialogService()
        : TUnattendedDialogService(TMsgResult::Cancel, TMsgResult::Cancel)
    {
    }
};

// Notes the first paint of a widget.
class TPaintWatch final : public QObject
{
public:
    bool Painted = false;

protected:
    // Only takes note and passes the event on, so the watched widget still paints normally.
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            Painted = true;
        return QObject::eventFilter(AWatched, AEvent);
    }
};

// The code pane's text taken out of a project file, as a file written without the pane has it.
void DropStoredCode(const QString &APath)
{
    QFile file(APath);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return;
    file.close();
    QDomElement root = document.documentElement();
    for (QDomElement line = root.firstChildElement(QStringLiteral("text_line")); !line.isNull();
         line = root.firstChildElement(QStringLiteral("text_line")))
        root.removeChild(line);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(document.toByteArray());
}

// The program's process objects and windows with the shipped languages, Pascal current, and the
// main window shown; a project file of BlockCount blocks written once.
class TMainWindowSession
{
public:
    TMainWindowSession()
    {
        const QString settings = FDir.filePath(QStringLiteral("settings.ini"));
        QFile file(settings);
        if (file.open(QIODevice::WriteOnly))
            file.write("[Settings]\nCurrentLanguageName=Pascal\n");
        // Closing flushes the text to disk before InitProcessObjects is given the path.
        file.close();
        TInfra::InitProcessObjects(
            {QStringLiteral("bench"), QStringLiteral("-settingsFile=") + settings,
             QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions")});
        // Installed before the forms are created, so that a question raised from then on cannot
        // block the run waiting for an answer.
        TInfra::SetDialogService(std::make_unique<TSilentDialogService>());
        CreateApplicationForms();
        Form = GetMainForm();
        Form->resize(1280, 900);
        Form->show();
        QApplication::processEvents();
    }
    // Undoes the set-up in reverse: the project goes while its windows still exist, and the
    // process objects go last. FDir is a member, so the folder with the settings and the saved
    // project is removed only after this body has run.
    ~TMainWindowSession()
    {
        TInfra::Reset();
        DestroyApplicationForms();
        TInfra::SetDialogService(nullptr);
        TInfra::FreeProcessObjects();
    }
    // The destructor frees process-wide state, so a copy would free it a second time.
    TMainWindowSession(const TMainWindowSession &) = delete;
    TMainWindowSession &operator=(const TMainWindowSession &) = delete;

    // A new project with a flowchart of BlockCount blocks; its branches.
    std::vector<TBranch *> NewLargeProject(int ABlockCount = BlockCount)
    {
        Form->miNewClick();
        TProject *project = TProject::Instance();
        std::vector<TBranch *> branches = BuildFlowchart(project->GetMainBlock(), ABlockCount);
        QApplication::processEvents();
        return branches;
    }
    // The large project saved once and closed; it is in the recent-files list. Without
    // AWithCode the file brings no text for the code pane, which then shows the program
    // generated from the flowchart.
    QString SavedLargeProject(bool AWithCode = true)
    {
        const QString path =
            FDir.filePath(AWithCode ? QStringLiteral("large.xml") : QStringLiteral("nocode.xml"));
        if (!QFile::exists(path)) {
            NewLargeProject();
            // The code pane shows the whole program before the file keeps it.
            QApplication::processEvents();
            TProject::Instance()->ExportToXMLFile(path);
            TInfra::Reset();
            if (!AWithCode)
                DropStoredCode(path);
        }
        return path;
    }

    TMainForm *Form = nullptr;

private:
    QTemporaryDir FDir;
};

void BM_MainWindowOpenFromRecentFilesUntilFirstPaint(benchmark::State &AState)
{
    TMainWindowSession session;
    const QString path = session.SavedLargeProject(AState.range(0) != 0);
    std::vector<double> times;
    for (auto _ : AState) {
        QMenu *reopen = session.Form->MenuItem(QStringLiteral("miReopen"))->menu();
        QAction *entry = reopen->actions().value(0);
        if (!entry) {
            AState.SkipWithError("the saved project is not among the recent files");
            break;
        }
        TPaintWatch watch;
        const auto start = TClock::now();
        entry->trigger();
        TBlockTabSheet *page = TProject::Instance() ? TProject::Instance()->MainPage() : nullptr;
        if (!page || !TProject::Instance()->GetMainBlock()) {
            AState.SkipWithError("the project did not open");
            break;
        }
        TMainBlock *main = TProject::Instance()->GetMainBlock();
        main->installEventFilter(&watch);
        while (!watch.Painted && MillisSince(start) < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        times.push_back(MillisSince(start));
        main->removeEventFilter(&watch);
        AState.PauseTiming();
        TInfra::Reset();
        AState.ResumeTiming();
    }
    if (!times.empty())
        AState.counters["open_to_first_paint_ms"] = Median(times);
}
// Argument 1: the file brings the code pane's text; 0: it brings none.
BENCHMARK(BM_MainWindowOpenFromRecentFilesUntilFirstPaint)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_MainWindowInsertThroughPageMenu(benchmark::State &AState)
{
    TMainWindowSession session;
    std::vector<TBranch *> branches = session.NewLargeProject();
    // Targets that stand in the view, so the repaint has something to draw.
    std::vector<TBlock *> targets;
    for (TBranch *branch : branches) {
        // Branches without a first block, or with a hidden one, are passed over.
        if (TBlock *block = branch->First(); block && block->isVisible())
            targets.push_back(block);
    }
    // The fixed seed gives the same sequence of targets in every run, which keeps results
    // comparable.
    std::mt19937 random(4242);
    std::vector<double> times;
    std::vector<double> commandTimes;
    for (auto _ : AState) {
        TBlock *target = targets[random() % targets.size()];
        TBlockTabSheet *page = target->Page();
        // Scrolling to the target and handling its events come before the clock starts, so only
        // the insertion and its repaint are measured.
        page->Box->ensureWidgetVisible(target);
        QApplication::processEvents();
        const auto start = TClock::now();
        target->SetRedArrow(0);
        session.Form->PreparePageMenu(target, QPoint(1, 1));
        session.Form->MenuItem(QStringLiteral("miInstr"))->trigger();
        // Both samples count from the same start, so the later one includes this one.
        commandTimes.push_back(MillisSince(start));
        // Layout is done by the command; the repaint of what changed follows.
        page->Box->viewport()->repaint();
        QApplication::processEvents();
        times.push_back(MillisSince(start));
        AState.PauseTiming();
        // Puts the chart back outside the library's timing: the new block is looked for right
        // behind the target and removed, so that the chart does not grow by one block per pass.
        target->SetRedArrow(-1);
        if (TBlock *inserted = target->Next()) {
            inserted->Remove();
            TBlock::FreeUndoObject();
        }
        AState.ResumeTiming();
    }
    AState.counters["insert_median_ms"] = Median(times);
    // The menu's rules, insertion and layout without the repaint.
    AState.counters["insert_command_median_ms"] = Median(commandTimes);
}
BENCHMARK(BM_MainWindowInsertThroughPageMenu)->Iterations(101)->Unit(benchmark::kMillisecond);

void BM_MainWindowScrollOneScreen(benchmark::State &AState)
{
    TMainWindowSession session;
    session.NewLargeProject();
    TBlockTabSheet *page = TProject::Instance()->MainPage();
    QScrollBar *bar = page->Box->verticalScrollBar();
    const int screen = page->Box->viewport()->height();
    std::vector<double> times;
    int direction = 1;
    for (auto _ : AState) {
        // Turns round before a step would leave the range. With a maximum of 1000 and a screen of
        // 400 the bar goes 0, 400, 800, then back to 400 and 0, so each step moves a full screen.
        if (bar->value() + screen > bar->maximum())
            direction = -1;
        else if (bar->value() - screen < 0)
            direction = 1;
        const auto start = TClock::now();
        bar->setValue(bar->value() + direction * screen);
        // Draws at once instead of queuing an update, so the drawing falls inside the timed span.
        page->Box->viewport()->repaint();
        QApplication::processEvents();
        times.push_back(MillisSince(start));
    }
    AState.counters["scroll_median_ms"] = Median(times);
    AState.counters["scroll_range_px"] = bar->maximum();
}
BENCHMARK(BM_MainWindowScrollOneScreen)->Iterations(101)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The undo history at 10,000 blocks: one step of an insertion undone and redone through the
// Edit menu, with layout and repaint; what the step costs when it is taken.
void BM_MainWindowUndoRedoInsertion(benchmark::State &AState)
{
    TMainWindowSession session;
    std::vector<TBranch *> branches = session.NewLargeProject(int(AState.range(0)));
    TUndoHistory *history = session.Form->UndoHistory();
    history->Start();
    std::vector<TBlock *> targets;
    for (TBranch *branch : branches) {
        if (TBlock *block = branch->First(); block && block->isVisible())
            targets.push_back(block);
    }
    std::mt19937 random(4242);
    std::vector<double> stepTimes;
    std::vector<double> undoTimes;
    std::vector<double> redoTimes;
    QAction *undo = session.Form->MenuItem(QStringLiteral("miEditUndo"));
    QAction *redo = session.Form->MenuItem(QStringLiteral("miEditRedo"));
    for (auto _ : AState) {
        AState.PauseTiming();
        // Each restore makes the blocks anew: the target is found by its place.
        TMainBlock *main = TProject::Instance()->GetMainBlock();
        TBlock *target = main->Branch->Blocks().value(int(random() % main->Branch->Count()));
        TBlockTabSheet *page = target->Page();
        page->Box->ensureWidgetVisible(target);
        QApplication::processEvents();
        AState.ResumeTiming();
        auto start = TClock::now();
        target->SetRedArrow(0);
        session.Form->PreparePageMenu(target, QPoint(1, 1));
        session.Form->MenuItem(QStringLiteral("miInstr"))->trigger();
        stepTimes.push_back(MillisSince(start));
        start = TClock::now();
        undo->trigger();
        page = TProject::Instance()->MainPage();
        page->Box->viewport()->repaint();
        QApplication::processEvents();
        undoTimes.push_back(MillisSince(start));
        start = TClock::now();
        redo->trigger();
        page = TProject::Instance()->MainPage();
        page->Box->viewport()->repaint();
        QApplication::processEvents();
        redoTimes.push_back(MillisSince(start));
    }
    AState.counters["insert_with_step_median_ms"] = Median(stepTimes);
    AState.counters["undo_median_ms"] = Median(undoTimes);
    AState.counters["redo_median_ms"] = Median(redoTimes);
    AState.counters["history_bytes"] = double(history->MemoryUsed());
}

// The same for the removal of a block of the top flowchart through the page menu; with the
// code pane in view (which regenerates the whole program when the undo store changes, as after
// the removal itself) or closed.
void BM_MainWindowUndoRedoRemoval(benchmark::State &AState)
{
    TMainWindowSession session;
    session.NewLargeProject(int(AState.range(0)));
    if (AState.range(1) == 0) {
        if (auto *pane = qobject_cast<QDockWidget *>(GetEditorForm()->parentWidget()))
            pane->close();
        QApplication::processEvents();
    }
    TUndoHistory *history = session.Form->UndoHistory();
    history->Start();
    std::mt19937 random(4343);
    std::vector<double> stepTimes;
    std::vector<double> undoTimes;
    std::vector<double> redoTimes;
    QAction *undo = session.Form->MenuItem(QStringLiteral("miEditUndo"));
    QAction *redo = session.Form->MenuItem(QStringLiteral("miEditRedo"));
    for (auto _ : AState) {
        AState.PauseTiming();
        TMainBlock *main = TProject::Instance()->GetMainBlock();
        TBlock *target = main->Branch->Blocks().value(int(random() % main->Branch->Count()));
        TBlockTabSheet *page = target->Page();
        page->Box->ensureWidgetVisible(target);
        QApplication::processEvents();
        AState.ResumeTiming();
        auto start = TClock::now();
        target->SetRedArrow(-1);
        session.Form->PreparePageMenu(
            target, page->Box->Canvas()->mapFromGlobal(target->mapToGlobal(target->IPoint)));
        session.Form->MenuItem(QStringLiteral("miRemove"))->trigger();
        stepTimes.push_back(MillisSince(start));
        start = TClock::now();
        undo->trigger();
        page = TProject::Instance()->MainPage();
        page->Box->viewport()->repaint();
        QApplication::processEvents();
        undoTimes.push_back(MillisSince(start));
        start = TClock::now();
        redo->trigger();
        page = TProject::Instance()->MainPage();
        page->Box->viewport()->repaint();
        QApplication::processEvents();
        redoTimes.push_back(MillisSince(start));
        // The block comes back for the next round.
        AState.PauseTiming();
        undo->trigger();
        QApplication::processEvents();
        AState.ResumeTiming();
    }
    AState.counters["remove_with_step_median_ms"] = Median(stepTimes);
    AState.counters["undo_median_ms"] = Median(undoTimes);
    AState.counters["redo_median_ms"] = Median(redoTimes);
}
BENCHMARK(BM_MainWindowUndoRedoRemoval)
    ->Args({500, 1})
    ->Args({BlockCount, 1})
    ->Args({BlockCount, 0})
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

// Typing into the statement of the top block that holds most of the 10,000-block flowchart:
// the step keeps that block with all it holds, so it costs what the block holds.
void BM_MainWindowTypingIntoTheBiggestBlock(benchmark::State &AState)
{
    TMainWindowSession session;
    session.NewLargeProject();
    TUndoHistory *history = session.Form->UndoHistory();
    history->Start();
    TMainBlock *main = TProject::Instance()->GetMainBlock();
    TGroupBlock *biggest = nullptr;
    qsizetype most = -1;
    for (TBlock *block : main->Branch->Blocks()) {
        auto *group = qobject_cast<TGroupBlock *>(block);
        if (!group || !group->Statement())
            continue;
        const qsizetype held = group->findChildren<TBlock *>().size();
        if (held > most) {
            most = held;
            biggest = group;
        }
    }
    if (!biggest) {
        AState.SkipWithError("no group block at the top");
        return;
    }
    std::vector<double> stepTimes;
    std::vector<double> undoTimes;
    std::vector<double> redoTimes;
    int round = 0;
    for (auto _ : AState) {
        AState.PauseTiming();
        // Each step makes the block anew: it is found by its place.
        const int place = main->Branch->IndexOf(biggest);
        AState.ResumeTiming();
        auto start = TClock::now();
        biggest->Statement()->setText(QStringLiteral("x < %1").arg(++round));
        history->Commit();
        stepTimes.push_back(MillisSince(start));
        start = TClock::now();
        history->Undo();
        QApplication::processEvents();
        undoTimes.push_back(MillisSince(start));
        start = TClock::now();
        history->Redo();
        QApplication::processEvents();
        redoTimes.push_back(MillisSince(start));
        main = TProject::Instance()->GetMainBlock();
        biggest = qobject_cast<TGroupBlock *>(main->Branch->Blocks().value(place));
        if (!biggest) {
            AState.SkipWithError("the block did not come back");
            break;
        }
    }
    AState.counters["blocks_held"] = double(most);
    AState.counters["typing_step_median_ms"] = Median(stepTimes);
    AState.counters["undo_median_ms"] = Median(undoTimes);
    AState.counters["redo_median_ms"] = Median(redoTimes);
}
BENCHMARK(BM_MainWindowTypingIntoTheBiggestBlock)->Iterations(5)->Unit(benchmark::kMillisecond);

// The first edit after the 10,000-block project is opened, once it is painted: an insertion
// through the page menu with its step, and the undo of it.
void BM_MainWindowFirstEditAfterOpen(benchmark::State &AState)
{
    TMainWindowSession session;
    const QString path = session.SavedLargeProject();
    std::vector<double> editTimes;
    std::vector<double> undoTimes;
    for (auto _ : AState) {
        AState.PauseTiming();
        if (!session.Form->OpenProject(path)) {
            AState.SkipWithError("the project did not open");
            break;
        }
        TMainBlock *main = TProject::Instance()->GetMainBlock();
        TPaintWatch watch;
        main->installEventFilter(&watch);
        const auto opened = TClock::now();
        while (!watch.Painted && MillisSince(opened) < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        main->removeEventFilter(&watch);
        TBlock *target = main->Branch->First();
        AState.ResumeTiming();
        auto start = TClock::now();
        target->SetRedArrow(0);
        session.Form->PreparePageMenu(target, QPoint(1, 1));
        session.Form->MenuItem(QStringLiteral("miInstr"))->trigger();
        main->Page()->Box->viewport()->repaint();
        QApplication::processEvents();
        editTimes.push_back(MillisSince(start));
        start = TClock::now();
        session.Form->MenuItem(QStringLiteral("miEditUndo"))->trigger();
        TProject::Instance()->MainPage()->Box->viewport()->repaint();
        QApplication::processEvents();
        undoTimes.push_back(MillisSince(start));
        AState.PauseTiming();
        TInfra::Reset();
        AState.ResumeTiming();
    }
    if (!editTimes.empty()) {
        AState.counters["first_insert_ms"] = Median(editTimes);
        AState.counters["first_undo_ms"] = Median(undoTimes);
    }
}
BENCHMARK(BM_MainWindowFirstEditAfterOpen)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowUndoRedoInsertion)
    ->Arg(500)
    ->Arg(BlockCount)
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

// A hundred typing steps in statements of a 10,000-block flowchart: the bytes the history holds
// for them and the time one step takes when the burst ends.
void BM_MainWindowHundredTypingSteps(benchmark::State &AState)
{
    TMainWindowSession session;
    std::vector<TBranch *> branches = session.NewLargeProject(int(AState.range(0)));
    TUndoHistory *history = session.Form->UndoHistory();
    std::vector<double> stepTimes;
    std::vector<double> snapshotTimes;
    for (auto _ : AState) {
        AState.PauseTiming();
        history->Start();
        std::vector<TStatement *> statements;
        for (TBranch *branch : branches) {
            for (TBlock *block : branch->Blocks()) {
                if (block->Statement())
                    statements.push_back(block->Statement());
            }
        }
        AState.ResumeTiming();
        std::mt19937 random(99);
        for (int i = 0; i < 100; ++i) {
            TStatement *statement = statements[random() % statements.size()];
            statement->setText(statement->text() + QStringLiteral(" + %1").arg(i));
            const auto start = TClock::now();
            history->Commit();
            stepTimes.push_back(MillisSince(start));
        }
        const auto start = TClock::now();
        benchmark::DoNotOptimize(TUndoHistory::Snapshot());
        snapshotTimes.push_back(MillisSince(start));
    }
    AState.counters["steps"] = history->Stack()->count();
    AState.counters["history_bytes_for_100_steps"] = double(history->MemoryUsed());
    AState.counters["step_median_ms"] = Median(stepTimes);
    AState.counters["snapshot_median_ms"] = Median(snapshotTimes);
}
BENCHMARK(BM_MainWindowHundredTypingSteps)
    ->Arg(500)
    ->Arg(BlockCount)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The view scale of a 1,000-block flowchart: one step of View > Zoom In or Out with the repaint
// of the page, between scales other than 100% and through 100% (where the page changes
// between its own canvas and the zoom view).
void BM_MainWindowZoomStepOf1000Blocks(benchmark::State &AState)
{
    TMainWindowSession session;
    session.NewLargeProject(1000);
    TMainToolbar *toolbar = GetMainToolbar();
    TBlockTabSheet *page = TProject::Instance()->MainPage();
    // 110% <-> 125% <-> 150% and back, then 100% <-> 110%.
    const double ladder[] = {1.1, 1.25, 1.5, 1.25, 1.1, 1.0};
    std::vector<double> scaledTimes;
    std::vector<double> throughActualTimes;
    size_t next = 0;
    double previous = toolbar->Zoom();
    for (auto _ : AState) {
        const double zoom = ladder[next++ % std::size(ladder)];
        const auto start = TClock::now();
        toolbar->SetZoom(zoom);
        page->Box->viewport()->repaint();
        QApplication::processEvents();
        const double took = MillisSince(start);
        (zoom == 1.0 || previous == 1.0 ? throughActualTimes : scaledTimes).push_back(took);
        previous = zoom;
    }
    if (!scaledTimes.empty())
        AState.counters["zoom_step_median_ms"] = Median(scaledTimes);
    if (!throughActualTimes.empty())
        AState.counters["zoom_step_through_100_median_ms"] = Median(throughActualTimes);
}
BENCHMARK(BM_MainWindowZoomStepOf1000Blocks)->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace
