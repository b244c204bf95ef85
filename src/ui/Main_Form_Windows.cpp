// The main window's side of the other windows: it owns them, lends them its global keys, shows
// and hides them on its toggles, and closes them when it closes.

#include "ui/Main_Form.h"

#include <QAction>
#include <QApplication>
#include <QWindow>

namespace {

// The commands a user may reach from any window of the program: the project's life cycle, the
// windows' toggles and the build. Editing keys stay with the window that has the focus.
const char *const GlobalCommands[] = {
    "miNew",          "miOpen",        "miSave",         "miClose",      "miPrint",
    "miDataTypes",    "miSubRoutines", "miDeclarations", "miUndoRemove", "miAddMain",
    "miExplorer",     "miNavigator",   "miGenerate",     "miToolbox",    "miSettings",
    "miBuildProgram", "miRunProgram",  "miStopProgram",
};

} // namespace

void TMainForm::OwnWindow(QWidget *AWindow, bool AModal)
{
    if (!AWindow || AWindow == this)
        return;
    // A window the window manager knows as a tool or a dialog of the main window stays above
    // it and comes to the front with it; a plain top-level window would sink behind it.
    const Qt::WindowFlags hints = AWindow->windowFlags() & ~Qt::WindowType_Mask;
    const Qt::WindowType type = AModal ? Qt::Dialog : Qt::Tool;
    if (AWindow->windowType() != type)
        AWindow->setWindowFlags(hints | type);
    winId();
    AWindow->winId();
    if (QWindow *handle = AWindow->windowHandle())
        handle->setTransientParent(windowHandle());
}

bool TMainForm::OwnsWindow(const QWidget *AWindow) const
{
    const QWindow *handle = AWindow ? AWindow->windowHandle() : nullptr;
    return handle && windowHandle() && handle->transientParent() == windowHandle();
}

void TMainForm::ShareGlobalKeys(QWidget *AWindow)
{
    if (!AWindow || AWindow == this)
        return;
    // A key the window has a command of its own for stays the window's (the code editor's
    // Ctrl+G goes to a line); two commands on one key would both be refused.
    QList<QKeySequence> ownKeys;
    for (const QAction *action : AWindow->findChildren<QAction *>())
        ownKeys += action->shortcuts();
    for (const char *name : GlobalCommands) {
        const QString itemName = QString::fromLatin1(name);
        QAction *item = MenuItem(itemName);
        if (!item)
            item = findChild<QAction *>(itemName);
        if (!item || item->shortcut().isEmpty() || ownKeys.contains(item->shortcut()) ||
            AWindow->actions().contains(item))
            continue;
        AWindow->addAction(item);
    }
}

void TMainForm::CloseOtherWindows()
{
    // Every other window goes with the main window, the hidden and minimized ones included: a
    // window the user cannot see must not keep the program running.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->hide();
    }
}
