/*
 * Turns a project's problems into a flat list of findings, by two routes. CheckProject runs the
 * validators again over statement text and declarations, whatever the blocks currently show.
 * CountedProblems validates nothing: it reads the colours, hints and counts the blocks already
 * carry, so its list follows the project's totals. Both take the marked function and data type
 * tabs from TabProblems, and both visit the active flowcharts with the main program first.
 * PrintProjectCheck formats the first route's findings for standard output and turns them into a
 * status.
 */
#include "project/ProjectCheck.h"

#include "lang/LangDefinition.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareChecks.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "validation/PascalParser.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QString Text(const QString &AKey, const QVariantList &AArgs = {})
{
    // Without a localization manager the key itself becomes the message and the arguments are
    // dropped, so a finding still has text.
    return i18Manager ? i18Manager->GetFormattedString(AKey, AArgs) : AKey;
}

// A message on one line; the "ERROR: " or "WARNING: " a hint begins with is left out.
QString OneLine(QString AMessage)
{
    // The pair goes first; replaced singly, its two characters would leave two blanks.
    AMessage.replace(QLatin1String("\r\n"), QLatin1String(" "));
    AMessage.replace(QLatin1Char('\n'), QLatin1Char(' '));
    AMessage.replace(QLatin1Char('\r'), QLatin1Char(' '));
    for (const QLatin1String prefix : {QLatin1String("ERROR: "), QLatin1String("WARNING: ")}) {
        if (AMessage.startsWith(prefix))
            AMessage.remove(0, prefix.size());
    }
    return AMessage.trimmed();
}

// The id of the block or branch that holds the statement edit.
int StatementHolderId(const TBlock &ABlock, const QObject *AEdit)
{
    // Only this group's own branches are searched. An edit that is no branch's statement gets the
    // id of the block itself.
    if (const auto *group = qobject_cast<const TGroupBlock *>(&ABlock)) {
        for (const TBranch *branch : group->Branches()) {
            if (branch->Statement == AEdit)
                return branch->GetId();
        }
    }
    return ABlock.GetId();
}

// The active flowcharts, the main program's first.
QList<const TBlock *> Flowcharts(const TProject &AProject)
{
    QList<const TBlock *> result;
    const QList<TUserFunction *> functions = AProject.GetUserFunctions();
    // Two passes over one list: the main function first, then the others, each pass keeping the
    // order of GetUserFunctions.
    for (const bool main : {true, false}) {
        for (const TUserFunction *function : functions) {
            if (function->Active() && function->IsMain() == main && function->Body())
                result.append(function->Body());
        }
    }
    return result;
}

// A statement's hint on one line: the statement, then why it is marked ("i := 'x':
// Incompatible types: integer and char").
QString HintLine(const QString &AHint)
{
    QStringList parts;
    // The hint is split before OneLine sees it, since OneLine would turn the breaks into blanks
    // and leave nothing to join with ": ". It also strips the prefix from each line separately,
    // and blank lines are dropped so that no separator is doubled.
    for (QString line :
         QString(AHint).replace(QLatin1Char('\r'), QString()).split(QLatin1Char('\n'))) {
        line = OneLine(line);
        if (!line.isEmpty())
            parts.append(line);
    }
    return parts.join(QStringLiteral(": "));
}

