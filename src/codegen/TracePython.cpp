// Trace points of Python 3 programs: each is a call of _tsl_tr, which reads the variables of
// the calling frame and of the module, and counts the program's output through a wrapper
// around its standard output.
#include "codegen/TraceCode.h"
#include "codegen/TraceDialect.h"

#include "project/DeclareList.h"
#include "project/Project.h"

#include <QStringList>

namespace TraceCode {

namespace {

// Each record is one tab-separated line: S, block id, call depth, routine name, bytes printed so
// far, then name=value pairs, locals first and globals they don't hide after. Standard output is
// flushed before the count is read, so text still in its buffer is included. Past the limit a
// single T line is written and later calls only return. _tsl_tr returns True on every path, which
// lets it stand inside a loop condition. The list of global names is rebuilt only when the number
// of globals changes.
const char *const Runtime =
    R"PY(import atexit as _tsl_atexit, enum as _tsl_enum, io as _tsl_io, json as _tsl_json
import math as _tsl_math, os as _tsl_os, sys as _tsl_sys


class _TslOut(_tsl_io.RawIOBase):
    """The program's standard output, counting the bytes written to it."""

    def __init__(self, raw):
        self.raw = raw
        self.count = 0

    def writable(self):
        return True

    def write(self, data):
        n = self.raw.write(data)
        self.count += n or 0
        return n

    def fileno(self):
        return self.raw.fileno()

    def isatty(self):
        return self.raw.isatty()


_tsl_path = _tsl_os.environ.get('TESSALINE_TRACE_FILE')
_tsl_f = open(_tsl_path, 'w', encoding='utf-8', buffering=1 << 16) if _tsl_path else None
_tsl_limit = int(_tsl_os.environ.get('TESSALINE_TRACE_LIMIT', '1000000'))
_tsl_n = 0
if _tsl_f is not None:
    _tsl_out = _TslOut(getattr(_tsl_sys.stdout.buffer, 'raw', _tsl_sys.stdout.buffer))
    _tsl_sys.stdout = _tsl_io.TextIOWrapper(
        _tsl_io.BufferedWriter(_tsl_out), encoding=_tsl_sys.stdout.encoding,
        errors=_tsl_sys.stdout.errors, line_buffering=_tsl_sys.stdout.line_buffering)


def _tsl_close():
    _tsl_sys.stdout.flush()
    if _tsl_f is not None:
        _tsl_f.flush()


_tsl_atexit.register(_tsl_close)


def _tsl_v(v, d=0):
    t = type(v)
    if t is int:
        return str(v)
    if t is bool:
        return 'true' if v else 'false'
    if t is str:
        return _tsl_json.dumps(v[:10000], ensure_ascii=False)
    if t is float:
        return repr(v) if _tsl_math.isfinite(v) else '"' + repr(v) + '"'
    if v is None or d > 16:
        return 'null'
    if t is list or t is tuple:
        s = '[' + ','.join([_tsl_v(x, d + 1) for x in v[:1000]]) + ']'
        return s if len(v) <= 1000 else '{"length":%d,"items":%s}' % (len(v), s)
    if isinstance(v, _tsl_enum.Enum):
        return _tsl_json.dumps(str(v.name), ensure_ascii=False)
    if isinstance(v, bool):
        return _tsl_v(bool(v))
    if isinstance(v, int):
        return str(int(v))
    if isinstance(v, float):
        return _tsl_v(float(v))
    if isinstance(v, dict):
        return '{' + ','.join([_tsl_json.dumps(str(k)) + ':' + _tsl_v(x, d + 1)
                               for k, x in list(v.items())[:1000]]) + '}'
    if hasattr(v, '__dict__'):
        return '{' + ','.join([_tsl_json.dumps(k) + ':' + _tsl_v(x, d + 1)
                               for k, x in vars(v).items()]) + '}'
    return _tsl_json.dumps(repr(v)[:10000], ensure_ascii=False)


_tsl_module = type(_tsl_sys)
_tsl_names = ([], -1)


def _tsl_is_var(k, v):
    return (not k.startswith('_tsl') and k != '_' and not (k.startswith('__') and k.endswith('__'))
            and k not in _tsl_skip and not callable(v)
            and not isinstance(v, _tsl_module))


def _tsl_globals(g):
    global _tsl_names
    if _tsl_names[1] != len(g):
        _tsl_names = ([k for k, v in list(g.items()) if _tsl_is_var(k, v)], len(g))
    return _tsl_names[0]


def _tsl_tr(block):
    global _tsl_n
    if _tsl_f is None:
        return True
    _tsl_n += 1
    if _tsl_n > _tsl_limit:
        if _tsl_n == _tsl_limit + 1:
            _tsl_f.write('T\n')
            _tsl_f.flush()
        return True
    f = _tsl_sys._getframe(1)
    depth = 0
    g = f.f_back
    while g is not None:
        depth += 1
        g = g.f_back
    _tsl_sys.stdout.flush()
    glob = f.f_globals
    parts = ['S', str(block), str(depth),
             'main' if f.f_back is None else f.f_code.co_name, str(_tsl_out.count)]
    shadowed = ()
    if f.f_back is not None:
        loc = f.f_locals
        shadowed = loc
        parts.extend([k + '=' + _tsl_v(v) for k, v in list(loc.items()) if _tsl_is_var(k, v)])
    parts.extend([k + '=' + _tsl_v(glob[k]) for k in _tsl_globals(glob)
                  if k in glob and k not in shadowed])
    _tsl_f.write('\t'.join(parts) + '\n')
    return True
)PY";

// Holds no state of its own: names and values are looked up by the Python code at run time, so the
// routines passed in here go unused.
class TPythonDialect final : public TDialect
{
public:
    void AddPrologue(TOutputLines &ALines, const QList<TRoutine> &,
                     TVarDeclareList *) const override
    {
        // The text ends with a newline, so the split yields a last empty line that sets the
        // runtime apart from the _tsl_skip line below.
        for (const QString &line : QString::fromLatin1(Runtime).split(QLatin1Char('\n')))
            ALines.append({line, nullptr});
        // Constants are no variables.
        QStringList constants;
        // With no open project or no constants the set stays empty, but it must still be written,
        // because _tsl_is_var reads _tsl_skip for names that pass its earlier tests.
        if (TProject *project = TProject::Instance(); project && project->GlobalConsts()) {
            for (const QString &name : project->GlobalConsts()->Names())
                constants << QLatin1Char('\'') + name.trimmed() + QLatin1Char('\'');
        }
        // The trailing comma makes a single name a tuple: MAX gives frozenset(('MAX',)), while
        // ('MAX') would be a plain string and split into the letters M, A and X. With no names the
        // comma is left out, since (,) is a syntax error.
        ALines.append({QStringLiteral("_tsl_skip = frozenset((%1))")
                           .arg(constants.join(QLatin1Char(',')) +
                                (constants.isEmpty() ? QString() : QStringLiteral(","))),
                       nullptr});
        ALines.append({QString(), nullptr});
    }

