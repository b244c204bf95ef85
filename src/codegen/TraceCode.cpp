/*
 * Puts trace points into the generated lines of the open project's program. Instrument picks the
 * language's dialect, lets it prepare a copy of the lines, notes the first and last line of each
 * block, and then copies the lines once, adding statements that the dialect words. The object a
 * line carries ties it to its block, and the block's topmost parent to its routine; lines with no
 * routine pass through as they are. AddPrologue must run before the first Entry or Step, since the
 * Java and Pascal dialects gather there the variables a step names, and Finish comes last because
 * it works on the whole traced program.
 */
#include "codegen/TraceCode.h"

#include "codegen/TraceDialect.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Main_Block.h"
#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"
#include "project/Project.h"
#include "project/UserFunction.h"
#include "services/Settings.h"

#include <QHash>
#include <QSet>

namespace TraceCode {

namespace {

// The built-in trace points of the language named ALangName, or those its definition
// describes (kept in AOwn).
const TDialect *DialectOf(const QString &ALangName, std::unique_ptr<TDialect> &AOwn)
{
    if (ALangName == QLatin1String("Python 3"))
        return PythonDialect();
    if (ALangName == QLatin1String("ANSI C"))
        return CDialect();
    if (ALangName == QLatin1String("Java"))
        return JavaDialect();
    if (ALangName == QLatin1String("Pascal"))
        return PascalDialect();
    // AOwn keeps a dialect built from a definition alive, so the caller must hold it for as long
    // as it uses the returned pointer.
    const TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(ALangName) : nullptr;
    if (lang)
        AOwn = TemplateDialect(*lang);
    return AOwn.get();
}

QList<TRoutine> ProjectRoutines(const TProject &AProject)
{
    QList<TRoutine> routines;
    if (TMainBlock *main = AProject.GetMainBlock())
        routines.append({QStringLiteral("main"), main, nullptr, 0});
    for (TUserFunction *function : AProject.GetUserFunctions()) {
        // Index equals the routine's place in the list, and dialects look up its variables by it;
        // a function left out takes no number. With main first, the first function kept gets 1.
        if (function->Header() && function->Body() && !function->GetName().trimmed().isEmpty())
            routines.append({function->GetName().trimmed(), function->Body(), function->Header(),
                             static_cast<int>(routines.size())});
    }
    return routines;
}

// Where each block's code starts and ends in the lines.
struct TSpan
{
    qsizetype First = -1;
    qsizetype Last = -1;
};

bool StepsBeforeFirstLine(TBlockType AType)
{
    switch (AType) {
    case blInstr:
    case blMultiInstr:
    case blInput:
    case blOutput:
    case blFuncCall:
    case blReturn:
    case blIf:
    case blIfElse:
    case blCase:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CanTrace(const QString &ALangName)
{
    std::unique_ptr<TDialect> own;
    return DialectOf(ALangName, own) != nullptr;
}

TOutputLines Instrument(const TOutputLines &AProgram, const QString &ALangName)
{
    std::unique_ptr<TDialect> own;
    const TDialect *dialect = DialectOf(ALangName, own);
    TProject *project = TProject::Instance();
    if (!dialect || !project)
        return {};
    const QList<TRoutine> routines = ProjectRoutines(*project);
    TOutputLines program = AProgram;
    // Prepare may change the lines, so the spans below are taken from what it leaves.
    dialect->Prepare(program, routines);
    QHash<const TBlock *, const TRoutine *> routineOfBody;
    for (const TRoutine &routine : routines)
        routineOfBody.insert(routine.Body, &routine);

    QHash<const TBlock *, TSpan> spans;
    for (qsizetype i = 0; i < program.size(); ++i) {
        const auto *block = qobject_cast<const TBlock *>(program[i].Obj);
        if (!block)
            continue;
        TSpan &span = spans[block];
        if (span.First < 0)
            span.First = i;
        span.Last = i;
    }
    auto routineOf = [&routineOfBody](const TBlock *ABlock) -> const TRoutine * {
        const TBlock *top = ABlock->TopParentBlock() ? ABlock->TopParentBlock() : ABlock;
        return routineOfBody.value(top, nullptr);
    };

    TOutputLines result;
    dialect->AddPrologue(result, routines, project->GlobalVars());
    QSet<const TRoutine *> entered;
    QSet<const TBlock *> loopsOpened;
    for (qsizetype i = 0; i < program.size(); ++i) {
        TOutputLine line = program[i];
        const auto *block = qobject_cast<const TBlock *>(line.Obj);
        // Lines of the body block itself get no step; Entry records its id instead.
        const TRoutine *routine = block && block->BType() != blMain ? routineOf(block) : nullptr;
        if (!routine) {
            result.append(line);
            continue;
        }
        const QString indent = ExtractIndentString(line.Text);
        const TSpan span = spans.value(block);
        const int id = block->GetId();
        // The frame opens before the first line of a block inside the routine, so it stands ahead
        // of the routine's other steps.
        if (!entered.contains(routine)) {
            entered.insert(routine);
            result.append({indent + dialect->Entry(*routine, routine->Body->GetId()), line.Obj});
        }
        const TBlockType type = block->BType();
        if (StepsBeforeFirstLine(type) && i == span.First) {
            const QString step = dialect->Step(*routine, id);
            result.append(
                {indent + (type == blInput ? dialect->WithRecordsWritten(step) : step), line.Obj});
        } else if ((type == blWhile && i == span.First) || (type == blRepeat && i == span.Last)) {
            const QString wrapped = dialect->WrapCondition(line.Text, *routine, id);
            if (wrapped.isEmpty())
                result.append({indent + dialect->Step(*routine, id), line.Obj});
            else
                line.Text = wrapped;
        } else if (type == blFor && !loopsOpened.contains(block) && dialect->OpensBody(line.Text)) {
            // Remembering the block keeps a later line that also looks like an opening from
            // getting a second step.
            loopsOpened.insert(block);
            result.append(line);
            QString bodyIndent = indent + GSettings->IndentString(1);
            // The step takes the indent of the next line when that is deeper, which matters where
            // indentation is syntax; otherwise it goes one level in.
            if (i + 1 < program.size()) {
                const QString next = ExtractIndentString(program[i + 1].Text);
                if (next.size() > indent.size())
                    bodyIndent = next;
            }
            result.append({bodyIndent + dialect->Step(*routine, id), line.Obj});
            continue;
        }
        result.append(line);
    }
    dialect->AddEpilogue(result);
    dialect->Finish(result, routines);
    return result;
}

} // namespace TraceCode
