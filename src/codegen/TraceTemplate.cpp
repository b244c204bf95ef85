// Trace points of a language described only by its definition file: the definition's trace
// templates say how a step is written, and its prologue holds the code that writes records.
#include "codegen/TraceDialect.h"

#include "lang/LangDefinition.h"
#include "project/DeclareList.h"
#include "project/Element.h"
#include "project/UserFunction.h"

#include <QRegularExpression>
#include <QStringList>

namespace TraceCode {

namespace {

// ATemplate with each %s1..%s9 replaced by its argument in one pass (an argument's own text is
// never read for placeholders).
QString Fill(const QString &ATemplate, const QStringList &AArgs)
{
    QString result;
    result.reserve(ATemplate.size() + 32);
    for (qsizetype i = 0; i < ATemplate.size(); ++i) {
        // Anything else, such as %s0 or a lone percent sign at the end, is copied unchanged.
        if (ATemplate[i] == QLatin1Char('%') && i + 2 < ATemplate.size() &&
            ATemplate[i + 1] == QLatin1Char('s') && ATemplate[i + 2] >= QLatin1Char('1') &&
            ATemplate[i + 2] <= QLatin1Char('9')) {
            // Only one digit is read, so %s12 is the first argument followed by a 2. A number
            // beyond the arguments becomes empty text.
            const int index = ATemplate[i + 2].unicode() - '1';
            result += index < AArgs.size() ? AArgs[index] : QString();
            i += 2;
            continue;
        }
        result += ATemplate[i];
    }
    return result;
}

// Adds names not yet in ANames, in row order, so the list handed over first decides the position
// of a shared name.
void AddNames(const TVarDeclareList *AList, QStringList &ANames)
{
    if (!AList)
        return;
    for (int row = 0; row < AList->ItemCount(); ++row) {
        const QString name = AList->Cell(0, row).trimmed();
        if (!name.isEmpty() && !ANames.contains(name))
            ANames << name;
    }
}

void AppendText(TOutputLines &ALines, const QString &AText)
{
    // Splitting empty text would still yield one blank line.
    if (AText.isEmpty())
        return;
    for (const QString &line : AText.split(QLatin1Char('\n')))
        ALines.append({line, nullptr});
}

// AddPrologue must run before the steps are asked for: it stores each routine's variable text,
// which Format later picks by the routine's Index. Without it the steps come out with no
// variables.
class TTemplateDialect final : public TDialect
{
public:
    explicit TTemplateDialect(const TLangDefinition &ALang)
        : FLang(ALang)
    {
        // An empty pattern is left unset and tested for later, since an empty expression would
        // match every line.
        if (!ALang.TraceConditionPattern.isEmpty())
            FCondition.setPattern(ALang.TraceConditionPattern);
        if (!ALang.TraceBodyPattern.isEmpty())
            FBody.setPattern(ALang.TraceBodyPattern);
    }

    void AddPrologue(TOutputLines &ALines, const QList<TRoutine> &ARoutines,
                     TVarDeclareList *AGlobals) const override
    {
        AppendText(ALines, FLang.TracePrologue);
        const QString separator =
            FLang.TraceVarSeparator.isEmpty() ? QStringLiteral(", ") : FLang.TraceVarSeparator;
        // Drops the texts of an earlier run; left in place, they would shift the positions that
        // Index refers to.
        FVars.clear();
        for (const TRoutine &routine : ARoutines) {
            QStringList names;
            if (routine.Header) {
                for (const TParameter *parameter : routine.Header->GetParameters()) {
                    const QString name = parameter->Row().Name.trimmed();
                    if (!name.isEmpty() && !names.contains(name))
                        names << name;
                }
                AddNames(routine.Header->LocalVars(), names);
            }
            // Globals come after parameters and locals, so a global hidden by a local of the same
            // name is listed once.
            AddNames(AGlobals, names);
            QStringList vars;
            if (!FLang.TraceVar.isEmpty()) {
                for (const QString &name : names)
                    vars << Fill(FLang.TraceVar, {name});
            }
            // A routine without variables still adds an empty entry, which keeps positions in step
            // with ARoutines.
            FVars.append(vars.join(separator));
        }
    }

    void AddEpilogue(TOutputLines &ALines) const override
    {
        AppendText(ALines, FLang.TraceEpilogue);
    }

    QString Step(const TRoutine &ARoutine, int AId) const override
    {
        return Format(FLang.TraceStep, ARoutine, AId);
    }

    QString Entry(const TRoutine &ARoutine, int AId) const override
    {
        return Format(FLang.TraceEntry.isEmpty() ? FLang.TraceStep : FLang.TraceEntry, ARoutine,
                      AId);
    }

    // The pattern needs three groups: text before the condition, the condition, text after it.
    // "while (i < 3) {" may split into "while (", "i < 3" and ") {"; with the template "t(%s1) &&
    // (%s4)" and id 7 the result is "while (t(7) && (i < 3)) {". Text outside the groups is lost,
    // so they must cover the whole line.
    QString WrapCondition(const QString &ALine, const TRoutine &ARoutine, int AId) const override
    {
        if (FLang.TraceCondition.isEmpty() || !FCondition.isValid() ||
            FCondition.pattern().isEmpty())
            return {};
        const QRegularExpressionMatch match = FCondition.match(ALine);
        if (!match.hasMatch() || FCondition.captureCount() < 3)
            return {};
        return match.captured(1) + Format(FLang.TraceCondition, ARoutine, AId, match.captured(2)) +
               match.captured(3);
    }

    bool OpensBody(const QString &ALine) const override
    {
        // Without a usable pattern every line counts as opening a body.
        if (FBody.pattern().isEmpty() || !FBody.isValid())
            return true;
        return FBody.match(ALine).hasMatch();
    }

private:
    QString Format(const QString &ATemplate, const TRoutine &ARoutine, int AId,
                   const QString &ACondition = QString()) const
    {
        const QString vars = ARoutine.Index < FVars.size() ? FVars[ARoutine.Index] : QString();
        // This order fixes the placeholders: %s1 is the id, %s2 the routine's name, %s3 its
        // variables and %s4 the condition, which is empty except in WrapCondition.
        return Fill(ATemplate, {QString::number(AId), ARoutine.Name, vars, ACondition});
    }

    // Held by reference, so the definition must outlive the dialect.
    const TLangDefinition &FLang;
    QRegularExpression FCondition;
    QRegularExpression FBody;
    // Mutable because AddPrologue, const in the interface, fills it.
    mutable QStringList FVars;
};

} // namespace

std::unique_ptr<TDialect> TemplateDialect(const TLangDefinition &ALang)
{
    // Without a step template there is nothing to write, so the caller gets null and must check
    // for it.
    if (ALang.TraceStep.trimmed().isEmpty())
        return nullptr;
    return std::make_unique<TTemplateDialect>(ALang);
}

} // namespace TraceCode
