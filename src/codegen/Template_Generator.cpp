/*
 * Turns the open project into source text by filling the masks and templates of the current
 * language definition. Install puts these functions into a definition's hooks; ProgramGenerator
 * then reaches the section generators through CurrentHook, collects each section in its own buffer
 * and inserts the buffers into the program template. The list sections gather their entries first
 * and add nothing, not even their fixed template lines, when no entry is left.
 * TInfra::GenerateProgram drives a whole run: before hook, program hook, after hook, then the
 * tidying of blank lines. Language and project are shared globals read again in each function, so
 * neither may change during a run.
 */
#include "codegen/Template_Generator.h"

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "project/DeclareChecks.h"
#include "project/DeclareList.h"
#include "project/Element.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "project/TabComponent.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <stdexcept>

namespace {

TLangDefinition &CurrentLang()
{
    return *GInfra->CurrentLang();
}

// A format pattern: "%s" takes the value, "%%" is a percent sign.
QString ApplyPattern(const QString &APattern, const QString &AValue)
{
    return FormatText(APattern, {AValue});
}

// Takes the separator off the end of joined entries: "a, b, " with a count of 2 becomes "a, b". A
// count of zero or less changes nothing, and one beyond the length gives an empty text.
QString CutEnd(const QString &AText, int ACount)
{
    return ACount > 0 ? AText.left(qMax<qsizetype>(0, AText.size() - ACount)) : AText;
}

// The member pointer chooses which of the project's type sets is asked. Without a project or a
// GetType callback no name belongs to a set, so record and enum marks are then left out of the
// code.
bool TypeInSet(const QString &ATypeName, const TTypesSet &(TProject::*ASet)() const)
{
    TProject *project = TProject::Instance();
    if (!project || !TDeclareChecks::GetType)
        return false;
    const int type = TDeclareChecks::GetType(ATypeName.trimmed());
    // The range is checked before the cast, since a negative id would turn into a huge index.
    return type >= 0 && type <= 255 && (project->*ASet)().test(static_cast<size_t>(type));
}

bool IsRecordTypeName(const QString &ATypeName)
{
    return TypeInSet(ATypeName, &TProject::RecordTypesSet);
}

bool IsEnumTypeName(const QString &ATypeName)
{
    return TypeInSet(ATypeName, &TProject::EnumTypesSet);
}

// The name of a type id: the language's native types first, then the project's type list.
QString TypeName(int AType)
{
    // Tested before the lists, so 99 means a pointer even where a list has an entry at that index.
    // It is also the highest base type that the "type % 100" of ConstSectionGenerator can give.
    if (AType == 99)
        return QStringLiteral("pointer");
    const TLangDefinition &lang = CurrentLang();
    if (AType >= 0 && AType < static_cast<int>(lang.NativeDataTypes.size()))
        return lang.NativeDataTypes[static_cast<size_t>(AType)].Name;
    TProject *project = TProject::Instance();
    // The id is used as the row of the combo box without subtracting the native types, so the rows
    // there have to be numbered by type id.
    if (project && project->GlobalVars() && AType >= 0 &&
        AType < project->GlobalVars()->cbType->count())
        return project->GlobalVars()->cbType->itemText(AType);
    return QString();
}

bool IsGenericNativeType(int AType)
{
    const TLangDefinition &lang = CurrentLang();
    return AType >= 0 && AType < static_cast<int>(lang.NativeDataTypes.size()) &&
           lang.NativeDataTypes[static_cast<size_t>(AType)].IsGeneric;
}

// Only the fully checked state marks an entry as external here; a grayed one is generated whatever
// the language's flag says.
bool IncludedExternal(TCheckBoxState AState, bool AIncludeExternal)
{
    return AState != cbChecked || AIncludeExternal;
}

// Drops every line of a template text that holds the placeholder and, besides it, nothing but
// blanks and comment marks (the language's comment delimiters or the characters doc comments are
// made of): with nothing to put there, such a line would be an empty comment.
QString DropBareCommentLines(const QString &AText, const QString &APlaceHolder)
{
    // The marks are compared character by character, so their order and number do not matter. For
    // "%s2" the line " * %s2" is dropped, while " * Note: %s2" stays because of its letters.
    const TLangDefinition &lang = CurrentLang();
    const QString marks = lang.CommentBegin + lang.CommentEnd + QStringLiteral("/*#\"'");
    QStringList kept;
    for (const QString &line : AText.split(QLatin1Char('\n'))) {
        // Lines without the placeholder stay as they are, even if they are blank or hold only
        // comment marks.
        if (!line.contains(APlaceHolder, Qt::CaseInsensitive)) {
            kept.append(line);
            continue;
        }
        const QString rest = QString(line).remove(APlaceHolder, Qt::CaseInsensitive);
        if (!std::all_of(rest.begin(), rest.end(),
                         [&marks](QChar c) { return c.isSpace() || marks.contains(c); }))
            kept.append(line);
    }
    return kept.join(QLatin1Char('\n'));
}

// The "value" placeholder of a declaration mask, filled by the language's hook when it has one,
// else with the initial value as it stands.
void ReplaceDeclarationValue(QString &AEntry, const QString &APlaceHolder, const QString &AType,
                             const QString &AInitValue, const QStringList &ADimensions)
{
    // Masks without the placeholder leave here, so the language's hook is not called for a value
    // that would not be used.
    if (!AEntry.contains(APlaceHolder))
        return;
    const auto &hook = GInfra->CurrentHook(&TLangHooks::GetDeclarationValue);
    AEntry.replace(APlaceHolder, hook ? hook(AType, AInitValue, ADimensions) : AInitValue);
}

// A text in quotes or double quotes, the same quote not standing inside it.
bool IsQuotedText(const QString &AText)
{
    // A single quote character would otherwise pass as its own opening and closing quote, and
    // front() needs a text that is not empty.
    if (AText.size() < 2)
        return false;
    // The inner check refuses expressions that merely start and end with a quote: "'a'" passes,
    // "'a' + 'b'" does not. An escaped quote of the same sort inside the text is refused too.
    const QChar quote = AText.front();
    return (quote == QLatin1Char('\'') || quote == QLatin1Char('"')) && AText.back() == quote &&
           !AText.mid(1, AText.size() - 2).contains(quote);
}

// "true" or "false" as the language writes it: a language that lists them among its keywords
// and tells the letter case apart takes them only as listed ("True" in Python).
bool IsBoolLiteralOf(const TLangDefinition &ALang, const QString &AText)
{
    if (!IsBoolLiteral(AText))
        return false;
    if (!ALang.CaseSensitiveSyntax || ALang.KeyWords.Contains(AText))
        return true;
    // Reached when letter case matters and the word is not listed. If the keywords hold some
    // boolean word, its listed spelling is the valid one and this text is refused; if they hold
    // none, they say nothing about spelling and the text is accepted.
    const QStringList &words = ALang.KeyWords.Words();
    return std::none_of(words.cbegin(), words.cend(),
                        [](const QString &AWord) { return IsBoolLiteral(AWord); });
}

// The function header template of a header filled with everything but its description, "%s2".
QString FilledHeader(const TLangDefinition &ALang, const TUserFunctionHeader &AHeader)
{
    // "%s2" is left in the result on purpose, because the callers treat it differently:
    // UserFunctionGenerator puts the description there, and FunctionSignature removes it.
    const QString name = AHeader.GetName();
    QString parameters;
    for (const TElementRow &parameter : AHeader.Rows()) {
        const QString type = parameter.Type;
        QString entry = ALang.FunctionHeaderArgsEntryMask;
        entry.replace(QLatin1String("%s1"), parameter.Name.trimmed());
        entry.replace(QLatin1String("%s2"), type);
        entry.replace(QLatin1String("%s3"),
                      parameter.Reference ? ALang.FunctionHeaderArgsEntryRef : QString());
        entry.replace(QLatin1String("%s4"),
                      parameter.Table ? ALang.FunctionHeaderArgsEntryArray : QString());
        entry.replace(QLatin1String("%s5"),
                      IsRecordTypeName(type) ? ALang.FunctionHeaderArgsEntryRecord : QString());
        // The record test wins, so a type found in both sets gets the record mark alone.
        entry.replace(QLatin1String("%s6"), !IsRecordTypeName(type) && IsEnumTypeName(type)
                                                ? ALang.FunctionHeaderArgsEntryEnum
                                                : QString());
        const QString defaultValue = parameter.Default.trimmed();
        // The default's mask brings its own lead-in, such as an equals sign, so a parameter
        // without a default must get an empty text and not a mask with nothing in it.
        entry.replace(QLatin1String("%s7"), defaultValue.isEmpty()
                                                ? QString()
                                                : QString(ALang.FunctionHeaderArgsEntryDefault)
                                                      .replace(QLatin1String("%s"), defaultValue));
        parameters += entry;
    }
    // Each entry ends with the mask's separator; the strip count removes the one after the last
    // parameter. With no parameters there is nothing to cut and the text stays empty.
    parameters = CutEnd(parameters, ALang.FunctionHeaderArgsStripCount);

    const bool hasReturn = AHeader.HasReturnType();
    QString headerText =
        AHeader.IsConstructor() ? ALang.ConstructorHeaderTemplate : ALang.FunctionHeaderTemplate;
    headerText.replace(QLatin1String("%s1"), name);
    headerText.replace(QLatin1String("%s3"), parameters);
    headerText.replace(QLatin1String("%s4"), hasReturn ? AHeader.ReturnType() : QString());
    // "%s5" and "%s6" switch together on the return type, so a template can put different text in
    // two places for functions with and without a result.
    headerText.replace(QLatin1String("%s5"), hasReturn ? ALang.FunctionHeaderTypeNotNone1
                                                       : ALang.FunctionHeaderTypeNone1);
    headerText.replace(QLatin1String("%s6"), hasReturn ? ALang.FunctionHeaderTypeNotNone2
                                                       : ALang.FunctionHeaderTypeNone2);
    headerText.replace(QLatin1String("%s7"), AHeader.GetExternModifier());
    headerText.replace(QLatin1String("%s8"),
                       hasReturn ? (AHeader.IsArrayType() ? ALang.FunctionHeaderTypeArray
                                                          : ALang.FunctionHeaderTypeNotArray)
                                 : QString());
    // A language without a static label knows no such choice, so neither the static nor the
    // non-static text may appear in its headers.
    headerText.replace(
        QLatin1String("%s9"),
        ALang.StaticLabel.isEmpty()
            ? QString()
            : (AHeader.IsStatic() ? ALang.FunctionHeaderStatic : ALang.FunctionHeaderNotStatic));
    return headerText;
}

} // namespace

