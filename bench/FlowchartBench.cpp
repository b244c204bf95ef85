/*
 * Builds large flowcharts block by block and times what is done with them: single insertions,
 * saving, and re-validating the statements, with the memory a block takes. The functions outside
 * the anonymous namespaces are the shared helpers; BuildFlowchart puts every block in through
 * InsertBlock and hands back the branches for later insertions. The benchmarks keep one order:
 * process objects, forms, project, flowchart, and at the end the forms go before the process
 * objects. Random choices come from generators with fixed seeds, so repeated runs do the same
 * work.
 */
#include "flowchart/BlockFactory.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Case_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "lang/XMLValues.h"
#include "ui/Forms.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <vector>

#include "BenchFlowchart.h"

namespace {

// Linux only: the second field of statm is the resident set in pages, and a page is taken as 4096
// bytes, so 1000 pages give 4096000. If the file cannot be read, both numbers stay 0 and so does
// the result.
long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

} // namespace

// Inserts a block the way the insert command does: create, insert after, resize up to the main
// block, show.
TBlock *InsertBlock(TBranch *ABranch, TBlockType AType, TBlock *AAfter)
{
    // It is the block owning the branch that gets resized, to make room for the new one, and this
    // happens before the new block is shown. BuildFlowchart passes the branch's last block as
    // AAfter to append.
    TBlock *block = TBlockFactory::Create(ABranch, AType);
    ABranch->InsertAfter(block, AAfter);
    ABranch->ParentBlock()->ResizeWithDrawLock();
    block->show();
    return block;
}