// The marks a block counts itself, its inner blocks left out, with where they are. ACount is
// what the block counts with its inner blocks (each count goes through every block inside).
void BlockMarks(const TBlock &ABlock, const TErrWarnCount &ACount, QList<TCheckFinding> &AFindings)
{
    // Starts from the full count and loses what each inner block counts: a group counting 3
    // errors, with two inner blocks counting 1 each, keeps 1 of its own. The inner list must hold
    // direct children only, or deeper marks would be subtracted and reported twice.
    TErrWarnCount own = ACount;
    QList<TBlock *> inner;
    if (const auto *group = qobject_cast<const TGroupBlock *>(&ABlock))
        inner = group->GetAllBlocks();
    // Kept in step with the inner list by index, so the recursion below receives each count
    // instead of walking the same blocks again.
    QList<TErrWarnCount> innerCounts;
    innerCounts.reserve(inner.size());
    for (const TBlock *block : inner) {
        const TErrWarnCount count = block->CountErrWarn();
        innerCounts.append(count);
        own.ErrorCount -= count.ErrorCount;
        own.WarningCount -= count.WarningCount;
    }
    const QString id = QString::number(ABlock.GetId());
    // The own counts act as a budget: a coloured edit becomes a finding only while some count is
    // left. A block therefore never lists more marks than it counts, even if more of its edits are
    // coloured.
    const auto add = [&](const QString &AWhere, TColor AColor, const QString &AHint) {
        if (AColor == clRed && own.ErrorCount > 0) {
            --own.ErrorCount;
            AFindings.append(TCheckFinding{AWhere, true, HintLine(AHint)});
        } else if (AColor == clOlive && own.WarningCount > 0) {
            --own.WarningCount;
            AFindings.append(TCheckFinding{AWhere, false, HintLine(AHint)});
        }
    };
    if (const auto *multi = qobject_cast<const TMultiLineBlock *>(&ABlock))
        add(id, multi->MemoFontColor(), multi->MemoHint());
    for (TStatement *edit : ABlock.findChildren<TStatement *>(Qt::FindDirectChildrenOnly))
        add(QString::number(StatementHolderId(ABlock, edit)), edit->FontColor(), edit->Hint());
    // A mark counted by a rule of its own has no statement to name.
    for (; own.ErrorCount > 0; --own.ErrorCount)
        AFindings.append(TCheckFinding{id, true, QStringLiteral("marked as an error")});
    for (; own.WarningCount > 0; --own.WarningCount)
        AFindings.append(TCheckFinding{id, false, QStringLiteral("marked with a warning")});
    // Inner blocks come after the block's own marks, which gives the order from the outside in.
    for (qsizetype i = 0; i < inner.size(); ++i)
        BlockMarks(*inner[i], innerCounts[i], AFindings);
}

// A marked tab, one finding as it counts once: its name's verdict when that is the fault, and
// each row at fault.
void TabMarks(const TTabComponent &ATab, const QString &AKind, const QString &ARowKind,
              QList<TCheckFinding> &AFindings)
{
    const TColor color = ATab.TabColor();
    if (color != clRed && color != clOlive)
        return;
    const auto named = [](const QString &AName) {
        return AName.isEmpty() ? QStringLiteral("\"\"") : AName;
    };
    QStringList faults;
    const TColor nameColor = ATab.NameColor();
    if (nameColor == clRed || nameColor == clOlive)
        faults.append(OneLine(ATab.NameHint()));
    for (const TElementRow &row : ATab.Rows()) {
        const QString where =
            ARowKind + QLatin1Char(' ') + named(row.Name.trimmed()) + QStringLiteral(": ");
        // A row yields one fault at most: with a bad name, its size is not mentioned. A blank name
        // counts as a fault whatever its colour.
        if (row.NameColor == clRed || row.Name.trimmed().isEmpty())
            faults.append(where + OneLine(row.NameHint));
        else if (row.SizeRed)
            faults.append(where + OneLine(Text(QStringLiteral("BadSize"))));
    }
    // A tab can be marked though neither its name nor a row explains it; the name's hint then
    // stands in, so the marked tab is still reported.
    if (faults.isEmpty())
        faults.append(OneLine(ATab.NameHint()));
    // Severity follows the tab's colour, not the single faults. Two bad fields of a red type T
    // make one error, "type T", with the message "field a: ...; field b: ...".
    AFindings.append(
        TCheckFinding{AKind + QLatin1Char(' ') + named(ATab.GetExportFileName().trimmed()),
                      color == clRed, faults.join(QStringLiteral("; "))});
}

// Collects findings across calls: each public method appends to the same list and accepts null as
// nothing to check, so callers may pass optional bodies and lists straight in.
class TChecker
{
public:
    QList<TCheckFinding> Findings;

    // Walks depth first: the block, then each branch's blocks in order, each with everything
    // inside it before the next.
    void Flowchart(const TBlock *ABlock)
    {
        if (!ABlock)
            return;
        Block(*ABlock);
        if (const auto *group = qobject_cast<const TGroupBlock *>(ABlock)) {
            for (const TBranch *branch : group->Branches()) {
                for (const TBlock *block : branch->Blocks())
                    Flowchart(block);
            }
        }
    }

