// Trace points of Java programs: each is a call of TslTrace.at with the routine's variables as
// name and value pairs; the class TslTrace follows the program's own class in its file. A local
// variable takes part only when its declaration gives it a value (an array always has one), for
// Java refuses to read one that may not have been assigned.
#include "codegen/TraceCode.h"
#include "codegen/TraceDialect.h"

#include "project/DeclareList.h"
#include "project/Element.h"
#include "project/Project.h"
#include "project/UserFunction.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace TraceCode {

namespace {

// The static block runs at the first use of TslTrace: it opens the trace file and replaces
// System.out with a stream that counts bytes. Without a file, at() just returns true. With a limit
// of 3, steps 1 to 3 write records, step 4 writes T and later ones nothing. System.out is flushed
// before a record so that the count covers what was printed so far. value() shortens what it
// writes: text to 10000 characters, lists and maps to 1000 entries, and nesting beyond 16 to null,
// which also ends cycles.
const char *const Runtime = R"JAVA(
final class TslTrace {
  private static final class Counting extends java.io.OutputStream {
    private final java.io.OutputStream out;
    long count;
    Counting(java.io.OutputStream out) { this.out = out; }
    @Override public void write(int b) throws java.io.IOException { out.write(b); ++count; }
    @Override public void write(byte[] b, int off, int len) throws java.io.IOException {
      out.write(b, off, len);
      count += len;
    }
    @Override public void flush() throws java.io.IOException { out.flush(); }
  }
  private static java.io.Writer file;
  private static Counting counted;
  private static long steps;
  private static long limit = 1000000L;
  private static int base = -1;
  private static final StringBuilder line = new StringBuilder();
  static {
    String path = System.getenv("TESSALINE_TRACE_FILE");
    String max = System.getenv("TESSALINE_TRACE_LIMIT");
    if (path != null) {
      try {
        file = new java.io.BufferedWriter(new java.io.OutputStreamWriter(
            new java.io.FileOutputStream(path), java.nio.charset.StandardCharsets.UTF_8), 1 << 16);
        if (max != null)
          limit = Long.parseLong(max.trim());
        String encoding = System.getProperty("stdout.encoding", System.getProperty("sun.stdout.encoding"));
        java.nio.charset.Charset charset = encoding != null ? java.nio.charset.Charset.forName(encoding)
                                                            : java.nio.charset.Charset.defaultCharset();
        counted = new Counting(new java.io.FileOutputStream(java.io.FileDescriptor.out));
        System.setOut(new java.io.PrintStream(new java.io.BufferedOutputStream(counted), false, charset));
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
          System.out.flush();
          try {
            file.flush();
          } catch (java.io.IOException e) {
          }
        }));
      } catch (Exception e) {
        file = null;
      }
    }
  }
  static void flush() {
    try {
      if (file != null)
        file.flush();
    } catch (java.io.IOException e) {
      file = null;
    }
  }
  static int enter() {
    int depth = new Throwable().getStackTrace().length;
    if (base < 0)
      base = depth;
    return depth - base;
  }
  static boolean at(int block, String routine, int depth, Object... vars) {
    if (file == null)
      return true;
    try {
      if (++steps > limit) {
        if (steps == limit + 1) {
          file.write("T\n");
          file.flush();
        }
        return true;
      }
      System.out.flush();
      line.setLength(0);
      line.append("S\t").append(block).append('\t').append(depth).append('\t').append(routine)
          .append('\t').append(counted.count);
      for (int i = 0; i + 1 < vars.length; i += 2) {
        line.append('\t').append(vars[i]).append('=');
        value(vars[i + 1], 0);
      }
      line.append('\n');
      file.append(line);
    } catch (java.io.IOException e) {
      file = null;
    }
    return true;
  }
  private static void text(String s) {
    if (s.length() > 10000)
      s = s.substring(0, 10000);
    line.append('"');
    for (int i = 0; i < s.length(); ++i) {
      char c = s.charAt(i);
      if (c == '"' || c == '\\')
        line.append('\\').append(c);
      else if (c < 0x20)
        line.append(String.format("\\u%04x", (int) c));
      else
        line.append(c);
    }
    line.append('"');
  }
  private static void value(Object v, int depth) {
    if (v == null || depth > 16) {
      line.append("null");
    } else if (v instanceof Integer || v instanceof Long || v instanceof Short || v instanceof Byte
               || v instanceof Boolean || v instanceof java.math.BigInteger) {
      line.append(v);
    } else if (v instanceof Double || v instanceof Float) {
      double d = ((Number) v).doubleValue();
      if (Double.isNaN(d) || Double.isInfinite(d))
        text(String.valueOf(d));
      else
        line.append(v);
    } else if (v instanceof Character || v instanceof CharSequence) {
      text(v.toString());
    } else if (v instanceof Enum) {
      text(((Enum<?>) v).name());
    } else if (v.getClass().isArray()) {
      int n = java.lang.reflect.Array.getLength(v);
      items(n, i -> java.lang.reflect.Array.get(v, i), depth);
    } else if (v instanceof java.util.List) {
      java.util.List<?> list = (java.util.List<?>) v;
      items(list.size(), list::get, depth);
    } else if (v instanceof java.util.Collection) {
      Object[] all = ((java.util.Collection<?>) v).toArray();
      items(all.length, i -> all[i], depth);
    } else if (v instanceof java.util.Map) {
      line.append('{');
      int i = 0;
      for (java.util.Map.Entry<?, ?> e : ((java.util.Map<?, ?>) v).entrySet()) {
        if (i++ == 1000)
          break;
        if (i > 1)
          line.append(',');
        text(String.valueOf(e.getKey()));
        line.append(':');
        value(e.getValue(), depth + 1);
      }
      line.append('}');
    } else if (v instanceof Number || v.getClass().getName().startsWith("java.")) {
      text(v.toString());
    } else {
      line.append('{');
      boolean first = true;
      for (java.lang.reflect.Field f : v.getClass().getDeclaredFields()) {
        if (java.lang.reflect.Modifier.isStatic(f.getModifiers()) || f.isSynthetic())
          continue;
        line.append(first ? "" : ",");
        first = false;
        text(f.getName());
        line.append(':');
        try {
          f.setAccessible(true);
          value(f.get(v), depth + 1);
        } catch (Exception e) {
          line.append("null");
        }
      }
      line.append('}');
    }
  }
  private static void items(int n, java.util.function.IntFunction<Object> get, int depth) {
    int shown = Math.min(n, 1000);
    line.append(n > shown ? "{\"items\":[" : "[");
    for (int i = 0; i < shown; ++i) {
      if (i > 0)
        line.append(',');
      value(get.apply(i), depth + 1);
    }
    line.append(n > shown ? "],\"length\":" + n + "}" : "]");
  }
}
)JAVA";

