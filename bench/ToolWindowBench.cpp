/*
 * Times three jobs over a flowchart of 10,000 blocks: building the explorer's tree, painting the
 * navigator's miniature and switching the translation. Each benchmark first makes its own
 * TToolWindowProject, which sets up the process objects, the forms and the project outside the
 * timed loop. The forms and the project are then reached through global accessors, so the session
 * object has to outlive the loop.
 */
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/Navigator_Form.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include "BenchFlowchart.h"

namespace {

// The tool windows over a 10,000-block project: the explorer building its whole tree, and one
// repaint of the navigator's miniature of the page.
class TToolWindowProject
{
public:
    TToolWindowProject()
    {
        const QString settings = FDir.filePath(QStringLiteral("settings.ini"));
        // Both paths lie in the temporary directory, which is still empty here, so neither a
        // settings file nor language definitions are found there.
        TInfra::InitProcessObjects({QStringLiteral("bench"),
                                    QStringLiteral("-settingsFile=") + settings,
                                    QStringLiteral("-langDefinitionsDir=") + FDir.path()});
        CreateApplicationForms();
        GetMainForm()->resize(1000, 700);
        GetMainForm()->show();
        TProject *project = TProject::GetInstance();
        auto *main = new TMainBlock(project->MainPage(), QPoint(10, 10));
        new TUserFunction(nullptr, main);
        BuildFlowchart(main, 10000);
        main->show();
        project->MainPage()->Box->SetScrollBars();
    }
    ~TToolWindowProject()
    {
        // Takes the constructor's steps back in reverse order. FDir goes after this body, so its
        // directory is still there during the teardown.
        TInfra::Reset();
        DestroyApplicationForms();
        TInfra::FreeProcessObjects();
    }
    // The destructor frees process-wide objects, so a copy would free them twice.
    TToolWindowProject(const TToolWindowProject &) = delete;
    TToolWindowProject &operator=(const TToolWindowProject &) = delete;

private:
    QTemporaryDir FDir;
};

void BM_ExplorerTreeOf10000Blocks(benchmark::State &AState)
{
    TToolWindowProject project;
    TExplorerForm *explorer = GetExplorerForm();
    explorer->show();
    for (auto _ : AState)
        explorer->BuildTree();
    AState.counters["nodes"] = static_cast<double>(explorer->AllNodes().size());
}
BENCHMARK(BM_ExplorerTreeOf10000Blocks)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_NavigatorRepaintOf10000Blocks(benchmark::State &AState)
{
    TToolWindowProject project;
    TNavigatorForm *navigator = GetNavigatorForm();
    navigator->show();
    TScrollBoxEx *box = TNavigatorForm::ActiveBox();
    // Half of the range puts the view mid-page: a maximum of 3001 gives 1500.
    box->SetScrollPos(QPoint(0, box->verticalScrollBar()->maximum() / 2));
    QImage picture(navigator->View()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : AState) {
        // The painter ends with each round, since an image takes only one active painter at a
        // time.
        QPainter painter(&picture);
        navigator->PaintPage(painter, picture.size());
    }
    AState.counters["page_width"] = box->Canvas()->width();
    AState.counters["page_height"] = box->Canvas()->height();
}
BENCHMARK(BM_NavigatorRepaintOf10000Blocks)->Iterations(20)->Unit(benchmark::kMillisecond);

// Switching the translation at run time with every window made and a 10,000-block flowchart:
// the messages, the window texts, the painted captions and every statement checked again.
void BM_SwitchTranslationWith10000Blocks(benchmark::State &AState)
{
    TToolWindowProject project;
    const QString german = QStringLiteral(TESSALINE_SOURCE_DIR "/resources/german.lng");
    bool english = true;
    for (auto _ : AState) {
        // The first round loads German and the second the defaults, so six rounds time three
        // switches each way and end on the defaults.
        benchmark::DoNotOptimize(english ? i18Manager->LoadAllLabels(german)
                                         : i18Manager->LoadDefaultLabels());
        english = !english;
    }
}
BENCHMARK(BM_SwitchTranslationWith10000Blocks)->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace
