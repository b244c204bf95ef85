// The settings' current language, which only a loaded definition can name.
#include "services/Settings.h"

#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"

void TSettings::SetCurrentLangName(const QString &AName)
{
    if (AName == FCurrentLangName || !GInfra)
        return;
    // An unknown name changes nothing; an empty one stands for the registry's first language.
    if (!AName.isEmpty() && !GInfra->GetLangDefinition(AName))
        return;
    const TLangDefinition *lang = GInfra->SetCurrentLang(AName);
    FCurrentLangName = lang->Name();
    if (!lang->HasParser())
        SetAllParse(false);
    TInfra::SetDecimalSeparator(lang->DecimalSeparator);
    if (Hooks.LanguageChanged)
        Hooks.LanguageChanged();
}

void TSettings::ResetCurrentLangName()
{
    const QString storedName = FCurrentLangName;
    FCurrentLangName = ForceLangMarker;
    SetCurrentLangName(storedName);
    // A stored language that is no longer installed: the registry's first one is current, and
    // the settings must follow it rather than keep the marker or a name nobody has.
    if (FCurrentLangName == ForceLangMarker)
        SetCurrentLangName(QString());
    if (FCurrentLangName == ForceLangMarker)
        FCurrentLangName = storedName;
}
