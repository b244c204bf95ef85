// Trace points of Pascal programs: each is a call of tslAt with the routine's variables as an
// array of const (so that it also fits into a loop's condition); the code that writes records
// goes before the program's first declaration, and each function's body runs in a try/finally
// that keeps the depth right on every way out. The program's output is counted through the
// functions of its Output file.
#include "codegen/TraceCode.h"
#include "codegen/TraceDialect.h"

#include "flowchart/Main_Block.h"
#include "project/DeclareList.h"
#include "project/Element.h"
#include "project/UserFunction.h"
#include "codegen/TraceTypes.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace TraceCode {

namespace {

// tslInit reads the environment, opens the trace file and puts counting functions in front of
// those of Output; each adds BufPos, the bytes waiting in the buffer, before the old one writes
// them out. tslAt flushes Output before it writes tslOut, so the count is up to date. With a limit
// of 3 it writes records 1 to 3, then T at step 4, then nothing. A name that starts with #1 marks
// a value that is already JSON text and goes out as it is; an empty one is left out with its name.
const char *const Runtime =
    R"PAS({ The trace reads variables that may not have been given a value yet. }
{$WARN 5036 OFF}{$WARN 5037 OFF}{$WARN 5057 OFF}{$WARN 5058 OFF}
{$WARN 5089 OFF}{$WARN 5090 OFF}{$WARN 5091 OFF}{$WARN 5092 OFF}
var
  tslF: Text;
  tslOn: boolean = false;
  tslDepth: longint = -1;
  tslN: int64 = 0;
  tslLimit: int64 = 1000000;
  tslOut: int64 = 0;
  tslBuf: array[0..65535] of char;
  tslOrigInOut, tslOrigFlush: CodePointer;
type
  TTslFunc = procedure(var t: TextRec);

function tslEnv(const name: ansistring): ansistring;
var
  p: PPChar;
  s: ansistring;
begin
  result := '';
  p := envp;
  while (p <> nil) and (p^ <> nil) do
  begin
    s := ansistring(p^);
    if Copy(s, 1, Length(name) + 1) = name + '=' then
      exit(Copy(s, Length(name) + 2, MaxInt));
    Inc(p);
  end;
end;

procedure tslInOut(var t: TextRec);
begin
  tslOut := tslOut + t.BufPos;
  TTslFunc(tslOrigInOut)(t);
end;

procedure tslFlushOut(var t: TextRec);
begin
  tslOut := tslOut + t.BufPos;
  TTslFunc(tslOrigFlush)(t);
end;

procedure tslExit;
begin
  if tslOn then
  begin
    tslOn := false;
    Flush(Output);
    Flush(tslF);
  end;
end;

procedure tslInit;
var
  path: ansistring;
  code: word;
begin
  path := tslEnv('TESSALINE_TRACE_FILE');
  if path = '' then
    exit;
  Assign(tslF, path);
  {$I-} Rewrite(tslF); {$I+}
  if IOResult <> 0 then
    exit;
  SetTextBuf(tslF, tslBuf);
  Val(tslEnv('TESSALINE_TRACE_LIMIT'), tslLimit, code);
  if code <> 0 then
    tslLimit := 1000000;
  tslOrigInOut := TextRec(Output).InOutFunc;
  tslOrigFlush := TextRec(Output).FlushFunc;
  TextRec(Output).InOutFunc := @tslInOut;
  if tslOrigFlush <> nil then
    TextRec(Output).FlushFunc := @tslFlushOut;
  tslOn := true;
  AddExitProc(@tslExit);
end;

procedure tslEnter;
begin
  Inc(tslDepth);
end;

procedure tslLeave;
begin
  Dec(tslDepth);
end;

function tslName(const v: TVarRec): ansistring;
begin
  case v.VType of
    vtChar: result := v.VChar;
    vtString: result := v.VString^;
    vtAnsiString: result := ansistring(v.VAnsiString);
  else
    result := '?';
  end;
end;

function tslJT(const s: ansistring): ansistring;
var
  i, n: longint;
  c: char;
begin
  n := Length(s);
  if n > 10000 then
    n := 10000;
  result := '"';
  for i := 1 to n do
  begin
    c := s[i];
    if (c = '"') or (c = '\') then
      result := result + '\' + c
    else if Ord(c) < 32 then
      result := result + '\u00' + HexStr(Ord(c), 2)
    else
      result := result + c;
  end;
  result := result + '"';
end;

{ A value as JSON text. }
function tslJ(const v: TVarRec): ansistring;
var
  s: ansistring;
begin
  result := 'null';
  case v.VType of
    vtInteger: Str(v.VInteger, result);
    vtInt64: Str(v.VInt64^, result);
    vtQWord: Str(v.VQWord^, result);
    vtBoolean: if v.VBoolean then result := 'true' else result := 'false';
    vtExtended:
      begin
        Str(v.VExtended^, s);
        while (Length(s) > 0) and (s[1] = ' ') do
          Delete(s, 1, 1);
        result := s;
      end;
    vtChar: result := tslJT(v.VChar);
    vtWideChar: result := tslJT(ansistring(WideString(v.VWideChar)));
    vtString: result := tslJT(v.VString^);
    vtAnsiString: result := tslJT(ansistring(v.VAnsiString));
    vtUnicodeString: result := tslJT(ansistring(UnicodeString(v.VUnicodeString)));
    vtWideString: result := tslJT(ansistring(WideString(v.VWideString)));
    vtPChar: if v.VPChar <> nil then result := tslJT(ansistring(v.VPChar));
    vtPointer: if v.VPointer <> nil then result := '"$' + HexStr(v.VPointer) + '"';
  end;
end;

{ Whole numbers and booleans, the most of every step, go straight to the file. }
procedure tslValue(const v: TVarRec);
begin
  case v.VType of
    vtInteger: Write(tslF, v.VInteger);
    vtInt64: Write(tslF, v.VInt64^);
    vtBoolean: if v.VBoolean then Write(tslF, 'true') else Write(tslF, 'false');
  else
    Write(tslF, tslJ(v));
  end;
end;

{ The writers of arrays, records and enumeration values build their JSON text only while
  the next step is recorded. }
function tslLive: boolean;
begin
  result := tslOn and (tslN < tslLimit);
end;

function tslJV(const vars: array of const): ansistring;
begin
  if High(vars) < 0 then
    result := 'null'
  else
    result := tslJ(vars[0]);
end;

function tslOpen(n: int64): ansistring;
begin
  if n > 1000 then result := '{"items":[' else result := '[';
end;

function tslClose(n: int64): ansistring;
begin
  if n > 1000 then
  begin
    Str(n, result);
    result := '],"length":' + result + '}';
  end
  else
    result := ']';
end;

function tslAt(block: longint; const routine: ansistring; const vars: array of const): boolean;
var
  i: longint;
  nm, v: ansistring;
begin
  result := true;
  if not tslOn then
    exit;
  Inc(tslN);
  if tslN > tslLimit then
  begin
    if tslN = tslLimit + 1 then
    begin
      WriteLn(tslF, 'T');
      Flush(tslF);
    end;
    exit;
  end;
  Flush(Output);
  Write(tslF, 'S'#9, block, #9, tslDepth, #9, routine, #9, tslOut);
  i := 0;
  while i + 1 <= High(vars) do
  begin
    nm := tslName(vars[i]);
    if (Length(nm) > 1) and (nm[1] = #1) then
    begin
      v := tslName(vars[i + 1]);
      if v <> '' then
        Write(tslF, #9, Copy(nm, 2, MaxInt), '=', v);
    end
    else
    begin
      Write(tslF, #9, nm, '=');
      tslValue(vars[i + 1]);
    end;
    Inc(i, 2);
  end;
  WriteLn(tslF);
end;
)PAS";

// These types fit an array of const directly, where tslJ tells them apart by VType. Pascal ignores
// case, hence the lower case. A pointer such as ^integer counts too: its address is written and it
// is not followed.
bool IsScalar(QString AType)
{
    AType = AType.trimmed().toLower();
    static const QSet<QString> scalars{
        QStringLiteral("integer"),    QStringLiteral("longint"),  QStringLiteral("shortint"),
        QStringLiteral("smallint"),   QStringLiteral("byte"),     QStringLiteral("word"),
        QStringLiteral("cardinal"),   QStringLiteral("longword"), QStringLiteral("int64"),
        QStringLiteral("qword"),      QStringLiteral("real"),     QStringLiteral("double"),
        QStringLiteral("single"),     QStringLiteral("extended"), QStringLiteral("boolean"),
        QStringLiteral("char"),       QStringLiteral("string"),   QStringLiteral("ansistring"),
        QStringLiteral("shortstring")};
    return scalars.contains(AType) || (AType.size() > 1 && AType.startsWith(QLatin1Char('^')));
}

// Statements that append the JSON text of AExpr (of AType with ADimensions) to result; false
// for a kind the trace leaves out. ALoops is how many loop variables the statements use.
bool AppendValue(const QString &AExpr, const QString &AType, const QStringList &ADimensions,
                 int ADepth, const QString &AIndent, QStringList &ABody, int &ALoops)
{
    // Each array dimension and each record level adds one to the depth, and the bound leaves out
    // what is nested deeper. On false ABody is as it was, so a caller can drop the value without
    // undoing anything.
    if (ADepth > 8)
        return false;
    if (!ADimensions.isEmpty()) {
        const QString index = QStringLiteral("tslI%1").arg(ADepth);
        // The loop variable is numbered by depth, so nested loops never share one. ALoops is the
        // highest number used plus one: an array of records with an array field uses tslI0 and
        // tslI2, and ALoops at 3 makes AddVariable declare tslI0 to tslI2.
        ALoops = qMax(ALoops, ADepth + 1);
        QStringList item;
        // Only the number of dimensions counts, as Low and High give the bounds when the program
        // runs. Each level takes one dimension off, so a table m with two of them is read as
        // m[tslI0][tslI1].
        const QString element = AExpr + QLatin1Char('[') + index + QLatin1Char(']');
        if (!AppendValue(element, AType, ADimensions.mid(1), ADepth + 1,
                         AIndent + QStringLiteral("  "), item, ALoops))
            return false;
        // An array from 5 to 1504 has 1500 elements: tslOpen starts {"items":[, the loop breaks at
        // index 1005 after 1000 of them, and tslClose ends with ],"length":1500}. Up to 1000
        // elements make a plain JSON array.
        const QString count = QStringLiteral("High(%1) - Low(%1) + 1").arg(AExpr);
        ABody << AIndent + QStringLiteral("result := result + tslOpen(%1);").arg(count)
              << AIndent + QStringLiteral("for %1 := Low(%2) to High(%2) do").arg(index, AExpr)
              << AIndent + QStringLiteral("begin")
              << AIndent + QStringLiteral("  if %1 - Low(%2) >= 1000 then break;").arg(index, AExpr)
              << AIndent + QStringLiteral("  if %1 > Low(%2) then result := result + ',';")
                               .arg(index, AExpr);
        ABody << item;
        ABody << AIndent + QStringLiteral("end;")
              << AIndent + QStringLiteral("result := result + tslClose(%1);").arg(count);
        return true;
    }
    if (IsScalar(AType)) {
        ABody << AIndent + QStringLiteral("result := result + tslJV([%1]);").arg(AExpr);
        return true;
    }
    TUserType type;
    if (!FindUserType(AType, type, false))
        return false;
    switch (type.Kind) {
    case dtInt:
    case dtReal:
        ABody << AIndent + QStringLiteral("result := result + tslJV([%1]);").arg(AExpr);
        return true;
    case dtEnum:
        // WriteStr puts the name of the value into tslS, so red is written as "red". AddVariable
        // declares tslS when it finds it in the body.
        ABody << AIndent + QStringLiteral("WriteStr(tslS, %1);").arg(AExpr)
              << AIndent + QStringLiteral("result := result + '\"' + tslS + '\"';");
        return true;
    // The type's first field describes the elements. The depth stays the same here, because each
    // dimension adds to it in the call.
    case dtArray:
        return !type.Fields.isEmpty() &&
               AppendValue(AExpr, type.Fields.first().Type, type.Fields.first().Dimensions, ADepth,
                           AIndent, ABody, ALoops);
    case dtRecord: {
        // The separator is a brace until a field has been written and a comma after that, so
        // leaving out a field, even the first, keeps the JSON valid: x and y give {"x":1,"y":2}.
        QString separator = QStringLiteral("{");
        for (const TTypeField &field : type.Fields) {
            // The value is built apart, since the field's name must go before it, and only if the
            // value can be written.
            QStringList value;
            if (!AppendValue(AExpr + QLatin1Char('.') + field.Name, field.Type, field.Dimensions,
                             ADepth + 1, AIndent, value, ALoops))
                continue;
            ABody << AIndent + QStringLiteral("result := result + '%1\"%2\":';")
                                   .arg(separator, field.Name);
            ABody << value;
            separator = QStringLiteral(",");
        }
        // No field could be written, so the opening brace is still due and the text becomes {}.
        if (separator == QLatin1String("{"))
            ABody << AIndent + QStringLiteral("result := result + '{';");
        ABody << AIndent + QStringLiteral("result := result + '}';");
        return true;
    }
    default:
        return false;
    }
}

// The variables a routine's steps write: name and value pairs of the array of const, and the
// functions that write the values no array of const can hold (arrays, records, enumeration
// values), to go before the routine's body.
struct TRoutineVars
{
    QStringList Pairs;
    QStringList Names;
    QStringList Writers;
    // A routine's index or G, which keeps writers of equally named variables apart, as in tslW1_a
    // and tslWG_a.
    QString Prefix;
};

// A scalar becomes a pair such as 'n', n whose value tslAt writes itself; anything else gets a
// function that returns its JSON text, called in the second half of the pair. A variable that
// AppendValue turns down leaves AVars unchanged.
void AddVariable(const QString &AName, const QString &AType, const QStringList &ADimensions,
                 TRoutineVars &AVars)
{
    if (ADimensions.isEmpty() && IsScalar(AType)) {
        AVars.Pairs << QStringLiteral("'%1', %1").arg(AName);
        AVars.Names << AName;
        return;
    }
    QStringList body;
    int loops = 0;
    if (!AppendValue(AName, AType, ADimensions, 0, QStringLiteral("  "), body, loops))
        return;
    const QString function = QStringLiteral("tslW%1_%2").arg(AVars.Prefix, AName);
    QStringList locals;
    if (body.join(QLatin1Char('\n')).contains(QLatin1String("tslS")))
        locals << QStringLiteral("  tslS: ansistring;");
    for (int i = 0; i < loops; ++i)
        locals << QStringLiteral("  tslI%1: longint;").arg(i);
    // Arguments are worked out before tslAt runs, so a writer is called even at a step that
    // records nothing, and tslLive lets it return an empty text at once. With a limit of 3, tslN
    // is 2 before step 3 and the writer works; before step 4 it is 3 and the writer exits.
    AVars.Writers << QStringLiteral("function %1: ansistring;").arg(function)
                  << (locals.isEmpty() ? QStringList()
                                       : QStringList{QStringLiteral("var")} + locals)
                  << QStringLiteral("begin") << QStringLiteral("  result := '';")
                  << QStringLiteral("  if not tslLive then exit;") << body
                  << QStringLiteral("end;");
    // Without the #1 tslAt would take the JSON text for a string value and quote it again.
    AVars.Pairs << QStringLiteral("#1'%1', %2").arg(AName, function);
    AVars.Names << AName;
}

void ListPairs(const TVarDeclareList *AList, TRoutineVars &AVars)
{
    if (!AList)
        return;
    for (int row = 0; row < AList->ItemCount(); ++row) {
        const QString name = AList->Cell(0, row).trimmed();
        // Pascal takes Count and count for one name, so case is ignored. No initial value is asked
        // for, unlike in Java: Pascal lets a variable be read before it is assigned, and Runtime
        // switches the warnings off.
        if (name.isEmpty() || AVars.Names.contains(name, Qt::CaseInsensitive) ||
            AList->IsOfUnknownType(row) || AList->GetDimensionCount(name, false) < 0)
            continue;
        AddVariable(name, AList->Cell(1, row), AList->GetDimensions(name, false), AVars);
    }
}

// AddPrologue works out pairs and writers but adds no lines, as the program line and the uses
// clause must come first; the steps use the pairs, and Finish puts in the writers and the runtime.
// The mutable lists hold one program's data between these calls, so programs go through one after
// another.
class TPascalDialect final : public TDialect
{
public:
    void AddPrologue(TOutputLines &, const QList<TRoutine> &ARoutines,
                     TVarDeclareList *AGlobals) const override
    {
        FPairs.clear();
        FWriters.clear();
        // The globals' writers serve every routine; they go after the global variables.
        TRoutineVars globals;
        globals.Prefix = QStringLiteral("G");
        ListPairs(AGlobals, globals);
        FGlobalWriters = globals.Writers;
        for (const TRoutine &routine : ARoutines) {
            TRoutineVars vars;
            vars.Prefix = QString::number(routine.Index);
            if (routine.Header) {
                for (const TParameter *parameter : routine.Header->GetParameters()) {
                    const TElementRow row = parameter->Row();
                    const QString name = row.Name.trimmed();
                    if (name.isEmpty())
                        continue;
                    AddVariable(name, row.Type,
                                row.Table ? QStringList{QStringLiteral("*")} : QStringList(), vars);
                    // A parameter the trace cannot write still takes its name; otherwise a global
                    // of that name would be listed although the name means the parameter here.
                    if (!vars.Names.contains(name, Qt::CaseInsensitive))
                        vars.Names << name;
                }
                ListPairs(routine.Header->LocalVars(), vars);
            }
            // Globals come last, and one hidden by a name of the routine is dropped. A routine
            // without a header has no names of its own and lists them all.
            for (qsizetype i = 0; i < globals.Names.size(); ++i) {
                if (!vars.Names.contains(globals.Names[i], Qt::CaseInsensitive))
                    vars.Pairs << globals.Pairs[i];
            }
            FPairs.append(vars.Pairs.join(QStringLiteral(", ")));
            FWriters.append(vars.Writers);
        }
    }

    void Finish(TOutputLines &ALines, const QList<TRoutine> &ARoutines) const override
    {
        // Each function that records steps keeps its depth through every exit.
        for (const TRoutine &routine : ARoutines) {
            if (!routine.Header)
                continue;
            // begin becomes the first line of the body block that is just "begin", and end the
            // last one after it that starts with "end"; lines of inner blocks carry other objects
            // and do not count.
            qsizetype begin = -1;
            qsizetype end = -1;
            for (qsizetype i = 0; i < ALines.size(); ++i) {
                if (ALines[i].Obj != routine.Body)
                    continue;
                const QString text = ALines[i].Text.trimmed().toLower();
                if (begin < 0 && text == QLatin1String("begin"))
                    begin = i;
                else if (begin >= 0 && text.startsWith(QLatin1String("end")))
                    end = i;
            }
            if (begin < 0 || end < 0)
                continue;
            // A function without a trace point has no tslEnter, and a tslLeave there would put the
            // depth one below that of its caller.
            bool entered = false;
            for (qsizetype i = begin; i < end && !entered; ++i)
                entered = ALines[i].Text.contains(QLatin1String("tslEnter;"));
            if (!entered)
                continue;
            // The later line goes in first, so that begin still points at its own line when try is
            // added after it. The finally part runs on a normal end, on exit and on an exception
            // alike.
            ALines.insert(end, {QStringLiteral("finally tslLeave; end;"), routine.Body});
            ALines.insert(begin + 1, {QStringLiteral("try"), routine.Body});
            // The writers of its own arrays, records and enumeration values are nested in it.
            if (routine.Index < FWriters.size()) {
                const QStringList &writers = FWriters[routine.Index];
                // Inserted from last to first at one place, the lines end up in their own order.
                // Standing before begin, the writers can read the function's parameters and
                // locals.
                for (qsizetype i = writers.size() - 1; i >= 0; --i)
                    ALines.insert(begin, {writers[i], nullptr});
            }
        }
        // The code that writes the records goes before the program's first declaration
        // (after its program line and its uses clause).
        static const QRegularExpression section(
            QStringLiteral("^(var|const|type|function|procedure|begin)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression header(QStringLiteral("^(program|unit)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        // Both patterns are tied to the first column, so indented lines do not match. A uses
        // clause is in neither, so it is passed over and the code lands below it.
        qsizetype at = -1;
        bool afterHeader = false;
        for (qsizetype i = 0; i < ALines.size() && at < 0; ++i) {
            if (header.match(ALines[i].Text).hasMatch())
                afterHeader = true;
            else if (afterHeader && section.match(ALines[i].Text).hasMatch())
                at = i;
        }
        if (at < 0)
            return;
        const QStringList runtime = QString::fromLatin1(Runtime).split(QLatin1Char('\n'));
        for (qsizetype i = runtime.size() - 1; i >= 0; --i)
            ALines.insert(at, {runtime[i], nullptr});
        // The globals' writers follow the global variables, before the first routine.
        static const QRegularExpression routineStart(
            QStringLiteral("^(function|procedure|begin)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        // The search starts behind the inserted code, whose own functions would match. Before the
        // first routine the writers are in reach of each function that follows.
        for (qsizetype i = at + runtime.size(); i < ALines.size(); ++i) {
            if (!routineStart.match(ALines[i].Text).hasMatch())
                continue;
            for (qsizetype k = FGlobalWriters.size() - 1; k >= 0; --k)
                ALines.insert(i, {FGlobalWriters[k], nullptr});
            break;
        }
    }

    QString Step(const TRoutine &ARoutine, int AId) const override
    {
        return Call(ARoutine, AId) + QLatin1Char(';');
    }

    // The trace file has a buffer of 65536 characters, which would hold records back while the
    // program waits for input. When tslOn is false tslF may never have been opened, hence the
    // test.
    QString WithRecordsWritten(const QString &AStep) const override
    {
        return AStep + QStringLiteral(" if tslOn then Flush(tslF);");
    }

    // The main program alone calls tslInit, ahead of its first step. tslDepth starts at -1, so
    // tslEnter gives the main program depth 0 and a function it calls depth 1.
    QString Entry(const TRoutine &ARoutine, int AId) const override
    {
        return (ARoutine.Header ? QString() : QStringLiteral("tslInit; ")) +
               QStringLiteral("tslEnter; ") + Step(ARoutine, AId);
    }

    QString WrapCondition(const QString &ALine, const TRoutine &ARoutine, int AId) const override
    {
        // One pattern serves both loops: groups 1 to 4 are filled for while and 5 to 7 for until,
        // so an empty group 2 means until. A while line with more text after do does not match and
        // gives the empty result.
        static const QRegularExpression loop(
            QStringLiteral(
                "^(\\s*)(while)\\s+(.*)\\s+(do)\\s*$|^(\\s*)(until)\\s+(.*?)\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = loop.match(ALine);
        if (!match.hasMatch())
            return {};
        const QString call = Call(ARoutine, AId);
        // In Pascal "and" binds tighter than "<", so the old condition needs brackets: "while i <
        // 3 do" becomes "while tslAt(5, 'main', ['i', i]) and (i < 3) do". As tslAt returns true,
        // the condition alone decides, for until as well.
        if (!match.captured(2).isEmpty())
            return match.captured(1) + QStringLiteral("while ") + call + QStringLiteral(" and (") +
                   match.captured(3) + QStringLiteral(") do");
        return match.captured(5) + QStringLiteral("until ") + call + QStringLiteral(" and (") +
               match.captured(7) + QStringLiteral(");");
    }

    bool OpensBody(const QString &ALine) const override
    {
        return ALine.trimmed().compare(QLatin1String("begin"), Qt::CaseInsensitive) == 0;
    }

private:
    QString Call(const TRoutine &ARoutine, int AId) const
    {
        // With no variables the square brackets stay empty; High is then -1 in tslAt, and the
        // record ends after the output count.
        const QString pairs = ARoutine.Index < FPairs.size() ? FPairs[ARoutine.Index] : QString();
        return QStringLiteral("tslAt(%1, '%2', [%3])").arg(AId).arg(ARoutine.Name, pairs);
    }

    mutable QStringList FPairs;
    // The writers of each routine's own variables, by its index, and of the globals.
    mutable QList<QStringList> FWriters;
    mutable QStringList FGlobalWriters;
};

} // namespace

const TDialect *PascalDialect()
{
    static const TPascalDialect dialect;
    return &dialect;
}

} // namespace TraceCode