namespace TemplateGenerator {

// Fills only the hook table of the given definition. The installed functions read CurrentLang()
// when they run and not this parameter, so they work with the templates of whichever language is
// selected then.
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
    hooks.GetUserFuncDesc = GetUserFuncDesc;
    hooks.GetUserFuncHeaderDesc = GetUserFuncHeaderDesc;
    hooks.GetUserTypeDesc = GetUserTypeDesc;
    hooks.GetMainProgramDesc = GetMainProgramDesc;
    hooks.GetPointerTypeName = GetPointerTypeName;
    hooks.GetConstantType = GetConstantType;
    // ProgramGenerator passes this answer on as ASkipBodyGen, so by default functions are written
    // with their bodies.
    hooks.SkipFuncBodyGen = [] { return false; };
    ATemplateLang.EnabledUserFunctionBody = true;
    ATemplateLang.EnabledExplorer = true;
}

// Runs in two phases: the hooks fill separate buffers, then the buffers go into the template.
// Without a program template it returns before a section hook is called, and ALines stays
// unchanged.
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
        // Without a project the hook gets a null list, so a replacement for it has to accept null
        // as ConstSectionGenerator does. The same holds for the variables below.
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
        // Read from the language's own hook table and not through CurrentHook; a language that
        // leaves it unset gets full bodies.
        const bool skipBody = lang.Hooks.SkipFuncBodyGen ? lang.Hooks.SkipFuncBodyGen() : false;
        if (const auto &hook = GInfra->CurrentHook(&TLangHooks::UserFunctionsSectionGenerator))
            hook(functions, skipBody);
    }
    if (const auto &hook = GInfra->CurrentHook(&TLangHooks::MainFunctionSectionGenerator))
        hook(mainProgram, 0);

    // Has to run after the other sections and before the insertions: the hook sees all the code
    // generated so far and can still add libraries that this code turns out to need.
    if (const auto &hook = GInfra->CurrentHook(&TLangHooks::CompleteLibSection))
        hook(libraries, constants + variables + dataTypes + functions + mainProgram);

    // The order of these insertions is the order of the sections' placeholders.
    TOutputLines program = TextToLines(programTemplate);
    InsertTemplateLines(program, QStringLiteral("%s1"), GetProgramName());
    InsertTemplateLines(program, QStringLiteral("%s2"), header);
    // The row is counted from the start of this program text, so it matches a row of ALines only
    // when ALines was empty on entry, as it is in GenerateProgram. That function also lowers it
    // when blank lines above are removed.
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
    QString headerTemplate = lang.ProgramHeaderTemplate();
    if (headerTemplate.isEmpty())
        return;
    TProject *project = TProject::Instance();
    const QString headerComment = project ? project->GetProgramHeader() : QString();
    // Must happen while "%s3" still stands in the text, since that is how the lines to drop are
    // found.
    if (headerComment.isEmpty())
        headerTemplate = DropBareCommentLines(headerTemplate, QStringLiteral("%s3"));
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    TOutputLines header = TextToLines(headerTemplate);
    InsertTemplateLines(header, QStringLiteral("%s1"),
                        project ? project->NameOrDefault() : TProject::DefaultName);
    InsertTemplateLines(header, QStringLiteral("%s2"), lang.Name());
    // Each line of the comment repeats its template line, written so that it cannot end the
    // comment the template puts it in.
    if (!headerComment.isEmpty()) {
        // FillCommentTemplate works on one text, so the lines filled so far are joined and split
        // again afterwards.
        QStringList texts;
        for (const TOutputLine &line : std::as_const(header))
            texts.append(line.Text);
        // endsWith() gives 0 or 1 as the count to chop, so exactly one closing line break is taken
        // off and further blank lines at the end of the comment remain.
        header = TextToLines(
            FillCommentTemplate(texts.join(QLatin1Char('\n')), QStringLiteral("%s3"),
                                headerComment.chopped(headerComment.endsWith(QLatin1Char('\n'))),
                                lang.Name() == QLatin1String("Java"), true));
    }
    // For an empty comment this clears a "%s3" that shares its line with other words, which
    // DropBareCommentLines keeps.
    InsertTemplateLines(header, QStringLiteral("%s3"), headerComment);
    InsertTemplateLines(header, QStringLiteral("%s4"),
                        locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                            locale.toString(now.time(), QLocale::LongFormat));
    InsertTemplateLines(header, QStringLiteral("%s5"), QFileInfo(lang.DefFile).fileName());
    InsertTemplateLines(header, QStringLiteral("%s6"), lang.DefFile);
    ALines += header;
}

