/*
 * Finds out which Pascal statements of a corpus the Free Pascal compiler accepts. ReadCorpus turns
 * lines of text into entries, and Judge sets one verdict per entry by compiling programs made of
 * them. Program puts each chosen entry into a routine of its own and notes the line where that
 * routine starts, and JudgeGroup uses those lines to trace an error message back to its entry. An
 * entry is known throughout by its index in the whole list, which also picks its verdict and names
 * its routine. Refused entries are dropped and the rest compiled again until a compilation passes
 * or none are left.
 */
#include "validation/CompilerJudge.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// What the validation fixture declares, as a program declares it.
const char *const Declarations = R"(program judge;
{$mode objfpc}{$H+}
uses math;
type
  TPoint = record x: integer; y: real; end;
  TColor = (red, green, blue);
  TVector = array[1..5] of real;
  TGrid = array[1..3, 1..5] of integer;
  TSize = record w, h: integer; end;
  TBox = record a: array[1..5] of integer; v: TVector; end;
  PInteger = ^integer;
const
  N = 10; K = 5; PI2 = 6.28; MSG = 'hello'; CH = 'x'; FLAG = true;
var
  i, j: integer; li: longint; r: real; d: double; s: string; c: char; b: boolean; f: text;
  p: ^integer; pa: array[1..3] of ^integer; pp: ^TPoint; ppa: array[1..3] of ^TPoint;
  pt: TPoint; pts: array[1..10] of TPoint; a: array[1..10] of integer;
  m: array[1..3, 1..4] of integer; names: array[1..5] of string; v: TVector; g: TGrid;
  dyn: array of integer; col: TColor; vs: array[1..3] of TVector; bx: TBox;
function sum(a, b: integer): integer; var i: real; tmp: string; begin result := 0; end;
function half(x: real): real; begin result := x; end;
function title: string; begin result := ''; end;
function total(v: TVector): real; begin result := 0; end;
procedure fill(arr: array of integer); begin end;
function scale(K: real): real; begin result := K; end;
procedure show(x: integer); begin end;
procedure fillv(var arr: array of integer); begin end;
procedure swap(var x, y: integer); begin end;
function getp: PInteger; begin result := nil; end;
function Max(a, b: integer): integer; begin result := a; end;
)";

// Headers of routines with the parameters and locals of each fixture function ("%1": name).
QString FunctionHeader(const QString &AFunction)
{
    // These headers repeat the parameters, locals and result types given in Declarations. Change
    // both together, or a statement is judged against other types than the calls to that routine
    // are.
    static const QHash<QString, QString> headers{
        {QStringLiteral("sum"),
         QStringLiteral("function %1(a, b: integer): integer; var i: real; tmp: string;")},
        {QStringLiteral("half"), QStringLiteral("function %1(x: real): real;")},
        {QStringLiteral("title"), QStringLiteral("function %1: string;")},
        {QStringLiteral("total"), QStringLiteral("function %1(v: TVector): real;")},
        {QStringLiteral("fill"), QStringLiteral("procedure %1(arr: array of integer);")},
        {QStringLiteral("scale"), QStringLiteral("function %1(K: real): real;")},
        {QStringLiteral("show"), QStringLiteral("procedure %1(x: integer);")},
        {QStringLiteral("fillv"), QStringLiteral("procedure %1(var arr: array of integer);")},
        {QStringLiteral("swap"), QStringLiteral("procedure %1(var x, y: integer);")},
        {QStringLiteral("getp"), QStringLiteral("function %1: PInteger;")},
        {QStringLiteral("Max"), QStringLiteral("function %1(a, b: integer): integer;")},
    };
    // The lookup is by exact case. An entry without "fn", or with a name not listed, gets a plain
    // procedure without parameters.
    return headers.value(AFunction, QStringLiteral("procedure %1;"));
}

