/*
 * Feeds raw step records to TTraceLog and checks the JSON lines it writes: a header, a line for
 * each accepted step and an end line. Log runs one whole trace into memory and Lines parses it, so
 * index 0 is the header and step n sits at index n. The tests settle when a step carries all its
 * variables or just the changes, and what cuts a trace short.
 */
#include "build/TraceLog.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <gtest/gtest.h>

namespace {

// The text after the last line break is an empty piece; counting it would upset the sizes and the
// last() the tests rely on.
QList<QJsonObject> Lines(const QByteArray &AText)
{
    QList<QJsonObject> lines;
    for (const QByteArray &line : AText.split('\n')) {
        if (!line.isEmpty())
            lines.append(QJsonDocument::fromJson(line).object());
    }
    return lines;
}

QByteArray Log(const QList<QByteArray> &ARecords, long long ALimit = 1000000, int AExit = 0)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    TTraceLog log(buffer, QStringLiteral("Python 3"), QStringLiteral("gcd"), ALimit);
    for (const QByteArray &record : ARecords)
        log.AddRecord(record);
    EXPECT_TRUE(log.Finish(AExit));
    return text;
}

TEST(TraceLog, HeaderStepsAndEndAsJsonLines)
{
    // Fields are split by tabs: S, block, depth, routine, output count, then one name=value per
    // variable. The 3 passed as AExit comes back in the end line.
    const QList<QJsonObject> lines =
        Lines(Log({"S\t7\t0\tmain\t0\ta=48\tb=18", "S\t8\t0\tmain\t6\ta=18\tb=18"}, 1000000, 3));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], (QJsonObject{{"trace", 1}, {"language", "Python 3"}, {"program", "gcd"}}));
    EXPECT_EQ(lines[1], (QJsonObject{{"step", 1},
                                     {"block", 7},
                                     {"routine", "main"},
                                     {"depth", 0},
                                     {"out", 0},
                                     {"vars", QJsonObject{{"a", 48}, {"b", 18}}}}));
    // Only the changed variable between full lines.
    EXPECT_EQ(lines[2]["set"].toObject(), (QJsonObject{{"a", 18}}));
    EXPECT_FALSE(lines[2].contains("vars"));
    EXPECT_EQ(lines[2]["out"].toInt(), 6);
    EXPECT_EQ(lines[3],
              (QJsonObject{{"end", QJsonObject{{"steps", 2}, {"exit", 3}, {"truncated", false}}}}));
}

TEST(TraceLog, FullVariablesOnEveryChangeOfFrameAndAtIntervals)
{
    QList<QByteArray> records{"S\t1\t0\tmain\t0\tn=1",      "S\t2\t1\tf\t0\tk=1\tn=1",
                              "S\t3\t1\tf\t0\tk=2\tn=1",    "S\t4\t0\tmain\t0\tn=1",
                              "S\t5\t0\tmain\t0\tn=1\tm=2", "S\t6\t0\tmain\t0\tn=1"};
    // These are steps 7 to FullEvery + 6, all in one frame with the same variable, so only the
    // interval, counted from step 1, can ask for a full line at FullEvery + 1.
    for (int i = 0; i < int(TTraceLog::FullEvery); ++i)
        records.append("S\t9\t0\tmain\t0\tn=" + QByteArray::number(i));
    const QList<QJsonObject> lines = Lines(Log(records));
    const auto isFull = [&lines](int AStep) { return lines[AStep].contains("vars"); };
    EXPECT_TRUE(isFull(1));
    EXPECT_TRUE(isFull(2)) << "entering a routine";
    EXPECT_FALSE(isFull(3));
    EXPECT_TRUE(isFull(4)) << "returning from it";
    EXPECT_FALSE(isFull(5)) << "a new variable is a change";
    EXPECT_EQ(lines[5]["set"].toObject(), (QJsonObject{{"m", 2}}));
    EXPECT_TRUE(isFull(6)) << "a variable went out of scope";
    EXPECT_TRUE(isFull(int(TTraceLog::FullEvery) + 1));
    EXPECT_FALSE(isFull(int(TTraceLog::FullEvery) + 2));
}

TEST(TraceLog, StopsAtTheLimitAndAtTheProgramsMark)
{
    const QList<QByteArray> records{"S\t1\t0\tmain\t0", "S\t2\t0\tmain\t0", "S\t3\t0\tmain\t0"};
    // With a limit of 2 the third record adds no line: header, two steps and end make 4.
    QList<QJsonObject> lines = Lines(Log(records, 2));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.last()["end"].toObject()["steps"].toInt(), 2);
    EXPECT_TRUE(lines.last()["end"].toObject()["truncated"].toBool());

    // The T record cuts the trace without counting as a step.
    lines = Lines(Log({"S\t1\t0\tmain\t0", "T"}));
    EXPECT_EQ(lines.last()["end"].toObject()["steps"].toInt(), 1);
    EXPECT_TRUE(lines.last()["end"].toObject()["truncated"].toBool());
}

TEST(TraceLog, MalformedRecordsAreSkipped)
{
    // A crash can cut the last record anywhere.
    const QList<QJsonObject> lines =
        Lines(Log({"S\t1\t0\tmain\t0\tx=1", "S\t2\t0", "S\tx\t0\tmain\t0", "", "S\t3\t0\tmai"}));
    // Header, step 1 and end remain. The last record is dropped because the output count after the
    // routine is gone; a record that merely has no variables is a valid step.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1]["block"].toInt(), 1);
}

} // namespace