void LibSectionGenerator(TOutputLines &ALines)
{
    if (TProject *project = TProject::Instance())
        LibSection(ALines, project->GetLibraryList());
}

// Supports two template styles. With "%s1" in the template, each library becomes a line of its own
// made from LibEntry; without it, the libraries are joined by LibEntryList into one list that goes
// to "%s2".
void LibSection(TOutputLines &ALines, const QList<TLibraryEntry> &ALibraries)
{
    const TLangDefinition &lang = CurrentLang();
    const QString libTemplate = lang.LibTemplate();
    if (libTemplate.isEmpty() || ALibraries.isEmpty())
        return;
    const bool perEntry = libTemplate.contains(QLatin1String("%s1"));
    // With the entry "import %s", the libraries "os" and "sys" give two lines, each ending with a
    // break; the strip count of 1 then removes the last break so that no empty line follows.
    const QString mask = perEntry ? lang.LibEntry + QLatin1Char('\n') : lang.LibEntryList;
    // The entries end with what the mask ends with; the strip count takes it off the last one.
    const int stripCount = perEntry ? 1 : lang.LibEntryListStripCount;
    QString text;
    for (const TLibraryEntry &library : ALibraries) {
        QString entry = mask;
        // A null tab or one without IWithName makes the cast give null, and its "%s1" becomes
        // empty.
        const auto *named = dynamic_cast<const IWithName *>(library.Tab);
        // "%s1" has to be replaced before "%s", which also matches its first two characters: in
        // the other order "%s1" would turn into "os1" for the library "os".
        entry.replace(QLatin1String("%s1"), named ? named->GetName() : QString());
        entry.replace(QLatin1String("%s"), library.Name);
        text += entry;
    }
    if (text.trimmed().isEmpty())
        return;
    text = CutEnd(text, stripCount);
    TOutputLines lines = TextToLines(libTemplate);
    const QString entriesAt = perEntry ? QStringLiteral("%s1") : QStringLiteral("%s2");
    // The placeholder of the style not in use is cleared, or it would show up in the program.
    const QString otherAt = perEntry ? QStringLiteral("%s2") : QStringLiteral("%s1");
    InsertTemplateLines(lines, entriesAt, TextToLines(text), GetLibObject());
    InsertTemplateLines(lines, otherAt, QString());
    // The template's fixed lines get the library object as well, so the whole section belongs to
    // it and not just the entries.
    for (TOutputLine &line : lines)
        line.Obj = GetLibObject();
    ALines += lines;
}

