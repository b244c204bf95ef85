/*
 * Measures how long the Pascal parser takes to check one statement against a project held in
 * memory. The fixture fills a source with declarations, makes it the global identifier source
 * beside a global message manager, and creates the parser. The benchmark first parses each sample
 * statement once and stops with an error if one is refused, then times the parser going round the
 * list. The names in the samples depend on the types and sizes that the generated declarations
 * cycle through, so the two must change together.
 */
#include "services/LocalizationManager.h"
#include "validation/IdentSource.h"
#include "validation/MemoryIdentSource.h"
#include "validation/PascalParser.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

namespace {

// The last member is true just when the name is not empty. Enum values pass an empty type, and the
// size is "1" unless given.
TFieldInfo Field(const QString &AName, const char *AType, const char *ASize = "1")
{
    return TFieldInfo{AName, QString::fromLatin1(AType), QString::fromLatin1(ASize),
                      !AName.isEmpty()};
}

// A project with 200 declarations: 10 user types, 150 global variables, 20 constants and
// 20 functions with parameters and local variables.
std::unique_ptr<TMemoryIdentSource> MakeProject()
{
    auto source = std::make_unique<TMemoryIdentSource>();
    for (int i = 0; i < 5; ++i) {
        TUserTypeInfo record;
        record.Name = QStringLiteral("TRec%1").arg(i);
        record.Kind = dtRecord;
        record.Fields = {Field(QStringLiteral("f%1a").arg(i), "integer"),
                         Field(QStringLiteral("f%1b").arg(i), "real"),
                         Field(QStringLiteral("f%1c").arg(i), "string")};
        source->AddUserType(record, true);
        TUserTypeInfo values;
        values.Name = QStringLiteral("TEnum%1").arg(i);
        values.Kind = dtEnum;
        values.Fields = {Field(QStringLiteral("e%1one").arg(i), ""),
                         Field(QStringLiteral("e%1two").arg(i), "")};
        source->AddUserType(values);
    }
    const char *const types[] = {"integer", "real", "string", "boolean", "char"};
    // The type repeats every five names: v0, v5, v10 and v15 are integer, v1 and v6 real, v2 and
    // v7 string. The sample statements count on this.
    for (int i = 0; i < 100; ++i)
        source->AddGlobalVar(QStringLiteral("v%1").arg(i), types[i % 5]);
    // Odd numbers get one dimension and even ones two, so arr1 and arr3 take one index while arr0
    // takes two, as in arr0[1, 2].
    for (int i = 0; i < 30; ++i)
        source->AddGlobalVar(QStringLiteral("arr%1").arg(i), types[i % 3],
                             i % 2 ? "[10]" : "[5][5]");
    // rec0 and rec5 both get type TRec0 (5 % 5 = 0), which is why the samples can use field f0a on
    // each.
    for (int i = 0; i < 20; ++i)
        source->AddGlobalVar(QStringLiteral("rec%1").arg(i),
                             QStringLiteral("TRec%1").arg(i % 5).toLatin1().constData());
    for (int i = 0; i < 20; ++i)
        source->AddConstant(QStringLiteral("C%1").arg(i), QString::number(i * 10));
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("func%1").arg(i);
        source->AddFunction(
            name,
            TFuncHeaderInfo{
                QStringLiteral("integer"),
                true,
                {TParamInfo{QStringLiteral("x"), QStringLiteral("integer"), false, true, false},
                 TParamInfo{QStringLiteral("y"), QStringLiteral("real"), false, true, false}},
                {}});
        source->AddLocalVar(name, QStringLiteral("tmp"), QStringLiteral("integer"));
    }
    return source;
}

// Assignments, conditions, calls and array accesses, as blocks of a flowchart hold them.
const std::pair<TYYMode, const char *> Statements[] = {
    {yymAssign, "v0 := v5 + 3 * C2"},          {yymCondition, "(v0 < v5) and not (v2 = 'x')"},
    {yymAssign, "arr1[v0] := arr3[2] + 1"},    {yymFuncCall, "func3(v0, v1)"},
    {yymAssign, "v1 := sqrt(v6) / 2.5"},       {yymCondition, "arr0[1, 2] >= v10"},
    {yymAssign, "rec0.f0a := rec5.f0a + v15"}, {yymAssign, "v2 := v7 + 'abc'"},
    {yymOutput, "writeln(v0, v1:5:2, v2)"},    {yymAssign, "v5 := func1(v0 div 2, v6) mod C3"},
};

class TValidationBench : public benchmark::Fixture
{
public:
    void SetUp(const benchmark::State &) override
    {
        FMessages = std::make_unique<Ti18Manager>();
        FMessages->LoadDefaultLabels();
        // The earlier global manager is kept so that TearDown can put it back.
        FPreviousMessages = std::exchange(i18Manager, FMessages.get());
        FSource = MakeProject();
        SetIdentSource(FSource.get());
        FParser = std::make_unique<TPascalParser>();
    }
    void TearDown(const benchmark::State &) override
    {
        // Undoes SetUp in reverse: the parser goes first, and each global pointer is redirected
        // before the object it points to is freed.
        FParser.reset();
        SetIdentSource(nullptr);
        FSource.reset();
        i18Manager = FPreviousMessages;
        FMessages.reset();
    }

protected:
    std::unique_ptr<Ti18Manager> FMessages;
    Ti18Manager *FPreviousMessages = nullptr;
    std::unique_ptr<TMemoryIdentSource> FSource;
    std::unique_ptr<TPascalParser> FParser;
};

// One statement check, cycling through the mix.
BENCHMARK_DEFINE_F(TValidationBench, BM_StatementCheck)(benchmark::State &AState)
{
    QList<std::pair<TYYMode, QString>> statements;
    for (const auto &[mode, text] : Statements) {
        // The conversion to QString happens here, outside the timed loop, so it adds nothing to
        // the figures.
        statements.append({mode, QString::fromLatin1(text)});
        // The mix measures the checks of valid statements, not an early rejection.
        if (!FParser->Parse(statements.last().second, mode)) {
            AState.SkipWithError(text);
            return;
        }
    }
    qsizetype next = 0;
    for (auto _ : AState) {
        const auto &[mode, text] = statements.at(next);
        benchmark::DoNotOptimize(FParser->Parse(text, mode));
        // Wraps from the last statement to the first: with ten statements, index 9 is followed by
        // 0.
        next = (next + 1) % statements.size();
    }
    // One iteration checks one statement, so the item rate reads as statements per second.
    AState.SetItemsProcessed(AState.iterations());
}
BENCHMARK_REGISTER_F(TValidationBench, BM_StatementCheck)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace
