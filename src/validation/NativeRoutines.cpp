#include "validation/NativeRoutines.h"

#include <QStringList>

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
    for (const QString &part : ASignature.split(QLatin1Char('|'))) {
        const qsizetype colon = part.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            return {};
        TRoutineOverload overload;
        overload.Result = part.mid(colon + 1).trimmed();
        const QString args = part.left(colon).trimmed();
        if (!args.isEmpty()) {
            for (QString arg : args.split(QLatin1Char(','))) {
                arg = arg.trimmed();
                TRoutineArg routineArg;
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
                routineArg.Kind = arg.trimmed().toLower();
                if (routineArg.Kind.isEmpty())
                    return {};
                overload.Args.append(routineArg);
            }
        }
        overloads.append(overload);
    }
    return overloads;
}
