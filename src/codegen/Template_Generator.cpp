#include "codegen/Template_Generator.h"

#include "codegen/CodeLines.h"
#include "codegen/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <stdexcept>

namespace {

TLangDefinition &CurrentLang()
{
    return *GInfra->CurrentLang();
}

} // namespace

namespace TemplateGenerator {

void Install(TLangDefinition &ATemplateLang)
{
    TLangHooks &hooks = ATemplateLang.Hooks;
    hooks.ProgramHeaderSectionGenerator = ProgramHeaderSectionGenerator;
    hooks.LibSectionGenerator = LibSectionGenerator;
    hooks.UserDataTypeGenerator = UserDataTypeGenerator;
    hooks.UserDataTypesSectionGenerator = UserDataTypesSectionGenerator;
    hooks.VarSectionGenerator = VarSectionGenerator;
    hooks.ConstSectionGenerator = ConstSectionGenerator;
    hooks.UserFunctionGenerator = UserFunctionGenerator;
    hooks.UserFunctionsSectionGenerator = UserFunctionsSectionGenerator;
    hooks.MainFunctionSectionGenerator = MainFunctionSectionGenerator;
    hooks.ProgramGenerator = ProgramGenerator;
    hooks.GetMainProgramDesc = GetMainProgramDesc;
    hooks.GetPointerTypeName = GetPointerTypeName;
    hooks.GetConstantType = GetConstantType;
    hooks.SkipFuncBodyGen = [] { return false; };
    ATemplateLang.EnabledUserFunctionBody = true;
    ATemplateLang.EnabledExplorer = true;
}

void ProgramGenerator(TOutputLines &ALines)
{
    TLangDefinition &lang = CurrentLang();
    const QString programTemplate = lang.ProgramTemplate();
    if (programTemplate.isEmpty())
        return;
    TProject *project = TProject::Instance();

    TOutputLines header, libraries, constants, variables, dataTypes, functions, mainProgram;
    if (const auto &hook = GInfra->CurrentHook(&TLangHooks::ProgramHeaderSectionGenerator))
        hook(header);
    if (const auto &hook = GInfra->CurrentHook(&TLangHooks::LibSectionGenerator))
        hook(libraries);
    if (lang.EnabledConsts) {
        if (const auto &hook = GInfra->CurrentHook(&TLangHooks::ConstSectionGenerator))
            hook(constants, project ? project->GlobalConsts() : nullptr);
    }
    if (lang.EnabledVars) {
        if (const auto &hook = GInfra->CurrentHook(&TLangHooks::VarSectionGenerator))
            hook(variables, project ? project->GlobalVars() : nullptr);
    }
    if (lang.EnabledUserDataTypes) {
        if (const auto &hook = GInfra->CurrentHook(&TLangHooks::UserDataTypesSectionGenerator))
            hook(dataTypes);
    }
    if (lang.EnabledUserFunctionHeader) {
        const bool skipBody = lang.Hooks.SkipFuncBodyGen ? lang.Hooks.SkipFuncBodyGen() : false;
        if (const auto &hook = GInfra->CurrentHook(&TLangHooks::UserFunctionsSectionGenerator))
            hook(functions, skipBody);
    }
    if (const auto &hook = GInfra->CurrentHook(&TLangHooks::MainFunctionSectionGenerator))
        hook(mainProgram, 0);

    // The order of these insertions is the order of the sections' placeholders.
    TOutputLines program = TextToLines(programTemplate);
    InsertTemplateLines(program, QStringLiteral("%s1"), project ? project->Name : QString());
    InsertTemplateLines(program, QStringLiteral("%s2"), header);
    const int libRow = InsertTemplateLines(program, QStringLiteral("%s3"), libraries);
    if (project)
        project->LibSectionOffset = libRow;
    InsertTemplateLines(program, QStringLiteral("%s4"), constants);
    InsertTemplateLines(program, QStringLiteral("%s5"), variables);
    InsertTemplateLines(program, QStringLiteral("%s6"), dataTypes);
    InsertTemplateLines(program, QStringLiteral("%s7"), functions);
    InsertTemplateLines(program, QStringLiteral("%s8"), mainProgram);
    ALines += program;
}

void ProgramHeaderSectionGenerator(TOutputLines &ALines)
{
    const TLangDefinition &lang = CurrentLang();
    const QString headerTemplate = lang.ProgramHeaderTemplate();
    if (headerTemplate.isEmpty())
        return;
    TProject *project = TProject::Instance();
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    TOutputLines header = TextToLines(headerTemplate);
    InsertTemplateLines(header, QStringLiteral("%s1"), project ? project->Name : QString());
    InsertTemplateLines(header, QStringLiteral("%s2"), lang.Name());
    InsertTemplateLines(header, QStringLiteral("%s3"),
                        project ? project->GetProgramHeader() : QString());
    InsertTemplateLines(header, QStringLiteral("%s4"),
                        locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                            locale.toString(now.time(), QLocale::LongFormat));
    InsertTemplateLines(header, QStringLiteral("%s5"), QFileInfo(lang.DefFile).fileName());
    InsertTemplateLines(header, QStringLiteral("%s6"), lang.DefFile);
    ALines += header;
}

void LibSectionGenerator(TOutputLines &) {}

void ConstSectionGenerator(TOutputLines &, TConstDeclareList *) {}

void VarSectionGenerator(TOutputLines &, TVarDeclareList *) {}

void UserDataTypesSectionGenerator(TOutputLines &) {}

void UserDataTypeGenerator(TOutputLines &, TUserDataType *) {}

void UserFunctionsSectionGenerator(TOutputLines &, bool) {}

void UserFunctionGenerator(TOutputLines &, TUserFunction *, bool) {}

void MainFunctionSectionGenerator(TOutputLines &ALines, int ADeep)
{
    TProject *project = TProject::Instance();
    if (TMainBlock *main = project ? project->GetMainBlock() : nullptr)
        main->GenerateCode(ALines, CurrentLang().Name(), ADeep, -1);
}

QString GetMainProgramDesc()
{
    TProject *project = TProject::Instance();
    QString text = i18Manager->GetString(CurrentLang().ProgramLabelKey);
    return text.replace(QLatin1String("%s1"), project ? project->Name : QString());
}

QString GetPointerTypeName(const QString &AValue)
{
    return FormatText(CurrentLang().PointerTypeMask, {AValue});
}

int GetConstantType(const QString &AValue, QString &AGenericType)
{
    AGenericType.clear();
    return IsIntegerLiteral(AValue) ? 0 : -2;
}

} // namespace TemplateGenerator

TOutputLines TInfra::GenerateProgram()
{
    TOutputLines lines;
    if (!GInfra || !GInfra->CurrentLang())
        return lines;
    QString error;
    try {
        if (const auto &hook = GInfra->CurrentHook(&TLangHooks::BeforeProgramGenerator))
            hook();
        if (const auto &hook = GInfra->CurrentHook(&TLangHooks::ProgramGenerator))
            hook(lines);
    } catch (const std::exception &AError) {
        error = QString::fromLocal8Bit(AError.what());
    }
    if (const auto &hook = GInfra->CurrentHook(&TLangHooks::AfterProgramGenerator))
        hook();
    const TLangDefinition &lang = *GInfra->CurrentLang();
    if (!error.isEmpty())
        ShowErrorBox(QStringLiteral("CodeGenErr"), {QStringLiteral("\n"), error}, errGeneral);
    else if (lines.isEmpty())
        ShowErrorBox(QStringLiteral("NoProgTempl"),
                     {QStringLiteral("\n"), lang.Name(), lang.DefFile,
                      QStringLiteral("FileContentsTemplate")},
                     errValidate);
    return lines;
}
