#include "codegen/Python_Generator.h"

#include "codegen/CalledLibraries.h"
#include "codegen/Template_Generator.h"
#include "flowchart/Main_Block.h"
#include "lang/LangDefinition.h"
#include "lang/Highlighters.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The "Python 3" definition found at start-up.
TLangDefinition *GLang = nullptr;

const QString PythonHighlighterName = QStringLiteral("SynPythonSyn1");

// The patterns are built once: building one costs far more than matching it, and the body
// check runs for every line of a program.
bool Matches(const QRegularExpression &APattern, const QString &AText)
{
    return APattern.match(AText).hasMatch();
}

bool IsIntLiteral(const QString &AText)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(0|[1-9][0-9]*)$"));
    return Matches(pattern, AText);
}

bool IsRealLiteral(const QString &AText)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?([0-9]+\\.[0-9]*|\\.[0-9]+|[0-9]+(\\.[0-9]*)?[eE][+-]?[0-9]+)$"));
    return Matches(pattern, AText);
}

bool IsTextLiteral(const QString &AText)
{
    static const QRegularExpression pattern(QStringLiteral("^(\"[^\"\\\\]*\"|'[^'\\\\]*')$"));
    return Matches(pattern, AText);
}

// A value that may be shared by every element of a list: it cannot be changed in place.
bool IsPlainLiteral(const QString &AText)
{
    return IsIntLiteral(AText) || IsRealLiteral(AText) || IsTextLiteral(AText) ||
           AText == QLatin1String("True") || AText == QLatin1String("False");
}

// The kind of a type name: one of the definition's native types, or a data type of the project
// (its integer and real kinds given as tpInt and tpReal, every other kind as tpOther).
TDataTypeKind KindOf(const QString &ATypeName)
{
    if (GLang) {
        const int native = GLang->NativeTypeId(ATypeName);
        if (native >= 0 && native < static_cast<int>(GLang->NativeDataTypes.size()))
            return GLang->NativeDataTypes[static_cast<size_t>(native)].Kind;
    }
    if (TProject *project = TProject::Instance()) {
        for (const TUserDataType *dataType : project->GetUserDataTypes()) {
            if (dataType->GetName() != ATypeName)
                continue;
            if (dataType->Kind() == dtEnum)
                return tpEnum;
            if (dataType->Kind() == dtInt)
                return tpInt;
            if (dataType->Kind() == dtReal)
                return tpReal;
            return tpOther;
        }
    }
    return tpOther;
}

// The first member of an enumeration class ("Color.RED"); the class of no value when it has none.
QString FirstEnumValue(const QString &ATypeName)
{
    TProject *project = TProject::Instance();
    const TUserDataType *dataType = project ? project->GetUserDataType(ATypeName) : nullptr;
    const QList<TElementRow> values = dataType ? dataType->Rows() : QList<TElementRow>();
    if (values.isEmpty() || values.first().Name.trimmed().isEmpty())
        return ATypeName + QStringLiteral("()");
    return ATypeName + QLatin1Char('.') + values.first().Name.trimmed();
}

QString ScalarValue(const QString &ATypeName, const QString &AInitValue)
{
    const TDataTypeKind kind = KindOf(ATypeName);
    if (AInitValue.isEmpty()) {
        switch (kind) {
        case tpInt:
            return QStringLiteral("0");
        case tpReal:
            return QStringLiteral("0.0");
        case tpString:
            return QStringLiteral("''");
        case tpBool:
            return QStringLiteral("False");
        default:
            break;
        }
        if (kind == tpEnum)
            return FirstEnumValue(ATypeName);
        if (ATypeName == QLatin1String("list"))
            return QStringLiteral("[]");
        if (ATypeName == QLatin1String("dict"))
            return QStringLiteral("{}");
        return ATypeName.isEmpty() ? QStringLiteral("None") : ATypeName + QStringLiteral("()");
    }
    const bool literalOfType = (kind == tpInt && IsIntLiteral(AInitValue)) ||
                               (kind == tpReal && IsRealLiteral(AInitValue)) ||
                               (kind == tpString && IsTextLiteral(AInitValue)) ||
                               (kind == tpBool && (AInitValue == QLatin1String("True") ||
                                                   AInitValue == QLatin1String("False")));
    if (literalOfType)
        return AInitValue;
    // A value of the enumeration named alone ("GREEN") is the member of its class.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (kind == tpEnum && Matches(name, AInitValue))
        return ATypeName + QLatin1Char('.') + AInitValue;
    // A whole number given to a real keeps the real type it had through float().
    if (kind == tpReal && IsIntLiteral(AInitValue))
        return AInitValue + QStringLiteral(".0");
    return ATypeName.isEmpty() ? AInitValue
                               : ATypeName + QLatin1Char('(') + AInitValue + QLatin1Char(')');
}

