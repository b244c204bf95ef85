/*
 * Times the generation of a whole program and sets it against a floor, the cost of merely walking
 * the same flowcharts and copying out their texts. BM_GenerateProgram fills a project, takes the
 * median of five generations and of five walks, and reports both with their ratio. Walk appends to
 * the same TOutputLines type the generator returns, so both pay for building such a list. How much
 * the project holds depends on the language, since declarations and functions are added only where
 * it has them.
 */
#include "BenchFlowchart.h"

#include "lang/LangDefinition.h"
#include "flowchart/Base_Block.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareList.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

// The floor: one walk over the flowchart that only reads each statement and appends it.
void Walk(TBlock *ABlock, TOutputLines &ALines)
{
    // Multi-line blocks are tested first and give their whole text as one entry. For the others
    // the type of the text control decides; a block without a control, or with one of another
    // type, adds nothing. A group's own text goes in before those of its children.
    if (qobject_cast<TMultiLineBlock *>(ABlock))
        ALines.append({ABlock->BlockText(), ABlock});
    else if (QObject *control = ABlock->GetTextControl()) {
        if (auto *statement = qobject_cast<TStatement *>(control))
            ALines.append({statement->text(), ABlock});
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            ALines.append({edit->text(), ABlock});
        else if (auto *memo = qobject_cast<TMemoEx *>(control))
            ALines.append({memo->Text(), ABlock});
    }
    if (auto *group = qobject_cast<TGroupBlock *>(ABlock)) {
        for (TBlock *child : group->GetAllBlocks())
            Walk(child, ALines);
    }
}

// Five runs give index 2; an even number gives the upper of the two middle times. ARuns must be at
// least 1.
double MedianMs(const std::function<void()> &AWork, int ARuns)
{
    const std::vector<double> times = SortedTimesMs(AWork, ARuns);
    return times[times.size() / 2];
}

// A project of a 10,000-block main flowchart, 100 functions with bodies and 200 global
// declarations, generated in one shipped language.
void BM_GenerateProgram(benchmark::State &AState, const char *ALanguage)
{
    QTemporaryDir dir;
    StartWithShippedDefinitions(dir);
    GSettings->SetCurrentLangName(QString::fromLatin1(ALanguage));
    CreateApplicationForms();
    for (auto _ : AState) {
        TProject *project = TProject::GetInstance();
        project->Name = QStringLiteral("bench");
        auto *main = new TMainBlock(project->MainPage(), QPoint(10, 10));
        new TUserFunction(nullptr, main);
        BuildFlowchart(main, 10000);
        // Null when there is no list of global variables, and then none are added. The names v0 to
        // v199 differ, and every variable takes the first type in the list.
        if (TVarDeclareList *vars = project->GlobalVars()) {
            for (int i = 0; i < 200; ++i) {
                vars->edtName->setText(QStringLiteral("v%1").arg(i));
                vars->cbType->setCurrentIndex(0);
                vars->AddItem();
            }
        }
        // Each function is placed 200 below the one before, from y = 10 to y = 19810. One that
        // could not be added or has no body is passed over, so there may be fewer than 100.
        if (TFunctionsForm *functions = GetFunctionsForm();
            functions && GInfra->CurrentLang()->EnabledUserFunctionHeader) {
            for (int i = 0; i < 100; ++i) {
                TUserFunction *function = functions->AddUserFunction(QPoint(2000, 10 + i * 200));
                if (!function || !function->Body())
                    continue;
                function->Header()->edtName->setText(QStringLiteral("f%1").arg(i));
                BuildFlowchart(function->Body(), 5);
            }
        }
        TOutputLines program;
        // Each run assigns to program, so the result of the last one is left for the counts of
        // lines and bytes.
        const double generateMs = MedianMs([&] { program = TInfra::GenerateProgram(); }, 5);
        qsizetype bytes = 0;
        // The 1 stands for the line break, which is not part of Text.
        for (const TOutputLine &line : program)
            bytes += line.Text.size() + 1;
        // The list is new in each run, so its growth is timed as well. Functions without a body
        // have nothing to walk.
        const double floorMs = MedianMs(
            [&] {
                TOutputLines lines;
                for (TUserFunction *function : project->GetUserFunctions()) {
                    if (function->Body())
                        Walk(function->Body(), lines);
                }
                benchmark::DoNotOptimize(lines);
            },
            5);
        AState.counters["generate_ms"] = generateMs;
        AState.counters["floor_ms"] = floorMs;
        // Guards the division when the walk is too short to measure; otherwise 30 ms over 6 ms
        // gives 5.
        AState.counters["ratio"] = floorMs > 0 ? generateMs / floorMs : 0;
        AState.counters["lines"] = static_cast<double>(program.size());
        AState.counters["bytes"] = static_cast<double>(bytes);
        TInfra::Reset();
    }
    DestroyApplicationForms();
    TInfra::FreeProcessObjects();
}
BENCHMARK_CAPTURE(BM_GenerateProgram, Pascal, "Pascal")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateProgram, ANSI_C, "ANSI C")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateProgram, Java, "Java")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateProgram, Python_3, "Python 3")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateProgram, TIBASIC, "TIBASIC")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
