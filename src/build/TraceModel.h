#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// A trace file (TTraceLog's JSON Lines) read for walking: every step's block, routine, depth and
// output position, and the variables at any step, rebuilt from the step's last full line (the
// file has one at least every TTraceLog::FullEvery steps) and the changes after it.
class TTraceModel
{
public:
    struct TVariable
    {
        QString Name;
        QByteArray Value;     // JSON text
        bool Changed = false; // by the step before
    };

    struct TStepState
    {
        int Block = 0;
        QString Routine;
        int Depth = 0;
        qint64 Out = 0;
        QList<TVariable> Variables;
    };

    // Reads AFile; false with AError when it is no trace.
    bool Load(const QString &AFile, QString &AError);

    QString Language() const { return FLanguage; }
    QString Program() const { return FProgram; }
    // Steps are numbered from 1 to StepCount().
    int StepCount() const { return static_cast<int>(FBlocks.size()); }
    int ExitStatus() const { return FExit; }
    bool Truncated() const { return FTruncated; }
    bool Ended() const { return FEnded; }

    int BlockAt(int AStep) const { return FBlocks[size_t(AStep - 1)]; }
    QString RoutineAt(int AStep) const { return FRoutineNames[FRoutines[size_t(AStep - 1)]]; }
    int DepthAt(int AStep) const { return FDepths[size_t(AStep - 1)]; }
    qint64 OutAt(int AStep) const { return FOuts[size_t(AStep - 1)]; }
    // The whole state at AStep (1..StepCount()).
    TStepState StateAt(int AStep) const;

    // A routine on the call stack at a step: the step it is at (for a caller, the step of the
    // call it waits in).
    struct TFrame
    {
        QString Routine;
        int Depth = 0;
        int Step = 0;
    };
    // The call stack at AStep, innermost first.
    QList<TFrame> CallStackAt(int AStep) const;

    // The first step after AFrom (or the last before it, with ABackwards) whose block is in
    // ABlocks; 0 when there is none.
    int FindBlock(int AFrom, const QSet<int> &ABlocks, bool ABackwards) const;

private:
    struct TChange
    {
        int Name;
        QJsonValue Value;
    };
    using TValues = QHash<int, QJsonValue>;

    int NameIndex(const QString &AName);
    // The values at AStep and the order of their names.
    void ValuesAt(int AStep, TValues &AValues, QList<int> &AOrder) const;

    QString FLanguage;
    QString FProgram;
    int FExit = 0;
    bool FTruncated = false;
    bool FEnded = false;
    std::vector<int> FBlocks;
    std::vector<std::uint16_t> FRoutines;
    std::vector<int> FDepths;
    std::vector<qint64> FOuts;
    // Step i's changes are FChanges[FFirstChange[i - 1] .. FFirstChange[i]); a full step starts
    // from nothing.
    std::vector<TChange> FChanges;
    std::vector<size_t> FFirstChange;
    std::vector<bool> FFull;
    QStringList FRoutineNames;
    QHash<QString, int> FRoutineIndex;
    QStringList FNames;
    QHash<QString, int> FNameIndex;
};
