/*
 * Times the code editor against one large Pascal flowchart: showing the program, typing into a
 * deeply nested statement, and selecting that block's code. One chart, one statement and one
 * editor serve every step, so the order matters: the editor is shown before the typing, the row
 * check follows the typing, and the edit ends before selections are timed. Timings arrive sorted,
 * so medians and the maximum are read by position.
 */
#include "BenchFlowchart.h"

#include "editor/Editor_Form.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

double Median(const std::vector<double> &ATimes)
{
    // Needs a sorted, non-empty list. For 51 times it reads index 25, the middle one; an even
    // count gives the upper of the two middle values.
    return ATimes[ATimes.size() / 2];
}

int Depth(const TBranch *ABranch)
{
    int depth = 0;
    // The walk stops at the block without a parent branch and does not count it, so a branch of
    // the main block has depth 0 and a branch of a loop placed directly in it has depth 1.
    for (const TGroupBlock *block = ABranch->ParentBlock(); block && block->ParentBranch();
         block = block->ParentBranch()->ParentBlock())
        ++depth;
    return depth;
}

// The instruction of the deepest branch that holds one, the last such in the program.
TBlock *DeepInstruction(const std::vector<TBranch *> &ABranches)
{
    TBlock *found = nullptr;
    // Starting below zero lets an instruction at depth 0 be accepted.
    int foundDepth = -1;
    for (TBranch *branch : ABranches) {
        const int depth = Depth(branch);
        for (TBlock *block : branch->Blocks()) {
            if (block->BType() == blInstr && depth >= foundDepth) {
                found = block;
                foundDepth = depth;
            }
        }
    }
    // Null if no branch holds a blInstr block. The benchmark uses the result unchecked, relying on
    // BuildFlowchart to insert a blInstr block first.
    return found;
}

// The code editor with the program of a 10,000-block Pascal flowchart: showing it (generate
// and load), one keystroke in a deep statement (its row rewritten, the caret moved) and the
// selection of that block's code.
void BM_CodeEditor(benchmark::State &AState)
{
    QTemporaryDir dir;
    StartWithShippedDefinitions(dir);
    GSettings->SetCurrentLangName(QStringLiteral("Pascal"));
    GSettings->SetEditorAutoUpdate(true);
    GSettings->SetEditorCodeFolding(true);
    GSettings->SetEditorShowRichText(true);
    CreateApplicationForms();
    TEditorForm *editor = GetCodeEditor();
    editor->SetFormAttributes();
    for (auto _ : AState) {
        TProject *project = TProject::GetInstance();
        project->Name = QStringLiteral("bench");
        auto *main = new TMainBlock(project->MainPage(), QPoint(10, 10));
        new TUserFunction(nullptr, main);
        const std::vector<TBranch *> branches = BuildFlowchart(main, 10000);
        TBlock *deep = DeepInstruction(branches);

        const std::vector<double> show = SortedTimesMs([&] { editor->ShowAndGenerate(); }, 5);

        TStatement *statement = deep->Statement();
        statement->BeginEdit();
        QLineEdit *edit = statement->Edit();
        // Moves the cursor to the end without selecting, so each keystroke appends instead of
        // replacing text.
        edit->end(false);
        const auto keystroke = [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            // sendEvent returns only after the event is handled, which keeps that work inside the
            // measured time.
            QCoreApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(edit, &release);
        };
        const std::vector<double> keys = SortedTimesMs(keystroke, 51);
        // The caret stands in the block's row, which holds the typed text.
        int row = 0;
        int col = 0;
        editor->Editor()->getCursorPosition(&row, &col);
        const bool rowFollows =
            editor->ObjectOfRow(row) == deep && editor->RowText(row).contains(statement->text());
        // The same keystrokes without the editor: what the statement itself costs.
        editor->hide();
        const std::vector<double> alone = SortedTimesMs(keystroke, 51);
        editor->show();
        statement->EndEdit();

        const std::vector<double> select =
            SortedTimesMs([&] { editor->SelectCodeRange(deep, true); }, 201);

        AState.counters["show_ms"] = Median(show);
        AState.counters["keystroke_median_ms"] = Median(keys);
        // The list is sorted fastest first, so the last entry is the slowest keystroke.
        AState.counters["keystroke_max_ms"] = keys.back();
        AState.counters["keystroke_without_editor_ms"] = Median(alone);
        AState.counters["select_median_ms"] = Median(select);
        AState.counters["rows"] = editor->RowCount();
        AState.counters["deep_row"] = editor->SelectCodeRange(deep, false).FirstRow;
        AState.counters["row_follows"] = rowFollows ? 1 : 0;
        editor->hide();
        editor->ResetForm();
        TInfra::Reset();
    }
    DestroyApplicationForms();
    TInfra::FreeProcessObjects();
}
BENCHMARK(BM_CodeEditor)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