void ConstSectionGenerator(TOutputLines &ALines, TConstDeclareList *AConstList)
{
    const TLangDefinition &lang = CurrentLang();
    const QString constTemplate = lang.ConstTemplate();
    if (!AConstList || constTemplate.isEmpty())
        return;
    TOutputLines entries;
    // The hook may be empty; every constant then counts as untyped, just as when the hook answers
    // -2.
    const auto &constantType = GInfra->CurrentHook(&TLangHooks::GetConstantType);
    for (int row = 0; row < AConstList->ItemCount(); ++row) {
        if (!IncludedExternal(AConstList->GetExternalState(row), lang.CodeIncludeExternVarConst))
            continue;
        const QString name = AConstList->Cell(0, row);
        const QString value = AConstList->Cell(1, row);
        QString genericType;
        const int type = constantType ? constantType(value, genericType) : -2;
        int dimensions = 0;
        QString typeText;
        if (type != -2) {
            // The hook packs two values in one number, the dimensions in the hundreds and the base
            // type below: 203 means two dimensions of type 3. The -2 for "no type" must be sorted
            // out first, as it does not follow this scheme.
            dimensions = type / 100;
            const int baseType = type % 100;
            typeText = TypeName(baseType);
            // The generic mask needs all three: a mask in the language, a generic type from the
            // hook and a base type that is marked generic. Otherwise the plain mask is used, and
            // if that is empty the bare type name stays.
            const QString typeMask = !lang.ConstTypeGeneric.isEmpty() && !genericType.isEmpty() &&
                                             IsGenericNativeType(baseType)
                                         ? lang.ConstTypeGeneric
                                         : lang.ConstTypeNotGeneric;
            if (!typeMask.isEmpty()) {
                QString masked = typeMask;
                masked.replace(QLatin1String("%s1"), typeText);
                masked.replace(QLatin1String("%s2"), genericType);
                typeText = masked;
            }
        }
        QString entry = dimensions > 0 ? lang.ConstEntryArray : lang.ConstEntry;
        entry.replace(QLatin1String("%s1"), name);
        entry.replace(QLatin1String("%s2"), value);
        entry.replace(QLatin1String("%s3"), AConstList->GetExternalModifier(row));
        entry.replace(QLatin1String("%s4"), typeText);
        if (dimensions > 0) {
            // A constant's value carries its own sizes, so only the empty brackets are written:
            // "[%s]" with two dimensions gives "[][]".
            QString size = lang.VarEntryArraySize;
            size.remove(QLatin1String("%s"));
            entry.replace(QLatin1String("%s5"), size.repeated(dimensions));
        }
        // The declaration list is attached to the lines as their object, which ties the generated
        // code to the place it came from.
        entries += TextToLines(entry, AConstList);
    }
    // Leaving here keeps the fixed lines of the template, such as a heading, out of a program
    // without constants.
    if (entries.isEmpty())
        return;
    TOutputLines lines = TextToLines(constTemplate);
    InsertTemplateLines(lines, QStringLiteral("%s1"), entries);
    ALines += lines;
}

