#include "codegen/Pascal_Generator.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "lang/Highlighters.h"
#include "codegen/Template_Generator.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareChecks.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/Settings.h"
#include "validation/PascalParser.h"

#include <QComboBox>

namespace {

const QString LangName = QStringLiteral("Pascal");

// Ids of the native types the generator types constants with; -2 when the file lacks one.
struct TPascalTypes
{
    // GetConstantType also returns -2 for a value it can't type, so a literal whose native type is
    // absent looks the same as an unknown one.
    int Integer = -2;
    int Real = -2;
    int String = -2;
    int Boolean = -2;
    int Char = -2;
    int IntegerPtr = -2;
    int RealPtr = -2;
    int StringPtr = -2;
    int Text = -2;
};

// Keeps its -2 defaults until Attach finds the definition.
TPascalTypes GTypes;
bool GRandomUsed = false;

// The units the code of one generation calls, and the library section that names them.
struct TUnitNotes
{
    // Lower-case name of each standard routine that lives in a unit, with the unit.
    QHash<QString, QString> RoutineUnits;
    // Those of them written without brackets (a constant such as "NaN"); every other one is
    // called only where an opening bracket follows its name.
    QSet<QString> BareRoutines;
    // Kept in order of first use and without duplicates, ignoring case; CompleteLibSection appends
    // them in this order.
    QStringList Units;
    // The library lines of the generation in progress; null outside one.
    TOutputLines *LibLines = nullptr;
    // Inside a comment or a string at the end of the last line read.
    enum
    {
        Code,
        Brace,
        ParenStar,
        Quote
    } State = Code;
};

TUnitNotes GUnits;

// Looked up anew on each call and null when there is no registry or no such definition, so callers
// have to test the result.
TLangDefinition *PascalLang()
{
    return GInfra ? GInfra->GetLangDefinition(LangName) : nullptr;
}

// Without settings a level is two spaces wide: depth 2 gives four.
QString Indent(int ADepth)
{
    return GSettings ? GSettings->IndentString(ADepth) : QString(ADepth * 2, QLatin1Char(' '));
}

// "array[1..10, 1..20] of " for the dimensions 10 and 20; "array of " for an unbounded one.
QString ArrayPart(const QStringList &ADimensions)
{
    QString result;
    for (const QString &dimension : ADimensions) {
        if (dimension.isEmpty())
            result += QStringLiteral("array of ");
        else
            result += QStringLiteral("1..") + dimension + QStringLiteral(", ");
    }
    // A trailing ", " means a bounded dimension came last: "1..10, 1..20, " loses two characters
    // and becomes "array[1..10, 1..20] of ". No dimensions give an empty string, which leaves the
    // plain type name to the caller.
    if (result.endsWith(QLatin1String(", "))) {
        result.chop(2);
        result = QStringLiteral("array[") + result + QStringLiteral("] of ");
    }
    return result;
}

// Notes the unit of every standard routine the lines call that no user function hides, reading
// identifiers outside strings and comments.
void NoteUnits(const TOutputLines &ALines, qsizetype AFrom)
{
    if (GUnits.RoutineUnits.isEmpty())
        return;
    TProject *project = TProject::Instance();
    for (qsizetype row = AFrom; row < ALines.size(); ++row) {
        const QString &text = ALines[row].Text;
        const qsizetype size = text.size();
        qsizetype at = 0;
        if (GUnits.State == TUnitNotes::Quote)
            GUnits.State = TUnitNotes::Code; // a string ends with its line
        while (at < size) {
            const QChar c = text[at];
            if (GUnits.State == TUnitNotes::Brace) {
                GUnits.State = c == QLatin1Char('}') ? TUnitNotes::Code : GUnits.State;
                ++at;
            } else if (GUnits.State == TUnitNotes::ParenStar) {
                if (c == QLatin1Char('*') && at + 1 < size && text[at + 1] == QLatin1Char(')')) {
                    GUnits.State = TUnitNotes::Code;
                    ++at;
                }
                ++at;
            } else if (GUnits.State == TUnitNotes::Quote) {
                GUnits.State = c == QLatin1Char('\'') ? TUnitNotes::Code : GUnits.State;
                ++at;
            } else if (c == QLatin1Char('{')) {
                GUnits.State = TUnitNotes::Brace;
                ++at;
            } else if (c == QLatin1Char('(') && at + 1 < size && text[at + 1] == QLatin1Char('*')) {
                GUnits.State = TUnitNotes::ParenStar;
                at += 2;
            } else if (c == QLatin1Char('/') && at + 1 < size && text[at + 1] == QLatin1Char('/')) {
                break;
            } else if (c == QLatin1Char('\'')) {
                GUnits.State = TUnitNotes::Quote;
                ++at;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                const qsizetype start = at;
                while (at < size && (text[at].isLetterOrNumber() || text[at] == QLatin1Char('_')))
                    ++at;
                const QString word = text.mid(start, at - start);
                const auto found = GUnits.RoutineUnits.constFind(word.toLower());
                qsizetype next = at;
                while (next < size && text[next].isSpace())
                    ++next;
                // "sum := sum + i" names a variable: a routine is called with its arguments.
                const bool called = (next < size && text[next] == QLatin1Char('(')) ||
                                    GUnits.BareRoutines.contains(word.toLower());
                if (called && found != GUnits.RoutineUnits.constEnd() &&
                    !GUnits.Units.contains(found.value(), Qt::CaseInsensitive) &&
                    !(project && project->GetUserFunction(word)))
                    GUnits.Units.append(found.value());
            } else if (c.isDigit()) {
                // "1e5" or "$FF" is no identifier.
                while (at < size && (text[at].isLetterOrNumber() || text[at] == QLatin1Char('_')))
                    ++at;
            } else {
                ++at;
            }
        }
    }
}

// The library section again, with the units the code calls after the project's own libraries.
void CompleteLibSection()
{
    TProject *project = TProject::Instance();
    // Nothing is rewritten unless LibSectionGenerator has left its buffer and the scan has noted
    // at least one unit.
    if (!GUnits.LibLines || !project || GUnits.Units.isEmpty())
        return;
    // A local list is extended, so the noted units are not added to the project's own libraries.
    QList<TLibraryEntry> libraries = project->GetLibraryList();
    for (const QString &unit : std::as_const(GUnits.Units)) {
        // Case is ignored here: a project that lists "Math" gets no second entry for a noted
        // "math".
        const bool listed =
            std::any_of(libraries.cbegin(), libraries.cend(), [&](const TLibraryEntry &AEntry) {
                return AEntry.Name.compare(unit, Qt::CaseInsensitive) == 0;
            });
        if (!listed)
            libraries.append({unit, nullptr});
    }
    // The buffer is emptied and written anew, so it must hold nothing but the library section.
    GUnits.LibLines->clear();
    TemplateGenerator::LibSection(*GUnits.LibLines, libraries);
}

// "function Pop(): integer;" without its empty brackets.
QString WithoutEmptyBrackets(const QString &ASignature, const QString &AName)
{
    QString result = ASignature;
    const QString empty = AName + QStringLiteral("()");
    const qsizetype at = result.indexOf(empty, 0, Qt::CaseInsensitive);
    if (at >= 0)
        result.remove(at + AName.size(), 2);
    return result;
}

// Each identifier the lines name as a whole word outside strings and comments, folded to one
// case, with the first of AFirst's entries naming it: the index AIndex when none did before.
void NoteIdentifiers(const TOutputLines &ALines, size_t AIndex, QHash<QString, size_t> &AFirst)
{
    for (const TOutputLine &line : ALines) {
        const QString &text = line.Text;
        bool inString = false;
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text[at];
            if (c == QLatin1Char('\''))
                inString = !inString;
            if (inString)
                continue;
            if (c == QLatin1Char('{') ||
                (c == QLatin1Char('/') && text.mid(at, 2) == QLatin1String("//")))
                break;
            const bool starts =
                (c.isLetter() || c == QLatin1Char('_')) &&
                (at == 0 || !(text[at - 1].isLetterOrNumber() || text[at - 1] == QLatin1Char('_')));
            if (!starts)
                continue;
            qsizetype end = at;
            while (end < text.size() &&
                   (text[end].isLetterOrNumber() || text[end] == QLatin1Char('_')))
                ++end;
            const QString name = text.mid(at, end - at).toCaseFolded();
            if (!AFirst.contains(name))
                AFirst.insert(name, AIndex);
            at = end - 1;
        }
    }
}

} // namespace