// A flowchart of mixed kinds: loops, ifs and cases nest up to six levels deep, with plain and
// multi-instruction blocks between them.
bool StartWithShippedDefinitions(const QTemporaryDir &ADir)
{
    // The first entry stands where a command line has the program's name; the options follow.
    // TESSALINE_SOURCE_DIR must be a string literal, as it is joined to its neighbours at compile
    // time. The settings path lies in ADir, so the caller keeps that directory alive as long as
    // the process objects.
    return TInfra::InitProcessObjects(
        {QStringLiteral("bench"),
         QStringLiteral("-settingsFile=") + ADir.filePath(QStringLiteral("s.ini")),
         QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions")});
}

std::vector<double> SortedTimesMs(const std::function<void()> &AWork, int ARuns)
{
    // Sorting lets a caller pick by index: the first is the fastest, and of five runs number 2 is
    // the median. With ARuns of 0 the result is empty and must not be indexed.
    std::vector<double> times;
    for (int i = 0; i < ARuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        AWork();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times;
}

// The back of stack is the branch that takes the next block, and the main branch at its bottom is
// never popped, so there is always one. The result starts with the main branch and goes on in the
// order the groups were made.
std::vector<TBranch *> BuildFlowchart(TMainBlock *AMain, int ABlockCount)
{
    static const TBlockType pattern[] = {blInstr,  blWhile, blInstr,      blIf,
                                         blOutput, blCase,  blMultiInstr, blIfElse,
                                         blInstr,  blFor,   blInput,      blRepeat};
    // The standard fixes this generator's output for a given seed, so the same count gives the
    // same shape everywhere. The kinds do not depend on it: they follow the pattern of twelve,
    // with block 12 starting over at blInstr.
    std::mt19937 random(12345);
    std::vector<TBranch *> stack{AMain->Branch};
    std::vector<TBranch *> allBranches{AMain->Branch};
    for (int i = 0; i < ABlockCount; ++i) {
        TBranch *branch = stack.back();
        const TBlockType type = pattern[i % std::size(pattern)];
        TBlock *block = InsertBlock(branch, type, branch->Last());
        // A multi-instruction block is given two lines. Other blocks get a text with their own
        // number, and those without a statement keep what they were created with.
        if (type == blMultiInstr)
            block->SetBlockText(QStringLiteral("a := 1\nb := 2"));
        else if (block->Statement())
            block->Statement()->setText(QStringLiteral("x := %1").arg(i));
        if (auto *caseBlock = qobject_cast<TCaseBlock *>(block)) {
            // Added before the branches are collected below, so the two labelled branches are in
            // the result too.
            caseBlock->InsertNewBranch(-1)->Statement->setText(QStringLiteral("1"));
            caseBlock->InsertNewBranch(-1)->Statement->setText(QStringLiteral("2"));
        }
        if (auto *group = qobject_cast<TGroupBlock *>(block)) {
            for (TBranch *groupBranch : group->Branches())
                allBranches.push_back(groupBranch);
            // The main branch counts, so a size of 6 means five open groups; a group inserted
            // there is the sixth level and stays empty. random() is called only when the size test
            // passes, so changing the order of the conditions changes the whole shape that
            // follows.
            if (stack.size() < 6 && random() % 2 == 0)
                stack.push_back(group->Branch);
        }
        // One time in seven on average the innermost branch is left, which may be the one opened
        // just above. The size test keeps the main branch.
        if (stack.size() > 1 && random() % 7 == 0)
            stack.pop_back();
    }
    return allBranches;
}

namespace {

void BM_FlowchartOf10000Blocks(benchmark::State &AState)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    // The definitions directory is the temporary one, so the shipped definitions are not loaded
    // here.
    TInfra::InitProcessObjects({QStringLiteral("bench"),
                                QStringLiteral("-settingsFile=") + settings,
                                QStringLiteral("-langDefinitionsDir=") + dir.path()});
    CreateApplicationForms();
    constexpr int blockCount = 10000;
    for (auto _ : AState) {
        TProject *project = TProject::GetInstance();
        auto *main = new TMainBlock(project->MainPage(), QPoint(10, 10));
        new TUserFunction(nullptr, main);

        // Read after the main block exists, so the growth up to memoryAfter comes from the
        // inserted blocks and what they need.
        const long memoryBefore = ResidentBytes();
        const auto buildStart = std::chrono::steady_clock::now();
        std::vector<TBranch *> branches = BuildFlowchart(main, blockCount);
        const double buildSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - buildStart).count();
        const long memoryAfter = ResidentBytes();

        // Single insertions into the finished flowchart, each taken out again afterwards.
        std::mt19937 random(777);
        std::vector<double> insertMicros;
        for (int sample = 0; sample < 300; ++sample) {
            TBranch *branch = branches[random() % branches.size()];
            const auto start = std::chrono::steady_clock::now();
            TBlock *block = InsertBlock(branch, blInstr, branch->Last());
            insertMicros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
            // Brings the flowchart back to its size before the next sample. Both calls come after
            // the time was taken, so they do not count in it.
            block->Remove();
            TBlock::FreeUndoObject();
        }
        std::sort(insertMicros.begin(), insertMicros.end());
        AState.counters["build_s"] = buildSeconds;
        // With 300 samples the median is at index 150 and the 99th percentile at 300 * 99 / 100 =
        // 297, the third slowest.
        AState.counters["insert_median_us"] = insertMicros[insertMicros.size() / 2];
        AState.counters["insert_p99_us"] = insertMicros[insertMicros.size() * 99 / 100];
        AState.counters["bytes_per_block"] =
            static_cast<double>(memoryAfter - memoryBefore) / blockCount;
        TProject::Close();
    }
    DestroyApplicationForms();
    TInfra::FreeProcessObjects();
}
BENCHMARK(BM_FlowchartOf10000Blocks)->Iterations(1)->Unit(benchmark::kMillisecond);

// Saving a flowchart of 10000 blocks, and the share of it that puts every element's attributes
// in the order of their names.
void BM_SaveFlowchartOf10000Blocks(benchmark::State &AState)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    TInfra::InitProcessObjects({QStringLiteral("bench"),
                                QStringLiteral("-settingsFile=") + settings,
                                QStringLiteral("-langDefinitionsDir=") + dir.path()});
    CreateApplicationForms();
    TProject *project = TProject::GetInstance();
    auto *main = new TMainBlock(project->MainPage(), QPoint(10, 10));
    new TUserFunction(nullptr, main);
    BuildFlowchart(main, 10000);
    const QString path = dir.filePath(QStringLiteral("saved.xml"));
    double sortSeconds = 0;
    qint64 bytes = 0;
    for (auto _ : AState) {
        if (project->ExportToXMLFile(path) != errNone)
            AState.SkipWithError("the save failed");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        bytes = text.size();
        const auto start = std::chrono::steady_clock::now();
        // The saved text is read back and sorted once more to time this step alone. The reading
        // and this extra sort are also part of the iteration's time.
        benchmark::DoNotOptimize(XMLValues::SortAttributes(text));
        sortSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // A mean over the iterations: 0.6 s in three of them gives 1000 * 0.6 / 3 = 200 ms.
    AState.counters["sort_ms"] = 1000 * sortSeconds / static_cast<double>(AState.iterations());
    AState.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    TProject::Close();
    DestroyApplicationForms();
    TInfra::FreeProcessObjects();
}
BENCHMARK(BM_SaveFlowchartOf10000Blocks)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Re-validating every statement of a 10,000-block project with every check switched on, in
// Pascal, the language with a statement parser.
void BM_RefreshStatementsOf10000Blocks(benchmark::State &AState)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(settings);
    // The language and the checks are switched on through the file, so it has to be written and
    // closed before InitProcessObjects is given its path.
    if (file.open(QIODevice::WriteOnly))
        file.write("[Settings]\nCurrentLanguageName=Pascal\nParseInput=1\nParseOutput=1\n"
                   "ParseAssign=1\nParseMulAssign=1\nParseCondition=1\nParseRoutineCall=1\n"
                   "ParseFor=1\nParseCase=1\nParseReturn=1\n");
    file.close();
    TInfra::InitProcessObjects(
        {QStringLiteral("bench"), QStringLiteral("-settingsFile=") + settings,
         QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR "/LanguageDefinitions")});
    CreateApplicationForms();
    TProject *project = TProject::GetInstance();
    auto *main = new TMainBlock(project->MainPage(), QPoint(10, 10));
    new TUserFunction(nullptr, main);
    BuildFlowchart(main, 10000);
    std::vector<double> times;
    for (auto _ : AState) {
        const auto start = std::chrono::steady_clock::now();
        project->RefreshStatements();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    // With five iterations this is times[2], the third fastest.
    AState.counters["refresh_median_ms"] = times[times.size() / 2];
    TInfra::Reset();
    DestroyApplicationForms();
    TInfra::FreeProcessObjects();
}
BENCHMARK(BM_RefreshStatementsOf10000Blocks)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