// Also used through its hook by UserFunctionGenerator for local variables, so it must depend on
// the list it is given and not on the project's global one.
void VarSectionGenerator(TOutputLines &ALines, TVarDeclareList *AVarList)
{
    const TLangDefinition &lang = CurrentLang();
    const QString varTemplate = lang.VarTemplate();
    if (!AVarList || varTemplate.isEmpty())
        return;
    TOutputLines entries;
    for (int row = 0; row < AVarList->ItemCount(); ++row) {
        const TCheckBoxState external = AVarList->GetExternalState(row);
        // Rows whose type is unknown are left out, as their declaration could not name a type.
        if (!IncludedExternal(external, lang.CodeIncludeExternVarConst) ||
            AVarList->IsOfUnknownType(row))
            continue;
        const QString name = AVarList->Cell(0, row);
        const QString type = AVarList->Cell(1, row);
        const QString initValue = AVarList->Cell(3, row);
        // Without the callback there are no dimensions, and each variable is written with the
        // plain mask.
        const QStringList dimensions = TDeclareChecks::GetDimensions
                                           ? TDeclareChecks::GetDimensions(AVarList->Cell(2, row))
                                           : QStringList();
        QString entry;
        if (dimensions.isEmpty()) {
            entry = lang.VarEntry;
            entry.replace(QLatin1String("%s1"), name);
        } else {
            QString size;
            // The size mask is applied once per dimension: "[%s]" with 3 and 4 gives "[3][4]", and
            // "%s, " with a strip count of 2 gives "3, 4".
            for (const QString &dimension : dimensions)
                size += ApplyPattern(lang.VarEntryArraySize, dimension);
            entry = lang.VarEntryArray;
            entry.replace(QLatin1String("%s1"), name);
            entry.replace(QLatin1String("%s3"), CutEnd(size, lang.VarEntryArraySizeStripCount));
        }
        entry.replace(QLatin1String("%s2"), type);
        QString init;
        // An empty initial value empties "%s4" altogether, so the mask's own text, such as an
        // equals sign, does not stand alone. A missing mask lets the value through unchanged.
        if (!initValue.isEmpty()) {
            const QString initMask =
                external == cbChecked ? lang.VarEntryInitExtern : lang.VarEntryInit;
            init = initMask.isEmpty() ? initValue
                                      : QString(initMask).replace(QLatin1String("%s1"), initValue);
        }
        entry.replace(QLatin1String("%s4"), init);
        entry.replace(QLatin1String("%s5"),
                      IsRecordTypeName(type) ? lang.FunctionHeaderArgsEntryRecord : QString());
        entry.replace(QLatin1String("%s6"),
                      IsEnumTypeName(type) ? lang.FunctionHeaderArgsEntryEnum : QString());
        entry.replace(QLatin1String("%s7"), AVarList->GetExternalModifier(row));
        // Unlike "%s4", this placeholder is filled even when there is no initial value, so a
        // language's hook can supply a starting value for the type.
        ReplaceDeclarationValue(entry, QStringLiteral("%s8"), type, initValue, dimensions);
        entries += TextToLines(entry, AVarList);
    }
    if (entries.isEmpty())
        return;
    TOutputLines lines = TextToLines(varTemplate);
    InsertTemplateLines(lines, QStringLiteral("%s1"), entries);
    ALines += lines;
}

void UserDataTypesSectionGenerator(TOutputLines &ALines)
{
    const QString dataTypesTemplate = CurrentLang().DataTypesTemplate();
    TProject *project = TProject::Instance();
    if (dataTypesTemplate.isEmpty() || !project)
        return;
    TOutputLines types;
    const auto &generator = GInfra->CurrentHook(&TLangHooks::UserDataTypeGenerator);
    // The types are written in the project's order, each call adding to the same buffer; types
    // that the generator skips leave no trace in it.
    for (TUserDataType *dataType : project->GetUserDataTypes()) {
        if (generator)
            generator(types, dataType);
    }
    if (types.isEmpty())
        return;
    TOutputLines lines = TextToLines(dataTypesTemplate);
    InsertTemplateLines(lines, QStringLiteral("%s1"), types);
    ALines += lines;
}

