/*
 * Prepares the surroundings in which Pascal statements are checked. SetUp starts the process,
 * fills an in-memory source with types, variables, constants and routines, registers it through
 * SetIdentSource and creates the parser; TearDown undoes this in reverse. Between the two, a test
 * calls CheckIn to say where its statement stands. The printing functions at the end make failed
 * cases readable. Expected texts elsewhere depend on the names and types declared here.
 */
#include "validation/ValidationFixture.h"

#include "validation/IdentSource.h"

namespace {

// The row of an array type has no name, which marks it invalid as the data types window does.
TFieldInfo Field(const char *AName, const char *AType = "", const char *ASize = "1")
{
    const QString name = QString::fromLatin1(AName);
    return TFieldInfo{name, QString::fromLatin1(AType), QString::fromLatin1(ASize),
                      !name.isEmpty()};
}

// The fields carry different things by kind: the members of a record, the bare value names of an
// enumeration, or for an array a single nameless row with the element type and the bounds, as
// "integer" and "[3][5]" for TGrid.
TUserTypeInfo UserType(const char *AName, TUserDataTypeKind AKind, QList<TFieldInfo> AFields)
{
    TUserTypeInfo type;
    type.Name = QString::fromLatin1(AName);
    type.Kind = AKind;
    type.Fields = std::move(AFields);
    return type;
}

// The two flags are easily swapped: the first marks an array, the second a "var" parameter. The
// parameters of swap pass false, true; that of fillv passes true, true.
TParamInfo Param(const char *AName, const char *AType, bool AIsArray = false,
                 bool AIsReference = false)
{
    return TParamInfo{QString::fromLatin1(AName), QString::fromLatin1(AType), AIsArray, true,
                      AIsReference};
}

TFuncHeaderInfo Header(const char *AReturnType, QList<TParamInfo> AParams = {})
{
    return TFuncHeaderInfo{QString::fromLatin1(AReturnType), true, std::move(AParams), {}};
}

} // namespace

