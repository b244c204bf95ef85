/*
 * Fills the hook slots of the "ANSI C" definition with functions that write the include, type,
 * function and main sections of a program and that classify constants and pointer types. Attach
 * has to run once the definition exists: it also looks up the type ids that GetConstantType hands
 * out later. The section functions take the open project afresh at each call and leave the lines
 * as they are without one. The text of single types and functions comes from the current
 * language's hooks; the code here orders it, spaces it and sets it into the templates.
 */
#include "codegen/C_Generator.h"

#include "codegen/CalledLibraries.h"

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "lang/Highlighters.h"
#include "flowchart/Main_Block.h"
#include "codegen/Template_Generator.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"

namespace {

const QString LangName = QStringLiteral("ANSI C");

// Ids of the native types the generator types constants with; -2 when the file lacks one.
struct TCTypes
{
    int Int = -2;
    int Float = -2;
    int Char = -2;
    int CharPtr = -2;
};

// Filled by Attach and only read afterwards; until then every id is -2, the same value
// GetConstantType returns for a constant it does not recognise.
TCTypes GTypes;

TLangDefinition *CLang()
{
    return GInfra ? GInfra->GetLangDefinition(LangName) : nullptr;
}

} // namespace

namespace CGenerator {

void Attach()
{
    TLangDefinition *lang = CLang();
    if (!lang)
        return;
    GTypes.Int = lang->NativeTypeId(QStringLiteral("int"));
    GTypes.Float = lang->NativeTypeId(QStringLiteral("float"));
    GTypes.Char = lang->NativeTypeId(QStringLiteral("char"));
    GTypes.CharPtr = lang->NativeTypeId(QStringLiteral("char*"));

    TLangHooks &hooks = lang->Hooks;
    hooks.LibSectionGenerator = LibSectionGenerator;
    hooks.CompleteLibSection = CompleteLibSection;
    hooks.MainFunctionSectionGenerator = MainFunctionSectionGenerator;
    hooks.UserFunctionsSectionGenerator = UserFunctionsSectionGenerator;
    hooks.UserDataTypesSectionGenerator = UserDataTypesSectionGenerator;
    hooks.GetConstantType = GetConstantType;
    hooks.IsPointerType = IsPointerType;
    hooks.GetOriginalType = GetOriginalType;
    hooks.SkipFuncBodyGen = [] { return false; };
    // The hook is stored in the very definition it points to. Copied into another definition, it
    // would still colour the first one's highlighter.
    hooks.SetHLighterAttrs = [lang] { Highlighters::ApplyColours(lang->HighLighter); };
}

namespace {

void WriteLibraries(TOutputLines &ALines, const QList<TLibraryEntry> &ALibraries)
{
    const TLangDefinition *lang = CLang();
    if (!lang)
        return;
    for (const TLibraryEntry &library : ALibraries) {
        // A name in double quotes is the user's own include, written as it stands: an
        // extension after the closing quote would break the directive.
        QString name = library.Name;
        if (!name.contains(QLatin1Char('"'))) {
            // A dot counts as an extension already given: with LibraryExt ".h", "math" becomes
            // <math.h> and "sys/time.h" becomes <sys/time.h>.
            if (!name.contains(QLatin1Char('.')))
                name += lang->LibraryExt;
            name = QLatin1Char('<') + name + QLatin1Char('>');
        }
        ALines.append({QStringLiteral("#include ") + name, GetLibObject()});
    }
}

} // namespace

void LibSectionGenerator(TOutputLines &ALines)
{
    if (TProject *project = TProject::Instance())
        WriteLibraries(ALines, project->GetLibraryList());
}

// The headers of the standard routines the code calls join those the project names.
void CompleteLibSection(TOutputLines &ALibraries, const TOutputLines &ACode)
{
    TProject *project = TProject::Instance();
    const TLangDefinition *lang = CLang();
    if (!project || !lang)
        return;
    // stdio.h and stdlib.h come with the program template.
    QStringList called = CalledLibraries::Find(*lang, ACode);
    const QString programTemplate = lang->ProgramTemplate();
    // Headers the template already includes are dropped, so they are not written twice. The match
    // is on the exact text in angle brackets, such as "<stdio.h>".
    called.removeIf([&](const QString &ALibrary) {
        return programTemplate.contains(QLatin1Char('<') + ALibrary + lang->LibraryExt +
                                        QLatin1Char('>'));
    });
    // This is a copy, so headers added for the generated code do not enter the project's own list.
    QList<TLibraryEntry> libraries = project->GetLibraryList();
    if (!CalledLibraries::Complete(libraries, called))
        return;
    // The whole section is written anew from the completed list, because ALibraries may already
    // hold the project's includes and appending would repeat them.
    ALibraries.clear();
    WriteLibraries(ALibraries, libraries);
}

void UserDataTypesSectionGenerator(TOutputLines &ALines)
{
    TProject *project = TProject::Instance();
    const TLangDefinition *lang = CLang();
    if (!project || !lang)
        return;
    // A definition of several lines (a struct, an enum) stands apart from its neighbours.
    const auto &generator = GInfra->CurrentHook(&TLangHooks::UserDataTypeGenerator);
    TOutputLines types;
    qsizetype lastSize = 0;
    for (TUserDataType *dataType : project->GetUserDataTypes()) {
        TOutputLines typeLines;
        // Without a generator every type yields no lines and is passed over, so the section is
        // left out.
        if (generator)
            generator(typeLines, dataType);
        if (typeLines.isEmpty())
            continue;
        // Types of 1, 1, 4 and 1 lines get a blank row before the third and before the fourth. The
        // row carries the type that follows it, and a type without lines leaves lastSize
        // untouched.
        if (!types.isEmpty() && (lastSize > 1 || typeLines.size() > 1))
            types.append({QString(), dataType});
        lastSize = typeLines.size();
        types += typeLines;
    }
    // With no types the template is not used at all, so its fixed lines never stand around an
    // empty place.
    if (types.isEmpty())
        return;
    TOutputLines section = TextToLines(lang->DataTypesTemplate());
    InsertTemplateLines(section, QStringLiteral("%s1"), types);
    ALines += section;
}

void UserFunctionsSectionGenerator(TOutputLines &ALines, bool ASkipBodyGen)
{
    TProject *project = TProject::Instance();
    const TLangDefinition *lang = CLang();
    if (!project || !lang)
        return;
    // A prototype of every function before the first body, so that the bodies may call each
    // other in any order; a function without parameters says so, "(void)".
    const auto &generator = GInfra->CurrentHook(&TLangHooks::UserFunctionGenerator);
    TOutputLines prototypes, bodies;
    for (TUserFunction *function : project->GetUserFunctions()) {
        TOutputLines functionLines;
        if (generator)
            generator(functionLines, function, ASkipBodyGen);
        // A function without lines gets no prototype either, so both lists cover the same
        // functions.
        if (functionLines.isEmpty())
            continue;
        TUserFunctionHeader *header = function->Header();
        const QString signature = TemplateGenerator::FunctionSignature(function);
        const QString empty = header->GetName() + QStringLiteral("()");
        for (TOutputLine &line : functionLines) {
            // In C before C23, empty parentheses leave the parameters unspecified, while "(void)"
            // says there are none. Only the header's own row equal to the signature changes: "int
            // f()" becomes "int f(void)", and calls to f() in the body keep their form. With
            // parameters in the signature there is no "f()" to replace. The trimmed text is only
            // compared, so the row keeps its indentation.
            if (line.Obj == header && line.Text.trimmed() == signature)
                line.Text.replace(empty, header->GetName() + QStringLiteral("(void)"));
        }
        QString prototype = signature;
        prototype.replace(empty, header->GetName() + QStringLiteral("(void)"));
        // The rows of a function are its definition's: a prototype belongs to no object.
        prototypes.append({prototype + QLatin1Char(';'), nullptr});
        bodies += functionLines;
    }
    if (bodies.isEmpty())
        return;
    TOutputLines section = TextToLines(lang->FunctionsTemplate());
    InsertTemplateLines(section, QStringLiteral("%s1"), bodies);
    // The prototypes go in front of the template's lines, not into its placeholder, with a blank
    // row to part them from what was written before.
    ALines.append({QString(), nullptr});
    ALines += prototypes;
    ALines += section;
}

void MainFunctionSectionGenerator(TOutputLines &ALines, int ADepth)
{
    TProject *project = TProject::Instance();
    // The flowchart is generated for LangName, not for whichever language is current.
    if (TMainBlock *main = project ? project->GetMainBlock() : nullptr)
        main->GenerateCode(ALines, LangName, ADepth, -1);
}

int GetConstantType(const QString &AValue, QString &AGenericType)
{
    AGenericType.clear();
    if (AValue.isEmpty())
        return -2;
    // Integers are tested before floats, so a whole number gets the int type whatever the float
    // test would say of it.
    if (IsIntegerLiteral(AValue))
        return GTypes.Int;
    const TLangDefinition *lang = CLang();
    if (IsFloatLiteral(AValue, lang ? lang->DecimalSeparator : QLatin1Char('.')))
        return GTypes.Float;
    // The length test rejects a lone quote, which both starts and ends with one; the empty literal
    // of two quotes passes.
    if (AValue.size() > 1 && AValue.startsWith(QLatin1Char('"')) &&
        AValue.endsWith(QLatin1Char('"')))
        return GTypes.CharPtr;
    if (AValue.size() == 3 && AValue[0] == QLatin1Char('\'') && AValue[2] == QLatin1Char('\''))
        return GTypes.Char;
    if (AValue == QLatin1String("NULL"))
        return 99;
    return -2;
}

bool IsPointerType(const QString &ATypeName)
{
    // A lone "*" names no type and is not taken as a pointer.
    return ATypeName.size() > 1 && ATypeName.endsWith(QLatin1Char('*'));
}

QString GetOriginalType(const QString &ATypeName)
{
    // One level is removed per call: "char**" gives "char*", and that gives "char". Other names
    // come back unchanged.
    return IsPointerType(ATypeName) ? ATypeName.chopped(1) : ATypeName;
}

} // namespace CGenerator