void UserDataTypeGenerator(TOutputLines &ALines, TUserDataType *ADataType)
{
    const TLangDefinition &lang = CurrentLang();
    if (!ADataType)
        return;
    const QString name = ADataType->GetName();
    if (name.isEmpty())
        return;
    // Translates Qt's check state into the three-state type used for declarations; only the fully
    // checked state can hold the type back below.
    const TCheckBoxState external = ADataType->ExternalState() == Qt::Checked ? cbChecked
                                    : ADataType->ExternalState() == Qt::PartiallyChecked
                                        ? cbGrayed
                                        : cbUnchecked;
    if (external == cbChecked && !lang.CodeIncludeExternDataType)
        return;
    const QList<TElementRow> fields = ADataType->Rows();
    // Array and "other" types keep their details in the first row, which may be missing; every use
    // below falls back to an empty text.
    const TElementRow *first = fields.isEmpty() ? nullptr : &fields.first();
    QString text;
    TOutputLines typeLines;
    switch (ADataType->Kind()) {
    case dtInt:
        text = lang.DataTypeIntMask;
        break;
    case dtReal:
        text = lang.DataTypeRealMask;
        break;
    case dtOther:
        text = lang.DataTypeOtherMask;
        text.replace(QLatin1String("%s2"), first ? first->Name.trimmed() : QString());
        break;
    case dtArray: {
        const QString size = first ? first->Size : QString();
        // The unbounded mask is taken only if the language has one; without it even an unbounded
        // size goes through the normal array mask.
        text = !lang.DataTypeUnboundedArrayMask.isEmpty() && SizeSyntax::IsUnboundedArray(size)
                   ? lang.DataTypeUnboundedArrayMask
                   : lang.DataTypeArrayMask;
        const QStringList dimensions =
            TDeclareChecks::GetDimensions ? TDeclareChecks::GetDimensions(size) : QStringList();
        const QString elementType = first ? first->Type : QString();
        text.replace(QLatin1String("%s2"), elementType);
        text.replace(QLatin1String("%s3"), lang.GetArraySizes(dimensions));
        // A type definition has no initial value, so the hook gets an empty one and decides from
        // element type and dimensions alone.
        ReplaceDeclarationValue(text, QStringLiteral("%s4"), elementType, QString(), dimensions);
        break;
    }
    case dtRecord: {
        text = lang.DataTypeRecordTemplate;
        TOutputLines fieldLines;
        for (const TElementRow &field : fields) {
            const QString size = field.Size;
            const QStringList dimensions =
                TDeclareChecks::GetDimensions ? TDeclareChecks::GetDimensions(size) : QStringList();
            // The suffix decides between the two field masks, so a field whose sizes produce no
            // text is written as a plain field.
            const QString suffix = lang.GetArraySizes(dimensions);
            QString entry =
                suffix.isEmpty() ? lang.DataTypeRecordFieldMask : lang.DataTypeRecordFieldArrayMask;
            const QString fieldType = field.Type;
            entry.replace(QLatin1String("%s1"), field.Name.trimmed());
            entry.replace(QLatin1String("%s2"), fieldType);
            entry.replace(QLatin1String("%s3"), suffix);
            entry.replace(QLatin1String("%s4"), IsRecordTypeName(fieldType)
                                                    ? lang.FunctionHeaderArgsEntryRecord
                                                    : QString());
            entry.replace(QLatin1String("%s5"),
                          IsEnumTypeName(fieldType) ? lang.FunctionHeaderArgsEntryEnum : QString());
            ReplaceDeclarationValue(entry, QStringLiteral("%s6"), fieldType, QString(), dimensions);
            fieldLines += TextToLines(entry);
        }
        // Name and modifier are filled in before the field lines are inserted, so a "%s1" or "%s9"
        // in those lines is not replaced by the type's own.
        text.replace(QLatin1String("%s1"), name);
        text.replace(QLatin1String("%s9"), ADataType->GetExternModifier());
        typeLines = TextToLines(text);
        InsertTemplateLines(typeLines, QStringLiteral("%s2"), fieldLines);
        break;
    }
    case dtEnum: {
        text = lang.DataTypeEnumTemplate;
        QString values;
        for (const TElementRow &field : fields)
            values += ApplyPattern(lang.DataTypeEnumEntryList, field.Name.trimmed());
        // With the pattern "%s, " and a strip count of 2, the values Red and Green become "Red,
        // Green". An enumeration without values gives an empty text.
        values = CutEnd(values, lang.DataTypeEnumEntryListStripCount);
        text.replace(QLatin1String("%s1"), name);
        text.replace(QLatin1String("%s9"), ADataType->GetExternModifier());
        typeLines = TextToLines(text);
        InsertTemplateLines(typeLines, QStringLiteral("%s2"), TextToLines(values));
        break;
    }
    }
    // Records and enumerations have built their lines already, because they insert whole blocks;
    // the other kinds have only a text and get name and modifier here. An empty mask means that
    // the language does not write this kind.
    if (typeLines.isEmpty()) {
        if (text.isEmpty())
            return;
        text.replace(QLatin1String("%s1"), name);
        text.replace(QLatin1String("%s9"), ADataType->GetExternModifier());
        typeLines = TextToLines(text);
    }
    // Done last so that fixed template lines and inserted fields get the same indentation
    // treatment and all point to the data type.
    for (TOutputLine &line : typeLines) {
        line.Text = TInfra::ReplaceXMLIndents(line.Text);
        line.Obj = ADataType;
    }
    ALines += typeLines;
}