    QString Step(const TRoutine &, int AId) const override
    {
        // The call must stand directly in the traced routine, because the runtime takes the
        // variables from the frame one level up.
        return QStringLiteral("_tsl_tr(%1)").arg(AId);
    }

    QString WithRecordsWritten(const QString &AStep) const override
    {
        // Records sit in a 64 KiB buffer until flushed. The None test keeps the line harmless when
        // no trace file is set. The semicolon makes this a statement, so it can't be used inside a
        // condition.
        return AStep + QStringLiteral("; _tsl_f is not None and _tsl_f.flush()");
    }

    QString Entry(const TRoutine &ARoutine, int AId) const override { return Step(ARoutine, AId); }

    // Puts the step in front of the loop condition, so it runs at every test, including the last
    // one that ends the loop. With id 7, "while i < 3:" becomes "while _tsl_tr(7) and (i < 3):".
    QString WrapCondition(const QString &ALine, const TRoutine &ARoutine, int AId) const override
    {
        const QString text = ALine.trimmed();
        // A line with anything after the colon, such as a body on the same line, gives an empty
        // string.
        if (!text.startsWith(QLatin1String("while ")) || !text.endsWith(QLatin1Char(':')))
            return {};
        // Cuts the six characters of "while " and the final colon: "while i < 3:" has 12
        // characters, so 5 are taken from position 6.
        const QString condition = text.mid(6, text.size() - 7);
        // The indentation is kept, as Python depends on it. The parentheses keep the condition
        // whole: a bare "x := f()" after "and" would not parse, and "a if c else b" would test c
        // before the step.
        return ALine.left(ALine.indexOf(QLatin1String("while "))) + QStringLiteral("while ") +
               Step(ARoutine, AId) + QStringLiteral(" and (") + condition + QStringLiteral("):");
    }

    bool OpensBody(const QString &ALine) const override
    {
        return ALine.trimmed().endsWith(QLatin1Char(':'));
    }
};

} // namespace

const TDialect *PythonDialect()
{
    // Built on the first call and kept until the program ends; callers share it and must not
    // delete it.
    static const TPythonDialect dialect;
    return &dialect;
}

} // namespace TraceCode
