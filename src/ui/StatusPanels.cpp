/*
 * Keeps two entries in the main form's status bar: a button with the error and warning counts of
 * the open project, and a label naming the current language. Refresh recomputes both; it runs at
 * construction, when a project starts or closes, and after the delay that Schedule sets going.
 * AddStatusPanels creates the object, which the main form owns, and GetStatusPanels hands it out.
 */
#include "ui/StatusPanels.h"

#include "lang/LangDefinition.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Turns null when the main form deletes the object, so GetStatusPanels does not return a dangling
// pointer.
QPointer<TStatusPanels> statusPanels;

// A bulk check of a large project counts once, after its last statement.
constexpr int CountDelayMs = 150;

QString Translated(const QString &AKey, const QVariantList &AArgs = {})
{
    // Without a localization manager the key itself is the text and the arguments are dropped.
    return i18Manager ? i18Manager->GetFormattedString(AKey, AArgs) : AKey;
}

} // namespace

TStatusPanels::TStatusPanels(TMainForm *AMainForm)
    : QObject(AMainForm)
    , FMainForm(AMainForm)
{
    FLanguage = new QLabel(AMainForm->statusBar());
    FLanguage->setObjectName(QStringLiteral("lblStatusLanguage"));
    FCounts = new QToolButton(AMainForm->statusBar());
    FCounts->setObjectName(QStringLiteral("btnStatusCounts"));
    FCounts->setAutoRaise(true);
    // One height with and without a project, so that the panes above keep theirs.
    FCounts->setText(Translated(QStringLiteral("lblErrors"), {0}));
    FCounts->setFixedHeight(FCounts->sizeHint().height());
    AMainForm->statusBar()->addPermanentWidget(FCounts);
    AMainForm->statusBar()->addPermanentWidget(FLanguage);
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(CountDelayMs);
    connect(FTimer, &QTimer::timeout, this, &TStatusPanels::Refresh);
    connect(FCounts, &QToolButton::clicked, this, [] {
        // Both are looked up at click time; without an explorer form or a project the click does
        // nothing.
        if (TExplorerForm *explorer = GetExplorerForm(); explorer && TProject::Instance())
            explorer->Show();
    });
    connect(AMainForm, &TMainForm::ProjectStarted, this, &TStatusPanels::Refresh);
    connect(AMainForm, &TMainForm::ProjectClosed, this, &TStatusPanels::Refresh);
    Refresh();
}

void TStatusPanels::Schedule()
{
    // Starting a running timer begins its wait anew: calls at 0, 100 and 200 ms lead to one
    // Refresh at about 350 ms.
    FTimer->start();
}

QString TStatusPanels::LanguageText() const
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    return lang ? Translated(QStringLiteral("StatusLanguage"), {lang->Name()}) : QString();
}

QString TStatusPanels::CountsText() const
{
    const TProject *project = TProject::Instance();
    if (!project)
        return QString();
    // Zero counts still give a text, so an empty result means no project, which Refresh uses to
    // disable the button.
    const TErrWarnCount counts = project->CountErrWarn();
    return Translated(QStringLiteral("lblErrors"), {counts.ErrorCount}) + QStringLiteral("  ") +
           Translated(QStringLiteral("lblWarnings"), {counts.WarningCount});
}

void TStatusPanels::Refresh()
{
    // A count still pending would only repeat the one done here.
    FTimer->stop();
    FLanguage->setText(LanguageText());
    const QString counts = CountsText();
    FCounts->setText(counts);
    FCounts->setToolTip(Translated(QStringLiteral("StatusCountsHint")));
    // Always there, so that the status bar and the panes above it keep their height.
    FCounts->setEnabled(!counts.isEmpty());
}

TStatusPanels *AddStatusPanels(TMainForm *AMainForm)
{
    statusPanels = new TStatusPanels(AMainForm);
    return statusPanels;
}

TStatusPanels *GetStatusPanels()
{
    return statusPanels;
}
