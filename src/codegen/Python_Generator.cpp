#include "codegen/Python_Generator.h"

#include "lang/LangDefinition.h"
#include "lang/Highlighters.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QRegularExpression>

namespace {

// The "Python 3" definition found at start-up.
TLangDefinition *GLang = nullptr;

const QString PythonHighlighterName = QStringLiteral("SynPythonSyn1");

bool Matches(const char *APattern, const QString &AText)
{
    return QRegularExpression(QString::fromLatin1(APattern)).match(AText).hasMatch();
}

bool IsIntLiteral(const QString &AText)
{
    return Matches("^[+-]?(0|[1-9][0-9]*)$", AText);
}

bool IsRealLiteral(const QString &AText)
{
    return Matches("^[+-]?([0-9]+\\.[0-9]*|\\.[0-9]+|[0-9]+(\\.[0-9]*)?[eE][+-]?[0-9]+)$", AText);
}

bool IsTextLiteral(const QString &AText)
{
    return Matches("^(\"[^\"\\\\]*\"|'[^'\\\\]*')$", AText);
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
            if (dataType->Kind() == dtInt)
                return tpInt;
            if (dataType->Kind() == dtReal)
                return tpReal;
            return tpOther;
        }
    }
    return tpOther;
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
    // A whole number given to a real keeps the real type it had through float().
    if (kind == tpReal && IsIntLiteral(AInitValue))
        return AInitValue + QStringLiteral(".0");
    return ATypeName.isEmpty() ? AInitValue
                               : ATypeName + QLatin1Char('(') + AInitValue + QLatin1Char(')');
}

// A size as the factor of a list repetition: bracketed unless it is a single name or number.
QString Factor(const QString &ASize)
{
    return Matches("^[A-Za-z0-9_.]+$", ASize) ? ASize : QLatin1Char('(') + ASize + QLatin1Char(')');
}

bool OpensBody(const QString &ACode)
{
    return ACode.endsWith(QLatin1Char(':')) &&
           Matches("^(if|elif|else|while|for|def|class|try|except|finally|with)\\b", ACode);
}

qsizetype IndentOf(const QString &ALine)
{
    qsizetype count = 0;
    while (count < ALine.size() && ALine[count].isSpace())
        ++count;
    return count;
}

} // namespace

namespace PythonGenerator {

void Attach()
{
    GLang = GInfra ? GInfra->GetLangDefinition(QStringLiteral("Python 3")) : nullptr;
    if (!GLang)
        return;
    GLang->Hooks.SetHLighterAttrs = SetHLighterAttrs;
    GLang->Hooks.GetDeclarationValue = GetDeclarationValue;
    GLang->Hooks.FillEmptyBodies = FillEmptyBodies;
    // A record without fields would leave its __init__ empty.
    GLang->Hooks.UserDataTypeGenerator = [](TOutputLines &ALines, TUserDataType *ADataType) {
        const TLangDefinition *templateLang = GInfra->TemplateLang();
        if (!templateLang || !templateLang->Hooks.UserDataTypeGenerator)
            return;
        const int first = static_cast<int>(ALines.size());
        templateLang->Hooks.UserDataTypeGenerator(ALines, ADataType);
        FillEmptyBodies(ALines, first);
    };
}

QString GetDeclarationValue(const QString &ATypeName, const QString &AInitValue,
                            const QStringList &ADimensions)
{
    const QString type = ATypeName.trimmed();
    QString value = ScalarValue(type, AInitValue.trimmed());
    bool shared = IsPlainLiteral(value);
    for (qsizetype i = ADimensions.size() - 1; i >= 0; --i) {
        const QString size = ADimensions[i].trimmed();
        if (shared)
            value = QLatin1Char('[') + value + QStringLiteral("] * ") + Factor(size);
        else
            value = QLatin1Char('[') + value + QStringLiteral(" for _ in range(") + size +
                    QStringLiteral(")]");
        shared = false;
    }
    return value;
}

void FillEmptyBodies(TOutputLines &ALines, int AFromLine)
{
    const QString tripleQuote = QStringLiteral("\"\"\"");
    bool inText = false;
    for (qsizetype i = qMax(0, AFromLine); i < ALines.size(); ++i) {
        const QString text = ALines[i].Text;
        const bool wasInText = inText;
        if (text.count(tripleQuote) % 2 == 1)
            inText = !inText;
        if (wasInText || !OpensBody(text.trimmed()))
            continue;
        const qsizetype indent = IndentOf(text);
        qsizetype next = i + 1;
        while (next < ALines.size() && ALines[next].Text.trimmed().isEmpty())
            ++next;
        if (next < ALines.size() && IndentOf(ALines[next].Text) > indent)
            continue;
        ALines.insert(i + 1,
                      {text.left(indent) + GSettings->IndentString(1) + QStringLiteral("pass"),
                       ALines[i].Obj});
    }
}

void SetHLighterAttrs()
{
    if (!GLang || !GLang->HighLighter || GLang->HighLighterVarName != PythonHighlighterName)
        return;
    Highlighters::ApplyColours(GLang->HighLighter);
}

} // namespace PythonGenerator