// The type for a loop variable that Program declares again inside the routine. It has to agree
// with the variable's type in Declarations, because the local one hides the global. A name not
// listed counts as an integer.
QString GlobalType(const QString &AName)
{
    static const QHash<QString, QString> types{
        {QStringLiteral("i"), QStringLiteral("integer")},
        {QStringLiteral("j"), QStringLiteral("integer")},
        {QStringLiteral("li"), QStringLiteral("longint")},
        {QStringLiteral("r"), QStringLiteral("real")},
        {QStringLiteral("d"), QStringLiteral("double")},
        {QStringLiteral("s"), QStringLiteral("string")},
        {QStringLiteral("c"), QStringLiteral("char")},
        {QStringLiteral("b"), QStringLiteral("boolean")},
        {QStringLiteral("col"), QStringLiteral("TColor")},
    };
    return types.value(AName, QStringLiteral("integer"));
}

// The statement in the place its mode gives it: before the text, after it (on a line of its
// own, so that a comment at the end of the text closes nothing).
void Wrap(const TCorpusEntry &AEntry, QString &ABefore, QString &AAfter)
{
    const QString variable = AEntry.ContextValue(QStringLiteral("for"));
    switch (AEntry.Mode) {
    case yymCondition:
        ABefore = QStringLiteral("if ");
        AAfter = QStringLiteral("then ;");
        break;
    case yymFor: {
        // The loop runs up to its own variable, which suits a variable of every ordinal type.
        const QString loopVariable = variable.isEmpty() ? QStringLiteral("i") : variable;
        // With "for:c" and the text 'a' the lines read "for c := 'a'" and "to c do ;". A fixed
        // bound such as 10 would be refused for a char or a TColor whatever the text is.
        ABefore = QStringLiteral("for %1 := ").arg(loopVariable);
        AAfter = QStringLiteral("to %1 do ;").arg(loopVariable);
        break;
    }
    case yymCase: {
        // The text is the selector here, and the label has to be of its type: the default 0 suits
        // an integer, while a selector such as col needs "label:red" in the context.
        const QString label = AEntry.ContextValue(QStringLiteral("label"));
        ABefore = QStringLiteral("case ");
        AAfter = QStringLiteral("of %1: ; end;").arg(label.isEmpty() ? QStringLiteral("0") : label);
        break;
    }
    case yymCaseValue: {
        // The reverse of yymCase: the text is the label, and the selector from the context sets
        // the type it is checked against. With "case:col" the text "red" gives "case col of red"
        // and then ": ; end;".
        const QString selector = AEntry.ContextValue(QStringLiteral("case"));
        ABefore =
            QStringLiteral("case %1 of ").arg(selector.isEmpty() ? QStringLiteral("i") : selector);
        AAfter = QStringLiteral(": ; end;");
        break;
    }
    case yymReturn:
        // An empty return block leaves the routine as it stands, as the generated exit does.
        ABefore =
            AEntry.Text.trimmed().isEmpty() ? QStringLiteral("exit") : QStringLiteral("exit(");
        AAfter = AEntry.Text.trimmed().isEmpty() ? QStringLiteral(";") : QStringLiteral(");");
        break;
    default:
        // The text is a whole statement by itself and only needs its end. yymVarSize never gets
        // this far, since Program writes that mode without calling Wrap.
        ABefore.clear();
        AAfter = QStringLiteral(";");
        break;
    }
}

} // namespace

// Gives the rest of the first item that starts with the key and a colon, so "fn:sum" gives "sum"
// for the key "fn". The colon is part of the comparison, which keeps "for" from matching a longer
// key that begins the same way. A missing key and an empty value both give an empty string.
QString TCorpusEntry::ContextValue(const QString &AKey) const
{
    const QString prefix = AKey + QLatin1Char(':');
    for (const QString &item : Context) {
        if (item.startsWith(prefix))
            return item.mid(prefix.size());
    }
    return QString();
}