    void Declarations(const TDeclareList *AList)
    {
        if (!AList)
            return;
        // Decides both the validators and the columns: name in 0, then a constant's value in 1 or
        // a variable's size in 2. A list that is not of constants is read as variables.
        const bool constants = qobject_cast<const TConstDeclareList *>(AList) != nullptr;
        const QString kind = constants ? QStringLiteral("const ") : QStringLiteral("var ");
        const QString lang =
            GInfra && GInfra->CurrentLang() ? GInfra->CurrentLang()->Name() : QString();
        for (int row = 0; row < AList->ItemCount(); ++row) {
            const QString name = AList->Cell(0, row).trimmed();
            const QString where = kind + name;
            const int id = constants ? TDeclareChecks::ValidateConstId(name)
                                     : TDeclareChecks::ValidateId(name);
            // 1 is the only accepted result. -8 has its own message naming the identifier and the
            // language; other codes share one. The value or size is checked even after a bad name,
            // so one row can give two findings.
            if (id == -8)
                Add(where, true, Text(QStringLiteral("IncorrectIdKeyword"), {name, lang}));
            else if (id != 1)
                Add(where, true, Text(QStringLiteral("BadId")));
            if (constants)
                ConstantValue(where, AList->Cell(1, row).trimmed());
            else
                VariableSize(where, AList->Cell(2, row).trimmed());
        }
    }

private:
    void Add(const QString &AWhere, bool AError, const QString &AMessage)
    {
        Findings.append(TCheckFinding{AWhere, AError, OneLine(AMessage)});
    }

    // The id of the block or branch that holds the statement edit.
    static QString IdOf(const TBlock &ABlock, const QObject *AEdit)
    {
        return QString::number(StatementHolderId(ABlock, AEdit));
    }

    void Block(const TBlock &ABlock)
    {
        const QString id = QString::number(ABlock.GetId());
        // A block of several instructions is checked from its text alone; its edits are not
        // visited.
        if (const auto *multi = qobject_cast<const TMultiInstrBlock *>(&ABlock)) {
            Lines(id, *multi);
            return;
        }
        for (TStatement *edit : ABlock.findChildren<TStatement *>(Qt::FindDirectChildrenOnly)) {
            // An edit with no parser mode has no grammar to be checked against, so it is skipped
            // even when empty.
            if (edit->ParserMode() != yymUndefined)
                Statement(IdOf(ABlock, edit), edit);
        }
    }

    bool Valid(QObject *AEdit, const QString &AText, TYYMode AMode, QString &AMessage) const
    {
        // With no validator installed every text passes and the message stays untouched; empty
        // statements are still reported, as they never get here.
        return !TStatement::Validator || TStatement::Validator(AEdit, AText, AMode, AMessage);
    }

    void Statement(const QString &AId, TStatement *AEdit)
    {
        const QString text = AEdit->text().trimmed();
        const TYYMode mode = AEdit->ParserMode();
        if (!text.isEmpty()) {
            QString message;
            if (!Valid(AEdit, text, mode, message))
                Add(AId, true, message);
            return;
        }
        // What the block shows for an empty statement.
        switch (mode) {
        case yymCondition:
            Add(AId, true, Text(QStringLiteral("NoCExp"), {QString()}));
            break;
        case yymAssign:
            Add(AId, false, Text(QStringLiteral("NoInstr"), {QString()}));
            break;
        case yymFor:
            Add(AId, true, Text(QStringLiteral("IntReq")));
            break;
        case yymFuncCall:
            Add(AId, false, Text(QStringLiteral("NoFCall"), {QString()}));
            break;
        case yymCase:
            Add(AId, true, Text(QStringLiteral("NoCaseExp"), {QString()}));
            break;
        default:
            break;
        }
    }

    // Checked without making the block's memo.
    void Lines(const QString &AId, const TMultiInstrBlock &ABlock)
    {
        const QString text = ABlock.BlockText();
        // A wholly blank block gives one warning instead of a result for each line.
        if (text.trimmed().isEmpty()) {
            Add(AId, false, Text(QStringLiteral("NoInstr"), {QString()}));
            return;
        }
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            QString message;
            if (!Valid(ABlock.CheckedEdit(), lines[i].trimmed(), yymAssign, message))
                Add(AId, true, QStringLiteral("line %1: %2").arg(i + 1).arg(message));
        }
    }

    // The size of a variable, dimension by dimension, by the statement checker.
    void VariableSize(const QString &AWhere, const QString &ASize)
    {
        const int count = TDeclareChecks::GetDimensionCount(ASize);
        bool valid = count >= 0;
        for (const QString &dimension :
             valid ? TDeclareChecks::GetDimensions(ASize) : QStringList()) {
            // Stops at the first bad dimension, so that the parser's message read below belongs to
            // it and not to a later one.
            if (!TDeclareChecks::ParseVarSize(dimension)) {
                valid = false;
                break;
            }
        }
        if (valid)
            return;
        // The detail comes from the Pascal definition's parser, whatever the project's current
        // language is.
        const TLangDefinition *pascal =
            GInfra ? GInfra->GetLangDefinition(QStringLiteral("Pascal")) : nullptr;
        const auto *parser =
            pascal ? dynamic_cast<const TPascalParser *>(pascal->Parser.get()) : nullptr;
        QString message = Text(QStringLiteral("BadSize"));
        // With a negative count no dimension was parsed here, so a parser message would stem from
        // some earlier parse.
        if (count >= 0 && parser && !parser->GetErrMsg().isEmpty())
            message += QLatin1Char(' ') + parser->GetErrMsg();
        Add(AWhere, true, message);
    }

    void ConstantValue(const QString &AWhere, const QString &AValue)
    {
        const auto &constantType =
            GInfra ? GInfra->CurrentHook(&TLangHooks::GetConstantType) : nullptr;
        QString genericType;
        // Only -2 rejects the value; the type found is not used. A language without this hook has
        // its constant values left unchecked.
        if (constantType && constantType(AValue, genericType) == -2)
            Add(AWhere, true, Text(QStringLiteral("BadCVal")));
    }
};

} // namespace

