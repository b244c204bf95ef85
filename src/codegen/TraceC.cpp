// Trace points of ANSI C programs: each routine has a macro that records a step with the
// variables it sees, as one comma expression (so that it also fits into a loop's condition).
// The program's standard output becomes a stream that counts its bytes; a crash writes the
// records kept so far before the signal ends the program.
#include "codegen/TraceCode.h"
#include "codegen/TraceDialect.h"

#include "project/DeclareList.h"
#include "project/Element.h"
#include "project/UserFunction.h"

#include <QStringList>

namespace TraceCode {

namespace {

const char *const Runtime = R"C(#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define TSL_FN static __attribute__((unused))
static int tsl_fd = -1;
static int tsl_on = 0;
static int tsl_depth = -1;
static long tsl_n = 0;
static long tsl_limit = 1000000L;
static long tsl_out = 0;
static char tsl_buf[1 << 16];
static size_t tsl_len = 0;
TSL_FN void tsl_flush(void)
{
  size_t done = 0;
  while (done < tsl_len) {
    ssize_t k = write(tsl_fd, tsl_buf + done, tsl_len - done);
    if (k <= 0)
      break;
    done += (size_t)k;
  }
  tsl_len = 0;
}
TSL_FN void tsl_put(const char *s, size_t n)
{
  if (tsl_len + n > sizeof tsl_buf)
    tsl_flush();
  while (n > sizeof tsl_buf) {
    memcpy(tsl_buf, s, sizeof tsl_buf);
    tsl_len = sizeof tsl_buf;
    tsl_flush();
    s += sizeof tsl_buf;
    n -= sizeof tsl_buf;
  }
  memcpy(tsl_buf + tsl_len, s, n);
  tsl_len += n;
}
TSL_FN void tsl_puts(const char *s) { tsl_put(s, strlen(s)); }
TSL_FN ssize_t tsl_write_out(void *c, const char *b, size_t n)
{
  size_t done = 0;
  (void)c;
  while (done < n) {
    ssize_t k = write(1, b + done, n - done);
    if (k <= 0)
      break;
    done += (size_t)k;
  }
  tsl_out += (long)done;
  return done > 0 || n == 0 ? (ssize_t)done : -1;
}
TSL_FN void tsl_exit(void)
{
  fflush(stdout);
  if (tsl_fd >= 0)
    tsl_flush();
}
TSL_FN void tsl_crash(int sig)
{
  if (tsl_fd >= 0)
    tsl_flush();
  signal(sig, SIG_DFL);
  raise(sig);
}
static void tsl_init(void) __attribute__((constructor));
TSL_FN void tsl_init(void)
{
  const char *path = getenv("TESSALINE_TRACE_FILE");
  const char *limit = getenv("TESSALINE_TRACE_LIMIT");
  cookie_io_functions_t io;
  FILE *out;
  if (!path)
    return;
  tsl_fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (tsl_fd < 0)
    return;
  if (limit)
    tsl_limit = atol(limit);
  memset(&io, 0, sizeof io);
  io.write = tsl_write_out;
  out = fopencookie(NULL, "w", io);
  if (out) {
    setvbuf(out, NULL, _IONBF, 0);
    stdout = out;
  }
  atexit(tsl_exit);
  signal(SIGSEGV, tsl_crash);
  signal(SIGABRT, tsl_crash);
  signal(SIGFPE, tsl_crash);
  signal(SIGBUS, tsl_crash);
  signal(SIGILL, tsl_crash);
}
TSL_FN int tsl_enter(void) { return ++tsl_depth; }
TSL_FN void tsl_leave(int *frame) { tsl_depth = *frame - 1; }
TSL_FN void tsl_begin(int block, const char *routine)
{
  char text[128];
  tsl_on = 0;
  if (tsl_fd < 0)
    return;
  if (++tsl_n > tsl_limit) {
    if (tsl_n == tsl_limit + 1) {
      tsl_puts("T\n");
      tsl_flush();
    }
    return;
  }
  fflush(stdout);
  tsl_on = 1;
  sprintf(text, "S\t%d\t%d\t", block, tsl_depth);
  tsl_puts(text);
  tsl_puts(routine);
  sprintf(text, "\t%ld", tsl_out);
  tsl_puts(text);
}
TSL_FN void tsl_end(void)
{
  if (tsl_on)
    tsl_put("\n", 1);
}
TSL_FN void tsl_name(const char *name)
{
  tsl_put("\t", 1);
  tsl_puts(name);
  tsl_put("=", 1);
}
TSL_FN void tsl_long(long v)
{
  char text[32];
  sprintf(text, "%ld", v);
  tsl_puts(text);
}
TSL_FN void tsl_double(double v)
{
  char text[40];
  if (v != v || v - v != 0) {
    tsl_puts(v != v ? "\"nan\"" : v > 0 ? "\"inf\"" : "\"-inf\"");
    return;
  }
  sprintf(text, "%.15g", v);
  if (strtod(text, NULL) != v)
    sprintf(text, "%.17g", v);
  tsl_puts(text);
}
TSL_FN void tsl_string(const char *s, size_t n)
{
  size_t i;
  char text[8];
  if (!s) {
    tsl_puts("null");
    return;
  }
  if (n > 10000)
    n = 10000;
  tsl_put("\"", 1);
  for (i = 0; i < n && s[i]; ++i) {
    unsigned char c = (unsigned char)s[i];
    if (c == '"' || c == '\\') {
      text[0] = '\\';
      text[1] = (char)c;
      tsl_put(text, 2);
    } else if (c < 0x20) {
      sprintf(text, "\\u%04x", c);
      tsl_puts(text);
    } else {
      tsl_put((const char *)&c, 1);
    }
  }
  tsl_put("\"", 1);
}
TSL_FN void tsl_vi(const char *name, long v) { if (tsl_on) { tsl_name(name); tsl_long(v); } }
TSL_FN void tsl_vd(const char *name, double v) { if (tsl_on) { tsl_name(name); tsl_double(v); } }
TSL_FN void tsl_vc(const char *name, int v)
{
  char c = (char)v;
  if (tsl_on) {
    tsl_name(name);
    tsl_string(&c, 1);
  }
}
TSL_FN void tsl_vs(const char *name, const char *s, size_t n)
{
  if (tsl_on) {
    tsl_name(name);
    tsl_string(s, n);
  }
}
TSL_FN void tsl_vp(const char *name, const void *p)
{
  char text[40];
  if (!tsl_on)
    return;
  tsl_name(name);
  if (!p) {
    tsl_puts("null");
    return;
  }
  sprintf(text, "\"%p\"", p);
  tsl_puts(text);
}
TSL_FN void tsl_count(long n, long shown)
{
  char text[48];
  sprintf(text, "],\"length\":%ld}", n);
  if (n > shown)
    tsl_puts(text);
  else
    tsl_put("]", 1);
}
#define TSL_ARRAY(fn, type, put) \
TSL_FN void fn(const char *name, const type *a, long n) \
{ \
  long i, shown = n > 1000 ? 1000 : n; \
  if (!tsl_on) \
    return; \
  tsl_name(name); \
  tsl_puts(n > shown ? "{\"items\":[" : "["); \
  for (i = 0; i < shown; ++i) { \
    if (i > 0) \
      tsl_put(",", 1); \
    put; \
  } \
  tsl_count(n, shown); \
}
TSL_ARRAY(tsl_vai, int, tsl_long(a[i]))
TSL_ARRAY(tsl_vas, short, tsl_long(a[i]))
TSL_ARRAY(tsl_val, long, tsl_long(a[i]))
TSL_ARRAY(tsl_vau, unsigned, tsl_long((long)a[i]))
TSL_ARRAY(tsl_vaf, float, tsl_double(a[i]))
TSL_ARRAY(tsl_vad, double, tsl_double(a[i]))
)C";

// The call that writes variable AName of type AType (with ADimensions, none for a scalar);
// empty for a kind the trace leaves out (records, enumerations, arrays of several dimensions).
QString ValueCall(const QString &AName, QString AType, const QStringList &ADimensions,
                  bool AStringPointer)
{
    AType = AType.simplified();
    AType.remove(QLatin1Char(' '));
    const QString quoted = QLatin1Char('"') + AName + QLatin1Char('"');
    if (ADimensions.size() == 1) {
        const QString size = QLatin1Char('(') + ADimensions.first() + QLatin1Char(')');
        if (AType == QLatin1String("char"))
            return QStringLiteral("tsl_vs(%1, %2, (size_t)%3)").arg(quoted, AName, size);
        static const char *const arrays[][2] = {{"int", "tsl_vai"},   {"short", "tsl_vas"},
                                                {"long", "tsl_val"},  {"unsigned", "tsl_vau"},
                                                {"float", "tsl_vaf"}, {"double", "tsl_vad"}};
        for (const auto &array : arrays) {
            if (AType == QLatin1String(array[0]))
                return QStringLiteral("%1(%2, %3, (long)%4)")
                    .arg(QLatin1String(array[1]), quoted, AName, size);
        }
        return {};
    }
    if (!ADimensions.isEmpty())
        return {};
    if (AType == QLatin1String("int") || AType == QLatin1String("short") ||
        AType == QLatin1String("long") || AType == QLatin1String("unsigned"))
        return QStringLiteral("tsl_vi(%1, (long)(%2))").arg(quoted, AName);
    if (AType == QLatin1String("float") || AType == QLatin1String("double"))
        return QStringLiteral("tsl_vd(%1, (double)(%2))").arg(quoted, AName);
    if (AType == QLatin1String("char"))
        return QStringLiteral("tsl_vc(%1, %2)").arg(quoted, AName);
    if (AType == QLatin1String("char*") && AStringPointer)
        return QStringLiteral("tsl_vs(%1, %2, (size_t)10000)").arg(quoted, AName);
    if (AType.endsWith(QLatin1Char('*')))
        return QStringLiteral("tsl_vp(%1, (const void *)%2)").arg(quoted, AName);
    return {};
}

// The calls for the variables of AList; a local string pointer may not point anywhere yet
// unless it starts with a value, so only then is its text read.
void ListCalls(const TVarDeclareList *AList, bool AGlobal, QStringList &ACalls, QStringList &ANames)
{
    if (!AList)
        return;
    for (int row = 0; row < AList->ItemCount(); ++row) {
        const QString name = AList->Cell(0, row).trimmed();
        if (name.isEmpty() || ANames.contains(name) || AList->IsOfUnknownType(row) ||
            AList->GetDimensionCount(name, false) < 0)
            continue;
        const bool startsWithValue = !AList->Cell(3, row).trimmed().isEmpty();
        const QString call = ValueCall(name, AList->Cell(1, row), AList->GetDimensions(name, false),
                                       AGlobal || startsWithValue);
        if (!call.isEmpty()) {
            ACalls << call;
            ANames << name;
        }
    }
}

class TCDialect final : public TDialect
{
public:
    void AddPrologue(TOutputLines &ALines, const QList<TRoutine> &ARoutines,
                     TVarDeclareList *AGlobals) const override
    {
        for (const QString &line : QString::fromLatin1(Runtime).split(QLatin1Char('\n')))
            ALines.append({line, nullptr});
        for (const TRoutine &routine : ARoutines) {
            QStringList calls;
            QStringList names;
            if (routine.Header) {
                for (const TParameter *parameter : routine.Header->GetParameters()) {
                    const TElementRow row = parameter->Row();
                    const QString name = row.Name.trimmed();
                    if (name.isEmpty())
                        continue;
                    const QString call =
                        row.Table || row.Reference
                            ? QStringLiteral("tsl_vp(\"%1\", (const void *)%1)").arg(name)
                            : ValueCall(name, row.Type, {}, true);
                    names << name;
                    if (!call.isEmpty())
                        calls << call;
                }
                ListCalls(routine.Header->LocalVars(), false, calls, names);
            }
            ListCalls(AGlobals, true, calls, names);
            calls.prepend(QStringLiteral("tsl_begin(id, \"%1\")").arg(routine.Name));
            calls << QStringLiteral("tsl_end()");
            ALines.append({QStringLiteral("#define TSL_%1(id) (%2)")
                               .arg(routine.Index)
                               .arg(calls.join(QStringLiteral(", "))),
                           nullptr});
        }
        ALines.append({QString(), nullptr});
    }

    QString Step(const TRoutine &ARoutine, int AId) const override
    {
        return QStringLiteral("TSL_%1(%2);").arg(ARoutine.Index).arg(AId);
    }

    QString WithRecordsWritten(const QString &AStep) const override
    {
        return AStep + QStringLiteral(" if (tsl_fd >= 0) tsl_flush();");
    }

    QString Entry(const TRoutine &ARoutine, int AId) const override
    {
        return QStringLiteral("int tsl_frame __attribute__((cleanup(tsl_leave))) = tsl_enter(); ") +
               Step(ARoutine, AId);
    }

    QString WrapCondition(const QString &ALine, const TRoutine &ARoutine, int AId) const override
    {
        const qsizetype at = ALine.indexOf(QLatin1String("while ("));
        if (at < 0)
            return {};
        const qsizetype open = at + 7;
        return ALine.left(open) + QStringLiteral("TSL_%1(%2), ").arg(ARoutine.Index).arg(AId) +
               ALine.mid(open);
    }

    bool OpensBody(const QString &ALine) const override
    {
        return ALine.trimmed() == QLatin1String("{");
    }
};

} // namespace

const TDialect *CDialect()
{
    static const TCDialect dialect;
    return &dialect;
}

} // namespace TraceCode