// Reads one entry per line, such as "assign | fn:sum, loop | i := 1 | strict", where the fourth
// part is optional. AError is written only on failure, so pass it in empty: an empty list alone
// may also come from a file that holds nothing but remarks.
QList<TCorpusEntry> ReadCorpus(const QString &APath, QString &AError)
{
    static const QHash<QString, TYYMode> modes{
        {QStringLiteral("assign"), yymAssign}, {QStringLiteral("condition"), yymCondition},
        {QStringLiteral("input"), yymInput},   {QStringLiteral("output"), yymOutput},
        {QStringLiteral("for"), yymFor},       {QStringLiteral("call"), yymFuncCall},
        {QStringLiteral("case"), yymCase},     {QStringLiteral("value"), yymCaseValue},
        {QStringLiteral("return"), yymReturn}, {QStringLiteral("size"), yymVarSize},
    };
    QList<TCorpusEntry> entries;
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        AError = QStringLiteral("cannot read ") + APath;
        return entries;
    }
    QTextStream stream(&file);
    int lineNo = 0;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        // Counted before blank lines and remarks are skipped, so that Where gives the line as an
        // editor shows it.
        ++lineNo;
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        // The separator includes both spaces, so a bar without them stays in the statement. An
        // empty context therefore needs two spaces between its bars: "assign |  | i := 1" has
        // three parts, while "assign | | i := 1" has two and is refused below.
        const QStringList parts = line.split(QStringLiteral(" | "));
        const QString where =
            QStringLiteral("%1:%2").arg(APath.section(QLatin1Char('/'), -1)).arg(lineNo);
        // One malformed line gives up the whole corpus, including the entries already read.
        if (parts.size() < 3 || !modes.contains(parts[0].trimmed())) {
            AError = where + QStringLiteral(": not MODE | CONTEXT | STATEMENT");
            return {};
        }
        TCorpusEntry entry;
        entry.Mode = modes.value(parts[0].trimmed());
        // Commas divide the items, so a context value cannot contain one.
        entry.Context = parts[1].trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString &item : entry.Context)
            item = item.trimmed();
        // The statement is what stands between the separators; a tab stays part of it.
        entry.Text = parts[2].trimmed();
        if (entry.Text == QStringLiteral("<empty>"))
            entry.Text.clear();
        // Done after the trimming above, so that a tab written at either end of the statement
        // survives.
        entry.Text.replace(QStringLiteral("<tab>"), QStringLiteral("\t"));
        entry.Strict = parts.size() > 3 && parts[3].trimmed() == QStringLiteral("strict");
        entry.Where = where;
        entries.append(entry);
    }
    return entries;
}

// Searches the PATH; the result is empty when no compiler is installed there.
QString TCompilerJudge::FindCompiler()
{
    return QStandardPaths::findExecutable(QStringLiteral("fpc"));
}

TCompilerJudge::TCompilerJudge(QString ACompiler)
    : FCompiler(std::move(ACompiler))
{
}