void TValidationFixture::SetUp()
{
    TProcessFixture::SetUp();
    StartProcess();
    FSource = std::make_unique<TMemoryIdentSource>();
    TMemoryIdentSource &source = *FSource;
    source.AddUserType(UserType("TPoint", dtRecord, {Field("x", "integer"), Field("y", "real")}),
                       true);
    source.AddUserType(UserType("TColor", dtEnum, {Field("red"), Field("green"), Field("blue")}));
    source.AddUserType(UserType("TVector", dtArray, {Field("", "real", "[5]")}));
    source.AddUserType(UserType("TGrid", dtArray, {Field("", "integer", "[3][5]")}));
    source.AddUserType(UserType("TSize", dtRecord, {Field("w", "integer"), Field("h", "integer")}));
    source.AddUserType(
        UserType("TBox", dtRecord, {Field("a", "integer", "[5]"), Field("v", "TVector")}));

    // The types steer the translations: "i / j" on two integers gets a cast to double in C, "r /
    // 2" on a real does not. Size "1" is a plain variable, "[3][4]" an array with two dimensions.
    const struct
    {
        const char *Name, *Type, *Size;
    } globals[] = {
        {"i", "integer", "1"},     {"j", "integer", "1"},      {"li", "longint", "1"},
        {"r", "real", "1"},        {"d", "double", "1"},       {"s", "string", "1"},
        {"c", "char", "1"},        {"b", "boolean", "1"},      {"f", "text", "1"},
        {"p", "^integer", "1"},    {"pa", "^integer", "[3]"},  {"pp", "^TPoint", "1"},
        {"ppa", "^TPoint", "[3]"}, {"pt", "TPoint", "1"},      {"pts", "TPoint", "[10]"},
        {"a", "integer", "[10]"},  {"m", "integer", "[3][4]"}, {"names", "string", "[5]"},
        {"v", "TVector", "1"},     {"g", "TGrid", "1"},        {"dyn", "integer", "[]"},
        {"col", "TColor", "1"},    {"vs", "TVector", "[3]"},   {"bx", "TBox", "1"},
    };
    for (const auto &global : globals)
        source.AddGlobalVar(QString::fromLatin1(global.Name), QString::fromLatin1(global.Type),
                            QString::fromLatin1(global.Size));
    // Values are Pascal source text, so MSG keeps its quotes inside the string.
    const struct
    {
        const char *Name, *Value;
    } constants[] = {{"N", "10"},        {"K", "5"},    {"PI2", "6.28"},
                     {"MSG", "'hello'"}, {"CH", "'x'"}, {"FLAG", "true"}};
    for (const auto &constant : constants)
        source.AddConstant(QString::fromLatin1(constant.Name), QString::fromLatin1(constant.Value));

    source.AddFunction(QStringLiteral("sum"),
                       Header("integer", {Param("a", "integer"), Param("b", "integer")}));
    // Inside sum several names differ from the globals: i is real and not integer, a is an integer
    // and not an array, b is an integer and not a boolean. The parameter K of scale likewise meets
    // the constant K.
    source.AddLocalVar(QStringLiteral("sum"), QStringLiteral("i"), QStringLiteral("real"));
    source.AddLocalVar(QStringLiteral("sum"), QStringLiteral("tmp"), QStringLiteral("string"));
    source.AddFunction(QStringLiteral("half"), Header("real", {Param("x", "real")}));
    source.AddFunction(QStringLiteral("title"), Header("string"));
    source.AddFunction(QStringLiteral("total"), Header("real", {Param("v", "TVector")}));
    source.AddFunction(QStringLiteral("fill"), Header("", {Param("arr", "integer", true)}));
    source.AddFunction(QStringLiteral("scale"), Header("real", {Param("K", "real")}));
    source.AddFunction(QStringLiteral("show"), Header("", {Param("x", "integer")}));
    source.AddFunction(QStringLiteral("fillv"), Header("", {Param("arr", "integer", true, true)}));
    source.AddFunction(QStringLiteral("swap"), Header("", {Param("x", "integer", false, true),
                                                           Param("y", "integer", false, true)}));
    source.AddFunction(QStringLiteral("getp"), Header("^integer"));
    // Named like a routine of the math unit, which it hides.
    source.AddFunction(QStringLiteral("Max"),
                       Header("integer", {Param("a", "integer"), Param("b", "integer")}));

    // Only a plain pointer is registered; FSource keeps the ownership and has to live until
    // TearDown withdraws it.
    SetIdentSource(FSource.get());
    FParser = std::make_unique<TPascalParser>();
}

// The source is unregistered before it is destroyed, otherwise the registered pointer would
// dangle; the parser goes before both.
void TValidationFixture::TearDown()
{
    FParser.reset();
    SetIdentSource(nullptr);
    FSource.reset();
    TProcessFixture::TearDown();
}

// Needs the source made in SetUp, so it can be called only from a running test. A test may call it
// again to move to another block, as the case value rows do.
void TValidationFixture::CheckIn(const QList<TBlockType> &AChain, const QString &AFunction,
                                 const QString &AVariable, bool ADuplicated)
{
    FSource->SetCheckedBlock(AChain, AFunction, AVariable, ADuplicated);
}

const char *ModeName(TYYMode AMode)
{
    // Indexed by the value of the mode, so the names must follow the order of TYYMode without
    // gaps. An enumerator added there needs its name at the same position, or later modes are
    // misnamed and the last one reads past the end.
    static const char *const names[] = {
        "yymUndefined", "yymCondition", "yymAssign",    "yymInput",  "yymOutput",  "yymFor",
        "yymFuncCall",  "yymCase",      "yymCaseValue", "yymReturn", "yymVarSize",
    };
    return names[AMode];
}

std::ostream &operator<<(std::ostream &AStream, const TStatementCase &ACase)
{
    return AStream << ModeName(ACase.Mode) << " \"" << ACase.Text << '"';
}