void UserFunctionsSectionGenerator(TOutputLines &ALines, bool ASkipBodyGen)
{
    const QString functionsTemplate = CurrentLang().FunctionsTemplate();
    TProject *project = TProject::Instance();
    if (functionsTemplate.isEmpty() || !project)
        return;
    TOutputLines functions;
    // Going through the hook lets a language replace the output of a single function and keep this
    // loop and the section template.
    const auto &generator = GInfra->CurrentHook(&TLangHooks::UserFunctionGenerator);
    for (TUserFunction *function : project->GetUserFunctions()) {
        if (generator)
            generator(functions, function, ASkipBodyGen);
    }
    if (functions.isEmpty())
        return;
    TOutputLines lines = TextToLines(functionsTemplate);
    InsertTemplateLines(lines, QStringLiteral("%s1"), functions);
    ALines += lines;
}

void UserFunctionGenerator(TOutputLines &ALines, TUserFunction *AFunction, bool ASkipBodyGen)
{
    const TLangDefinition &lang = CurrentLang();
    TUserFunctionHeader *header = AFunction ? AFunction->Header() : nullptr;
    // A function that is switched off is left out of the program entirely, header included.
    if (!header || !AFunction->Active())
        return;
    const QString name = header->GetName();
    if (name.isEmpty() || lang.FunctionTemplate.isEmpty())
        return;
    if (header->ExternalState() == Qt::Checked && !lang.CodeIncludeExternFunction)
        return;

    QString headerText = FilledHeader(lang, *header);
    QString description = header->Description();
    // Trailing blanks are cut before the test for emptiness, so a description of blanks alone
    // counts as none and leaves no empty comment.
    while (!description.isEmpty() && description.back().isSpace())
        description.chop(1);
    // Without a description to show, lines that would be bare comment marks go first; clearing the
    // text then makes the later fill put nothing into a "%s2" that is left.
    if (ASkipBodyGen || !header->IncludesDescInCode() || description.isEmpty()) {
        headerText = DropBareCommentLines(headerText, QStringLiteral("%s2"));
        description.clear();
    }
    // The header-only form skips FunctionTemplate, local variables and body. A "%s2" sharing its
    // line with other words survived the dropping above and is cleared here.
    if (ASkipBodyGen) {
        TOutputLines headerLines = TextToLines(headerText, header);
        InsertTemplateLines(headerLines, QStringLiteral("%s2"), QString());
        ALines += headerLines;
        return;
    }
    headerText = FillCommentTemplate(headerText, QStringLiteral("%s2"), description,
                                     lang.Name() == QLatin1String("Java"));
    const TOutputLines headerLines = TextToLines(headerText);

    TOutputLines function = TextToLines(lang.FunctionTemplate);
    InsertTemplateLines(function, QStringLiteral("%s1"), headerLines, header);
    TOutputLines localVars;
    // Local variables go through the same hook as the global ones, so they follow the language's
    // declaration masks, including the template around the section.
    if (const auto &varGenerator = GInfra->CurrentHook(&TLangHooks::VarSectionGenerator))
        varGenerator(localVars, header->BuiltLocalVars());
    InsertTemplateLines(function, QStringLiteral("%s2"), localVars);
    TMainBlock *body = AFunction->Body();
    // Everything up to here stands in the local buffer, so a function without a body adds nothing
    // to ALines.
    if (!body)
        return;
    TOutputLines bodyLines;
    // The body is generated into its own buffer first and then inserted as a block at "%s3". The
    // finished text reaches ALines through GenerateTemplateSection and not by a direct append as
    // in the other generators.
    body->GenerateCode(bodyLines, lang.Name(), 0, -1);
    InsertTemplateLines(function, QStringLiteral("%s3"), bodyLines);
    body->GenerateTemplateSection(ALines, function, lang.Name(), 0);
}

void MainFunctionSectionGenerator(TOutputLines &ALines, int ADeep)
{
    TProject *project = TProject::Instance();
    // Without a project or a main flowchart the section stays empty. The depth comes from the
    // caller; ProgramGenerator passes 0.
    if (TMainBlock *main = project ? project->GetMainBlock() : nullptr)
        main->GenerateCode(ALines, CurrentLang().Name(), ADeep, -1);
}

// Gives the header as UserFunctionGenerator would write it, but without a description. It checks
// neither the active state nor the external one, so functions left out of the program have a
// signature too.
QString FunctionSignature(TUserFunction *AFunction)
{
    TUserFunctionHeader *header = AFunction ? AFunction->Header() : nullptr;
    if (!header)
        return QString();
    QString text =
        DropBareCommentLines(FilledHeader(CurrentLang(), *header), QStringLiteral("%s2"));
    text.remove(QLatin1String("%s2"));
    return TInfra::ReplaceXMLIndents(text.trimmed());
}

