#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

class QIODevice;

// The trace file of a traced run, as JSON Lines: a header line, one line per step and an end
// line. A step carries the block, the routine, its depth, the bytes of output written before it
// and the variables: all of them ("vars") at the first step, every FullEvery steps, whenever the
// routine or the depth changes and whenever a variable went out of scope; in between only those
// whose value changed ("set").
class TTraceLog
{
public:
    static constexpr long long FullEvery = 1000;

    TTraceLog(QIODevice &AOut, const QString &ALanguage, const QString &AProgram, long long ALimit);

    // One record of the traced program, without its line break: "S" and its TAB-separated
    // fields, or "T" when the program reached its limit. Malformed records are skipped.
    void AddRecord(QByteArrayView ARecord);
    // Writes the end line; false when the file could not be written.
    bool Finish(int AExitStatus);

    long long Steps() const { return FSteps; }
    bool Truncated() const { return FTruncated; }

private:
    void Flush();

    QIODevice &FOut;
    QByteArray FBuffer;
    long long FLimit;
    long long FSteps = 0;
    bool FTruncated = false;
    bool FFailed = false;
    QByteArray FRoutine;
    QByteArray FDepth;
    QHash<QByteArray, QByteArray> FValues;
};

// Reads the raw records of AFile (a traced program's output) into ALog.
bool ReadTraceRecords(const QString &AFile, TTraceLog &ALog);
