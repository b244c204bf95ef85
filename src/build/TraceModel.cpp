/*
 * Loads a JSON Lines trace into memory and rebuilds the program's state at a chosen step. Load
 * keeps the data of the steps in parallel arrays and their variable values in one flat list of
 * changes, where each step owns a range. StateAt replays those changes from the nearest full step,
 * while FindBlock and CallStackAt only scan the steps. Steps count from 1, so step n has index n -
 * 1 in the arrays.
 */
#include "build/TraceModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// A JSON document holds an array or an object at its top, so the value is wrapped and the brackets
// are cut off again: [5] gives 5.
QByteArray JsonText(const QJsonValue &AValue)
{
    const QByteArray array = QJsonDocument(QJsonArray{AValue}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

// Gives a name its index, adding it when it is new. Names are only appended, so an index stays
// valid: "i", "n", "i" give 0, 1, 0.
int TTraceModel::NameIndex(const QString &AName)
{
    const auto found = FNameIndex.constFind(AName);
    if (found != FNameIndex.cend())
        return found.value();
    FNames.append(AName);
    FNameIndex.insert(AName, static_cast<int>(FNames.size() - 1));
    return static_cast<int>(FNames.size() - 1);
}

bool TTraceModel::Load(const QString &AFile, QString &AError)
{
    *this = TTraceModel();
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly)) {
        AError = file.errorString();
        return false;
    }
    bool header = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.trimmed().isEmpty())
            continue;
        // A line that is not valid JSON becomes an empty object. As the first line it fails the
        // header test; later it is skipped because it has no "step".
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (!header) {
            if (object.value(QLatin1String("trace")).toInt() != 1) {
                AError = QStringLiteral("not a trace file");
                return false;
            }
            FLanguage = object.value(QLatin1String("language")).toString();
            FProgram = object.value(QLatin1String("program")).toString();
            header = true;
            continue;
        }
        if (object.contains(QLatin1String("end"))) {
            const QJsonObject end = object.value(QLatin1String("end")).toObject();
            FExit = end.value(QLatin1String("exit")).toInt();
            FTruncated = end.value(QLatin1String("truncated")).toBool();
            // Set by the end line alone; a trace without one still loads.
            FEnded = true;
            break;
        }
        if (!object.contains(QLatin1String("step")))
            continue;
        const QString routine = object.value(QLatin1String("routine")).toString();
        auto known = FRoutineIndex.constFind(routine);
        if (known == FRoutineIndex.cend()) {
            FRoutineNames.append(routine);
            known = FRoutineIndex.insert(routine, static_cast<int>(FRoutineNames.size() - 1));
        }
        FBlocks.push_back(object.value(QLatin1String("block")).toInt());
        FRoutines.push_back(static_cast<std::uint16_t>(known.value()));
        FDepths.push_back(object.value(QLatin1String("depth")).toInt());
        FOuts.push_back(object.value(QLatin1String("out")).toInteger());
        // A step without a full line before it is a full line itself.
        const bool full = object.contains(QLatin1String("vars")) || FFull.empty();
        FFull.push_back(full);
        // Taken before the step's values are added, so it is the index of its first change.
        FFirstChange.push_back(FChanges.size());
        const QJsonObject values =
            object
                .value(full && object.contains(QLatin1String("vars")) ? QLatin1String("vars")
                                                                      : QLatin1String("set"))
                .toObject();
        for (auto it = values.begin(); it != values.end(); ++it)
            FChanges.push_back({NameIndex(it.key()), it.value()});
    }
    // One closing entry lets the last step's range be read like the others: steps with 2, 0 and 3
    // changes give 0, 2, 2, 5.
    FFirstChange.push_back(FChanges.size());
    if (!header) {
        AError = QStringLiteral("not a trace file");
        return false;
    }
    return true;
}

// AStep must be an existing step, which StateAt makes sure of. The first step is stored as full,
// so the walk back ends there at the latest. If step 1 is full and 2 and 3 are not, step 3 is
// built by replaying 1, 2 and 3, later values replacing earlier ones.
void TTraceModel::ValuesAt(int AStep, TValues &AValues, QList<int> &AOrder) const
{
    int first = AStep;
    while (first > 1 && !FFull[size_t(first - 1)])
        --first;
    for (int step = first; step <= AStep; ++step) {
        for (size_t i = FFirstChange[size_t(step - 1)]; i < FFirstChange[size_t(step)]; ++i) {
            const TChange &change = FChanges[i];
            // A name takes its place in the order when it first appears and keeps it when its
            // value changes.
            if (!AValues.contains(change.Name))
                AOrder.append(change.Name);
            AValues.insert(change.Name, change.Value);
        }
    }
}

// A step outside the trace gives a default state.
TTraceModel::TStepState TTraceModel::StateAt(int AStep) const
{
    TStepState state;
    if (AStep < 1 || AStep > StepCount())
        return state;
    state.Block = BlockAt(AStep);
    state.Routine = RoutineAt(AStep);
    state.Depth = DepthAt(AStep);
    state.Out = OutAt(AStep);
    TValues values;
    QList<int> order;
    ValuesAt(AStep, values, order);
    TValues before;
    QList<int> beforeOrder;
    // A step of another routine or depth has nothing to compare with.
    const bool sameFrame =
        AStep > 1 && RoutineAt(AStep - 1) == state.Routine && DepthAt(AStep - 1) == state.Depth;
    if (sameFrame)
        ValuesAt(AStep - 1, before, beforeOrder);
    for (const int name : order) {
        const QJsonValue &value = values[name];
        const auto old = before.constFind(name);
        // Within the same frame a variable counts as changed when it is new or its value differs.
        // At step 1, or after a change of routine or depth, none does.
        state.Variables.append({FNames[name], JsonText(value),
                                sameFrame && (old == before.cend() || old.value() != value)});
    }
    return state;
}

// The search leaves out AFrom itself, so repeated calls move on from hit to hit; 0 means none was
// found. Forwards from 0 it begins at step 1, and backwards from beyond the end at the last step.
int TTraceModel::FindBlock(int AFrom, const QSet<int> &ABlocks, bool ABackwards) const
{
    if (ABackwards) {
        for (int step = std::min(AFrom - 1, StepCount()); step >= 1; --step) {
            if (ABlocks.contains(BlockAt(step)))
                return step;
        }
        return 0;
    }
    for (int step = std::max(AFrom + 1, 1); step <= StepCount(); ++step) {
        if (ABlocks.contains(BlockAt(step)))
            return step;
    }
    return 0;
}

// Lists the innermost frame first. For depths 0, 1, 2, 1, 2 at step 5 the frames are steps 5, 4
// and 1.
QList<TTraceModel::TFrame> TTraceModel::CallStackAt(int AStep) const
{
    QList<TFrame> frames;
    if (AStep < 1 || AStep > StepCount())
        return frames;
    int depth = DepthAt(AStep);
    frames.append({RoutineAt(AStep), depth, AStep});
    // Each caller's last step before the callee's first is the call it waits in.
    for (int step = AStep - 1; step >= 1 && depth > 0; --step) {
        // Steps at the same or a greater depth are earlier ones of this frame or belong to calls
        // that have returned, so they add no frame.
        if (DepthAt(step) < depth) {
            depth = DepthAt(step);
            frames.append({RoutineAt(step), depth, step});
        }
    }
    return frames;
}
