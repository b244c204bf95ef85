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

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace TraceCode {

namespace {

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

procedure tslText(const s: ansistring);
var
  i, n: longint;
  c: char;
begin
  n := Length(s);
  if n > 10000 then
    n := 10000;
  Write(tslF, '"');
  for i := 1 to n do
  begin
    c := s[i];
    if (c = '"') or (c = '\') then
      Write(tslF, '\', c)
    else if Ord(c) < 32 then
      Write(tslF, '\u00', HexStr(Ord(c), 2))
    else
      Write(tslF, c);
  end;
  Write(tslF, '"');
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

procedure tslValue(const v: TVarRec);
var
  s: ansistring;
begin
  case v.VType of
    vtInteger: Write(tslF, v.VInteger);
    vtInt64: Write(tslF, v.VInt64^);
    vtQWord: Write(tslF, v.VQWord^);
    vtBoolean: if v.VBoolean then Write(tslF, 'true') else Write(tslF, 'false');
    vtExtended:
      begin
        Str(v.VExtended^, s);
        while (Length(s) > 0) and (s[1] = ' ') do
          Delete(s, 1, 1);
        Write(tslF, s);
      end;
    vtChar: tslText(v.VChar);
    vtWideChar: tslText(ansistring(WideString(v.VWideChar)));
    vtString: tslText(v.VString^);
    vtAnsiString: tslText(ansistring(v.VAnsiString));
    vtUnicodeString: tslText(ansistring(UnicodeString(v.VUnicodeString)));
    vtWideString: tslText(ansistring(WideString(v.VWideString)));
    vtPChar: if v.VPChar = nil then Write(tslF, 'null') else tslText(ansistring(v.VPChar));
    vtPointer: if v.VPointer = nil then Write(tslF, 'null') else Write(tslF, '"$', HexStr(v.VPointer), '"');
  else
    Write(tslF, 'null');
  end;
end;

function tslAt(block: longint; const routine: ansistring; const vars: array of const): boolean;
var
  i: longint;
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
    Write(tslF, #9, tslName(vars[i]), '=');
    tslValue(vars[i + 1]);
    Inc(i, 2);
  end;
  WriteLn(tslF);
end;
)PAS";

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

void ListPairs(const TVarDeclareList *AList, QStringList &APairs, QStringList &ANames)
{
    if (!AList)
        return;
    for (int row = 0; row < AList->ItemCount(); ++row) {
        const QString name = AList->Cell(0, row).trimmed();
        if (name.isEmpty() || ANames.contains(name, Qt::CaseInsensitive) ||
            AList->IsOfUnknownType(row) || AList->GetDimensionCount(name, false) != 0 ||
            !IsScalar(AList->Cell(1, row)))
            continue;
        APairs << QStringLiteral("'%1', %1").arg(name);
        ANames << name;
    }
}

class TPascalDialect final : public TDialect
{
public:
    void AddPrologue(TOutputLines &, const QList<TRoutine> &ARoutines,
                     TVarDeclareList *AGlobals) const override
    {
        FPairs.clear();
        for (const TRoutine &routine : ARoutines) {
            QStringList pairs;
            QStringList names;
            if (routine.Header) {
                for (const TParameter *parameter : routine.Header->GetParameters()) {
                    const TElementRow row = parameter->Row();
                    const QString name = row.Name.trimmed();
                    if (name.isEmpty())
                        continue;
                    names << name;
                    if (!row.Table && IsScalar(row.Type))
                        pairs << QStringLiteral("'%1', %1").arg(name);
                }
                ListPairs(routine.Header->LocalVars(), pairs, names);
            }
            ListPairs(AGlobals, pairs, names);
            FPairs.append(pairs.join(QStringLiteral(", ")));
        }
    }

    void Finish(TOutputLines &ALines, const QList<TRoutine> &ARoutines) const override
    {
        // Each function that records steps keeps its depth through every exit.
        for (const TRoutine &routine : ARoutines) {
            if (!routine.Header)
                continue;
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
            bool entered = false;
            for (qsizetype i = begin; i < end && !entered; ++i)
                entered = ALines[i].Text.contains(QLatin1String("tslEnter;"));
            if (!entered)
                continue;
            ALines.insert(end, {QStringLiteral("finally tslLeave; end;"), routine.Body});
            ALines.insert(begin + 1, {QStringLiteral("try"), routine.Body});
        }
        // The code that writes the records goes before the program's first declaration
        // (after its program line and its uses clause).
        static const QRegularExpression section(
            QStringLiteral("^(var|const|type|function|procedure|begin)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression header(QStringLiteral("^(program|unit)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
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
    }

    QString Step(const TRoutine &ARoutine, int AId) const override
    {
        return Call(ARoutine, AId) + QLatin1Char(';');
    }

    QString WithRecordsWritten(const QString &AStep) const override
    {
        return AStep + QStringLiteral(" if tslOn then Flush(tslF);");
    }

    QString Entry(const TRoutine &ARoutine, int AId) const override
    {
        return (ARoutine.Header ? QString() : QStringLiteral("tslInit; ")) +
               QStringLiteral("tslEnter; ") + Step(ARoutine, AId);
    }

    QString WrapCondition(const QString &ALine, const TRoutine &ARoutine, int AId) const override
    {
        static const QRegularExpression loop(
            QStringLiteral(
                "^(\\s*)(while)\\s+(.*)\\s+(do)\\s*$|^(\\s*)(until)\\s+(.*?)\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = loop.match(ALine);
        if (!match.hasMatch())
            return {};
        const QString call = Call(ARoutine, AId);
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
        const QString pairs = ARoutine.Index < FPairs.size() ? FPairs[ARoutine.Index] : QString();
        return QStringLiteral("tslAt(%1, '%2', [%3])").arg(AId).arg(ARoutine.Name, pairs);
    }

    mutable QStringList FPairs;
};

} // namespace

const TDialect *PascalDialect()
{
    static const TPascalDialect dialect;
    return &dialect;
}

} // namespace TraceCode
