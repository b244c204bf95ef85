// The main window's Project > Convert To: a copy of the Pascal project in another language.
#include "ui/Main_Form.h"

#include "codegen/ProjectConvert.h"
#include "lang/LangDefinition.h"
#include "lang/XMLFileReader.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "ui/ConvertFindings_Form.h"

#include <QDomDocument>

bool TMainForm::ConvertProjectTo(const QString &ADefinitionName)
{
    TProject *project = TProject::Instance();
    TTargetLang target = TTargetLang::Python;
    QString definition;
    if (!project || !ProjectConvert::TargetOfName(ADefinitionName, target, definition) ||
        !GInfra->GetLangDefinition(definition))
        return false;
    // The project as its file would hold it; the project itself is not changed.
    QDomDocument source;
    QDomElement root = source.createElement(QStringLiteral("project"));
    source.appendChild(root);
    project->ExportToXML(root);
    if (root.attribute(QStringLiteral("language"))
            .compare(QLatin1String("Pascal"), Qt::CaseInsensitive) != 0)
        return false;
    QList<TConvertFinding> untranslated;
    const QDomDocument converted =
        ProjectConvert::Convert(source, target, definition, untranslated);
    // The copy replaces the project in the window as a new, changed one.
    if (!OpenAsNewProject(converted, QString(), true))
        return false;
    if (!untranslated.isEmpty())
        ConvertFindings()->ShowFindings(definition, untranslated);
    return true;
}

TConvertFindingsForm *TMainForm::ConvertFindings()
{
    if (!FConvertFindings) {
        FConvertFindings = new TConvertFindingsForm(this);
        connect(this, &TMainForm::ProjectStarted, FConvertFindings, [this] {
            FConvertFindings->Clear();
            FConvertFindings->hide();
        });
    }
    return FConvertFindings;
}