// Builds the source for the entries in AIndexes. AFirstLines gets one number more than there are
// entries: entry n of AIndexes covers the lines from AFirstLines[n] up to, but not including,
// AFirstLines[n + 1].
QString TCompilerJudge::Program(const QList<TCorpusEntry> &AEntries, const QList<int> &AIndexes,
                                QList<int> &AFirstLines)
{
    QString text = QString::fromLatin1(Declarations);
    // Declarations ends with a line break, so the first routine starts on the line after the last
    // one counted. Lines are numbered from 1, as in the compiler's messages.
    int line = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    AFirstLines.clear();
    // All text after the declarations has to go through here, or the line numbers drift and errors
    // are blamed on the wrong entry. Breaks inside the text count too: the array declaration below
    // holds one and so moves the line on by 2.
    auto add = [&](const QString &AText) {
        text += AText;
        text += QLatin1Char('\n');
        line += 1 + static_cast<int>(AText.count(QLatin1Char('\n')));
    };
    for (const int index : AIndexes) {
        const TCorpusEntry &entry = AEntries[index];
        AFirstLines.append(line);
        // Taken from the index in the whole list, so names are unique and an entry keeps its name
        // from round to round. Entry 7 with "fn:sum" becomes "procedure t7;", the nested function
        // sum with the statement, and an empty body for t7.
        const QString name = QStringLiteral("t%1").arg(index);
        // A statement of a function's body stands in a routine of the function's own name,
        // nested in one of a name of its own: there the name is the function's, as in the
        // program.
        const QString function = entry.ContextValue(QStringLiteral("fn"));
        if (!function.isEmpty())
            add(QStringLiteral("procedure %1;").arg(name));
        add(FunctionHeader(function).arg(function.isEmpty() ? name : function));
        // The text is an array bound, so it stands in a declaration and the body stays empty. The
        // line break before the bracket keeps a "//" comment at the end of the text from
        // swallowing it.
        if (entry.Mode == yymVarSize) {
            add(QStringLiteral("var z: array[1..") + entry.Text +
                QStringLiteral("\n] of integer;"));
            add(QStringLiteral("begin end;"));
            if (!function.isEmpty())
                add(QStringLiteral("begin end;"));
            continue;
        }
        const QString variable = entry.ContextValue(QStringLiteral("for"));
        if (!variable.isEmpty())
            add(QStringLiteral("var %1: %2;").arg(variable, GlobalType(variable)));
        QString before;
        QString after;
        Wrap(entry, before, after);
        // Gives "break" and "continue" a loop to belong to. The extra "begin" is closed by the "
        // end;" added after the statement.
        const bool loop = entry.Has(QStringLiteral("loop"));
        add(loop ? QStringLiteral("begin while true do begin") : QStringLiteral("begin"));
        add(before + entry.Text);
        add(after + (loop ? QStringLiteral(" end;") : QString()));
        add(QStringLiteral("end;"));
        if (!function.isEmpty())
            add(QStringLiteral("begin end;"));
    }
    // The line of the main block closes the range of the last entry, and JudgeGroup takes errors
    // from here on as lying after all routines.
    AFirstLines.append(line);
    add(QStringLiteral("begin\nend."));
    return text;
}

// After its first error the compiler only parses: the checks of its later passes (a "break"
// outside a loop, for one) run only in a compilation without errors. So the statements not yet
// refused are compiled again until a compilation passes; each round refuses at least one.
bool TCompilerJudge::Judge(const QList<TCorpusEntry> &AEntries, QList<bool> &AVerdicts,
                           QString &AError)
{
    // Every entry counts as accepted until an error is traced to it; JudgeGroup only ever turns a
    // verdict to false. When Judge returns false the verdicts are incomplete and mean nothing.
    AVerdicts = QList<bool>(AEntries.size(), true);
    QTemporaryDir folder;
    if (!folder.isValid()) {
        AError = QStringLiteral("no temporary folder");
        return false;
    }
    // A comment bracket in a statement may open a comment that runs into the statements after
    // it: such a statement is compiled on its own.
    QList<int> together;
    // A bracket inside a string literal also sends its statement here, which costs one more
    // compilation but does not change the verdict.
    QList<QList<int>> alone;
    for (int index = 0; index < AEntries.size(); ++index) {
        const QString &text = AEntries[index].Text;
        if (text.contains(QLatin1Char('{')) || text.contains(QLatin1String("(*")))
            alone.append(QList<int>{index});
        else
            together.append(index);
    }
    // The common group may be empty; JudgeGroup then returns at once without compiling.
    alone.prepend(together);
    for (const QList<int> &group : alone) {
        if (!JudgeGroup(AEntries, group, folder.path(), AVerdicts, AError))
            return false;
    }
    return true;
}

