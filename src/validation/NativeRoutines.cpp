/*
 * Turns compact signature texts into overload lists that a call can be matched against by argument
 * count and kinds. A text is cut into overloads, then into arguments and a result, and one
 * malformed part discards the whole signature rather than leaving half of it in use. The smallest
 * and largest argument counts are worked out from the parsed flags when asked for, so they cannot
 * get out of step with the list. The built-in table supplies texts in the same form, keyed by
 * lower-case name, and is filled once and then just read.
 */
#include "validation/NativeRoutines.h"

#include <QHash>
#include <QStringList>

// A repeating last argument must be given at least once, which is what the final 1 adds. For
// "string, string...: string" the loop counts 1, skips the repeating one, and the result is 2.
int TRoutineOverload::MinArgs() const
{
    int count = 0;
    for (const TRoutineArg &arg : Args)
        count += arg.Optional || arg.Repeats ? 0 : 1;
    return count + (!Args.isEmpty() && Args.last().Repeats ? 1 : 0);
}

int TRoutineOverload::MaxArgs() const
{
    if (!Args.isEmpty() && Args.last().Repeats)
        return -1;
    return static_cast<int>(Args.size());
}

QList<TRoutineOverload> ParseRoutineSignature(const QString &ASignature)
{
    QList<TRoutineOverload> overloads;
    // An empty text still splits into one empty part. That part has no colon, so an empty
    // signature ends as an empty list and not as a routine without arguments.
    for (const QString &part : ASignature.split(QLatin1Char('|'))) {
        const qsizetype colon = part.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            return {};
        TRoutineOverload overload;
        // Either side of the colon may be empty: ":" alone gives one overload with no arguments
        // and an empty result, the form of a procedure called without arguments.
        overload.Result = part.mid(colon + 1).trimmed();
        const QString args = part.left(colon).trimmed();
        if (!args.isEmpty()) {
            for (QString arg : args.split(QLatin1Char(','))) {
                arg = arg.trimmed();
                TRoutineArg routineArg;
                // The blank belongs to the test, so a kind that merely begins with "var" keeps its
                // letters. The text was trimmed before, or a blank after the comma would hide the
                // prefix.
                if (arg.startsWith(QLatin1String("var "))) {
                    routineArg.IsVar = true;
                    arg = arg.mid(4).trimmed();
                }
                if (arg.endsWith(QLatin1String("..."))) {
                    routineArg.Repeats = true;
                    arg.chop(3);
                } else if (arg.endsWith(QLatin1Char('?'))) {
                    routineArg.Optional = true;
                    arg.chop(1);
                }
                // The kinds are later compared with lower-case words, letter case included, so
                // they are lowered here.
                routineArg.Kind = arg.trimmed().toLower();
                // A doubled or trailing comma leaves an empty kind, as in "integer,,char:".
                // Overloads already read are dropped with it.
                if (routineArg.Kind.isEmpty())
                    return {};
                overload.Args.append(routineArg);
            }
        }
        overloads.append(overload);
    }
    return overloads;
}

QString StandardRoutineSignature(const QString &AName)
{
    // Filled on the first call and kept for the life of the program. Keys are entered as written
    // in the table, so a new row needs a lower-case name or the lookup below will not find it.
    static const QHash<QString, QString> signatures = [] {
        static const char *const table[][2] = {
            {"abs", "number: same"},
            {"sin", "number: real"},
            {"cos", "number: real"},
            {"tan", "number: real"},
            {"cotan", "number: real"},
            {"sqr", "number: same"},
            {"sqrt", "number: real"},
            {"exp", "number: real"},
            {"ln", "number: real"},
            {"trunc", "number: integer"},
            {"round", "number: integer"},
            {"frac", "number: real"},
            {"halt", "integer?:"},
            {"int", "number: real"},
            {"odd", "integer: boolean"},
            {"inc", "var ordinal, integer?:"},
            {"dec", "var ordinal, integer?:"},
            {"pred", "ordinal: same"},
            {"succ", "ordinal: same"},
            {"upcase", "char: char | string: string"},
            {"lowercase", "char: char | string: string"},
            {"copy", "string, integer, integer?: string"},
            {"pos", "string, string: integer | value, value: integer"},
            {"delete", "var string, integer, integer:"},
            {"insert", "string, var string, integer:"},
            {"concat", "string, string...: string"},
            {"str", "number, var string:"},
            {"val", "string, var number, var integer:"},
            {"randomize", ":"},
            {"pi", ": real"},
            {"random", ": real | integer: integer"},
            {"length", "sized: integer"},
            {"high", "ordinal: same | sized: integer | ordtype: same"},
            {"low", "ordinal: same | sized: integer | ordtype: same"},
            {"ord", "ordinal: integer"},
            {"chr", "integer: char"},
            {"setlength", "var dynamic, integer:"},
            {"assign", "var text, string:"},
            {"reset", "var text:"},
            {"rewrite", "var text:"},
            {"append", "var text:"},
            {"close", "var text:"},
            {"eof", "var text?: boolean"},
            {"eoln", "var text?: boolean"},
            {"arctan", "number: real"},
            {"arcsin", "number: real"},
            {"arccos", "number: real"},
            {"log10", "number: real"},
            {"log2", "number: real"},
            {"floor", "number: integer"},
            {"ceil", "number: integer"},
            {"power", "number, number: real"},
            {"intpower", "number, integer: real"},
            {"max", "integer, integer: integer | number, number: real"},
            {"min", "integer, integer: integer | number, number: real"},
            {"sign", "number: integer"},
            {"logn", "number, number: real"},
            {"hypot", "number, number: real"},
            {"arctan2", "number, number: real"},
            {"degtorad", "number: real"},
            {"radtodeg", "number: real"},
            {"randomrange", "integer, integer: integer"},
            {"sizeof", "any: integer | type: integer"},
            {"fillchar", "var any, integer, ordinal:"},
            {"maxvalue", "intarray: integer | realarray: real"},
            {"minvalue", "intarray: integer | realarray: real"},
            {"maxintvalue", "intarray: integer"},
            {"minintvalue", "intarray: integer"},
            {"sumint", "intarray: integer"},
            {"sum", "realarray: real"},
            {"mean", "numarray: real"},
            {"sumofsquares", "realarray: real"},
            {"stddev", "realarray: real"},
            {"variance", "realarray: real"},
            {"popnvariance", "realarray: real"},
            {"norm", "realarray: real"},
        };
        QHash<QString, QString> result;
        for (const auto &entry : table)
            result.insert(QString::fromLatin1(entry[0]), QString::fromLatin1(entry[1]));
        return result;
    }();
    // An unknown name gives an empty text, which ParseRoutineSignature turns into no overloads.
    return signatures.value(AName.toLower());
}
