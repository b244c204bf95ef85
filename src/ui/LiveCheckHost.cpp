/*
 * Ties one background check object to the main window. Edits of a visible window's project and
 * project starts schedule a round, a closing project resets the check, and its callbacks feed the
 * status bar and refresh the windows that show its results. GetLiveCheck reads the guarded pointer
 * that AddLiveCheck sets.
 */
#include "ui/LiveCheckHost.h"

#include "build/LiveCheck.h"
#include "project/Project.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/Navigator_Form.h"
#include "ui/StatusPanels.h"

#include <QPointer>
#include <QStatusBar>

namespace {

QPointer<TLiveCheck> liveCheck;

} // namespace

TLiveCheck *AddLiveCheck(TMainForm *AMainForm)
{
    auto *check = new TLiveCheck(AMainForm);
    check->setObjectName(QStringLiteral("liveCheck"));
    liveCheck = check;
    TProject::OnEdited = [check] {
        // A window-less export edits nothing and checks nothing.
        if (check->parent() && static_cast<QWidget *>(check->parent())->isVisible())
            check->Schedule();
    };
    // OnEdited is static and holds the raw pointer, so it has to go with the check or the next
    // edit would use a destroyed object.
    QObject::connect(check, &QObject::destroyed, [] { TProject::OnEdited = nullptr; });
    check->ShowStatus = [AMainForm](const QString &AText) {
        AMainForm->statusBar()->showMessage(AText);
    };
    check->AfterMarks = [] {
        if (TExplorerForm *explorer = GetExplorerForm(); explorer && explorer->isVisible())
            explorer->RefreshTree();
        TNavigatorForm::RepaintAfterCheck();
        if (TStatusPanels *panels = GetStatusPanels())
            panels->Schedule();
    };
    QObject::connect(AMainForm, &TMainForm::ProjectStarted, check, [check] {
        check->Reset();
        check->Schedule();
    });
    QObject::connect(AMainForm, &TMainForm::ProjectClosed, check, &TLiveCheck::Reset);
    return check;
}

TLiveCheck *GetLiveCheck()
{
    return liveCheck;
}
