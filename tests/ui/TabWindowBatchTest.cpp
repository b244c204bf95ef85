#include "project/ProjectFixture.h"

#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "flowchart/Base_Block.h"
#include "ui/DataTypes_Form.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/TabComponent.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QPointer>
#include <QSet>
#include <QTabBar>

namespace {

// Counts the Show events of the pages it watches.
class TShowCounter : public QObject
{
public:
    QSet<QObject *> Shown;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Show)
            Shown.insert(AWatched);
        return false;
    }
};

struct TWindowCase
{
    const char *Name;
    bool Functions;
    bool Shown;
};

class TabWindowBatchTest : public ProjectFixture, public ::testing::WithParamInterface<TWindowCase>
{
protected:
    static constexpr int TabCount = 40;
    // The tab given a name the window does not take: its caption is red.
    static constexpr int RedTab = 17;

    TPageControlForm *Window() const
    {
        return GetParam().Functions ? static_cast<TPageControlForm *>(FFunctions) : FDataTypes;
    }
    static QString Name(int AIndex)
    {
        if (AIndex != RedTab)
            return QStringLiteral("t%1").arg(AIndex);
        // A native type's name for a data type.
        return GetParam().Functions ? QStringLiteral("1bad") : QStringLiteral("integer");
    }
    void AddTabs()
    {
        for (int i = 0; i < TabCount; ++i) {
            if (GetParam().Functions)
                AddFunction(Name(i));
            else
                AddDataType(Name(i), dtRecord);
        }
    }
    QString Save()
    {
        const QString path = TempPath(QStringLiteral("tabs.xml"));
        EXPECT_EQ(FProject->ExportToXMLFile(path), errNone);
        return path;
    }
};

} // namespace

// A file's tabs are read within one batch that puts them on the tab bar at its end: the window
// shows them as if each had been added on its own.
TEST_P(TabWindowBatchTest, ReadTabsKeepTheirOrderCaptionsColoursAndFront)
{
    TPageControlForm *window = Window();
    AddTabs();
    if (GetParam().Shown)
        Activate(window);
    else
        window->hide();
    ASSERT_TRUE(ReopenProject(FProject, Save()));
    window = Window();
    EXPECT_EQ(window->isVisible(), GetParam().Shown);

    QTabBar *bar = window->pgcTabs->tabBar();
    const QList<TTabComponent *> tabs = window->Tabs();
    ASSERT_EQ(tabs.size(), TabCount);
    for (int i = 0; i < TabCount; ++i) {
        EXPECT_EQ(tabs[i]->TabIndex(), i);
        EXPECT_EQ(bar->tabText(i), Name(i));
        EXPECT_TRUE(window->pgcTabs->isTabVisible(i)) << i;
        EXPECT_TRUE(bar->isTabVisible(i)) << i;
        EXPECT_EQ(bar->tabTextColor(i) == QColor(Qt::red), i == RedTab) << i;
    }
    EXPECT_EQ(window->GetVisiblePageCount(), TabCount);
    // The last tab read is in front.
    EXPECT_EQ(window->CurrentTab(), tabs.last());
    EXPECT_EQ(window->pgcTabs->currentWidget(), tabs.last());

    // The bar is laid out as a new layout of it would be, the tab in front in view.
    window->show();
    QApplication::processEvents();
    QList<QRect> rects;
    for (int i = 0; i < TabCount; ++i)
        rects.append(bar->tabRect(i));
    const QRect geometry = bar->geometry();
    EXPECT_TRUE(bar->rect().intersects(rects.last()));
    window->resize(window->width(), window->height() + 40);
    QApplication::processEvents();
    window->resize(window->width(), window->height() - 40);
    QApplication::processEvents();
    EXPECT_EQ(bar->geometry(), geometry);
    for (int i = 0; i < TabCount; ++i)
        EXPECT_EQ(bar->tabRect(i), rects[i]) << i;
}

// Closing the project frees every tab without bringing any other page to front on the way.
TEST_P(TabWindowBatchTest, ClosingTheProjectBringsNoTabToFront)
{
    TPageControlForm *window = Window();
    AddTabs();
    if (GetParam().Shown)
        Activate(window);
    window->SetCurrentTab(window->Tabs()[TabCount / 2]);
    TShowCounter counter;
    QList<QPointer<TTabComponent>> tabs;
    for (TTabComponent *tab : window->Tabs()) {
        tab->installEventFilter(&counter);
        tabs.append(tab);
    }
    QList<int> fronts;
    const QObject watch;
    QObject::connect(window->pgcTabs, &QTabWidget::currentChanged, &watch,
                     [&fronts](int AIndex) { fronts.append(AIndex); });

    TBlock::FreeUndoObject();
    TProject::Close();
    for (const QPointer<TTabComponent> &tab : tabs)
        EXPECT_TRUE(tab.isNull());
    EXPECT_EQ(window->pgcTabs->count(), 0);
    EXPECT_TRUE(counter.Shown.isEmpty());
    EXPECT_EQ(fronts, QList<int>{-1});
    FProject = TProject::GetInstance();
}

// "Remove All" frees the visible tabs in one go; a removed tab waiting for undo stays.
TEST_P(TabWindowBatchTest, RemoveAllBringsNoRemovedTabToFront)
{
    TPageControlForm *window = Window();
    AddTabs();
    if (GetParam().Shown)
        Activate(window);
    QPointer<TTabComponent> waiting = window->Tabs()[5];
    window->SetCurrentTab(waiting);
    window->miRemove->trigger();
    window->SetCurrentTab(window->Tabs()[TabCount / 2]);
    TShowCounter counter;
    QList<QPointer<TTabComponent>> removed;
    for (TTabComponent *tab : window->Tabs()) {
        if (tab != waiting) {
            tab->installEventFilter(&counter);
            removed.append(tab);
        }
    }

    TScriptedDialogService::Current().MessageAnswers = {TMsgResult::Yes};
    window->miRemoveAll->trigger();
    for (const QPointer<TTabComponent> &tab : removed)
        EXPECT_TRUE(tab.isNull());
    EXPECT_TRUE(counter.Shown.isEmpty());
    ASSERT_FALSE(waiting.isNull());
    EXPECT_EQ(window->Tabs(), QList<TTabComponent *>{waiting.data()});
    EXPECT_EQ(waiting->TabIndex(), 0);
    EXPECT_FALSE(window->pgcTabs->isTabVisible(0));
    EXPECT_EQ(window->CurrentTab(), nullptr);
    EXPECT_EQ(window->GetVisiblePageCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, TabWindowBatchTest,
                         ::testing::Values(TWindowCase{"functions", true, false},
                                           TWindowCase{"functionsShown", true, true},
                                           TWindowCase{"datatypes", false, false},
                                           TWindowCase{"datatypesShown", false, true}),
                         [](const ::testing::TestParamInfo<TWindowCase> &AInfo) {
                             return std::string(AInfo.param.Name);
                         });
