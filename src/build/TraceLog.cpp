/*
 * Converts the raw step records of a traced program into JSON Lines. ReadTraceRecords cuts a file
 * into records and passes them to AddRecord, which compares each step's variables with those of
 * the step before and writes either all of them or just the changes. Lines gather in a buffer that
 * the constructor opens with the header. Finish has to come last: it adds the end line, empties
 * the buffer and reports whether a write failed.
 */
#include "build/TraceLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>

namespace {

QByteArray JsonString(const QString &AText)
{
    // A one-element array gives the escaped string between its brackets.
    const QByteArray array = QJsonDocument(QJsonArray{AText}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Accepts digits with an optional minus; an empty text, a lone "-" and "1.5" are refused. The
// numeric fields go into the JSON as they stand, so they must pass this first.
bool IsNumber(QByteArrayView AText)
{
    if (AText.isEmpty())
        return false;
    for (qsizetype i = AText.front() == '-' ? 1 : 0; i < AText.size(); ++i) {
        if (AText[i] < '0' || AText[i] > '9')
            return false;
    }
    return AText.size() > (AText.front() == '-' ? 1 : 0);
}

// The fields are views, valid only while the text behind AText lives. Empty fields are kept, so
// two tabs in a row still give a field between them.
QList<QByteArrayView> SplitAtTabs(QByteArrayView AText)
{
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (qsizetype tab = AText.indexOf('\t'); tab >= 0; tab = AText.indexOf('\t', start)) {
        fields.append(AText.sliced(start, tab - start));
        start = tab + 1;
    }
    fields.append(AText.sliced(start));
    return fields;
}

} // namespace

TTraceLog::TTraceLog(QIODevice &AOut, const QString &ALanguage, const QString &AProgram,
                     long long ALimit)
    : FOut(AOut)
    , FLimit(ALimit)
{
    FBuffer += "{\"trace\":1,\"language\":" + JsonString(ALanguage) +
               ",\"program\":" + JsonString(AProgram) + "}\n";
}

void TTraceLog::AddRecord(QByteArrayView ARecord)
{
    if (ARecord == "T") {
        FTruncated = true;
        return;
    }
    if (FTruncated || !ARecord.startsWith("S\t"))
        return;
    const QList<QByteArrayView> fields = SplitAtTabs(ARecord);
    // Fields 1 to 4 are the block, the depth, the routine and the output count; name=value pairs
    // follow. Exactly five fields make a step without variables.
    if (fields.size() < 5 || !IsNumber(fields[1]) || !IsNumber(fields[2]) || !IsNumber(fields[4]))
        return;
    // With a limit of 3, the fourth step is not written and only sets the flag.
    if (FSteps >= FLimit) {
        FTruncated = true;
        return;
    }
    ++FSteps;
    const QByteArray routine = fields[3].toByteArray();
    const QByteArray depth = fields[2].toByteArray();
    QHash<QByteArray, QByteArray> values;
    values.reserve(fields.size() - 5);
    QList<QByteArrayView> order;
    // Only the first "=" separates, so a value may contain more of them. The hash has no order of
    // its own, so order keeps that of the record.
    for (qsizetype i = 5; i < fields.size(); ++i) {
        const qsizetype equals = fields[i].indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArrayView name = fields[i].first(equals);
        values.insert(name.toByteArray(), fields[i].sliced(equals + 1).toByteArray());
        order.append(name);
    }
    // With FullEvery at 1000, steps 1, 1001 and 2001 are full whatever else happens.
    bool full =
        FSteps == 1 || (FSteps - 1) % FullEvery == 0 || routine != FRoutine || depth != FDepth;
    // A "set" line can't say that a variable is gone, so a name missing from this step forces a
    // full one.
    for (auto it = FValues.cbegin(); !full && it != FValues.cend(); ++it)
        full = !values.contains(it.key());
    FBuffer += "{\"step\":" + QByteArray::number(FSteps) + ",\"block\":";
    FBuffer += fields[1];
    FBuffer += ",\"routine\":" + JsonString(QString::fromUtf8(routine)) + ",\"depth\":" + depth +
               ",\"out\":";
    FBuffer += fields[4];
    FBuffer += full ? ",\"vars\":{" : ",\"set\":{";
    bool first = true;
    for (const QByteArrayView name : order) {
        const QByteArray key = name.toByteArray();
        const QByteArray &value = values[key];
        if (!full) {
            const auto previous = FValues.constFind(key);
            if (previous != FValues.cend() && previous.value() == value)
                continue;
        }
        FBuffer += (first ? "\"" : ",\"") + key + "\":" + value;
        first = false;
    }
    FBuffer += "}}\n";
    // This step becomes the one the next is compared with, so it is stored only after its line is
    // built.
    FValues = std::move(values);
    FRoutine = routine;
    FDepth = depth;
    if (FBuffer.size() > (1 << 20))
        Flush();
}

// After one failed or short write nothing more is written, but the buffer is still emptied so that
// it can't keep growing.
void TTraceLog::Flush()
{
    if (!FFailed && FOut.write(FBuffer) != FBuffer.size())
        FFailed = true;
    FBuffer.clear();
}

bool TTraceLog::Finish(int AExitStatus)
{
    FBuffer += "{\"end\":{\"steps\":" + QByteArray::number(FSteps) +
               ",\"exit\":" + QByteArray::number(AExitStatus) +
               ",\"truncated\":" + (FTruncated ? "true" : "false") + "}}\n";
    Flush();
    return !FFailed;
}

bool ReadTraceRecords(const QString &AFile, TTraceLog &ALog)
{
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray pending;
    while (!file.atEnd()) {
        pending += file.read(1 << 20);
        qsizetype start = 0;
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
            ALog.AddRecord(QByteArrayView(pending).sliced(start, end - start));
            start = end + 1;
        }
        // Removes the complete records and keeps the started one, which the next block continues.
        // The views passed to AddRecord point into pending, so this waits until the loop is done.
        pending.remove(0, start);
    }
    // A program that crashed may leave its last record unfinished: it is dropped.
    return true;
}