// The value a local variable of AType takes in a traced program when its declaration gives it
// none: Java reads no variable that may not have been assigned, and the trace reads them all.
QString DefaultValue(const QString &AType)
{
    // Suffixes and casts fit the literal to its type: 0.0 alone is a double, which Java does not
    // assign to a float. A type not listed, such as String or Integer, is taken for a reference
    // type and gets null.
    static const char *const values[][2] = {
        {"int", "0"},      {"long", "0L"},    {"short", "(short) 0"}, {"byte", "(byte) 0"},
        {"double", "0.0"}, {"float", "0.0f"}, {"boolean", "false"},   {"char", "'\\0'"}};
    for (const auto &value : values) {
        if (AType == QLatin1String(value[0]))
            return QLatin1String(value[1]);
    }
    return QStringLiteral("null");
}

// The name and value pairs of AList's variables: globals always, locals that start with a
// value, are arrays (which the generator always creates) or were given one for the trace.
void ListPairs(const TVarDeclareList *AList, bool AGlobal, const QSet<QString> &AInitialised,
               QStringList &APairs, QStringList &ANames)
{
    if (!AList)
        return;
    for (int row = 0; row < AList->ItemCount(); ++row) {
        const QString name = AList->Cell(0, row).trimmed();
        // Parameters are listed first, then locals, then globals, so a name already listed hides a
        // later variable of that name. Java tells n from N, so names are compared exactly.
        if (name.isEmpty() || ANames.contains(name) || AList->IsOfUnknownType(row))
            continue;
        // A negative count leaves the variable out. A local with 0 dimensions needs text in cell 3
        // or a value added by Prepare; one whose declaration Prepare could not match has neither
        // and is skipped.
        const int dimensions = AList->GetDimensionCount(name, false);
        if (dimensions < 0 ||
            (!AGlobal && dimensions == 0 && AList->Cell(3, row).trimmed().isEmpty() &&
             !AInitialised.contains(name)))
            continue;
        APairs << QStringLiteral("\"%1\", %1").arg(name);
        ANames << name;
    }
}

// The methods are const but keep what they learn in the mutable members: Prepare fills
// FInitialised, AddPrologue reads it to fill FPairs, and each step takes its variables from there.
// Both are emptied before they are filled, so the one shared object serves program after program,
// one at a time.
class TJavaDialect final : public TDialect
{
public:
    void Prepare(TOutputLines &ALines, const QList<TRoutine> &ARoutines) const override
    {
        // A local declared without a value gets its type's zero, so that every step can read
        // it; a declaration of another form keeps the variable out of the trace.
        FInitialised.clear();
        // Matches a type, a name and a semicolon and nothing more: "  int count;" becomes "  int
        // count = 0;", while "int a, b;", "int[] a;" and a declaration with a value stay as they
        // are.
        static const QRegularExpression declaration(QStringLiteral(
            "^(\\s*)([A-Za-z_][\\w.]*(?:<[\\w<>, .?]*>)?)\\s+([A-Za-z_]\\w*)\\s*;\\s*$"));
        for (const TRoutine &routine : ARoutines) {
            QSet<QString> &initialised = FInitialised[routine.Index];
            const TVarDeclareList *locals =
                routine.Header ? routine.Header->BuiltLocalVars() : nullptr;
            if (!locals)
                continue;
            for (TOutputLine &line : ALines) {
                // Only lines whose object is this routine's list are touched, so a local of the
                // same name in another routine is judged by its own declaration.
                if (line.Obj != locals)
                    continue;
                const QRegularExpressionMatch match = declaration.match(line.Text);
                if (!match.hasMatch() || locals->FindRow(match.captured(3)) < 0)
                    continue;
                line.Text = match.captured(1) + match.captured(2) + QLatin1Char(' ') +
                            match.captured(3) + QStringLiteral(" = ") +
                            DefaultValue(match.captured(2)) + QLatin1Char(';');
                // Noted so that ListPairs lets the variable in although cell 3 of its row is still
                // empty.
                initialised.insert(match.captured(3));
            }
        }
    }

