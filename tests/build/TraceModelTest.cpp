/*
 * Checks that TTraceModel can rebuild the state at any step of a trace that holds only changes
 * between its full lines. Write turns raw records into a file through TTraceLog and loads it into
 * FModel, so writer and reader are tested against each other; a test calls it before asking for
 * states. Steps count from 1, and 0 stands for no step.
 */
#include "build/TraceLog.h"
#include "build/TraceModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A trace written by TTraceLog from the records, read back.
class TraceModel : public ::testing::Test
{
protected:
    // The file is closed before Load opens it by name, because QFile buffers what is written and
    // the end line might not be on disk yet. The result is that of Load; the limit of 1000000 lies
    // far above the longest trace here, 2500 steps.
    bool Write(const QList<QByteArray> &ARecords, int AExit = 0)
    {
        QFile file(FDir.filePath(QStringLiteral("t.jsonl")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        TTraceLog log(file, QStringLiteral("ANSI C"), QStringLiteral("gcd"), 1000000);
        for (const QByteArray &record : ARecords)
            log.AddRecord(record);
        log.Finish(AExit);
        file.close();
        QString error;
        return FModel.Load(file.fileName(), error);
    }

    // Gives "absent" for a name that is not in the state, which tells a variable out of scope from
    // one with an empty value. Values are compared as JSON text, so a string keeps its quotes.
    QByteArray ValueAt(int AStep, const QString &AName) const
    {
        for (const TTraceModel::TVariable &variable : FModel.StateAt(AStep).Variables) {
            if (variable.Name == AName)
                return variable.Value;
        }
        return "absent";
    }

    QTemporaryDir FDir;
    TTraceModel FModel;
};

TEST_F(TraceModel, RebuildsEveryStepFromTheChanges)
{
    ASSERT_TRUE(Write({"S\t10\t0\tmain\t0\ta=48\tb=18", "S\t12\t0\tmain\t0\ta=48\tb=18",
                       "S\t14\t0\tmain\t0\ta=18\tb=18\ts=\"x\"", "S\t20\t1\tf\t4\tk=[1,2]",
                       "S\t16\t0\tmain\t9\ta=18\tb=12\ts=\"x\""},
                      3));
    EXPECT_EQ(FModel.Language(), QStringLiteral("ANSI C"));
    EXPECT_EQ(FModel.StepCount(), 5);
    EXPECT_EQ(FModel.ExitStatus(), 3);
    EXPECT_TRUE(FModel.Ended());
    // Step 3 is the first with a at 18 and with s; step 2 only repeats step 1, so s must not show
    // up there.
    EXPECT_EQ(ValueAt(3, QStringLiteral("a")), "18");
    EXPECT_EQ(ValueAt(3, QStringLiteral("s")), "\"x\"");
    EXPECT_EQ(ValueAt(2, QStringLiteral("s")), "absent");
    const TTraceModel::TStepState call = FModel.StateAt(4);
    EXPECT_EQ(call.Routine, QStringLiteral("f"));
    EXPECT_EQ(call.Depth, 1);
    EXPECT_EQ(call.Out, 4);
    // Only k is visible inside f: the a, b and s of main do not carry over into another frame.
    ASSERT_EQ(call.Variables.size(), 1);
    EXPECT_EQ(call.Variables[0].Value, "[1,2]");
    // Back in main: the state is main's own again.
    EXPECT_EQ(ValueAt(5, QStringLiteral("b")), "12");
    EXPECT_EQ(ValueAt(5, QStringLiteral("k")), "absent");
}

TEST_F(TraceModel, MarksWhatTheStepBeforeChanged)
{
    ASSERT_TRUE(
        Write({"S\t1\t0\tmain\t0\ta=1\tb=2", "S\t2\t0\tmain\t0\ta=5\tb=2", "S\t3\t1\tf\t0\tk=1"}));
    QList<TTraceModel::TVariable> variables = FModel.StateAt(2).Variables;
    ASSERT_EQ(variables.size(), 2);
    EXPECT_TRUE(variables[0].Changed);
    EXPECT_FALSE(variables[1].Changed);
    // Entering a routine changes no variable of it.
    EXPECT_FALSE(FModel.StateAt(3).Variables[0].Changed);
}

TEST_F(TraceModel, ValuesAcrossFullLines)
{
    QList<QByteArray> records;
    // Here i equals the step number, so each step has its own expected value. n stays 5, so lines
    // of changes leave it out and a step between full lines must take it from an earlier one.
    for (int i = 1; i <= 2500; ++i)
        records.append("S\t7\t0\tmain\t0\ti=" + QByteArray::number(i) + "\tn=5");
    ASSERT_TRUE(Write(records));
    for (const int step : {1, 999, 1000, 1001, 1002, 2345, 2500})
        EXPECT_EQ(ValueAt(step, QStringLiteral("i")), QByteArray::number(step)) << step;
    EXPECT_EQ(ValueAt(2345, QStringLiteral("n")), "5");
}

TEST_F(TraceModel, FindsTheNextAndThePreviousStepOfABlock)
{
    ASSERT_TRUE(Write({"S\t1\t0\tmain\t0", "S\t2\t0\tmain\t0", "S\t3\t0\tmain\t0",
                       "S\t2\t0\tmain\t0", "S\t3\t0\tmain\t0"}));
    // The steps run through blocks 1, 2, 3, 2, 3. The starting step itself is not looked at: from
    // step 2, block 2 is next found at step 4. Starting at 0 brings step 1 into a forward search,
    // and true searches backwards.
    EXPECT_EQ(FModel.FindBlock(1, {2}, false), 2);
    EXPECT_EQ(FModel.FindBlock(2, {2}, false), 4);
    EXPECT_EQ(FModel.FindBlock(4, {2}, false), 0);
    EXPECT_EQ(FModel.FindBlock(4, {2, 3}, true), 3);
    EXPECT_EQ(FModel.FindBlock(2, {2}, true), 0);
    EXPECT_EQ(FModel.FindBlock(0, {1}, false), 1);
}

TEST_F(TraceModel, RefusesAFileThatIsNoTrace)
{
    QFile file(FDir.filePath(QStringLiteral("x.jsonl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Valid JSON, but a step without the header line before it.
    file.write("{\"step\":1}\n");
    file.close();
    QString error;
    EXPECT_FALSE(FModel.Load(file.fileName(), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(FModel.Load(FDir.filePath(QStringLiteral("missing")), error));
}

} // namespace
