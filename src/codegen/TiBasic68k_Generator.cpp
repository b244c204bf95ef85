#include "codegen/TiBasic68k_Generator.h"

#include "lang/LangDefinition.h"
#include "codegen/Template_Generator.h"
#include "flowchart/Main_Block.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// The "TIBASIC" definition found at start-up.
TLangDefinition *GLang = nullptr;

// The fallback lets the generators pass a language name to the flowchart blocks even when Attach
// found no definition.
QString LangName()
{
    return GLang ? GLang->Name() : QStringLiteral("TIBASIC");
}

} // namespace

namespace TiBasicGenerator {

void Attach()
{
    GLang = GInfra ? GInfra->GetLangDefinition(QStringLiteral("TIBASIC")) : nullptr;
    if (!GLang)
        return;
    // A reference, so the assignments change the definition itself. Slots not assigned here keep
    // what they held.
    TLangHooks &hooks = GLang->Hooks;
    hooks.ProgramHeaderSectionGenerator = ProgramHeaderSectionGenerator;
    hooks.VarSectionGenerator = VarSectionGenerator;
    hooks.UserFunctionGenerator = UserFunctionGenerator;
    hooks.UserFunctionsSectionGenerator = UserFunctionsSectionGenerator;
    hooks.MainFunctionSectionGenerator = MainFunctionSectionGenerator;
}

void ProgramHeaderSectionGenerator(TOutputLines &ALines)
{
    TProject *project = TProject::Instance();
    const QString name = TemplateGenerator::GetProgramName();
    if (!name.isEmpty())
        ALines.append({name + QStringLiteral("()"), nullptr});
    // Written even without a project, because the main section writes its closing line
    // unconditionally.
    ALines.append({QStringLiteral("Prgm"), project ? project->GetMainBlock() : nullptr});
}

void VarSectionGenerator(TOutputLines &ALines, TVarDeclareList *AVarList)
{
    if (!AVarList)
        return;
    // Every variable is listed, external ones and those of a bad size too: "Local" only
    // makes the names local, it declares no type or size. One of a type the project does not
    // know is left out, as in every language.
    QStringList names;
    for (int row = 0; row < AVarList->ItemCount(); ++row) {
        if (!AVarList->IsOfUnknownType(row))
            names.append(AVarList->Cell(0, row));
    }
    const QString joined = names.join(QStringLiteral(", "));
    if (!joined.isEmpty())
        ALines.append({QStringLiteral("Local ") + joined, AVarList});
}

void UserFunctionGenerator(TOutputLines &ALines, TUserFunction *AFunction, bool ASkipBodyGen)
{
    Q_UNUSED(ASkipBodyGen);
    TUserFunctionHeader *header = AFunction ? AFunction->Header() : nullptr;
    if (!header || !AFunction->Active())
        return;
    const QString name = header->GetName();
    if (name.isEmpty())
        return;
    const bool includeExternal = GLang && GLang->CodeIncludeExternFunction;
    // Only a fully checked state counts as external; without a definition, external functions are
    // left out.
    if (header->ExternalState() == Qt::Checked && !includeExternal)
        return;
    // Chosen once, so that the opening and closing lines agree: a function without a return type
    // gets "Prgm" and "EndPrgm".
    const QString kind = header->HasReturnType() ? QStringLiteral("Func") : QStringLiteral("Prgm");
    QStringList parameters;
    for (const TElementRow &parameter : header->Rows())
        parameters.append(parameter.Name.trimmed());

    QStringList description;
    header->GenerateDescription(description);
    for (const QString &line : description)
        ALines.append({line, header});
    ALines.append({QStringLiteral("Define ") + name + QLatin1Char('(') +
                       parameters.join(QLatin1Char(',')) + QStringLiteral(")=") + kind,
                   header});
    // A function without a body gets no "Local" line either, but its opening and closing lines are
    // still written.
    if (TMainBlock *body = AFunction->Body()) {
        VarSectionGenerator(ALines, header->BuiltLocalVars());
        body->GenerateCode(ALines, LangName(), 0, -1);
    }
    ALines.append({QStringLiteral("End") + kind, header});
    ALines.append({QString(), nullptr});
}

void UserFunctionsSectionGenerator(TOutputLines &ALines, bool ASkipBodyGen)
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    // Inactive, unnamed and excluded external functions are filtered out by the call itself.
    for (TUserFunction *function : project->GetUserFunctions())
        UserFunctionGenerator(ALines, function, ASkipBodyGen);
}

void MainFunctionSectionGenerator(TOutputLines &ALines, int ADeep)
{
    TProject *project = TProject::Instance();
    TMainBlock *main = project ? project->GetMainBlock() : nullptr;
    if (main)
        main->GenerateCode(ALines, LangName(), ADeep, -1);
    // The header opens the program with "Prgm" whether or not there is a main flowchart, so
    // the program is always closed here; otherwise a project of functions only would be cut.
    ALines.append({QStringLiteral("EndPrgm"), main});
}

} // namespace TiBasicGenerator