    // Adds no lines, as the class that writes records can follow the program's own; it only works
    // out each routine's pairs. FPairs grows in the order of ARoutines, which makes a routine's
    // index its position there.
    void AddPrologue(TOutputLines &, const QList<TRoutine> &ARoutines,
                     TVarDeclareList *AGlobals) const override
    {
        FPairs.clear();
        for (const TRoutine &routine : ARoutines) {
            QStringList pairs;
            QStringList names;
            if (routine.Header) {
                for (const TParameter *parameter : routine.Header->GetParameters()) {
                    const QString name = parameter->Row().Name.trimmed();
                    if (!name.isEmpty()) {
                        pairs << QStringLiteral("\"%1\", %1").arg(name);
                        names << name;
                    }
                }
                ListPairs(routine.Header->LocalVars(), false, FInitialised.value(routine.Index),
                          pairs, names);
            }
            // Globals need no check for a value, since Java gives fields a default one. The main
            // routine has no header and so lists these alone.
            ListPairs(AGlobals, true, {}, pairs, names);
            FPairs.append(pairs.join(QStringLiteral(", ")));
        }
    }

    void AddEpilogue(TOutputLines &ALines) const override
    {
        // The lines carry no object, so they belong to no block. The text is read as Latin-1, so a
        // character beyond ASCII in Runtime would have to be written as a Java escape.
        for (const QString &line : QString::fromLatin1(Runtime).split(QLatin1Char('\n')))
            ALines.append({line, nullptr});
    }

    QString Step(const TRoutine &ARoutine, int AId) const override
    {
        return Call(ARoutine, AId) + QLatin1Char(';');
    }

    // Records gather in a buffer of 1 << 16 = 65536 characters and would stay there while the
    // program waits for input; flush() sends them to the file first.
    QString WithRecordsWritten(const QString &AStep) const override
    {
        return AStep + QStringLiteral(" TslTrace.flush();");
    }

    // enter() measures the call stack and takes off the depth of its first call: if that was 2 and
    // a later one is 4, tslFrame is 0 and then 2. Nothing has to be undone on return, because
    // tslFrame is a local of each call. It must be declared where the routine's later steps can
    // see it.
    QString Entry(const TRoutine &ARoutine, int AId) const override
    {
        return QStringLiteral("final int tslFrame = TslTrace.enter(); ") + Step(ARoutine, AId);
    }

    // at() returns true on every path, so putting it in front with && changes no result, even
    // without brackets round the old condition: at && a || b still equals a || b. For example,
    // "while (i < 3) {" becomes "while (TslTrace.at(5, "main", tslFrame, "i", i) && i < 3) {".
    QString WrapCondition(const QString &ALine, const TRoutine &ARoutine, int AId) const override
    {
        const qsizetype at = ALine.indexOf(QLatin1String("while ("));
        if (at < 0)
            return {};
        // 7 is the length of "while (", so open is just past the bracket: in "} while (x);" at is
        // 2 and open is 9.
        const qsizetype open = at + 7;
        return ALine.left(open) + Call(ARoutine, AId) + QStringLiteral(" && ") + ALine.mid(open);
    }

    bool OpensBody(const QString &ALine) const override
    {
        return ALine.trimmed().endsWith(QLatin1Char('{'));
    }

private:
    // With no variables the call ends after tslFrame, and at() gets an empty array. The name and
    // the pairs go in through one arg() call, so a percent sign in the name is not taken for the
    // place of the pairs.
    QString Call(const TRoutine &ARoutine, int AId) const
    {
        const QString pairs = ARoutine.Index < FPairs.size() ? FPairs[ARoutine.Index] : QString();
        return QStringLiteral("TslTrace.at(%1, \"%2\", tslFrame%3)")
            .arg(AId)
            .arg(ARoutine.Name, pairs.isEmpty() ? QString() : QStringLiteral(", ") + pairs);
    }

    // The pairs of each routine, by its index; filled when a program is instrumented.
    mutable QStringList FPairs;
    // The locals of each routine, by its index, given a value for the trace.
    mutable QHash<int, QSet<QString>> FInitialised;
};

} // namespace

const TDialect *JavaDialect()
{
    static const TJavaDialect dialect;
    return &dialect;
}

} // namespace TraceCode
