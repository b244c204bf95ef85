/*
 * Holds the checks on identifiers, array sizes and types as replaceable functions, each starting
 * with a default that consults the current language, the project or both. Callers go through the
 * function slots, so a replacement takes effect at the next call, and Restore puts the defaults
 * back. The two code editor slots have no default and start empty.
 */
#include "project/DeclareChecks.h"

#include "lang/LangDefinition.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "services/Infrastructure.h"

#include <QComboBox>

std::function<int(const QString &)> TDeclareChecks::ValidateId = TDeclareChecks::DefaultValidateId;
std::function<int(const QString &)> TDeclareChecks::ValidateConstId =
    TDeclareChecks::DefaultValidateConstId;
std::function<bool(const QString &)> TDeclareChecks::ParseVarSize =
    TDeclareChecks::DefaultParseVarSize;
std::function<int(const QString &)> TDeclareChecks::GetDimensionCount =
    TDeclareChecks::DefaultGetDimensionCount;
std::function<QStringList(const QString &)> TDeclareChecks::GetDimensions =
    TDeclareChecks::DefaultGetDimensions;
std::function<int(const QString &)> TDeclareChecks::GetType = TDeclareChecks::DefaultGetType;
std::function<bool(int, int)> TDeclareChecks::AreTypesCompatible =
    TDeclareChecks::DefaultAreTypesCompatible;
std::function<void(QObject *)> TDeclareChecks::UpdateCodeEditor;
std::function<void(QObject *)> TDeclareChecks::SelectCodeOf;

void TDeclareChecks::Restore()
{
    ValidateId = DefaultValidateId;
    ValidateConstId = DefaultValidateConstId;
    ParseVarSize = DefaultParseVarSize;
    GetDimensionCount = DefaultGetDimensionCount;
    GetDimensions = DefaultGetDimensions;
    GetType = DefaultGetType;
    AreTypesCompatible = DefaultAreTypesCompatible;
    UpdateCodeEditor = nullptr;
    SelectCodeOf = nullptr;
}

// Answers 1 for a usable name, -6 for a malformed one and -8 for a keyword. "_a1" has a valid
// form, while "1a" gives -6 because a digit may not come first.
int TDeclareChecks::DefaultValidateId(const QString &AId)
{
    if (AId.isEmpty())
        return -6;
    for (qsizetype i = 0; i < AId.size(); ++i) {
        const QChar c = AId[i];
        const bool letter = c.isLetter() || c == QLatin1Char('_');
        if (i == 0 ? !letter : !(letter || c.isDigit()))
            return -6;
    }
    if (GInfra && GInfra->CurrentLang()->KeyWords.Contains(AId))
        return -8;
    return 1;
}

int TDeclareChecks::DefaultValidateConstId(const QString &AId)
{
    // Goes through the slot rather than DefaultValidateId, so a replaced identifier check governs
    // constants too.
    const int result = ValidateId(AId);
    const QString specChars = GInfra ? GInfra->CurrentLang()->ConstIDSpecChars : QString();
    // A malformed name alone gets a second chance with the language's special characters; a
    // keyword stays refused with -8. With "$" among those characters, "$max" turns from -6 into 1.
    if (result != -6 || specChars.isEmpty() || AId.trimmed().isEmpty())
        return result;
    for (const QChar c : AId) {
        const bool ascii = c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
        if (!ascii && !specChars.contains(c))
            return -6;
    }
    return 1;
}

bool TDeclareChecks::DefaultParseVarSize(const QString &ASize)
{
    if (ASize.isEmpty())
        return true;
    // This looks at the first character alone, so "0", "010" and "-3" are all refused before the
    // expression is examined.
    if (ASize.startsWith(QLatin1Char('0')) || ASize.startsWith(QLatin1Char('-')))
        return false;
    // A name stands for a global constant whose value is a whole number.
    const auto isIntConst = [](const QString &AName) {
        TProject *project = TProject::Instance();
        TConstDeclareList *consts = project ? project->GlobalConsts() : nullptr;
        if (!consts)
            return false;
        bool isNumber = false;
        // The value is read as a decimal whole number, so a constant of "10" can serve as a size
        // but "1.5" cannot.
        consts->GetValue(AName).trimmed().toLongLong(&isNumber);
        return isNumber;
    };
    return SizeSyntax::IsSizeExpression(ASize, isIntConst);
}

namespace {

bool AllowUnboundedArrays()
{
    return GInfra && GInfra->CurrentLang()->AllowUnboundedArrays;
}

} // namespace

int TDeclareChecks::DefaultGetDimensionCount(const QString &ASize)
{
    return SizeSyntax::DimensionCount(ASize, AllowUnboundedArrays());
}

QStringList TDeclareChecks::DefaultGetDimensions(const QString &ASize)
{
    return SizeSyntax::Dimensions(ASize, AllowUnboundedArrays());
}

// Native types are searched first and answer their index in the language's list. Other names get
// their position in the variable list's type selector, so the numbers hold only as long as those
// lists keep their order. An unknown name gives -2.
int TDeclareChecks::DefaultGetType(const QString &ATypeName)
{
    if (GInfra) {
        const std::vector<TNativeDataType> &types = GInfra->CurrentLang()->NativeDataTypes;
        for (size_t i = 0; i < types.size(); ++i) {
            if (TInfra::SameStrings(types[i].Name, ATypeName))
                return static_cast<int>(i);
        }
    }
    TProject *project = TProject::Instance();
    TVarDeclareList *vars = project ? project->GlobalVars() : nullptr;
    if (!vars)
        return -2;
    for (int i = 0; i < vars->cbType->count(); ++i) {
        if (vars->cbType->itemText(i).compare(ATypeName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -2;
}

bool TDeclareChecks::DefaultAreTypesCompatible(int AType1, int AType2)
{
    // Equal numbers match before any lookup, even without a project.
    if (AType1 == AType2)
        return true;
    TProject *project = TProject::Instance();
    if (!project)
        return false;
    const auto in = [](const TTypesSet &ASet, int AType) {
        // The range test comes before the cast, which would turn a negative type such as -2 into a
        // huge index.
        return AType >= 0 && AType <= 255 && ASet.test(static_cast<size_t>(AType));
    };
    const bool real1 = in(project->RealTypesSet(), AType1);
    const bool int1 = in(project->IntegerTypesSet(), AType1);
    // The order of the arguments matters: a real AType1 accepts an integer AType2, but an integer
    // AType1 with a real AType2 matches no rule here and is left to the language's hook.
    if ((real1 && in(project->RealTypesSet(), AType2)) ||
        (real1 && in(project->IntegerTypesSet(), AType2)) ||
        (int1 && in(project->IntegerTypesSet(), AType2)) ||
        (in(project->BoolTypesSet(), AType1) && in(project->BoolTypesSet(), AType2)) ||
        (in(project->StringTypesSet(), AType1) && in(project->StringTypesSet(), AType2)) ||
        (AType2 == 99 && in(project->PointerTypesSet(), AType1)))
        return true;
    // The hook is asked last, so it can allow further pairs but cannot forbid one accepted above.
    if (GInfra && GInfra->CurrentLang()->Hooks.AreTypesCompatible)
        return GInfra->CurrentLang()->Hooks.AreTypesCompatible(AType1, AType2);
    return false;
}

void UpdateCodeEditor(QObject *AObject)
{
    // Calling an empty std::function throws, and this slot is empty until one is assigned and
    // again after Restore.
    if (TDeclareChecks::UpdateCodeEditor)
        TDeclareChecks::UpdateCodeEditor(AObject);
}