QList<TCheckFinding> CheckProject(const TProject &AProject)
{
    TChecker checker;
    // Statements are written in the project's language; only a language with a checker has
    // statements to check.
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    // The parser condition covers statements alone; tabs and declarations are checked in every
    // language.
    if (lang && lang->HasParser()) {
        for (const TBlock *body : Flowcharts(AProject))
            checker.Flowchart(body);
    }
    checker.Findings += TabProblems(AProject);
    checker.Declarations(AProject.GlobalConsts());
    checker.Declarations(AProject.GlobalVars());
    for (const TUserFunction *function : AProject.GetUserFunctions()) {
        if (function->Active() && function->Header())
            checker.Declarations(function->Header()->BuiltLocalVars());
    }
    return checker.Findings;
}

QList<TCheckFinding> TabProblems(const TProject &AProject)
{
    QList<TCheckFinding> findings;
    for (const TUserFunction *function : AProject.GetUserFunctions()) {
        if (function->Active() && function->Header())
            TabMarks(*function->Header(), QStringLiteral("function"), QStringLiteral("parameter"),
                     findings);
    }
    for (const TUserDataType *dataType : AProject.GetUserDataTypes()) {
        if (dataType->Active())
            TabMarks(*dataType, QStringLiteral("type"), QStringLiteral("field"), findings);
    }
    return findings;
}

QList<TCheckFinding> CountedProblems(const TProject &AProject)
{
    QList<TCheckFinding> findings;
    // The total is computed once for each body and handed down, as BlockMarks expects its caller
    // to have counted.
    for (const TBlock *body : Flowcharts(AProject))
        BlockMarks(*body, body->CountErrWarn(), findings);
    return findings + TabProblems(AProject);
}

QString FindingIdOf(const QObject *AObject)
{
    if (const auto *statement = qobject_cast<const TStatement *>(AObject)) {
        // A statement whose parent is not a block falls through to the id lookup below. Null fails
        // both casts and ends as "0".
        if (const auto *block = qobject_cast<const TBlock *>(statement->parent()))
            return QString::number(StatementHolderId(*block, statement));
    }
    if (const auto *withId = dynamic_cast<const IWithId *>(AObject))
        return QString::number(withId->GetId());
    return QStringLiteral("0");
}

QString FormatFinding(const QString &AFile, const TCheckFinding &AFinding)
{
    // All four values go into one arg call, which replaces them in a single pass: a "%2" inside a
    // file name or message stays as it is.
    return QStringLiteral("%1:%2: %3: %4")
        .arg(AFile, AFinding.Where,
             AFinding.IsError ? QStringLiteral("error") : QStringLiteral("warning"),
             AFinding.Message);
}

int PrintProjectCheck(const TProject &AProject, const QString &AFile)
{
    bool errors = false;
    QByteArray output;
    for (const TCheckFinding &finding : CheckProject(AProject)) {
        errors = errors || finding.IsError;
        output += FormatFinding(AFile, finding).toUtf8() + '\n';
    }
    const size_t written =
        std::fwrite(output.constData(), 1, static_cast<size_t>(output.size()), stdout);
    // Flushing brings out write errors that buffering would hide until exit, such as a full disk.
    // A failed write returns 1 just as found errors do, so a lost report cannot pass for success.
    if (std::fflush(stdout) != 0 || written != static_cast<size_t>(output.size())) {
        std::fprintf(stderr, "tessaline-export: standard output: %s\n", std::strerror(errno));
        return 1;
    }
    // Warnings alone leave the status at 0.
    return errors ? 1 : 0;
}
