/*
 * Checks how array sizes typed for a declaration are split, validated and shown. The first two
 * tests hand strings straight to the parsing functions; the others go through the size edit of the
 * project's global variables, where the language flags and the declared constants count as well.
 * The last fixture turns constant validation off and shows that edit taking sizes it otherwise
 * rejects.
 */
#include "ProjectFixture.h"

#include "lang/LangDefinition.h"
#include "project/DeclareChecks.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "project/SizeEdit.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Count is 0 for the plain size 1 and -1 for a size that doesn't read. Dimensions is empty in both
// cases, so only Count tells them apart.
struct TSizeCase
{
    const char *Size;
    bool AllowUnbounded;
    int Count;
    QStringList Dimensions;
};

} // namespace

TEST(SizeSyntax, CountsAndSplitsDimensions)
{
    // Spaces inside brackets are dropped, and text between two groups joins the later one: [a]x[b]
    // gives a and xb. An empty group reads only when unbounded arrays are allowed, and then counts
    // as one empty dimension.
    const TSizeCase cases[] = {
        {"1", false, 0, {}},
        {" 1 ", false, 0, {}},
        {"2", false, -1, {}},
        {"", false, -1, {}},
        {"[100]", false, 1, {QStringLiteral("100")}},
        {"[100][100]", false, 2, {QStringLiteral("100"), QStringLiteral("100")}},
        {"[10] [20]", false, 2, {QStringLiteral("10"), QStringLiteral("20")}},
        {"[N + 1]", false, 1, {QStringLiteral("N+1")}},
        {"[a]x[b]", false, 2, {QStringLiteral("a"), QStringLiteral("xb")}},
        {"[ ]", false, -1, {}},
        {"[ ]", true, 1, {QString()}},
        {"[][]", true, 2, {QString(), QString()}},
        {"[10", false, -1, {}},
        {"10]", false, -1, {}},
        {"[[1]]", false, -1, {}},
        {"[1]]", false, -1, {}},
    };
    for (const TSizeCase &c : cases) {
        const QString size = QString::fromLatin1(c.Size);
        EXPECT_EQ(SizeSyntax::DimensionCount(size, c.AllowUnbounded), c.Count) << c.Size;
        EXPECT_EQ(SizeSyntax::Dimensions(size, c.AllowUnbounded), c.Dimensions) << c.Size;
    }
    // The first dimension alone decides, so an empty one further right doesn't make the array
    // unbounded.
    EXPECT_TRUE(SizeSyntax::IsUnboundedArray(QStringLiteral("[ ][5]")));
    EXPECT_FALSE(SizeSyntax::IsUnboundedArray(QStringLiteral("[5][]")));
}

TEST(SizeSyntax, ReadsDimensionExpressions)
{
    // N is the only name this callback accepts as a constant, which is why M fails where N passes.
    const auto isConst = [](const QString &AName) { return AName == QLatin1String("N"); };
    const std::pair<const char *, bool> cases[] = {
        {"100", true},     {"N", true},    {"N+1", true},  {"(N + 1) * 2", true},
        {"N div 2", true}, {"M", false},   {"N+", false},  {"(N", false},
        {"N N", false},    {"1.5", false}, {"'x'", false}, {"div", false},
    };
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(SizeSyntax::IsSizeExpression(QString::fromLatin1(text), isConst), valid) << text;
}

class SizeEditTest : public ProjectFixture
{
};

TEST_F(SizeEditTest, ReadsSizesByTheLanguageAndTheDeclaredConstants)
{
    // N has to be declared before the sizes are read; otherwise [N+1] would fail just as [M] does.
    TConstDeclareList *consts = FProject->GlobalConsts();
    TypeInto(consts->edtName, QStringLiteral("N"));
    TypeInto(consts->edtValue, QStringLiteral("10"));
    ASSERT_TRUE(consts->AddItem());
    TSizeEdit *size = FProject->GlobalVars()->edtSize;

    const std::pair<const char *, bool> cases[] = {
        {"1", true},    {"[100]", true}, {"[100][100]", true}, {"[N+1]", true},
        {"[ ]", true},  {"[][]", true},  {"[0]", false},       {"[-1]", false},
        {"[M]", false}, {"2", false},    {"", false},          {"[[1]]", false},
    };
    for (const auto &[text, valid] : cases) {
        size->setText(QString::fromLatin1(text));
        EXPECT_EQ(size->ParseSize(), valid) << text;
        EXPECT_EQ(size->IsRed(), !valid) << text;
    }

    // The text [ ] was valid above, so the rejection below comes from this flag alone.
    Lang()->AllowUnboundedArrays = false;
    size->setText(QStringLiteral("[ ]"));
    EXPECT_FALSE(size->ParseSize());
    EXPECT_TRUE(size->IsRed());
}

TEST_F(SizeEditTest, TypesInUpperCaseAndHintsTheSyntax)
{
    TSizeEdit *size = FProject->GlobalVars()->edtSize;
    EXPECT_EQ(size->text(), QStringLiteral("1"));
    TypeInto(size, QStringLiteral("[n]"));
    EXPECT_EQ(size->text(), QStringLiteral("[N]"));
    EXPECT_TRUE(size->toolTip().contains(QStringLiteral("\n[100][100] - 2-dimensional array\n")));
    EXPECT_FALSE(size->toolTip().contains(QStringLiteral("##")));
}

class SizeEditWithoutValidationTest : public ProjectFixture
{
protected:
    QString SettingsLines() const override { return QStringLiteral("ValidateConsts=0\n"); }
};

TEST_F(SizeEditWithoutValidationTest, TakesEverySize)
{
    TVarDeclareList *vars = FProject->GlobalVars();
    for (const char *text : {"[0]", "2", "[[", ""}) {
        vars->edtSize->setText(QString::fromLatin1(text));
        EXPECT_TRUE(vars->edtSize->ParseSize()) << text;
    }
    TypeInto(vars->edtName, QStringLiteral("v"));
    // Validation would refuse this size and keep the row out; here it reaches the list unchanged.
    vars->edtSize->setText(QStringLiteral("[0]"));
    EXPECT_TRUE(vars->AddItem());
    EXPECT_EQ(vars->Cell(2, 0), QStringLiteral("[0]"));
}
