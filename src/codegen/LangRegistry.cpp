// The start of the process objects, and the built-in generators attached to the language
// registry of TInfra.
#include "services/Infrastructure.h"

#include "lang/LangDefinition.h"
#include "codegen/C_Generator.h"
#include "codegen/Java_Generator.h"
#include "codegen/Pascal_Generator.h"
#include "codegen/Python_Generator.h"
#include "codegen/Template_Generator.h"
#include "codegen/TiBasic68k_Generator.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <cstdio>

bool TInfra::InitProcessObjects(const QStringList &AArguments)
{
    GSettings = new TSettings(AArguments);
    i18Manager = new Ti18Manager;
    if (i18Manager->LoadDynamicLabels(GSettings->TranslateFile(), false) == 0)
        i18Manager->LoadDefaultLabels();
    GInfra = new TInfra;
    AttachLangGenerators();
    return i18Manager->Count() > 0;
}

void TInfra::FreeProcessObjects()
{
    delete GInfra;
    GInfra = nullptr;
    if (GSettings) {
        // No window is left to show it in.
        const QString failure = GSettings->Save();
        if (!failure.isEmpty())
            std::fprintf(stderr, "tessaline: the settings could not be saved to %s: %s\n",
                         qUtf8Printable(GSettings->SettingsFileName()), qUtf8Printable(failure));
        delete GSettings;
        GSettings = nullptr;
    }
    delete i18Manager;
    i18Manager = nullptr;
}

void TInfra::AttachLangGenerators()
{
    // The built-in generators attach here in their order: Pascal, ANSI C, TIBASIC, the template
    // generator, Python 3, Java. The template generator's step ends by re-applying the language
    // stored in the settings, now that every hook is in place.
    TMainBlock::ProgramName = [] { return TemplateGenerator::GetProgramName(); };
    TProject::ProgramCode = [] { return TInfra::GenerateProgram(); };
    PascalGenerator::Attach();
    CGenerator::Attach();
    TiBasicGenerator::Attach();
    if (GInfra && GInfra->TemplateLang())
        TemplateGenerator::Install(*GInfra->TemplateLang());
    if (GSettings)
        GSettings->ResetCurrentLangName();
    PythonGenerator::Attach();
    JavaGenerator::Attach();
    InstallValidation();
}
