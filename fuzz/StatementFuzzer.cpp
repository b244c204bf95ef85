// Feeds arbitrary statement texts, in every checker mode, against a small project: whatever
// the text, the checker and the translator into each language must answer without crashing,
// hanging or tripping a sanitizer.
#include "services/LocalizationManager.h"
#include "validation/IdentSource.h"
#include "validation/MemoryIdentSource.h"
#include "validation/PascalParser.h"
#include "validation/StatementTranslator.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

TFieldInfo Field(const char *AName, const char *AType, const char *ASize = "1")
{
    const QString name = QString::fromLatin1(AName);
    // The last member tells whether the field has a name; the element of TVector below has none.
    return TFieldInfo{name, QString::fromLatin1(AType), QString::fromLatin1(ASize),
                      !name.isEmpty()};
}

TUserTypeInfo UserType(const char *AName, TUserDataTypeKind AKind, QList<TFieldInfo> AFields)
{
    TUserTypeInfo type;
    type.Name = QString::fromLatin1(AName);
    type.Kind = AKind;
    type.Fields = std::move(AFields);
    return type;
}

// A project with a declaration of every kind the checks look at.
std::unique_ptr<TMemoryIdentSource> MakeProject()
{
    auto source = std::make_unique<TMemoryIdentSource>();
    source->AddUserType(UserType("TPoint", dtRecord, {Field("x", "integer"), Field("y", "real")}),
                        true);
    source->AddUserType(UserType("TColor", dtEnum, {Field("red", ""), Field("green", "")}));
    // An array type is described by a single unnamed field that carries the element type and the
    // size.
    source->AddUserType(UserType("TVector", dtArray, {Field("", "real", "[5]")}));
    // Each row holds name, type and size. The sizes cover plain variables, one and two dimensions
    // and the empty "[]".
    const char *const globals[][3] = {
        {"i", "integer", "1"},    {"r", "real", "1"},        {"s", "string", "1"},
        {"c", "char", "1"},       {"b", "boolean", "1"},     {"f", "text", "1"},
        {"p", "^integer", "1"},   {"pp", "^TPoint", "[2]"},  {"pt", "TPoint", "1"},
        {"a", "integer", "[10]"}, {"m", "string", "[3][4]"}, {"v", "TVector", "[2]"},
        {"d", "integer", "[]"},   {"col", "TColor", "1"},
    };
    for (const auto &global : globals)
        source->AddGlobalVar(QString::fromLatin1(global[0]), QString::fromLatin1(global[1]),
                             QString::fromLatin1(global[2]));
    source->AddConstant(QStringLiteral("N"), QStringLiteral("10"));
    source->AddConstant(QStringLiteral("T"), QStringLiteral("'text'"));
    source->AddFunction(
        QStringLiteral("f1"),
        TFuncHeaderInfo{
            QStringLiteral("integer"),
            true,
            {TParamInfo{QStringLiteral("x"), QStringLiteral("integer"), false, true, false},
             TParamInfo{QStringLiteral("y"), QStringLiteral("real"), true, true, false}},
            QStringLiteral("f1")});
    // This local i is real while the global i is integer, so the same name is declared in both
    // places with different types.
    source->AddLocalVar(QStringLiteral("f1"), QStringLiteral("i"), QStringLiteral("real"));
    source->AddFunction(QStringLiteral("proc"),
                        TFuncHeaderInfo{QString(), true, {}, QStringLiteral("proc")});
    return source;
}

// Members are built in the order declared and destroyed in reverse, so the parser and translators
// go before the source and the messages. The constructor body sets the globals only after each
// member exists.
struct TFuzzWorld
{
    TFuzzWorld()
        : Source(MakeProject())
    {
        i18Manager = &Messages;
        Messages.LoadDefaultLabels();
        SetIdentSource(Source.get());
    }

    Ti18Manager Messages;
    std::unique_ptr<TMemoryIdentSource> Source;
    TPascalParser Parser;
    TStatementTranslator Translators[3] = {TStatementTranslator(TTargetLang::Python),
                                           TStatementTranslator(TTargetLang::C),
                                           TStatementTranslator(TTargetLang::Java)};
};

} // namespace

// The first byte picks the mode and the block being checked; the rest is the statement as
// UTF-8, so that characters outside Latin-1 are reached too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    // Built on the first call and kept for later inputs, so whatever an input sets here must be
    // set again or cleared for the next one.
    static TFuzzWorld world;
    // Without a first byte there is no mode to read, and ASize - 1 below would wrap round to a
    // huge length.
    if (ASize == 0)
        return 0;
    // The remainder keeps the mode between 0 and yymVarSize. The whole byte is used, so the mode
    // shares its bits with the choices below.
    const auto mode = static_cast<TYYMode>(AData[0] % (yymVarSize + 1));
    static const TBlockType kinds[] = {blInstr, blFor, blCase, blReturn, blWhile};
    // The upper four bits choose the kind: for 0x2C they give 2, so blCase. The same byte has bits
    // 8 and 4 set, so the block belongs to f1 and the last argument below is true.
    const TBlockType kind = kinds[(AData[0] >> 4) % 5];
    // A case block is given the enum variable col, the other kinds the variable i.
    world.Source->SetCheckedBlock({kind, blIf}, (AData[0] & 8) ? QStringLiteral("f1") : QString(),
                                  kind == blCase ? QStringLiteral("col") : QStringLiteral("i"),
                                  (AData[0] & 4) != 0);
    // A one-byte input gives an empty statement, which is checked too. Malformed UTF-8 becomes
    // replacement characters rather than ending the run.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(AData + 1),
                                           static_cast<qsizetype>(ASize - 1));
    // The message is fetched only after a refusal, so that building it is exercised as well.
    if (!world.Parser.Parse(text, mode))
        (void)world.Parser.GetErrMsg();
    world.Parser.ClearRandomUsed();
    // The same text through the statement tree, into one of the languages.
    QString translated;
    QString reason;
    // The input's length picks the language: 7 bytes give 7 % 3 = 1, which is C. The translator
    // gets the text even when the parser has refused it.
    TStatementTranslator &translator = world.Translators[ASize % 3];
    // Uses the same bit as SetCheckedBlock, so the checker and the translator work in the same
    // function. It is set for each input because the translator is reused.
    translator.Scope.Function = (AData[0] & 8) ? QStringLiteral("f1") : QString();
    // In yymFor mode the text goes to TranslateForEnd instead of Translate, with bit 2 of the
    // first byte as its flag.
    if (mode == yymFor)
        (void)translator.TranslateForEnd(text, (AData[0] & 2) != 0, translated, reason);
    else
        (void)translator.Translate(text, mode, translated, reason);
    return 0;
}
