// The main window's Build menu and build pane.
#include "build/Build_Pane.h"

#include "ui/Main_Form.h"

#include <QAction>
#include <QMenu>

// The pane is given its menu, and its three actions their object names, before CreateBuildDock
// takes pane and menu together; the caller gets the pane already set up this way.
TBuildPane *AddBuildPane(TMainForm *AMainForm)
{
    QMenu *menu =
        AMainForm->AddTopMenu(QStringLiteral("miBuild"), QString(), QStringLiteral("miOptions"));
    auto *pane = new TBuildPane;
    pane->SetOwnMenu(menu);
    pane->BuildAction()->setObjectName(QStringLiteral("miBuildProgram"));
    pane->RunAction()->setObjectName(QStringLiteral("miRunProgram"));
    pane->StopAction()->setObjectName(QStringLiteral("miStopProgram"));
    CreateBuildDock(AMainForm, pane, menu);
    return pane;
}