namespace PascalGenerator {

void Attach()
{
    TLangDefinition *lang = PascalLang();
    if (!lang)
        return;
    // The ids are read once, so they hold only as long as the definition's native types stay as
    // they are.
    GTypes.Integer = lang->NativeTypeId(QStringLiteral("integer"));
    GTypes.Real = lang->NativeTypeId(QStringLiteral("real"));
    GTypes.String = lang->NativeTypeId(QStringLiteral("string"));
    GTypes.Boolean = lang->NativeTypeId(QStringLiteral("boolean"));
    GTypes.Char = lang->NativeTypeId(QStringLiteral("char"));
    GTypes.IntegerPtr = lang->NativeTypeId(QStringLiteral("^integer"));
    GTypes.RealPtr = lang->NativeTypeId(QStringLiteral("^real"));
    GTypes.StringPtr = lang->NativeTypeId(QStringLiteral("^string"));
    GTypes.Text = lang->NativeTypeId(QStringLiteral("text"));

    TLangHooks &hooks = lang->Hooks;
    hooks.BeforeProgramGenerator = BeforeProgramGenerator;
    // The pointer refers to a buffer owned by the caller, so it is dropped when the generation
    // ends.
    hooks.AfterProgramGenerator = [] { GUnits.LibLines = nullptr; };
    hooks.ProgramHeaderSectionGenerator = ProgramHeaderSectionGenerator;
    hooks.LibSectionGenerator = LibSectionGenerator;
    hooks.UserFunctionsSectionGenerator = UserFunctionsSectionGenerator;
    hooks.VarSectionGenerator = VarSectionGenerator;
    hooks.MainFunctionSectionGenerator = MainFunctionSectionGenerator;
    hooks.GetConstantType = GetConstantType;
    hooks.IsPointerType = IsPointerType;
    hooks.GetOriginalType = GetOriginalType;
    hooks.SkipFuncBodyGen = SkipFuncBodyGen;
    hooks.AreTypesCompatible = AreTypesCompatible;
    // The highlighter is read when the hook runs, not now, so one assigned after Attach is still
    // coloured.
    hooks.SetHLighterAttrs = [lang] { Highlighters::ApplyColours(lang->HighLighter); };
    // The definition owns the parser; Parse gets it back through a cast to this type.
    lang->Parser = std::make_unique<TPascalParser>();
    hooks.Parse = Parse;
}

void SetRandomUsed(bool AUsed)
{
    GRandomUsed = AUsed;
}

bool IsRandomUsed()
{
    return GRandomUsed;
}

namespace {

// Whether a statement of an active flowchart holds the word random anywhere (randomize and
// randomrange too): only such a statement's check can note that random is called.
bool NamesRandom(const TProject &AProject)
{
    const QLatin1String word("random");
    for (const TUserFunction *function : AProject.GetUserFunctions()) {
        const TMainBlock *body = function->Body();
        if (!function->Active() || !body)
            continue;
        for (const TStatement *statement : body->findChildren<TStatement *>()) {
            if (statement->text().contains(word, Qt::CaseInsensitive))
                return true;
        }
        for (const TMultiLineBlock *block : body->findChildren<TMultiLineBlock *>()) {
            if (block->BlockText().contains(word, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

} // namespace

void BeforeProgramGenerator()
{
    GRandomUsed = false;
    GUnits = TUnitNotes();
    if (const TLangDefinition *lang = PascalLang()) {
        for (const TNativeFunction &function : lang->NativeFunctions) {
            if (function.Lib.isEmpty())
                continue;
            GUnits.RoutineUnits.insert(function.Name.toLower(), function.Lib);
            if (function.Brackets.isEmpty())
                GUnits.BareRoutines.insert(function.Name.toLower());
        }
    }
    // Checking every statement again notes whether random is called anywhere; with every check
    // switched off nothing could note it, so the pass is left out.
    bool anyCheck = GSettings && GSettings->ParseMultiAssign();
    for (const TYYMode mode :
         {yymCondition, yymAssign, yymInput, yymOutput, yymFor, yymFuncCall, yymCase, yymReturn})
        anyCheck = anyCheck || (GSettings && GSettings->ExecuteParse(mode));
    // A check can note random only in a statement that names it: a project without one is not
    // checked again (a check of every statement is the dearest part of generating).
    if (TProject *project = TProject::Instance(); project && anyCheck && NamesRandom(*project))
        project->RefreshStatements();
}

void ProgramHeaderSectionGenerator(TOutputLines &ALines)
{
    if (TLangDefinition *templateLang = GInfra->TemplateLang()) {
        if (templateLang->Hooks.ProgramHeaderSectionGenerator)
            templateLang->Hooks.ProgramHeaderSectionGenerator(ALines);
    }
    TProject *project = TProject::Instance();
    const QString name = TemplateGenerator::GetProgramName() + QLatin1Char(';');
    if (project && project->GetMainBlock()) {
        ALines.append({QStringLiteral("program ") + name, nullptr});
    } else {
        ALines.append({QStringLiteral("unit ") + name, nullptr});
        ALines.append({QString(), nullptr});
        ALines.append({QStringLiteral("interface"), nullptr});
    }
}

void LibSectionGenerator(TOutputLines &ALines)
{
    TemplateGenerator::LibSectionGenerator(ALines);
    // The units are known only after the code has been generated, so the address is kept for
    // CompleteLibSection. The buffer must stay alive until then.
    GUnits.LibLines = &ALines;
}

void UserFunctionsSectionGenerator(TOutputLines &ALines, bool ASkipBodyGen)
{
    TProject *project = TProject::Instance();
    const TLangDefinition *lang = PascalLang();
    if (!project || !lang)
        return;
    const auto &generator = GInfra->CurrentHook(&TLangHooks::UserFunctionGenerator);
    struct TGenerated
    {
        TUserFunction *Function;
        QString Signature;
        TOutputLines Lines;
    };
    std::vector<TGenerated> generated;
    for (TUserFunction *function : project->GetUserFunctions()) {
        TGenerated entry{function, TemplateGenerator::FunctionSignature(function), {}};
        if (generator)
            generator(entry.Lines, function, ASkipBodyGen);
        if (entry.Lines.isEmpty())
            continue;
        // A routine without parameters is written without brackets: "function Pop: integer;".
        const QString name = function->Header()->GetName();
        const QString bare = WithoutEmptyBrackets(entry.Signature, name);
        for (TOutputLine &line : entry.Lines) {
            if (line.Obj == function->Header() && line.Text.trimmed() == entry.Signature)
                line.Text.replace(entry.Signature, bare);
        }
        entry.Signature = bare;
        generated.push_back(std::move(entry));
    }
    // A routine called by a body written before its own is declared ahead of the bodies; a unit
    // declares every routine in its interface already.
    // Each name the bodies use is looked up once, with the first body that uses it.
    TOutputLines forwards, bodies;
    const bool declaresAhead = project->GetMainBlock() && !ASkipBodyGen;
    QHash<QString, size_t> firstNaming;
    if (declaresAhead) {
        for (size_t index = 0; index < generated.size(); ++index)
            NoteIdentifiers(generated[index].Lines, index, firstNaming);
    }
    for (size_t callee = 0; callee < generated.size(); ++callee) {
        const QString name = generated[callee].Function->Header()->GetName();
        const auto first = firstNaming.constFind(name.toCaseFolded());
        const bool calledEarlier =
            declaresAhead && first != firstNaming.constEnd() && *first < callee;
        // The rows of a routine are its definition's: a forward declaration belongs to no object.
        if (calledEarlier)
            forwards.append({generated[callee].Signature + QStringLiteral(" forward;"), nullptr});
    }
    for (const TGenerated &entry : generated)
        bodies += entry.Lines;
    if (bodies.isEmpty())
        return;
    const qsizetype first = ALines.size();
    if (!forwards.isEmpty()) {
        ALines.append({QString(), nullptr});
        ALines += forwards;
    }
    TOutputLines section = TextToLines(lang->FunctionsTemplate());
    InsertTemplateLines(section, QStringLiteral("%s1"), bodies);
    ALines += section;
    GUnits.State = TUnitNotes::Code;
    NoteUnits(ALines, first);
}

void VarSectionGenerator(TOutputLines &ALines, TVarDeclareList *AVarList)
{
    TProject *project = TProject::Instance();
    // The type list comes from the global declarations' combo box, whichever variable list is
    // passed in.
    TVarDeclareList *globals = project ? project->GlobalVars() : nullptr;
    if (!AVarList || !globals || AVarList->ItemCount() == 0)
        return;
    const QString indent = Indent(1);
    // Each row is read once and filed under its type; the types come out in type-list order.
    const int typeCount = globals->cbType->count();
    QHash<QString, int> typeIndexes;
    // Runs backwards because insert replaces: if a type name occurs twice, its lowest index
    // remains.
    for (int typeIndex = typeCount - 1; typeIndex >= 0; --typeIndex)
        typeIndexes.insert(globals->cbType->itemText(typeIndex), typeIndex);
    // Both vectors are indexed by type index: one gathers plain names, the other finished lines.
    std::vector<QStringList> groups(static_cast<size_t>(typeCount));
    std::vector<TOutputLines> ownLines(static_cast<size_t>(typeCount));
    for (int row = 0; row < AVarList->ItemCount(); ++row) {
        const auto found = typeIndexes.constFind(AVarList->Cell(1, row));
        // Rows marked external are not declared, nor are rows whose type is missing from the list.
        if (found == typeIndexes.constEnd() || AVarList->GetExternalState(row) == cbChecked)
            continue;
        const QString size = AVarList->Cell(2, row);
        // A negative count marks a size that can't be read as dimensions; the row is left out.
        if (TDeclareChecks::GetDimensionCount(size) < 0)
            continue;
        const auto typeIndex = static_cast<size_t>(*found);
        const QString typeName = found.key();
        const QString name = AVarList->Cell(0, row);
        const QString init = AVarList->Cell(3, row);
        const QStringList dimensions = TDeclareChecks::GetDimensions(size);
        if (dimensions.isEmpty() && init.isEmpty()) {
            groups[typeIndex] << name;
            continue;
        }
        // For the name "a", the dimension 10 and the type integer this gives "a: array[1..10] of
        // integer".
        QString line = indent + name + QStringLiteral(": ") + ArrayPart(dimensions) + typeName;
        if (!init.isEmpty())
            line += QStringLiteral(" = ") + init;
        ownLines[typeIndex].append({line + QLatin1Char(';'), AVarList});
    }
    TOutputLines entries;
    for (int typeIndex = 0; typeIndex < typeCount; ++typeIndex) {
        const auto index = static_cast<size_t>(typeIndex);
        // Within a type the separate lines come first: an array "a" is declared above "i, j:
        // integer;".
        entries += ownLines[index];
        if (!groups[index].isEmpty())
            entries.append({indent + groups[index].join(QStringLiteral(", ")) +
                                QStringLiteral(": ") + globals->cbType->itemText(typeIndex) +
                                QLatin1Char(';'),
                            AVarList});
    }
    // With every row skipped, no lone "var" is written.
    if (entries.isEmpty())
        return;
    ALines.append({QStringLiteral("var"), nullptr});
    ALines += entries;
}

void MainFunctionSectionGenerator(TOutputLines &ALines, int ADepth)
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    if (TMainBlock *main = project->GetMainBlock()) {
        const int first = static_cast<int>(ALines.size());
        main->GenerateCode(ALines, LangName, ADepth, -1);
        // The line goes in after the first one the main block wrote, one level deeper. The size
        // test guarantees such a line exists, so the insert position is never past the end.
        if (IsRandomUsed() && ALines.size() > first)
            ALines.insert(first + 1, {Indent(ADepth + 1) + QStringLiteral("Randomize;"), main});
        GUnits.State = TUnitNotes::Code;
        NoteUnits(ALines, first);
        // Must follow the scan above; the units noted in the functions section are still in the
        // list and are added along with those of the main block.
        CompleteLibSection();
        return;
    }
    // A unit: the bodies of the functions whose headers the interface lists.
    ALines.append({QStringLiteral("implementation"), nullptr});
    ALines.append({QString(), nullptr});
    // Passing false asks for the bodies this time, and this call also scans them for units.
    UserFunctionsSectionGenerator(ALines, false);
    CompleteLibSection();
    ALines.append({QStringLiteral("end."), nullptr});
    ALines.append({QString(), nullptr});
}

bool SkipFuncBodyGen()
{
    TProject *project = TProject::Instance();
    // With no project at all the answer is false, so bodies are not skipped.
    return project && !project->GetMainBlock();
}

int GetConstantType(const QString &AValue, QString &AGenericType)
{
    // Left empty for every value; the result is given by the returned id alone.
    AGenericType.clear();
    if (AValue.isEmpty())
        return -2;
    // The integer test comes before the float test, so a value that passed both would be typed as
    // integer.
    if (IsIntegerLiteral(AValue))
        return GTypes.Integer;
    const TLangDefinition *lang = PascalLang();
    if (IsFloatLiteral(AValue, lang ? lang->DecimalSeparator : QLatin1Char('.')))
        return GTypes.Real;
    if (IsBoolLiteral(AValue))
        return GTypes.Boolean;
    // Length includes the quotes: 'a' has three characters and is a char, while 'ab' and the empty
    // '' are strings. A lone apostrophe fails the size test.
    if (AValue.size() > 1 && AValue.startsWith(QLatin1Char('\'')) &&
        AValue.endsWith(QLatin1Char('\'')))
        return AValue.size() == 3 ? GTypes.Char : GTypes.String;
    // Without a definition "nil" is matched in any case.
    const bool caseSensitive = lang && lang->CaseSensitiveSyntax;
    if (AValue.compare(QLatin1String("nil"),
                       caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
        return 99;
    return -2;
}

bool IsPointerType(const QString &ATypeName)
{
    // A caret alone names no type, hence the size test.
    return ATypeName.size() > 1 && ATypeName.startsWith(QLatin1Char('^'));
}

QString GetOriginalType(const QString &ATypeName)
{
    // Takes off one level only: "^^integer" becomes "^integer".
    return IsPointerType(ATypeName) ? ATypeName.mid(1) : ATypeName;
}

// Works one way: a char place does not take a string. The last test keeps two missing types, both
// -2, from counting as a match.
bool AreTypesCompatible(int AType1, int AType2)
{
    // Beyond the general rules: a string place takes a char value.
    return AType1 == GTypes.String && AType2 == GTypes.Char && GTypes.String >= 0;
}

bool Parse(const QString &AText, TYYMode AParserMode)
{
    const TLangDefinition *lang = PascalLang();
    auto *parser = lang ? dynamic_cast<TPascalParser *>(lang->Parser.get()) : nullptr;
    // Without a Pascal parser there is nothing to check against, so every text is accepted.
    if (!parser)
        return true;
    // Cleared first so that the parser's flag speaks for this text alone.
    parser->ClearRandomUsed();
    const bool result = parser->Parse(AText, AParserMode);
    // The shared flag is only raised here, never lowered, so one call of random among many
    // statements is enough; it is raised even if the text fails the check.
    if (parser->IsRandomUsed())
        SetRandomUsed(true);
    return result;
}

} // namespace PascalGenerator