QString GetMainProgramDesc()
{
    // The label names the program as its code does.
    QString text = i18Manager->GetString(CurrentLang().ProgramLabelKey);
    return text.replace(QLatin1String("%s1"), GetProgramName());
}

QString GetProgramName()
{
    TProject *project = TProject::Instance();
    const TLangDefinition &lang = CurrentLang();
    // The current language's keywords are handed to ToIdentifier, so the same project name can
    // lead to different program names in different languages.
    const auto isKeyword = [&lang](const QString &AWord) { return lang.KeyWords.Contains(AWord); };
    const QString name = ToIdentifier(project ? project->Name : QString(), isKeyword);
    // A project never saved is named as it is shown: its program still needs a name to compile.
    return name.isEmpty() ? ToIdentifier(TProject::DefaultName, isKeyword) : name;
}

QString GetPointerTypeName(const QString &AValue)
{
    return FormatText(CurrentLang().PointerTypeMask, {AValue});
}

int GetConstantType(const QString &AValue, QString &AGenericType)
{
    // Cleared before anything can return, so a caller never sees an old value. As it is not set
    // later, ConstSectionGenerator does not pick the generic mask with this hook.
    AGenericType.clear();
    const TLangDefinition &lang = CurrentLang();
    const QString value = AValue.trimmed();
    // The literal's kind gives the first native type of that kind; a whole number is type 0
    // in a language that names no integer type.
    TDataTypeKind kind = tpOther;
    // The whole-number test comes before the float test, so "5" counts as an integer even if it
    // could be read as a float as well. Text that fits no literal form, such as a name or an
    // expression, gives -2.
    if (IsIntegerLiteral(value))
        kind = tpInt;
    else if (IsFloatLiteral(value, lang.DecimalSeparator))
        kind = tpReal;
    else if (IsQuotedText(value))
        kind = tpString;
    else if (IsBoolLiteralOf(lang, value))
        kind = tpBool;
    else
        return -2;
    // The order of the native types matters: if "int" at index 1 and "long" at index 3 are both of
    // the integer kind, "5" gives 1.
    for (size_t type = 0; type < lang.NativeDataTypes.size(); ++type) {
        if (lang.NativeDataTypes[type].Kind == kind)
            return static_cast<int>(type);
    }
    // Only whole numbers have a fallback. "2.5" in a language without a real type gives -2, and
    // the constant is written without a type.
    return kind == tpInt ? 0 : -2;
}

} // namespace TemplateGenerator

// Returns the program of the current language, or no lines if none is selected. With AQuiet no
// message box appears and a failure shows only as an empty result.
TOutputLines TInfra::GenerateProgram(bool AQuiet)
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
        // The message is kept and not shown at once, so the after hook and the tidying still run.
        // ProgramGenerator appends only when its sections are complete, so an exception inside it
        // leaves no half-built program in the lines.
        error = QString::fromLocal8Bit(AError.what());
    }
    // Stands outside the try block so that it also runs after a caught exception and can finish
    // what the before hook began.
    if (const auto &hook = GInfra->CurrentHook(&TLangHooks::AfterProgramGenerator))
        hook();
    // An indented placeholder line repeats its indentation on an empty inserted line: such a line
    // is written empty, without trailing blanks.
    for (TOutputLine &line : lines) {
        if (!line.Text.isEmpty() && line.Text.trimmed().isEmpty())
            line.Text.clear();
    }
    const TLangDefinition &lang = *GInfra->CurrentLang();
    // Sections that come out empty leave their blank lines behind them.
    if (lang.MaxBlankLines > 0) {
        TProject *project = TProject::Instance();
        int blanks = 0;
        for (qsizetype row = 0; row < lines.size(); ++row) {
            // Relies on the loop above having emptied the lines of blanks; a line that still held
            // spaces would end the run and reset the count.
            blanks = lines[row].Text.isEmpty() ? blanks + 1 : 0;
            if (blanks <= lang.MaxBlankLines)
                continue;
            // With a limit of 2, a run of four blank lines loses its third and fourth. The count
            // is not lowered after a removal, so the next blank line in the run is over the limit
            // too.
            lines.removeAt(row);
            // A line removed above the library section moves the section up by one, so its stored
            // row has to follow. Removals at or below that row do not shift it.
            if (project && project->LibSectionOffset > row)
                --project->LibSectionOffset;
            // The next line has moved into this index, and stepping back keeps the loop from
            // skipping it.
            --row;
        }
    }
    if (AQuiet)
        return error.isEmpty() ? lines : TOutputLines();
    // An error takes precedence over the missing-template message, since a failed run usually has
    // no lines either. The lines are returned in both cases.
    if (!error.isEmpty())
        ShowErrorBox(QStringLiteral("CodeGenErr"), {QStringLiteral("\n"), error}, errGeneral);
    else if (lines.isEmpty())
        ShowErrorBox(QStringLiteral("NoProgTempl"),
                     {QStringLiteral("\n"), lang.Name(), lang.DefFile,
                      QStringLiteral("FileContentsTemplate")},
                     errValidate);
    return lines;
}
