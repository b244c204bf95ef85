#include "project/DeclareChecks.h"

#include "lang/LangDefinition.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "services/Infrastructure.h"

#include <QComboBox>

namespace SizeSyntax {

namespace {

QString WithoutBlanks(const QString &AText)
{
    QString result;
    result.reserve(AText.size());
    for (const QChar c : AText) {
        if (!c.isSpace())
            result += c;
    }
    return result;
}

// A recursive-descent reader of one dimension expression.
class TExpressionReader
{
public:
    TExpressionReader(const QString &AText, const std::function<bool(const QString &)> &AIsIntConst)
        : FText(AText)
        , FIsIntConst(AIsIntConst)
    {
    }

    bool Read()
    {
        Next();
        return Expression() && FToken.isEmpty() && FPos >= FText.size();
    }

private:
    void Next()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
        FToken.clear();
        FIsNumber = false;
        FIsName = false;
        if (FPos >= FText.size())
            return;
        const QChar c = FText[FPos];
        if (c.isDigit()) {
            while (FPos < FText.size() && FText[FPos].isDigit())
                FToken += FText[FPos++];
            FIsNumber = true;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (FPos < FText.size() &&
                   (FText[FPos].isLetterOrNumber() || FText[FPos] == QLatin1Char('_')))
                FToken += FText[FPos++];
            FIsName = true;
        } else {
            FToken = c;
            ++FPos;
        }
    }

    bool IsToken(const char *AText) const
    {
        return FToken.compare(QLatin1String(AText), Qt::CaseInsensitive) == 0;
    }

    bool Expression()
    {
        if (!Term())
            return false;
        while (IsToken("+") || IsToken("-")) {
            Next();
            if (!Term())
                return false;
        }
        return true;
    }

    bool Term()
    {
        if (!Factor())
            return false;
        while (IsToken("*") || IsToken("/") || IsToken("div") || IsToken("mod")) {
            Next();
            if (!Factor())
                return false;
        }
        return true;
    }

    bool Factor()
    {
        if (++FDepth > 64)
            return false;
        bool result = false;
        if (IsToken("+") || IsToken("-")) {
            Next();
            result = Factor();
        } else if (IsToken("(")) {
            Next();
            result = Expression() && IsToken(")");
            if (result)
                Next();
        } else if (FIsNumber) {
            Next();
            result = true;
        } else if (FIsName && !IsToken("div") && !IsToken("mod")) {
            result = FIsIntConst && FIsIntConst(FToken);
            Next();
        }
        --FDepth;
        return result;
    }

    const QString &FText;
    const std::function<bool(const QString &)> &FIsIntConst;
    qsizetype FPos = 0;
    QString FToken;
    bool FIsNumber = false;
    bool FIsName = false;
    int FDepth = 0;
};

} // namespace

int DimensionCount(const QString &ASize, bool AAllowUnbounded)
{
    const QString size = WithoutBlanks(ASize);
    if (size.isEmpty())
        return -1;
    if (!size.startsWith(QLatin1Char('[')))
        return size == QLatin1String("1") ? 0 : -1;
    if (!size.endsWith(QLatin1Char(']')))
        return -1;
    int count = 0;
    bool open = false;
    QChar previous;
    for (const QChar c : size) {
        if (c == QLatin1Char('[')) {
            if (open)
                return -1;
            open = true;
        } else if (c == QLatin1Char(']')) {
            if (!open)
                return -1;
            if (previous == QLatin1Char('[') && !AAllowUnbounded)
                return -1;
            open = false;
            ++count;
        }
        previous = c;
    }
    return count;
}

QStringList Dimensions(const QString &ASize, bool AAllowUnbounded)
{
    QStringList result;
    if (DimensionCount(ASize, AAllowUnbounded) <= 0)
        return result;
    QString current;
    for (const QChar c : WithoutBlanks(ASize)) {
        if (c == QLatin1Char(']')) {
            result.append(current);
            current.clear();
        } else if (c != QLatin1Char('[')) {
            current += c;
        }
    }
    return result;
}

bool IsUnboundedArray(const QString &ASize)
{
    return WithoutBlanks(ASize).startsWith(QLatin1String("[]"));
}

bool IsSizeExpression(const QString &AText, const std::function<bool(const QString &)> &AIsIntConst)
{
    return TExpressionReader(AText, AIsIntConst).Read();
}

} // namespace SizeSyntax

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
    const int result = ValidateId(AId);
    const QString specChars = GInfra ? GInfra->CurrentLang()->ConstIDSpecChars : QString();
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
    if (ASize.startsWith(QLatin1Char('0')) || ASize.startsWith(QLatin1Char('-')))
        return false;
    // A name stands for a global constant whose value is a whole number.
    const auto isIntConst = [](const QString &AName) {
        TProject *project = TProject::Instance();
        TConstDeclareList *consts = project ? project->GlobalConsts() : nullptr;
        if (!consts)
            return false;
        bool isNumber = false;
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
    if (AType1 == AType2)
        return true;
    TProject *project = TProject::Instance();
    if (!project)
        return false;
    const auto in = [](const TTypesSet &ASet, int AType) {
        return AType >= 0 && AType <= 255 && ASet.test(static_cast<size_t>(AType));
    };
    const bool real1 = in(project->RealTypesSet(), AType1);
    const bool int1 = in(project->IntegerTypesSet(), AType1);
    if ((real1 && in(project->RealTypesSet(), AType2)) ||
        (real1 && in(project->IntegerTypesSet(), AType2)) ||
        (int1 && in(project->IntegerTypesSet(), AType2)) ||
        (in(project->BoolTypesSet(), AType1) && in(project->BoolTypesSet(), AType2)) ||
        (in(project->StringTypesSet(), AType1) && in(project->StringTypesSet(), AType2)) ||
        (AType2 == 99 && in(project->PointerTypesSet(), AType1)))
        return true;
    if (GInfra && GInfra->CurrentLang()->Hooks.AreTypesCompatible)
        return GInfra->CurrentLang()->Hooks.AreTypesCompatible(AType1, AType2);
    return false;
}

void UpdateCodeEditor(QObject *AObject)
{
    if (TDeclareChecks::UpdateCodeEditor)
        TDeclareChecks::UpdateCodeEditor(AObject);
}
