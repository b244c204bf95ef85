// The template language's description hooks: the one-line texts of functions and data types
// (project tree, function menu, the label above a function body) and the description block a
// function window generates.
#include "codegen/Template_Generator.h"

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Dereferences the selected language without a check, so the functions below need one to be
// selected before they run.
const TLangDefinition &CurrentLang()
{
    return *GInfra->CurrentLang();
}

// The parameter list of a function's one-line description.
QString ParameterList(const TUserFunctionHeader *AHeader, bool AFullParams)
{
    // Two or more parameters shrink to "..." unless the full list is asked for, while a single one
    // is written out in both cases. A table "a" of type "int" gives "int[ ] a", a plain one "int
    // a".
    const QList<TElementRow> parameters = AHeader->Rows();
    if (parameters.size() >= 2 && !AFullParams)
        return QStringLiteral("...");
    QStringList entries;
    for (const TElementRow &parameter : parameters) {
        const QString gap = parameter.Table ? QStringLiteral("[ ] ") : QStringLiteral(" ");
        entries << parameter.Type + gap + parameter.Name.trimmed();
    }
    return entries.join(QStringLiteral(", "));
}

} // namespace

namespace TemplateGenerator {

QString GetUserFuncDesc(TUserFunctionHeader *AHeader, bool AFullParams, bool AIncludeDesc)
{
    if (!AHeader)
        return QString();
    const TLangDefinition &lang = CurrentLang();
    // The constructor test comes first, so a constructor gets its own label even if it also
    // reports a return type. An empty key means that the language has no such label, and the
    // description stays empty.
    const QString &key = AHeader->IsConstructor()   ? lang.ConstructorLabelKey
                         : AHeader->HasReturnType() ? lang.FunctionLabelKey
                                                    : lang.ProcedureLabelKey;
    if (key.isEmpty())
        return QString();
    QString text = i18Manager->GetString(key);
    // "##" marks where the description starts: it becomes a line break when the description is
    // wanted and vanishes otherwise, which keeps the short form on one line.
    text.replace(QLatin1String("##"), AIncludeDesc ? QStringLiteral("\n") : QString());
    // Each value is put in once, so that a "%s" typed into a name or description stays.
    const QStringList values = {
        AHeader->GetName().trimmed(),
        ParameterList(AHeader, AFullParams),
        AHeader->ReturnType(),
        AIncludeDesc ? AHeader->Description() : QString(),
        AHeader->IsArrayType() ? lang.FunctionHeaderTypeArray : lang.FunctionHeaderTypeNotArray,
        AHeader->GetExternModifier(),
    };
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only "%s1" to "%s6" count as placeholders; a lone "%" or a "%s7" is copied as it stands.
        // "%s3" picks values[2], the return type.
        if (i + 2 < text.size() && text[i] == QLatin1Char('%') && text[i + 1] == QLatin1Char('s') &&
            text[i + 2] >= u'1' && text[i + 2] <= u'6') {
            result += values[text[i + 2].unicode() - u'1'];
            // Together with the loop's own step this passes all three characters of the
            // placeholder.
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

QString GetUserFuncHeaderDesc(TUserFunctionHeader *AHeader)
{
    const TLangDefinition &lang = CurrentLang();
    if (!AHeader || lang.FunctionHeaderDescTemplate.isEmpty())
        return QString();
    QString text = lang.FunctionHeaderDescTemplate;
    text.replace(QLatin1String("%s1"), AHeader->GetName().trimmed());
    text.replace(QLatin1String("%s2"), AHeader->ReturnType());
    TOutputLines lines = TextToLines(text);

    // The parameter lines are built apart from the template, because one "%s3" line has to give
    // way to any number of them. An empty mask or a function without parameters leaves the list
    // empty, and the "%s3" line is then deleted.
    TOutputLines parameterLines;
    if (!lang.FunctionHeaderDescParmMask.isEmpty()) {
        int position = 0;
        for (const TElementRow &parameter : AHeader->Rows()) {
            QString entry = lang.FunctionHeaderDescParmMask;
            entry.replace(QLatin1String("%s1"), parameter.Name.trimmed());
            entry.replace(QLatin1String("%s2"), parameter.Type);
            entry.replace(QLatin1String("%s3"), parameter.Default.trimmed());
            // Counts before use, so the first parameter is number 1.
            entry.replace(QLatin1String("%s4"), QString::number(++position));
            parameterLines += TextToLines(entry);
        }
    }
    if (parameterLines.isEmpty())
        DeleteLinesContaining(lines, QStringLiteral("%s3"));
    else
        InsertTemplateLines(lines, QStringLiteral("%s3"), parameterLines);

    // A constructor loses its "%s4" line even when a return type is set. For the others the mask
    // is copied first, as replace() changes the string it is called on.
    if (AHeader->IsConstructor() || !AHeader->HasReturnType())
        DeleteLinesContaining(lines, QStringLiteral("%s4"));
    else
        ReplaceInLines(lines, QStringLiteral("%s4"),
                       QString(lang.FunctionHeaderDescReturnMask)
                           .replace(QLatin1String("%s1"), AHeader->ReturnType()));
    QStringList texts;
    for (const TOutputLine &line : lines)
        texts << line.Text;
    return texts.join(QLatin1Char('\n'));
}

// Gives an empty text when the language has no type description. The "&" taken out of the kind's
// caption is Qt's mark for a shortcut letter, which would show up in plain text.
QString GetUserTypeDesc(TUserDataType *ADataType)
{
    const TLangDefinition &lang = CurrentLang();
    if (!ADataType || lang.UserTypeDesc.isEmpty())
        return QString();
    QString text = lang.UserTypeDesc;
    text.replace(QLatin1String("%s1"), ADataType->GetName());
    text.replace(QLatin1String("%s2"),
                 TUserDataType::KindCaption(ADataType->Kind()).remove(QLatin1Char('&')));
    return text;
}

} // namespace TemplateGenerator
