/*
 * Checks the static lookups of TParserHelper against an identifier source that the fixture holds
 * as FSource. CheckIn sets the surroundings a lookup sees: the chain of blocks, the user function
 * and, for a case or for block, its variable. The setters of FSource then take away or change one
 * thing at a time, such as the open project or the case rule. Results are plain numbers: -3 stands
 * for a name that was not found, while -2 stands for a type name without an id and for a function
 * without a result type.
 */
#include "validation/ValidationFixture.h"

#include "validation/IdentSource.h"
#include "validation/ParserHelper.h"

#include <gtest/gtest.h>

namespace {

using H = TParserHelper;
using namespace TestTypes;

// An array id is the element type plus 100 for each dimension, so type 5 with 2 dimensions gives 2
// * 100 + 5 = 205. A type that is negative or already past 99, like 120, comes back unchanged, and
// so does any type with a dimension count of zero or less.
TEST(TypeIds, ArrayEncoding)
{
    const struct
    {
        int Type, Dimensions, Encoded;
    } cases[] = {{5, 2, 205}, {120, 2, 120}, {-3, 1, -3}, {5, 0, 5},
                 {0, 1, 100}, {99, 1, 199},  {-2, 3, -2}, {7, -1, 7}};
    for (const auto &testCase : cases)
        EXPECT_EQ(H::EncodeArrayType(testCase.Type, testCase.Dimensions), testCase.Encoded)
            << testCase.Type << " " << testCase.Dimensions;
    // Decoding splits the id at the hundreds: 205 gives type 5 and 2 dimensions. A negative id has
    // no dimensions to split off, so -3 stays -3 with dimension 0.
    EXPECT_EQ(H::DecodeArrayType(205), 5);
    EXPECT_EQ(H::DecodeArrayDimension(205), 2);
    EXPECT_EQ(H::DecodeArrayType(-3), -3);
    EXPECT_EQ(H::DecodeArrayDimension(-3), 0);
    // A dimension count no declaration reaches still gives an id, not an overflow.
    EXPECT_GT(H::EncodeArrayType(5, 1 << 30), 0);
}

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class ParserHelperTest : public TValidationFixture
{
};

TEST_F(ParserHelperTest, TypeTexts)
{
    EXPECT_EQ(H::GetTypeAsString(Integer), QStringLiteral("integer"));
    EXPECT_EQ(H::GetTypeAsString(Point), QStringLiteral("TPoint"));
    EXPECT_EQ(H::GetTypeAsString(PointPtr), QStringLiteral("^TPoint"));
    // 99 is the id of the untyped pointer, the largest id that still fits below the first array
    // id.
    EXPECT_EQ(H::GetTypeAsString(99), QStringLiteral("pointer"));
    // 250 reads as two dimensions of type 50. The text says only that it is an array and does not
    // name the element type.
    EXPECT_EQ(H::GetTypeAsString(250), QStringLiteral("array"));
    EXPECT_EQ(H::GetTypeAsString(Box), QStringLiteral("TBox"));
    // No type follows Box in the fixture, so the next id has no name. Adding a type to the fixture
    // after Box would break this line.
    EXPECT_EQ(H::GetTypeAsString(Box + 1), QStringLiteral("unknown"));
    EXPECT_EQ(H::GetTypeAsString(-3), QStringLiteral("unknown"));
    EXPECT_EQ(H::GetTypeAsString(-2), QStringLiteral("unknown"));
    // Type names are found through the global variable list, so without it even a native type has
    // no text. The untyped pointer does not need the list and keeps its name.
    FSource->SetGlobalVarList(false);
    EXPECT_EQ(H::GetTypeAsString(Integer), QStringLiteral("unknown"));
    EXPECT_EQ(H::GetTypeAsString(99), QStringLiteral("pointer"));
}

// Names are found whatever their case, and a pointer type is found under its caret spelling. An
// unknown name and an empty one both give -2, not the -3 used for identifiers.
TEST_F(ParserHelperTest, TypeIdsByName)
{
    EXPECT_EQ(H::GetType(QStringLiteral("INTEGER")), Integer);
    EXPECT_EQ(H::GetType(QStringLiteral("tpoint")), Point);
    EXPECT_EQ(H::GetType(QStringLiteral("^TPoint")), PointPtr);
    EXPECT_EQ(H::GetType(QStringLiteral("nosuch")), -2);
    EXPECT_EQ(H::GetType(QString()), -2);
    EXPECT_EQ(H::GetType(QStringLiteral("text"), QStringLiteral("pascal")), Text);
    // Without a project only the language's natives have ids.
    FSource->SetProjectOpen(false);
    EXPECT_EQ(H::GetType(QStringLiteral("real")), Real);
    EXPECT_EQ(H::GetType(QStringLiteral("TPoint")), -2);
}

// The relation has a direction: the first id is the place that receives the value, the second the
// value. Integer fits into Real but Real does not fit into Integer, and a typed pointer takes an
// untyped one but not the reverse.
TEST_F(ParserHelperTest, Compatibility)
{
    const struct
    {
        int Place, Value;
        bool Compatible;
    } cases[] = {
        {Real, Integer, true},   {Integer, Real, false},   {Double, Real, true},
        {Real, LongInt, true},   {LongInt, Integer, true}, {Boolean, Boolean, true},
        {String, Char, true},    {Char, String, false},    {IntegerPtr, 99, true},
        {99, IntegerPtr, false}, {Point, Point, true},     {Point, Size, false},
        {Integer, Color, false}, {Text, Text, true},       {Integer, -2, false},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(H::AreTypesCompatible(testCase.Place, testCase.Value), testCase.Compatible)
            << testCase.Place << " <- " << testCase.Value;
    // String took a Char in the table above. With the hook off the same pair is refused, so that
    // answer comes from the language's hook and not from the ids themselves.
    FSource->SetCompatibilityHook(false);
    EXPECT_FALSE(H::AreTypesCompatible(String, Char));
}

// The original type is what a pointer points to or what an array type is made of; a type that is
// neither is its own original. So IntegerPtr gives Integer and Vector gives Real.
TEST_F(ParserHelperTest, OriginalAndPointerTypes)
{
    EXPECT_EQ(H::GetOriginalType(IntegerPtr), Integer);
    EXPECT_EQ(H::GetOriginalType(PointPtr), Point);
    EXPECT_EQ(H::GetOriginalType(Vector), Real);
    EXPECT_EQ(H::GetOriginalType(Grid), Integer);
    EXPECT_EQ(H::GetOriginalType(Point), Point);
    EXPECT_EQ(H::GetOriginalType(String), String);
    EXPECT_EQ(H::GetPointerType(Integer), IntegerPtr);
    EXPECT_EQ(H::GetPointerType(Point), PointPtr);
    // The fixture has no pointer type for Color, and a missing type gives -2.
    EXPECT_EQ(H::GetPointerType(Color), -2);
    // What a pointer type points to is read from the project, so with the project closed the id
    // comes back as it was.
    FSource->SetProjectOpen(false);
    EXPECT_EQ(H::GetOriginalType(PointPtr), PointPtr);
}

// IdentType is 1 for a plain variable, 2 for an array and -1 for a name that was not found. An
// array type adds its own dimensions after those of the variable: vs is declared as [3] of
// TVector, which is [5], so it has 2 dimensions and the expanded size [3][5], while SizeText keeps
// only the declared [3].
TEST_F(ParserHelperTest, VariablesAndTheirSizes)
{
    const struct
    {
        const char *Name;
        int IdentType, Type, Dimensions, Size;
        const char *SizeText, *SizeExp;
    } cases[] = {
        {"i", 1, Integer, 0, 1, "1", ""},        {"I", 1, Integer, 0, 1, "1", ""},
        {"a", 2, Integer, 1, 0, "[10]", "[10]"}, {"m", 2, Integer, 2, 0, "[3][4]", "[3][4]"},
        {"v", 2, Vector, 1, 1, "1", "[5]"},      {"vs", 2, Vector, 2, 0, "[3]", "[3][5]"},
        {"g", 2, Grid, 2, 1, "1", "[3][5]"},     {"nosuch", -1, -3, 0, 0, "0", ""},
    };
    for (const auto &testCase : cases) {
        const TIdentInfo info = H::GetVarInfo(QString::fromLatin1(testCase.Name));
        EXPECT_EQ(info.IdentType, testCase.IdentType) << testCase.Name;
        EXPECT_EQ(info.FType, testCase.Type) << testCase.Name;
        EXPECT_EQ(info.DimensCount, testCase.Dimensions) << testCase.Name;
        EXPECT_EQ(info.Size, testCase.Size) << testCase.Name;
        EXPECT_EQ(info.SizeAsString, QString::fromLatin1(testCase.SizeText)) << testCase.Name;
        EXPECT_EQ(info.SizeExpArrayAsString, QString::fromLatin1(testCase.SizeExp))
            << testCase.Name;
        // No function is being checked here, so each row has the global scope -10, even the name
        // that does not exist.
        EXPECT_EQ(info.Scope, -10) << testCase.Name;
    }
}

// The facts about a type are filled in together with its id. A pointer to a record counts as a
// pointer and not as a record, though its original type is the record TPoint.
TEST_F(ParserHelperTest, TypeFactsComeWithTheType)
{
    const TIdentInfo pointer = H::GetVarInfo(QStringLiteral("pp"));
    EXPECT_TRUE(pointer.FIsPointer);
    EXPECT_FALSE(pointer.FIsRecord);
    EXPECT_EQ(pointer.FTypeAsString, QStringLiteral("^TPoint"));
    EXPECT_EQ(pointer.FTypeOriginal, Point);
    EXPECT_EQ(pointer.FTypeOriginalAsString, QStringLiteral("TPoint"));
    const TIdentInfo real = H::GetVarInfo(QStringLiteral("d"));
    EXPECT_TRUE(real.FIsReal);
    EXPECT_TRUE(real.FIsNumeric);
    EXPECT_FALSE(real.FIsInteger);
    const TIdentInfo record = H::GetVarInfo(QStringLiteral("pt"));
    EXPECT_TRUE(record.FIsRecord);
    EXPECT_EQ(record.FTypePointer, PointPtr);
    EXPECT_TRUE(H::GetVarInfo(QStringLiteral("col")).FIsEnum);
    // A fresh info that no lookup has filled already has texts for its type and size, so messages
    // can use them.
    const TIdentInfo none = TIdentInfo::New();
    EXPECT_EQ(none.FTypeAsString, QStringLiteral("unknown"));
    EXPECT_EQ(none.SizeAsString, QStringLiteral("0"));
}

// The scope tells where a name was found: -12 for a parameter, -11 for a local variable, -10 for
// everything else. The nearest declaration wins: i is a global Integer, but inside sum the local
// Real i hides it, and the parameter K of scale hides the constant K. A record field such as x is
// no identifier by itself and gives -1.
TEST_F(ParserHelperTest, SearchOrderParametersLocalsGlobalsConstantsFunctionsValues)
{
    const struct
    {
        const char *Function, *Name;
        int IdentType, Type, Scope;
    } cases[] = {
        {"", "i", 1, Integer, -10},    {"sum", "i", 1, Real, -11},
        {"sum", "a", 1, Integer, -12}, {"sum", "tmp", 1, String, -11},
        {"", "tmp", -1, -3, -10},      {"", "K", 3, Integer, -10},
        {"scale", "K", 1, Real, -12},  {"", "MSG", 3, String, -10},
        {"", "CH", 3, Char, -10},      {"", "FLAG", 3, Boolean, -10},
        {"", "title", 4, String, -10}, {"", "show", 4, -2, -10},
        {"", "green", 5, Color, -10},  {"", "GREEN", 5, Color, -10},
        {"", "x", -1, -3, -10},
    };
    for (const auto &testCase : cases) {
        CheckIn({blInstr}, QString::fromLatin1(testCase.Function));
        const TIdentInfo info = H::GetIdentInfo(QString::fromLatin1(testCase.Name));
        EXPECT_EQ(info.IdentType, testCase.IdentType) << testCase.Function << " " << testCase.Name;
        EXPECT_EQ(info.FType, testCase.Type) << testCase.Function << " " << testCase.Name;
        EXPECT_EQ(info.Scope, testCase.Scope) << testCase.Function << " " << testCase.Name;
    }
    // Leaves the last function again, so that N is looked up from the main program.
    CheckIn({});
    EXPECT_EQ(H::GetIdentInfo(QStringLiteral("N")).Value, QStringLiteral("10"));
}

// A parameter can be an array in two ways. The array mark on arr gives one dimension of unknown
// size, so its size text is empty. The parameter v is an array through its type TVector, so its
// expanded size [5] is known.
TEST_F(ParserHelperTest, ParametersMarkedAsArrays)
{
    CheckIn({blInstr}, QStringLiteral("fill"));
    const TIdentInfo array = H::GetVarInfo(QStringLiteral("arr"));
    EXPECT_EQ(array.IdentType, 2);
    EXPECT_EQ(array.DimensCount, 1);
    EXPECT_EQ(array.Size, 0);
    EXPECT_EQ(array.SizeAsString, QString());
    CheckIn({blInstr}, QStringLiteral("total"));
    const TIdentInfo vector = H::GetVarInfo(QStringLiteral("v"));
    EXPECT_EQ(vector.IdentType, 2);
    EXPECT_EQ(vector.DimensCount, 1);
    EXPECT_EQ(vector.SizeAsString, QStringLiteral("1"));
    EXPECT_EQ(vector.SizeExpArrayAsString, QStringLiteral("[5]"));
}

TEST_F(ParserHelperTest, FieldsAndValuesCountAsDeclared)
{
    // x, y and w are only field names, yet they count as declared, although GetIdentInfo does not
    // find x.
    for (const char *name : {"x", "y", "w", "red", "N", "sum", "i", "I", "a"})
        EXPECT_TRUE(H::IsDeclared(QString::fromLatin1(name))) << name;
    // tmp exists only inside sum, and no function is being checked here. X1 shows that a name has
    // to match as a whole.
    for (const char *name : {"nosuch", "tmp", "X1"})
        EXPECT_FALSE(H::IsDeclared(QString::fromLatin1(name))) << name;
}

// The last value of each field row says whether the row is valid. The invalid dark is passed over
// as if it were not there, while light is found in spite of the blanks around its name.
TEST_F(ParserHelperTest, RowsMarkedInvalidAreSkipped)
{
    TUserTypeInfo shade;
    shade.Name = QStringLiteral("TShade");
    shade.Kind = dtEnum;
    shade.Fields = {TFieldInfo{QStringLiteral("dark"), QString(), QStringLiteral("1"), false},
                    TFieldInfo{QStringLiteral(" light "), QString(), QStringLiteral("1"), true}};
    FSource->AddUserType(shade);
    EXPECT_FALSE(H::IsDeclared(QStringLiteral("dark")));
    EXPECT_EQ(H::GetEnumeratedType(QStringLiteral("dark")), -3);
    EXPECT_EQ(H::GetEnumeratedType(QStringLiteral("light")), H::GetType(QStringLiteral("TShade")));

    TFuncHeaderInfo header{
        QStringLiteral("integer"),
        true,
        {TParamInfo{QStringLiteral("q"), QStringLiteral("real"), false, false, false}},
        {}};
    FSource->AddFunction(QStringLiteral("odd"), header);
    CheckIn({blInstr}, QStringLiteral("odd"));
    // The function has a valid name, but its only parameter row is marked invalid, so q is unknown
    // inside it.
    EXPECT_EQ(H::GetVarInfo(QStringLiteral("q")).IdentType, -1);
    // The same header with an invalid name hides the function itself: its type is -3, not the
    // Integer it declares.
    header.NameValid = false;
    FSource->AddFunction(QStringLiteral("bad"), header);
    EXPECT_EQ(H::GetUserFunctionType(QStringLiteral("bad")), -3);
}

// A function without a result type gives -2 and an unknown one gives -3, so a caller can tell a
// procedure from a missing name.
TEST_F(ParserHelperTest, FunctionConstantAndFieldTypes)
{
    EXPECT_EQ(H::GetUserFunctionType(QStringLiteral("title")), String);
    EXPECT_EQ(H::GetUserFunctionType(QStringLiteral("show")), -2);
    EXPECT_EQ(H::GetUserFunctionType(QStringLiteral("nosuch")), -3);
    // Called without a name, the lookup answers for the function being checked, here half. In the
    // main program there is none, hence the -3 below.
    CheckIn({blReturn}, QStringLiteral("half"));
    EXPECT_EQ(H::GetUserFunctionType(), Real);
    CheckIn({blReturn});
    EXPECT_EQ(H::GetUserFunctionType(), -3);

    // The value of a constant is its text as declared, with the quotes of a string kept.
    EXPECT_EQ(H::GetConstValue(QStringLiteral("msg")), QStringLiteral("'hello'"));
    EXPECT_EQ(H::GetConstType(QStringLiteral("PI2")), Real);
    EXPECT_EQ(H::GetConstType(QStringLiteral("nosuch")), -3);
    EXPECT_EQ(H::GetConstValue(QStringLiteral("nosuch")), QString());

    EXPECT_EQ(H::GetFieldType(QStringLiteral("pt"), QStringLiteral("y")), Real);
    // Fields are reached through a pointer as well: pp points to TPoint, so x is found there.
    EXPECT_EQ(H::GetFieldType(QStringLiteral("pp"), QStringLiteral("x")), Integer);
    // The field w does count as declared, but it belongs to another type than TPoint, so asking pt
    // for it fails.
    EXPECT_EQ(H::GetFieldType(QStringLiteral("pt"), QStringLiteral("w")), -3);
    // The other overload takes a type id instead of a variable name. The values of an enumeration
    // are not fields, so Color has no field red.
    EXPECT_EQ(H::GetFieldType(Size, QStringLiteral("h")), Integer);
    EXPECT_EQ(H::GetFieldType(Color, QStringLiteral("red")), -3);
    EXPECT_EQ(H::GetFieldType(-3, QStringLiteral("x")), -3);

    FSource->SetProjectOpen(false);
    EXPECT_EQ(H::GetUserFunctionType(QStringLiteral("title")), -3);
    EXPECT_EQ(H::GetEnumeratedType(QStringLiteral("red")), -3);
    EXPECT_EQ(H::GetConstType(QStringLiteral("N")), -3);
}

// A size of 1 means no dimensions of its own, so only those of the type remain: TVector gives [5].
// Any other size comes first and the type's dimensions follow. An empty size stays empty even for
// an array type.
TEST_F(ParserHelperTest, SizeWithTheDimensionsOfTheType)
{
    const struct
    {
        const char *Type, *Size, *Result;
    } cases[] = {{"TVector", "1", "[5]"}, {"TVector", "[3]", "[3][5]"}, {"integer", "[2]", "[2]"},
                 {"TVector", "", ""},     {"TPoint", "[4]", "[4]"},     {"TGrid", "1", "[3][5]"}};
    for (const auto &testCase : cases)
        EXPECT_EQ(H::GetSizeExpArrayAsString(QString::fromLatin1(testCase.Type),
                                             QString::fromLatin1(testCase.Size)),
                  QString::fromLatin1(testCase.Result))
            << testCase.Type << " " << testCase.Size;
}

// Arguments are type ids in the array encoding, so 100 + Vector is a one-dimensional array of type
// TVector. The count has to match exactly. A LongInt passes for an Integer, but an array of
// LongInt does not pass for an array of Integer: array arguments need the same element type and
// the same number of dimensions.
TEST_F(ParserHelperTest, UserFunctionArguments)
{
    const struct
    {
        const char *Function;
        QList<int> Arguments;
        bool Valid;
    } cases[] = {
        {"sum", {Integer, Integer}, true}, {"sum", {Integer, LongInt}, true},
        {"sum", {Integer}, false},         {"sum", {Integer, Integer, Integer}, false},
        {"sum", {Integer, String}, false}, {"sum", {Real, Integer}, false},
        {"half", {Integer}, true},         {"title", {}, true},
        {"total", {100 + Vector}, true},   {"total", {100 + Integer}, false},
        {"fill", {100 + Integer}, true},   {"fill", {200 + Integer}, false},
        {"fill", {Integer}, true},         {"fill", {100 + LongInt}, false},
        {"show", {100 + Integer}, false},  {"nosuch", {}, false},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(H::ValidateUserFunctionParms(QString::fromLatin1(testCase.Function),
                                               testCase.Arguments),
                  testCase.Valid)
            << testCase.Function << " " << testCase.Arguments.size();
}

// The chain starts with the block being checked and goes on to the blocks around it. A loop
// anywhere in the chain counts, but the questions about a case or for block look only at the first
// entry: with blInstr in front of blCase, the duplicate mark is ignored and the type is -3.
TEST_F(ParserHelperTest, QuestionsAboutTheBlockBeingChecked)
{
    const struct
    {
        QList<TBlockType> Chain;
        bool InLoop;
    } loops[] = {
        {{blInstr, blIf, blWhile}, true},
        {{blInstr, blRepeat}, true},
        {{blFor}, true},
        {{blInstr, blIf, blCase}, false},
        {{}, false},
    };
    for (const auto &testCase : loops) {
        CheckIn(testCase.Chain);
        EXPECT_EQ(H::IsInLoop(), testCase.InLoop) << testCase.Chain.size();
    }

    CheckIn({blCase}, QString(), QStringLiteral("col"), true);
    EXPECT_TRUE(H::IsDuplicatedCase());
    EXPECT_EQ(H::GetCaseVarType(), Color);
    EXPECT_EQ(H::GetForVarType(), -3);
    CheckIn({blCase}, QString(), QStringLiteral("i + 1"));
    EXPECT_FALSE(H::IsDuplicatedCase());
    // A selector that is an expression and not a single name gives 0, unlike the -3 given when the
    // block is no case at all.
    EXPECT_EQ(H::GetCaseVarType(), 0);
    CheckIn({blInstr, blCase}, QString(), QStringLiteral("i"), true);
    EXPECT_FALSE(H::IsDuplicatedCase());
    EXPECT_EQ(H::GetCaseVarType(), -3);

    // Blanks around the variable name do not matter.
    CheckIn({blFor}, QString(), QStringLiteral(" c "));
    EXPECT_EQ(H::GetForVarType(), Char);
    // The control variable follows the usual search order, so inside sum the local Real i is taken
    // and not the global Integer.
    CheckIn({blFor}, QStringLiteral("sum"), QStringLiteral("i"));
    EXPECT_EQ(H::GetForVarType(), Real);
    CheckIn({blFor}, QString(), QStringLiteral("nosuch"));
    EXPECT_EQ(H::GetForVarType(), -3);
}

TEST_F(ParserHelperTest, NamesFollowTheLanguageCaseRule)
{
    EXPECT_TRUE(H::SameStrings(QStringLiteral("Foo"), QStringLiteral("fOO")));
    // Only ASCII letters fold.
    EXPECT_FALSE(H::SameStrings(QStringLiteral("\u00e4"), QStringLiteral("\u00c4")));
    EXPECT_EQ(H::GetUserFunctionType(QStringLiteral("TITLE")), String);
    // With the case rule switched on, names that were found above in capitals are no longer found.
    FSource->SetCaseSensitive(true);
    EXPECT_FALSE(H::SameStrings(QStringLiteral("Foo"), QStringLiteral("foo")));
    EXPECT_EQ(H::GetUserFunctionType(QStringLiteral("TITLE")), -3);
    EXPECT_FALSE(H::IsDeclared(QStringLiteral("RED")));
}

// A type id is also the position in the list of native types, which is why natives can be indexed
// with Text and String. The second argument of GetLibForType is the answer for a type that names
// no library.
TEST_F(ParserHelperTest, NativeTypeLibrariesAndGenerics)
{
    QList<TNativeTypeInfo> natives = TMemoryIdentSource::PascalNativeTypes();
    natives[Text].Lib = QStringLiteral("sysutils");
    natives[String].IsGeneric = true;
    FSource->SetLanguage(QStringLiteral("Pascal"), natives);
    TUserTypeInfo listType;
    listType.Name = QStringLiteral("TList");
    listType.Kind = dtOther;
    listType.Lib = QStringLiteral("lists");
    FSource->AddUserType(listType);
    EXPECT_EQ(H::GetLibForType(QStringLiteral("TEXT"), QStringLiteral("none")),
              QStringLiteral("sysutils"));
    EXPECT_EQ(H::GetLibForType(QStringLiteral("TList"), QStringLiteral("none")),
              QStringLiteral("lists"));
    EXPECT_EQ(H::GetLibForType(QStringLiteral("integer"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_TRUE(H::IsGenericType(QStringLiteral("string")));
    EXPECT_FALSE(H::IsGenericType(QStringLiteral("integer")));
}

// Uses no fixture, because the helper has to work with no source set at all. Each lookup then
// gives its usual answer for an unknown name, and two equal ids are still compatible, since
// comparing them needs no source.
TEST(ParserHelperWithoutSource, EverythingIsUnknown)
{
    SetIdentSource(nullptr);
    EXPECT_EQ(H::GetVarInfo(QStringLiteral("i")).FType, -3);
    EXPECT_EQ(H::GetIdentInfo(QStringLiteral("i")).IdentType, -1);
    EXPECT_FALSE(H::IsDeclared(QStringLiteral("i")));
    EXPECT_EQ(H::GetType(QStringLiteral("integer")), -2);
    EXPECT_EQ(H::GetOriginalType(7), 7);
    EXPECT_FALSE(H::AreTypesCompatible(0, 1));
    EXPECT_TRUE(H::AreTypesCompatible(3, 3));
    EXPECT_FALSE(H::IsIntegerType(0));
    EXPECT_FALSE(H::IsInLoop());
    EXPECT_EQ(H::GetForVarType(), -3);
    EXPECT_FALSE(H::ValidateUserFunctionParms(QStringLiteral("f"), {}));
}

} // namespace