// A size as the factor of a list repetition: bracketed unless it is a single name or number.
QString Factor(const QString &ASize)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.]+$"));
    return Matches(plain, ASize) ? ASize : QLatin1Char('(') + ASize + QLatin1Char(')');
}

bool OpensBody(const QString &ACode)
{
    static const QRegularExpression opening(
        QStringLiteral("^(if|elif|else|while|for|def|class|try|except|finally|with)\\b"));
    return ACode.endsWith(QLatin1Char(':')) && Matches(opening, ACode);
}

qsizetype IndentOf(const QString &ALine)
{
    // Counts characters, so a tab weighs as much as a single blank.
    qsizetype count = 0;
    while (count < ALine.size() && ALine[count].isSpace())
        ++count;
    return count;
}

// The module the program's own way of ending calls into ("sys" of "sys.exit()"), when the main
// flowchart ends the program early with an empty return; empty otherwise.
QString ProgramExitModule()
{
    TProject *project = TProject::Instance();
    TMainBlock *main = project ? project->GetMainBlock() : nullptr;
    const qsizetype dot = GLang ? GLang->ProgramReturnTemplate.indexOf(QLatin1Char('.')) : -1;
    if (!main || dot <= 0)
        return QString();
    QList<TBlock *> pending = main->GetAllBlocks();
    while (!pending.isEmpty()) {
        const TBlock *block = pending.takeLast();
        if (block->IsStruckOut())
            continue;
        if (block->BType() == blReturn && block->BlockText().trimmed().isEmpty())
            return GLang->ProgramReturnTemplate.left(dot).trimmed();
        if (const auto *group = qobject_cast<const TGroupBlock *>(block))
            pending += group->GetAllBlocks();
    }
    return QString();
}

// An enumeration the program declares: named, and not left out as external.
bool IsWrittenEnum(const TUserDataType *ADataType)
{
    return ADataType->Kind() == dtEnum && !ADataType->GetName().isEmpty() &&
           (ADataType->ExternalState() != Qt::Checked ||
            (GLang && GLang->CodeIncludeExternDataType));
}

} // namespace

namespace PythonGenerator {

// The modules the program imports: those the project names, and those its enumerations and
// its way of ending need.
QList<TLibraryEntry> ProgramLibraries();

void Attach()
{
    GLang = GInfra ? GInfra->GetLangDefinition(QStringLiteral("Python 3")) : nullptr;
    if (!GLang)
        return;
    GLang->Hooks.SetHLighterAttrs = SetHLighterAttrs;
    GLang->Hooks.GetDeclarationValue = GetDeclarationValue;
    GLang->Hooks.FillEmptyBodies = FillEmptyBodies;
    GLang->Hooks.LibSectionGenerator = LibSectionGenerator;
    GLang->Hooks.CompleteLibSection = CompleteLibSection;
    // A record without fields would leave its __init__ empty.
    GLang->Hooks.UserDataTypeGenerator = UserDataTypeGenerator;
    GLang->Hooks.UserDataTypesSectionGenerator = UserDataTypesSectionGenerator;
    GLang->Hooks.UserFunctionsSectionGenerator = UserFunctionsSectionGenerator;
}

void UserDataTypeGenerator(TOutputLines &ALines, TUserDataType *ADataType)
{
    const TLangDefinition *templateLang = GInfra->TemplateLang();
    if (!ADataType || !templateLang || !templateLang->Hooks.UserDataTypeGenerator)
        return;
    if (ADataType->Kind() == dtEnum) {
        if (IsWrittenEnum(ADataType)) {
            // Values count from 0, so that the first one is also the plain starting value.
            ALines.append({QStringLiteral("class ") + ADataType->GetName() +
                               QStringLiteral("(enum.IntEnum):"),
                           ADataType});
            int position = 0;
            for (const TElementRow &field : ADataType->Rows())
                ALines.append({GSettings->IndentString(1) + field.Name.trimmed() +
                                   QStringLiteral(" = ") + QString::number(position++),
                               ADataType});
            if (position == 0)
                ALines.append({GSettings->IndentString(1) + QStringLiteral("pass"), ADataType});
        }
        return;
    }
    // A record without fields would leave its __init__ empty.
    const int first = static_cast<int>(ALines.size());
    templateLang->Hooks.UserDataTypeGenerator(ALines, ADataType);
    FillEmptyBodies(ALines, first);
}

void UserDataTypesSectionGenerator(TOutputLines &ALines)
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    // Two blank lines around every class and function of the module.
    bool any = false;
    for (TUserDataType *dataType : project->GetUserDataTypes()) {
        TOutputLines typeLines;
        UserDataTypeGenerator(typeLines, dataType);
        if (typeLines.isEmpty())
            continue;
        ALines.append({QString(), nullptr});
        ALines.append({QString(), nullptr});
        ALines += typeLines;
        any = true;
    }
    if (any) {
        ALines.append({QString(), nullptr});
        ALines.append({QString(), nullptr});
    }
}

