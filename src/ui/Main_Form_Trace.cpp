// The main window's trace pane, its Build menu items and the page menu's breakpoint items.
#include "ui/TracePane.h"

#include "build/Build_Pane.h"
#include "flowchart/Base_Block.h"
#include "project/Project.h"
#include "ui/Main_Form.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

namespace {

// AItem goes right after the item named AAfter in AMenu (at the end when there is none).
void MoveAfter(QMenu *AMenu, QAction *AItem, const QString &AAfter)
{
    const QList<QAction *> items = AMenu->actions();
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        if (items[i]->objectName() == AAfter) {
            AMenu->removeAction(AItem);
            AMenu->insertAction(items[i + 1], AItem);
            return;
        }
    }
}

} // namespace

TTracePane *AddTracePane(TMainForm *AMainForm, TBuildPane *ABuildPane)
{
    auto *pane = new TTracePane(ABuildPane);
    auto *dock = new QDockWidget(pane->windowTitle(), AMainForm);
    dock->setObjectName(QStringLiteral("dckTrace"));
    dock->setWidget(pane);
    AMainForm->addDockWidget(Qt::BottomDockWidgetArea, dock);
    if (QDockWidget *build = AMainForm->PaneDock(QStringLiteral("dckBuild")))
        AMainForm->splitDockWidget(build, dock, Qt::Horizontal);
    dock->hide();
    // Shown beside a build pane squeezed to a strip, the two share the width (once the build
    // pane that a trace shows too is there).
    const auto share = [AMainForm, dock] {
        QDockWidget *build = AMainForm->PaneDock(QStringLiteral("dckBuild"));
        if (!dock->isVisible() || !build || !build->isVisible() || build->isFloating() ||
            dock->isFloating() ||
            AMainForm->dockWidgetArea(build) != AMainForm->dockWidgetArea(dock) ||
            build->width() >= AMainForm->width() / 4 || build->y() != dock->y())
            return;
        AMainForm->resizeDocks({build, dock},
                               {AMainForm->width() * 2 / 5, AMainForm->width() * 3 / 5},
                               Qt::Horizontal);
    };
    QObject::connect(dock, &QDockWidget::visibilityChanged, AMainForm,
                     [AMainForm, share](bool AShown) {
                         if (AShown)
                             QTimer::singleShot(0, AMainForm, share);
                     });

    // Build, Run, Trace, Stop; then the walk. The keys act in the whole main window.
    QAction *buildMenu = AMainForm->MenuItem(QStringLiteral("miBuild"));
    QMenu *menu = buildMenu ? buildMenu->menu() : nullptr;
    AMainForm->addAction(pane->TraceAction());
    if (menu) {
        menu->addAction(pane->TraceAction());
        MoveAfter(menu, pane->TraceAction(), QStringLiteral("miRunProgram"));
        menu->addSeparator();
    }
    for (QAction *item : pane->WalkActions()) {
        AMainForm->addAction(item);
        if (menu)
            menu->addAction(item);
    }
    // The code editor keeps its own Alt keys (Alt+Home, Alt+End) while it has the keyboard.
    QObject::connect(qApp, &QApplication::focusChanged, pane, [pane](QWidget *, QWidget *ANow) {
        const bool inEditor = ANow && ANow->inherits("QsciScintillaBase");
        for (QAction *item : pane->WalkActions()) {
            if (inEditor && !item->shortcut().isEmpty()) {
                item->setProperty("walkKey", item->shortcut());
                item->setShortcut(QKeySequence());
            } else if (!inEditor && item->property("walkKey").isValid()) {
                item->setShortcut(item->property("walkKey").value<QKeySequence>());
                item->setProperty("walkKey", QVariant());
            }
        }
    });

    // The page menu: a breakpoint on the block (F2 on the block under the mouse pointer) and
    // the walk on to the block.
    QMenu *pageMenu = AMainForm->PageMenu();
    const auto toggle = [AMainForm] {
        if (auto *block = qobject_cast<TBlock *>(AMainForm->PageMenuTarget()))
            block->SetBreakpoint(!block->Breakpoint());
    };
    QAction *breakpoint =
        AMainForm->AddItem(pageMenu, QStringLiteral("miBreakpoint"), QStringLiteral("Breakpoint"),
                           QKeySequence(Qt::Key_F2), toggle);
    breakpoint->setCheckable(true);
    QAction *runTo =
        AMainForm->AddItem(pageMenu, QStringLiteral("miRunToHere"),
                           QStringLiteral("Run Trace to Here"), QKeySequence(), nullptr);
    QObject::connect(runTo, &QAction::triggered, pane, [pane, AMainForm] {
        pane->RunToBlock(qobject_cast<TBlock *>(AMainForm->PageMenuTarget()));
    });
    MoveAfter(pageMenu, runTo, QStringLiteral("miUnfoldAll"));
    MoveAfter(pageMenu, breakpoint, QStringLiteral("miUnfoldAll"));
    AMainForm->AddPageMenuRule([breakpoint, runTo, pane](QWidget *ATarget) {
        auto *block = qobject_cast<TBlock *>(ATarget);
        const bool steps = block && block->BType() != blText;
        breakpoint->setVisible(steps);
        breakpoint->setChecked(steps && block->Breakpoint());
        runTo->setVisible(steps && pane->StepCount() > 0);
    });
    // F2 on the block under the mouse, wherever the keyboard is in the window.
    auto *key = new QShortcut(QKeySequence(Qt::Key_F2), AMainForm);
    key->setObjectName(QStringLiteral("scToggleBreakpoint"));
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, AMainForm, [AMainForm, toggle] {
        TBlock *block = TTracePane::BlockUnderPointer();
        if (!block)
            return;
        AMainForm->PreparePageMenu(block, QPoint());
        AMainForm->RunNamedItem(QStringLiteral("miBreakpoint"), toggle);
    });
    TTracePane::FallbackBlock = [AMainForm]() -> TBlock * {
        return qobject_cast<TBlock *>(AMainForm->PageMenuTarget());
    };
    QObject::connect(AMainForm, &QObject::destroyed, [] { TTracePane::FallbackBlock = nullptr; });
    return pane;
}