// pending is a copy that shrinks by at least one entry a round, so a group of n entries takes at
// most n compilations.
bool TCompilerJudge::JudgeGroup(const QList<TCorpusEntry> &AEntries, QList<int> pending,
                                const QString &AFolder, QList<bool> &AVerdicts, QString &AError)
{
    // Matches lines such as "judge.pas(52,7) Error: ..." and captures 52 and "Error"; the column
    // may be absent. Warnings, notes and hints do not match. The name has to stay the same as that
    // of the source file below.
    static const QRegularExpression message(
        QStringLiteral("^judge\\.pas\\((\\d+)(?:,\\d+)?\\) (Error|Fatal):"));
    const QString source = AFolder + QStringLiteral("/judge.pas");
    while (!pending.isEmpty()) {
        QList<int> firstLines;
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            AError = QStringLiteral("cannot write ") + source;
            return false;
        }
        file.write(Program(AEntries, pending, firstLines).toLatin1());
        // Closed before the compiler starts, so that the whole program is on the disk when it is
        // read.
        file.close();

        QProcess compiler;
        compiler.setWorkingDirectory(AFolder);
        compiler.setProcessChannelMode(QProcess::MergedChannels);
        // "-Se1000" lets the compiler go on to the 1000th error, so one round can refuse many
        // statements; "-s" leaves out assembling and linking, which a verdict does not need; "-FE"
        // keeps the output in the temporary folder.
        compiler.start(FCompiler, {QStringLiteral("-Se1000"), QStringLiteral("-s"),
                                   QStringLiteral("-FE") + AFolder, source});
        ++FCompilations;
        // Also false when the compiler could not be started, not only after the two minutes are
        // over.
        if (!compiler.waitForFinished(120000)) {
            AError = QStringLiteral("the compiler did not finish");
            return false;
        }
        const QStringList output =
            QString::fromLocal8Bit(compiler.readAllStandardOutput()).split(QLatin1Char('\n'));
        // For a look at what the compiler said: TESSALINE_JUDGE_LOG names a file to append to.
        if (const QString log = qEnvironmentVariable("TESSALINE_JUDGE_LOG"); !log.isEmpty()) {
            QFile logFile(log);
            if (logFile.open(QIODevice::Append)) {
                QFile programFile(source);
                if (programFile.open(QIODevice::ReadOnly))
                    logFile.write(programFile.readAll());
                logFile.write(output.join(QLatin1Char('\n')).toLocal8Bit());
            }
        }
        // Everything still pending was accepted, and its verdicts already say so.
        if (compiler.exitCode() == 0)
            break;
        QList<int> refused;
        bool atEnd = false;
        for (const QString &outputLine : output) {
            const QRegularExpressionMatch match = message.match(outputLine);
            if (!match.hasMatch())
                continue;
            const int line = match.captured(1).toInt();
            // Before the first routine: a note on a declaration. After the last one: the count
            // of errors, or something the last statement opened and never closed.
            if (line < firstLines.first())
                continue;
            if (line >= firstLines.last()) {
                atEnd = true;
                continue;
            }
            int position = static_cast<int>(pending.size()) - 1;
            while (position > 0 && firstLines[position] > line)
                --position;
            // A statement with several errors is refused once.
            if (!refused.contains(pending[position]))
                refused.append(pending[position]);
            // The compiler gives up at a fatal error, so what it prints afterwards is about no
            // further statement. Entries after this one are judged in the next round.
            if (match.captured(2) == QStringLiteral("Fatal"))
                break;
        }
        // Errors only past the last routine are put down to the last pending entry. If another
        // entry was refused as well, the end is left to the next round, which compiles without
        // that entry.
        if (refused.isEmpty() && atEnd)
            refused.append(pending.last());
        // The compiler failed but named no line that belongs to an entry. Going on would compile
        // the same program again without end.
        if (refused.isEmpty()) {
            AError = QStringLiteral("the compiler failed: ") + output.join(QLatin1Char('\n'));
            return false;
        }
        // refused holds indexes into AEntries, not positions in pending, so removing one does not
        // shift the others.
        for (const int index : refused) {
            AVerdicts[index] = false;
            pending.removeOne(index);
        }
    }
    return true;
}