void UserFunctionsSectionGenerator(TOutputLines &ALines, bool ASkipBodyGen)
{
    const qsizetype first = ALines.size();
    TemplateGenerator::UserFunctionsSectionGenerator(ALines, ASkipBodyGen);
    if (ALines.size() > first) {
        ALines.append({QString(), nullptr});
        ALines.append({QString(), nullptr});
    }
}

void LibSectionGenerator(TOutputLines &ALines)
{
    TProject *project = TProject::Instance();
    if (!project)
        return;
    TemplateGenerator::LibSection(ALines, ProgramLibraries());
}

// The modules of the standard routines the code calls join those the program imports.
void CompleteLibSection(TOutputLines &ALibraries, const TOutputLines &ACode)
{
    if (!TProject::Instance() || !GLang)
        return;
    QList<TLibraryEntry> libraries = ProgramLibraries();
    if (!CalledLibraries::Complete(libraries, CalledLibraries::Find(*GLang, ACode)))
        return;
    ALibraries.clear();
    TemplateGenerator::LibSection(ALibraries, libraries);
}

QList<TLibraryEntry> ProgramLibraries()
{
    TProject *project = TProject::Instance();
    QList<TLibraryEntry> libraries = project->GetLibraryList();
    const auto &dataTypes = project->GetUserDataTypes();
    if (std::any_of(dataTypes.cbegin(), dataTypes.cend(), IsWrittenEnum))
        libraries.append({QStringLiteral("enum"), nullptr});
    const QString module = ProgramExitModule();
    if (!module.isEmpty() &&
        std::none_of(libraries.cbegin(), libraries.cend(),
                     [&module](const TLibraryEntry &AEntry) { return AEntry.Name == module; }))
        libraries.append({module, nullptr});
    return libraries;
}

QString GetDeclarationValue(const QString &ATypeName, const QString &AInitValue,
                            const QStringList &ADimensions)
{
    const QString type = ATypeName.trimmed();
    QString value = ScalarValue(type, AInitValue.trimmed());
    bool shared = IsPlainLiteral(value);
    // Runs from the last dimension to the first, which makes the first the outermost list: 0 with
    // sizes 3 and 4 gives "[0] * 4", then "[[0] * 4 for _ in range(3)]".
    for (qsizetype i = ADimensions.size() - 1; i >= 0; --i) {
        const QString size = ADimensions[i].trimmed();
        if (shared)
            value = QLatin1Char('[') + value + QStringLiteral("] * ") + Factor(size);
        else
            value = QLatin1Char('[') + value + QStringLiteral(" for _ in range(") + size +
                    QStringLiteral(")]");
        // From here on the value is itself a list. Repeating it with "*" would put the same list
        // object in each row, so outer levels use a comprehension that builds a new one.
        shared = false;
    }
    return value;
}

void FillEmptyBodies(TOutputLines &ALines, int AFromLine)
{
    const QString tripleQuote = QStringLiteral("\"\"\"");
    bool inText = false;
    // The lines after which a pass goes, found first and inserted in one pass at the end, so
    // that a program of many empty bodies is not moved once per body.
    QList<qsizetype> openers;
    qsizetype nextFilled = -1;
    const TOutputLines &lines = ALines;
    for (qsizetype i = qMax(0, AFromLine); i < lines.size(); ++i) {
        const QString &text = lines[i].Text;
        const bool wasInText = inText;
        if (text.count(tripleQuote) % 2 == 1)
            inText = !inText;
        if (wasInText || !OpensBody(text.trimmed()))
            continue;
        const qsizetype indent = IndentOf(text);
        // The first line with text after this one; found once for a run of blank lines.
        if (nextFilled <= i) {
            nextFilled = i + 1;
            while (nextFilled < lines.size() && lines[nextFilled].Text.trimmed().isEmpty())
                ++nextFilled;
        }
        if (nextFilled < lines.size() && IndentOf(lines[nextFilled].Text) > indent)
            continue;
        openers.append(i);
    }
    if (openers.isEmpty())
        return;
    TOutputLines filled;
    filled.reserve(lines.size() + openers.size());
    qsizetype from = 0;
    for (const qsizetype opener : openers) {
        for (; from <= opener; ++from)
            filled.append(lines[from]);
        const QString &text = lines[opener].Text;
        filled.append(
            {text.left(IndentOf(text)) + GSettings->IndentString(1) + QStringLiteral("pass"),
             lines[opener].Obj});
    }
    for (; from < lines.size(); ++from)
        filled.append(lines[from]);
    ALines = std::move(filled);
}

void SetHLighterAttrs()
{
    if (!GLang || !GLang->HighLighter || GLang->HighLighterVarName != PythonHighlighterName)
        return;
    Highlighters::ApplyColours(GLang->HighLighter);
}

} // namespace PythonGenerator
