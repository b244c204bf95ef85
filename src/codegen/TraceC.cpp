// Trace points of ANSI C programs: each routine has a macro that records a step with the
// variables it sees, as one comma expression (so that it also fits into a loop's condition).
// The program's standard output becomes a stream that counts its bytes; a crash writes the
// records kept so far before the signal ends the program.
#include "codegen/TraceCode.h"
#include "codegen/TraceDialect.h"

#include "project/DeclareList.h"
#include "project/Element.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "codegen/TraceTypes.h"

#include <QStringList>

namespace TraceCode {

namespace {

// Text placed ahead of the traced program; _GNU_SOURCE has to precede the first system header
// because fopencookie is a GNU extension. Without a trace file tsl_fd stays -1 and tsl_begin
// leaves tsl_on at 0, so steps write nothing. A record is "S", block, depth, routine and the bytes
// printed so far, then name=value pairs, all separated by tabs. tsl_begin flushes stdout first so
// that the byte count matches the step. With the default limit of 1000000, step 1000001 writes a
// single "T" and later steps write nothing.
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
TSL_FN void tsl_key(const char *key, int first)
{
  if (!first)
    tsl_put(",", 1);
  tsl_put("\"", 1);
  tsl_puts(key);
  tsl_put("\":", 2);
}
TSL_FN void tsl_char(int v)
{
  char c = (char)v;
  tsl_string(&c, 1);
}
TSL_FN void tsl_ptr(const void *p)
{
  char text[40];
  if (!p) {
    tsl_puts("null");
    return;
  }
  sprintf(text, "\"%p\"", p);
  tsl_puts(text);
}
TSL_FN void tsl_enum(long v, const char *const *names, long n)
{
  if (v < 0 || v >= n) {
    tsl_long(v);
    return;
  }
  tsl_put("\"", 1);
  tsl_puts(names[v]);
  tsl_put("\"", 1);
}
TSL_FN void tsl_open(long n) { tsl_puts(n > 1000 ? "{\"items\":[" : "["); }
TSL_FN void tsl_close(long n) { tsl_count(n, n > 1000 ? 1000 : n); }
)C";

// Expects the type with its spaces already removed, so "unsigned int" must arrive as
// "unsignedint". Plain char is absent because Writer emits it as text, while signed and unsigned
// char are written as numbers.
bool IsIntegerType(const QString &AType)
{
    static const char *const names[] = {"int",          "short",         "long",         "unsigned",
                                        "unsignedint",  "unsignedshort", "unsignedlong", "longint",
                                        "shortint",     "signed",        "signedint",    "longlong",
                                        "unsignedchar", "signedchar",    "_Bool"};
    // The match is exact and case-sensitive; a spelling outside the list goes on to Writer's later
    // checks, ending with the lookup of user types.
    for (const char *name : names) {
        if (AType == QLatin1String(name))
            return true;
    }
    return false;
}

// An expression (of type void) that writes the value of AExpr, of type AType with ADimensions,
// as JSON; empty for a kind the trace leaves out (a type it does not know). Arrays and records
// of any depth: loops run in statement expressions, so that the whole still fits in the comma
// expression of a step.
QString Writer(const QString &AExpr, QString AType, const QStringList &ADimensions, int ADepth)
{
    // Bounds the recursion, and with it the size of the generated expression. The empty result
    // travels upwards: an array whose item cannot be written is dropped as a whole, while a record
    // only loses that field.
    if (ADepth > 8)
        return {};
    AType = AType.simplified();
    // With the spaces gone, "char *" and "char*" compare equal, and so do the spellings of
    // "unsigned int".
    AType.remove(QLatin1Char(' '));
    if (!ADimensions.isEmpty()) {
        // A dimension may be an expression such as N + 1; without the parentheses the cast put
        // before it would apply to N alone.
        const QString size = QLatin1Char('(') + ADimensions.first() + QLatin1Char(')');
        // Only the last dimension of a char array becomes text, so char a[3][20] is written as an
        // array of three strings. tsl_string stops at the terminating zero or at the size,
        // whichever comes first.
        if (ADimensions.size() == 1 && AType == QLatin1String("char"))
            return QStringLiteral("tsl_string(%1, (size_t)%2)").arg(AExpr, size);
        // The depth is part of the loop variables' names because an inner item still uses the
        // outer index. For int m[2][3] the element is m[tsl_i0][tsl_i1]; with a single shared name
        // the inner declaration would hide the outer one.
        const QString index = QStringLiteral("tsl_i%1").arg(ADepth);
        const QString count = QStringLiteral("tsl_n%1").arg(ADepth);
        const QString item = Writer(AExpr + QLatin1Char('[') + index + QLatin1Char(']'), AType,
                                    ADimensions.mid(1), ADepth + 1);
        if (item.isEmpty())
            return {};
        // The full count goes to tsl_open and tsl_close although the loop stops at 1000: an array
        // of 1500 becomes {"items":[first 1000 values],"length":1500}, a shorter one a plain JSON
        // array. The closing call comes last so that the statement expression has type void. All
        // four texts go in through one arg call, so a percent sign inside a nested item is not
        // taken for a placeholder.
        return QStringLiteral("__extension__ ({ long %1, %2 = (long)%3; tsl_open(%2); "
                              "for (%1 = 0; %1 < %2 && %1 < 1000; ++%1) { if (%1) "
                              "tsl_put(\",\", 1); %4; } tsl_close(%2); })")
            .arg(index, count, size, item);
    }
    if (IsIntegerType(AType))
        return QStringLiteral("tsl_long((long)(%1))").arg(AExpr);
    if (AType == QLatin1String("float") || AType == QLatin1String("double") ||
        AType == QLatin1String("longdouble"))
        return QStringLiteral("tsl_double((double)(%1))").arg(AExpr);
    // A char is written as a string of one character; a zero char gives an empty string, since
    // tsl_string stops there.
    if (AType == QLatin1String("char"))
        return QStringLiteral("tsl_char(%1)").arg(AExpr);
    // Pointers are written as an address or null and are not followed, so a record that points to
    // its own type ends here instead of recursing.
    if (AType.endsWith(QLatin1Char('*')))
        return QStringLiteral("tsl_ptr((const void *)(%1))").arg(AExpr);
    TUserType type;
    if (!FindUserType(AType, type))
        return {};
    switch (type.Kind) {
    case dtInt:
        return QStringLiteral("tsl_long((long)(%1))").arg(AExpr);
    case dtReal:
        return QStringLiteral("tsl_double((double)(%1))").arg(AExpr);
    case dtEnum:
        // Refers to the name table that AddPrologue emits under the same type name. tsl_enum uses
        // the value as an index into it and writes the bare number when the value lies outside 0
        // to size - 1.
        return QStringLiteral("tsl_enum((long)(%1), tsl_en_%2, %3L)")
            .arg(AExpr, type.Name)
            .arg(type.Fields.size());
    case dtArray:
        if (type.Fields.isEmpty())
            return {};
        // The first field of an array type holds the element type and its dimensions. The depth
        // stays the same because this step opens no loop; the call below does that once it sees
        // the dimensions.
        return Writer(AExpr, type.Fields.first().Type, type.Fields.first().Dimensions, ADepth);
    case dtRecord: {
        // The record becomes a parenthesised chain of comma expressions: an opening brace, a key
        // and a value per field, a closing brace. Fields that cannot be written are skipped, so a
        // record with none left still yields "{}".
        QStringList parts{QStringLiteral("tsl_put(\"{\", 1)")};
        for (const TTypeField &field : type.Fields) {
            const QString value =
                Writer(QLatin1Char('(') + AExpr + QStringLiteral(").") + field.Name, field.Type,
                       field.Dimensions, ADepth + 1);
            if (value.isEmpty())
                continue;
            // Only the opening brace is in the list when its size is 1, so the flag marks the
            // first field actually written, not the first declared. If field one is skipped, field
            // two still gets no leading comma and the JSON stays valid.
            parts << QStringLiteral("tsl_key(\"%1\", %2)")
                         .arg(field.Name)
                         .arg(parts.size() == 1 ? 1 : 0)
                  << value;
        }
        parts << QStringLiteral("tsl_put(\"}\", 1)");
        return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    default:
        return {};
    }
}

// Tried first by ValueCall. An empty result here only means that no ready-made runtime function
// fits, not that the variable cannot be traced.
QString ScalarCall(const QString &AName, QString AType, const QStringList &ADimensions,
                   bool AStringPointer);

// The call that writes variable AName of type AType (with ADimensions, none for a scalar);
// empty for a kind the trace leaves out (a type it does not know).
QString ValueCall(const QString &AName, const QString &AType, const QStringList &ADimensions,
                  bool AStringPointer)
{
    const QString call = ScalarCall(AName, AType, ADimensions, AStringPointer);
    if (!call.isEmpty())
        return call;
    // Takes what ScalarCall leaves, such as records, enums, int a[2][2] or an unsigned long.
    const QString value = Writer(AName, AType, ADimensions, 0);
    if (value.isEmpty())
        return {};
    // The runtime's tsl_v functions test tsl_on themselves, but the pieces Writer strings together
    // do not. Without this guard, values would still be written after the step limit, with no
    // record around them. Both branches are void, as the conditional operator needs.
    return QStringLiteral("(tsl_on ? (tsl_name(\"%1\"), %2) : (void)0)").arg(AName, value);
}

// The calls of the runtime's own writers of single values and arrays of one dimension.
QString ScalarCall(const QString &AName, QString AType, const QStringList &ADimensions,
                   bool AStringPointer)
{
    AType = AType.simplified();
    AType.remove(QLatin1Char(' '));
    const QString quoted = QLatin1Char('"') + AName + QLatin1Char('"');
    if (ADimensions.size() == 1) {
        const QString size = QLatin1Char('(') + ADimensions.first() + QLatin1Char(')');
        if (AType == QLatin1String("char"))
            return QStringLiteral("tsl_vs(%1, %2, (size_t)%3)").arg(quoted, AName, size);
        // Pairs an element type with the runtime function whose pointer parameter has that same
        // type. Arrays of other element types return empty and are handled by Writer, element by
        // element.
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
    // Has to come before the general pointer case below. The text is read only when the caller
    // vouches that the pointer has a value; otherwise the address is written and nothing is
    // dereferenced.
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
    // ANames is shared by all the calls made for one routine, so a name taken by a parameter or by
    // an earlier list is not written again. Since locals come before globals, a local wins over a
    // global of the same name, which is also what the name means inside the routine.
    if (!AList)
        return;
    for (int row = 0; row < AList->ItemCount(); ++row) {
        const QString name = AList->Cell(0, row).trimmed();
        if (name.isEmpty() || ANames.contains(name) || AList->IsOfUnknownType(row) ||
            AList->GetDimensionCount(name, false) < 0)
            continue;
        // Globals need no starting value to be read as text: C sets them to zero, and tsl_string
        // writes null for a null pointer.
        const bool startsWithValue = !AList->Cell(3, row).trimmed().isEmpty();
        const QString call = ValueCall(name, AList->Cell(1, row), AList->GetDimensions(name, false),
                                       AGlobal || startsWithValue);
        if (!call.isEmpty()) {
            ACalls << call;
            ANames << name;
        }
    }
}

// Holds no state. AddPrologue defines one macro TSL_<Index> per routine, and Step, Entry and
// WrapCondition emit uses of it, so a routine must keep the same Index throughout.
class TCDialect final : public TDialect
{
public:
    // Emits the runtime, then the enum tables, then the routine macros. The macros may name locals
    // and parameters that do not exist at this point, because the names are resolved where a step
    // expands the macro. For index 2, routine "sum" and parameter int n the result is #define
    // TSL_2(id) (tsl_begin(id, "sum"), tsl_vi("n", (long)(n)), tsl_end()).
    void AddPrologue(TOutputLines &ALines, const QList<TRoutine> &ARoutines,
                     TVarDeclareList *AGlobals) const override
    {
        for (const QString &line : QString::fromLatin1(Runtime).split(QLatin1Char('\n')))
            ALines.append({line, nullptr});
        if (TProject *project = TProject::Instance()) {
            // One table of value names per enum, in the order of the fields, since tsl_enum picks
            // a name by its position. The unused attribute keeps the compiler quiet when no traced
            // variable has that type.
            for (TUserDataType *dataType : project->GetUserDataTypes()) {
                TUserType type;
                if (dataType->Kind() != dtEnum || !FindUserType(dataType->GetName(), type))
                    continue;
                QStringList names;
                for (const TTypeField &value : type.Fields)
                    names << QLatin1Char('"') + value.Name + QLatin1Char('"');
                ALines.append({QStringLiteral("static const char *const tsl_en_%1[] "
                                              "__attribute__((unused)) = {%2};")
                                   .arg(type.Name, names.join(QStringLiteral(", "))),
                               nullptr});
            }
        }
        for (const TRoutine &routine : ARoutines) {
            QStringList calls;
            QStringList names;
            // A routine without a header has no parameters or locals to show, so its macro records
            // the globals only.
            if (routine.Header) {
                for (const TParameter *parameter : routine.Header->GetParameters()) {
                    const TElementRow row = parameter->Row();
                    const QString name = row.Name.trimmed();
                    if (name.isEmpty())
                        continue;
                    QString call;
                    // A reference parameter is a pointer in the generated C, so the value is read
                    // through (*name) but recorded under the plain name. Since the two differ,
                    // ValueCall cannot be used and the tsl_on guard is repeated here. A type
                    // Writer does not know falls through to the address below.
                    if (row.Reference && !row.Table) {
                        const QString value =
                            Writer(QStringLiteral("(*%1)").arg(name), row.Type, {}, 0);
                        if (!value.isEmpty())
                            call = QStringLiteral("(tsl_on ? (tsl_name(\"%1\"), %2) : (void)0)")
                                       .arg(name, value);
                    }
                    // A text parameter is a char array the caller passes with its end.
                    if (call.isEmpty() && row.Table && !row.Reference &&
                        row.Type.simplified() == QLatin1String("char"))
                        call = QStringLiteral("tsl_vs(\"%1\", %1, (size_t)10000)").arg(name);
                    // The length of a table parameter is not known inside the routine, so only its
                    // address is written. Other parameters go through ValueCall with string
                    // reading allowed, because the caller has already given them a value.
                    if (call.isEmpty())
                        call = row.Table || row.Reference
                                   ? QStringLiteral("tsl_vp(\"%1\", (const void *)%1)").arg(name)
                                   : ValueCall(name, row.Type, {}, true);
                    // Recorded even when no call was built, so that a global of the same name,
                    // hidden inside this routine, is not written in its place.
                    names << name;
                    if (!call.isEmpty())
                        calls << call;
                }
                ListCalls(routine.Header->LocalVars(), false, calls, names);
            }
            ListCalls(AGlobals, true, calls, names);
            // tsl_begin must run first because it sets tsl_on, which the value calls test, and
            // tsl_end must run last to finish the line. The comma operator guarantees this order
            // from left to right.
            calls.prepend(QStringLiteral("tsl_begin(id, \"%1\")").arg(routine.Name));
            calls << QStringLiteral("tsl_end()");
            // The calls are inserted last, so that a percent sign in them is not mistaken for a
            // placeholder. The outer parentheses keep the commas together as one expression
            // wherever the macro is used.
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

    // Empties the buffer straight after the step instead of waiting for it to fill or for the
    // program to end. The test skips the write when no trace file is open.
    QString WithRecordsWritten(const QString &AStep) const override
    {
        return AStep + QStringLiteral(" if (tsl_fd >= 0) tsl_flush();");
    }

    // The cleanup attribute runs tsl_leave on every way out of the scope, early returns included.
    // tsl_enter comes before the step so that the step already shows the new depth: 0 for the
    // first routine entered, 1 for one it calls.
    QString Entry(const TRoutine &ARoutine, int AId) const override
    {
        return QStringLiteral("int tsl_frame __attribute__((cleanup(tsl_leave))) = tsl_enter(); ") +
               Step(ARoutine, AId);
    }

    // Puts the step in front of the condition, so it is recorded at each test: "while (i < 3)"
    // with index 1 and id 5 becomes "while (TSL_1(5), i < 3)". The comma operator discards the
    // step's void result and the loop still tests i < 3. The closing line of a do loop matches as
    // well; a line without "while (" gives an empty string.
    QString WrapCondition(const QString &ALine, const TRoutine &ARoutine, int AId) const override
    {
        const qsizetype at = ALine.indexOf(QLatin1String("while ("));
        if (at < 0)
            return {};
        // 7 is the length of "while (", so this is the position just after the parenthesis.
        const qsizetype open = at + 7;
        return ALine.left(open) + QStringLiteral("TSL_%1(%2), ").arg(ARoutine.Index).arg(AId) +
               ALine.mid(open);
    }

    // Only a brace alone on its line counts, whatever its indentation; "if (x) {" does not.
    bool OpensBody(const QString &ALine) const override
    {
        return ALine.trimmed() == QLatin1String("{");
    }
};

} // namespace

// The one instance is created on the first call and shared from then on; callers must not delete
// it.
const TDialect *CDialect()
{
    static const TCDialect dialect;
    return &dialect;
}

} // namespace TraceCode
