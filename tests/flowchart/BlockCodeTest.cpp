/*
 * Checks the code that flowchart blocks generate, line by line, together with the object each line
 * belongs to. A test sets templates or texts directly in a language definition, builds a few
 * blocks under the main block and compares the generated lines with the expected ones. Generic
 * behaviour is tested with the template language, whereas the special forms of Pascal, Python and
 * Java are reached through definitions that carry little more than the right name. The definitions
 * are shared through GInfra, so templates must be set before generating.
 */
#include "support/FlowchartFixture.h"

#include "lang/LangDefinition.h"
#include "flowchart/Case_Block.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/IfElse_Block.h"
#include "flowchart/If_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Return_Block.h"
#include "flowchart/Statement.h"
#include "flowchart/WhileDo_Block.h"
#include "project/Project.h"
#include "services/Infrastructure.h"

#include <QDir>
#include <QLineEdit>

namespace {

// Three languages known only by name, plus the template language whose templates each test sets.
class BlockCodeTest : public FlowchartFixture
{
protected:
    // One level is two spaces, which explains the indentation in the expected lines: depth 2 gives
    // four.
    QString SettingsLines() const override { return QStringLiteral("IndentLength=2\n"); }
    // Writes one minimal definition file for each name. Spaces are dropped from the file name but
    // kept in the Name element, so Python3.xml still defines "Python 3", the name the tests look
    // up.
    QString DefinitionsDir() const override
    {
        const QString dir = FTempDir.filePath(QStringLiteral("langs"));
        for (const char *name : {"Pascal", "Python 3", "Java"})
            WriteTextFile(dir + QLatin1Char('/') + QString::fromLatin1(name).remove(' ') +
                              QStringLiteral(".xml"),
                          QStringLiteral("<language><Name>%1</Name></language>")
                              .arg(QString::fromLatin1(name)));
        return dir;
    }
    void TearDown() override
    {
        // This hook is static and would otherwise carry over from the Pascal return test into the
        // next one.
        TReturnBlock::ReturningFunction = nullptr;
        FlowchartFixture::TearDown();
    }

    // Returns the live definition, so setting a field on it changes what the following generation
    // produces.
    TLangDefinition *Lang(const char *AName) const
    {
        return GInfra->GetLangDefinition(QString::fromLatin1(AName));
    }
    TLangDefinition *Template() const { return GInfra->TemplateLang(); }
    QString TemplateId() const { return Template()->Name(); }

    static QStringList Texts(const TOutputLines &ALines)
    {
        QStringList result;
        for (const TOutputLine &line : ALines)
            result << line.Text;
        return result;
    }
    // Also checks on each call that the count returned by GenerateCode equals the number of lines
    // added.
    QStringList Generate(TBlock *ABlock, const QString &ALangId, int ADeep = 0)
    {
        TOutputLines lines;
        const int count = ABlock->GenerateCode(lines, ALangId, ADeep);
        EXPECT_EQ(count, lines.size());
        return Texts(lines);
    }
};

// With an empty template the trimmed statement is used as it stands. Depth 2 at two spaces per
// level puts four spaces before it.
TEST_F(BlockCodeTest, InstructionWithoutTemplateIsItsIndentedStatement)
{
    Template()->BlockTemplates[blInstr].clear();
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("  x := 1  "));
    EXPECT_EQ(Generate(block, TemplateId(), 2), QStringList{QStringLiteral("    x := 1")});
}

// The statement already ends with the instruction end, so filling it into the template as it is
// would give x := 1;; with two semicolons.
TEST_F(BlockCodeTest, InstructionEndIsNotDoubled)
{
    Template()->BlockTemplates[blInstr] = QStringLiteral("%s1;");
    Template()->InstrEnd = QStringLiteral(";");
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("x := 1;"));
    EXPECT_EQ(Generate(block, TemplateId()), QStringList{QStringLiteral("x := 1;")});
}

// %s1 stands for the statement and %b1 for the first branch, and the tab before it nests the
// branch one level deeper. At depth 1 the header gets two spaces and the inner block four. Lines
// from the template belong to the if block, lines from the branch to the block inside it.
TEST_F(BlockCodeTest, GroupTemplateNestsBranchesAndOwnsItsLines)
{
    Template()->BlockTemplates[blIf] = QStringLiteral("if %s1 then\n\t%b1\nend");
    Template()->BlockTemplates[blInstr] = QStringLiteral("%s1");
    auto *ifBlock = InsertAs<TIfBlock>(FMain->Branch, blIf);
    ifBlock->Statement()->setText(QStringLiteral("a > b"));
    TBlock *inner = Insert(ifBlock->Branch, blInstr);
    inner->Statement()->setText(QStringLiteral("a := b"));
    TOutputLines lines;
    ifBlock->GenerateCode(lines, TemplateId(), 1);
    EXPECT_EQ(Texts(lines), (QStringList{QStringLiteral("  if a > b then"),
                                         QStringLiteral("    a := b"), QStringLiteral("  end")}));
    EXPECT_EQ(lines[0].Obj, ifBlock);
    EXPECT_EQ(lines[1].Obj, inner);
    EXPECT_EQ(lines[2].Obj, ifBlock);
}

// A marker without a number, or with the number of a branch the block does not have, stays in the
// output as text. Here just %b1 is replaced.
TEST_F(BlockCodeTest, BranchMarkersWithoutAValidNumberAreText)
{
    Template()->BlockTemplates[blIf] = QStringLiteral("%b\n%b7\n%b1");
    auto *ifBlock = InsertAs<TIfBlock>(FMain->Branch, blIf);
    Insert(ifBlock->Branch, blInstr)->Statement()->setText(QStringLiteral("y"));
    EXPECT_EQ(Generate(ifBlock, TemplateId()),
              (QStringList{QStringLiteral("%b"), QStringLiteral("%b7"), QStringLiteral("y")}));
}

TEST_F(BlockCodeTest, StruckOutBlocksAndTheirChildrenProduceNothing)
{
    Template()->BlockTemplates[blWhile] = QStringLiteral("while %s1\n\t%b1");
    auto *loop = InsertAs<TWhileDoBlock>(FMain->Branch, blWhile);
    Insert(loop->Branch, blInstr)->Statement()->setText(QStringLiteral("x := 1"));
    QFont font = loop->font();
    font.setStrikeOut(true);
    loop->setFont(font);
    // Generating the loop directly gives nothing. Generating main as well shows that a parent also
    // leaves out a struck-out child, along with the instruction inside it.
    EXPECT_TRUE(Generate(loop, TemplateId()).isEmpty());
    Template()->MainFunctionTemplate = QStringLiteral("%b1");
    EXPECT_TRUE(Generate(FMain, TemplateId()).isEmpty());
}

TEST_F(BlockCodeTest, IfElseFillsBothBranches)
{
    // %b1 is the true branch and %b2 the false one, each indented by its own tab.
    Template()->BlockTemplates[blIfElse] = QStringLiteral("if %s1\n\t%b1\nelse\n\t%b2\nend");
    auto *ifElse = InsertAs<TIfElseBlock>(FMain->Branch, blIfElse);
    ifElse->Statement()->setText(QStringLiteral("c"));
    Insert(ifElse->TrueBranch(), blInstr)->Statement()->setText(QStringLiteral("t"));
    Insert(ifElse->FalseBranch(), blInstr)->Statement()->setText(QStringLiteral("f"));
    EXPECT_EQ(Generate(ifElse, TemplateId()),
              (QStringList{QStringLiteral("if c"), QStringLiteral("  t"), QStringLiteral("else"),
                           QStringLiteral("  f"), QStringLiteral("end")}));
}

TEST_F(BlockCodeTest, CaseValuesAndDefaultSection)
{
    TLangDefinition *lang = Template();
    // In the outer template %s1 is the expression, %s2 takes the value sections and %s3 the
    // default section. In the value template the numbers mean something else: %s1 is the value and
    // %s2 the expression, giving "when 1 of n".
    lang->BlockTemplates[blCase] = QStringLiteral("switch %s1\n%s2\n%s3\nend");
    lang->CaseOfValueTemplate = QStringLiteral("when %s1 of %s2\n\t%b1");
    lang->CaseOfDefaultValueTemplate = QStringLiteral("otherwise\n\t%b1");
    auto *caseBlock = InsertAs<TCaseBlock>(FMain->Branch, blCase);
    caseBlock->Statement()->setText(QStringLiteral("n"));
    TBranch *one = caseBlock->InsertNewBranch(-1);
    one->Statement->setText(QStringLiteral(" 1 "));
    Insert(one, blInstr)->Statement()->setText(QStringLiteral("a"));
    TOutputLines lines;
    caseBlock->GenerateCode(lines, TemplateId(), 0);
    // The value " 1 " is trimmed. The default branch is still empty, so its section is left out
    // and the %s3 line leaves no blank row behind.
    EXPECT_EQ(Texts(lines), (QStringList{QStringLiteral("switch n"), QStringLiteral("when 1 of n"),
                                         QStringLiteral("  a"), QStringLiteral("end")}));
    // The line of a value belongs to the statement of its branch, not to the case block.
    EXPECT_EQ(lines[1].Obj, one->Statement);

    Insert(caseBlock->DefaultBranch(), blInstr)->Statement()->setText(QStringLiteral("d"));
    EXPECT_EQ(Generate(caseBlock, TemplateId()),
              (QStringList{QStringLiteral("switch n"), QStringLiteral("when 1 of n"),
                           QStringLiteral("  a"), QStringLiteral("otherwise"),
                           QStringLiteral("  d"), QStringLiteral("end")}));

    // Once a template for the first value is set, it replaces the general one for that branch. Its
    // header line then belongs to the case block itself.
    lang->CaseOfFirstValueTemplate = QStringLiteral("first %s1\n\t%b1");
    TOutputLines firstLines;
    caseBlock->GenerateCode(firstLines, TemplateId(), 0);
    EXPECT_EQ(firstLines[1].Text, QStringLiteral("first 1"));
    EXPECT_EQ(firstLines[1].Obj, caseBlock);

    // Unlike an instruction, a case block without a template produces no lines at all.
    lang->BlockTemplates[blCase].clear();
    EXPECT_TRUE(Generate(caseBlock, TemplateId()).isEmpty());
}

TEST_F(BlockCodeTest, ForLoopForms)
{
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    Lang("Python 3")->ForDoVarString = QStringLiteral("in");
    loop->edtVar->setText(QStringLiteral("i"));
    // The stop value is left out both ways; a stop with a comma carries its own step.
    const struct
    {
        // Down is passed to SetDescOrder; Expected is the whole header line.
        const char *Start, *Stop;
        bool Down;
        const char *Expected;
    } python[] = {{"1", "10", false, "for i in range(1, 10):"},
                  {"", "10", false, "for i in range(10):"},
                  {"0", "n", false, "for i in range(n):"},
                  {"5", "", false, "for i in range(5):"},
                  {"items", "", false, "for i in items:"},
                  {"10", "0", true, "for i in range(10, 0, -1):"},
                  {"0", "-5", true, "for i in range(0, -5, -1):"},
                  {"10", "0, -2", true, "for i in range(10, 0, -2):"},
                  {"0", "10, 3", false, "for i in range(0, 10, 3):"}};
    // A start of 0 is dropped when the loop counts up with a plain stop, so 0 and n give range(n).
    // Without a stop, a number becomes the range limit (5 gives range(5)) and a name is iterated
    // directly. Counting down adds the step -1, unless the stop brings its own, as in "0, -2".
    for (const auto &testCase : python) {
        loop->SetDescOrder(testCase.Down);
        loop->edtStart->setText(QString::fromLatin1(testCase.Start));
        loop->edtStop->setText(QString::fromLatin1(testCase.Stop));
        EXPECT_EQ(loop->FillCodedTemplate(QStringLiteral("Python 3")),
                  QString::fromLatin1(testCase.Expected));
    }
    loop->SetDescOrder(false);
    // The type is part of the variable text but appears only in the initialiser; the condition and
    // the step use k alone.
    loop->edtVar->setText(QStringLiteral("int k"));
    loop->edtStart->setText(QStringLiteral("0"));
    loop->edtStop->setText(QStringLiteral("n"));
    EXPECT_EQ(loop->FillCodedTemplate(QStringLiteral("Java")),
              QStringLiteral("for (int k = 0; k <= n; k++) {"));
    // Descending order changes the comparison and the step, while start and stop keep their
    // places. The stop value is included in both directions.
    loop->SetDescOrder(true);
    EXPECT_EQ(loop->FillCodedTemplate(QStringLiteral("Java")),
              QStringLiteral("for (int k = 0; k >= n; k--) {"));
    // With an empty stop, the start text is taken as the collection of a for-each loop.
    loop->edtStop->setText(QString());
    loop->edtStart->setText(QStringLiteral("list"));
    EXPECT_EQ(loop->FillCodedTemplate(QStringLiteral("Java")),
              QStringLiteral("for (int k : list) {"));

    // A whole generation adds the indented body and the closing brace, which the header from
    // FillCodedTemplate does not include.
    Insert(loop->Branch, blInstr)->Statement()->setText(QStringLiteral("body();"));
    EXPECT_EQ(Generate(loop, QStringLiteral("Java")),
              (QStringList{QStringLiteral("for (int k : list) {"), QStringLiteral("  body();"),
                           QStringLiteral("}")}));
}

// Python does not allow an empty loop body, so pass is generated one level below the header. It
// gives way as soon as the branch holds a block that produces code.
TEST_F(BlockCodeTest, EmptyPythonForLoopStillHasABody)
{
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    Lang("Python 3")->ForDoVarString = QStringLiteral("in");
    loop->edtVar->setText(QStringLiteral("i"));
    loop->edtStop->setText(QStringLiteral("3"));
    EXPECT_EQ(Generate(loop, QStringLiteral("Python 3"), 1),
              (QStringList{QStringLiteral("  for i in range(3):"), QStringLiteral("    pass")}));
    Insert(loop->Branch, blInstr)->Statement()->setText(QStringLiteral("print(i)"));
    EXPECT_EQ(
        Generate(loop, QStringLiteral("Python 3"), 1),
        (QStringList{QStringLiteral("  for i in range(3):"), QStringLiteral("    print(i)")}));
}

TEST_F(BlockCodeTest, ForLoopTemplateTakesDirectionTexts)
{
    TLangDefinition *lang = Template();
    // %s1 is the variable, %s2 the start, %s3 the stop and %s4 the direction text. The order
    // setting changes only that text, so 1 and 9 keep their places with downto as well.
    lang->BlockTemplates[blFor] = QStringLiteral("for %s1 := %s2 %s4 %s3 do\n\t%b1");
    lang->ForDoAsc1 = QStringLiteral("to");
    lang->ForDoDesc1 = QStringLiteral("downto");
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    loop->edtVar->setText(QStringLiteral("i"));
    loop->edtStart->setText(QStringLiteral("1"));
    loop->edtStop->setText(QStringLiteral("9"));
    EXPECT_EQ(Generate(loop, TemplateId()), QStringList{QStringLiteral("for i := 1 to 9 do")});
    loop->SetDescOrder(true);
    EXPECT_EQ(loop->FillTemplate(TemplateId()), QStringLiteral("for i := 1 downto 9 do"));
}

TEST_F(BlockCodeTest, PascalReturnForms)
{
    Lang("Pascal")->AssignOperator = QStringLiteral(":=");
    TBlock *first = Insert(FMain->Branch, blInstr);
    auto *ret = qobject_cast<TReturnBlock *>(Insert(FMain->Branch, blReturn, first));
    ret->Statement()->setText(QStringLiteral("x + 1"));
    // A procedure: no function with a return type holds the block, and as its last statement it
    // changes nothing.
    EXPECT_EQ(Generate(ret, QStringLiteral("Pascal"), 1), QStringList());
    // The hook supplies the name of the function that the block returns from. Pascal returns a
    // value by assigning to that name, hence f := x + 1.
    TReturnBlock::ReturningFunction = [](const TReturnBlock *) { return QStringLiteral("f"); };
    EXPECT_EQ(Generate(ret, QStringLiteral("Pascal"), 1),
              QStringList{QStringLiteral("  f := x + 1;")});
    // Not the last block of the function: it also leaves.
    FMain->Branch->InsertAfter(first, ret);
    // InsertAfter has moved the other instruction behind the return. The assignment alone would
    // let that instruction run, so an exit line follows it.
    EXPECT_EQ(Generate(ret, QStringLiteral("Pascal"), 1),
              (QStringList{QStringLiteral("  f := x + 1;"), QStringLiteral("  exit;")}));
}

TEST_F(BlockCodeTest, MultiInstructionLinesAndTrailingBreak)
{
    Template()->BlockTemplates[blMultiInstr] = QStringLiteral("%s1;");
    auto *multi = InsertAs<TMultiInstrBlock>(FMain->Branch, blMultiInstr);
    multi->Memo()->SetText(QStringLiteral(" a := 1 \nb := 2\n"));
    // The template is applied to each trimmed memo line. The trailing break yields one more line
    // that holds just the indentation, without the semicolon.
    EXPECT_EQ(Generate(multi, TemplateId(), 1),
              (QStringList{QStringLiteral("  a := 1;"), QStringLiteral("  b := 2;"),
                           QStringLiteral("  ")}));
    // An entirely empty memo still goes through the template once, which leaves the bare
    // semicolon.
    multi->Memo()->SetText(QString());
    EXPECT_EQ(Generate(multi, TemplateId()), QStringList{QStringLiteral(";")});
}

TEST_F(BlockCodeTest, MainProgramGetsItsReturnUnlessItEndsWithOne)
{
    TLangDefinition *lang = Template();
    lang->MainFunctionTemplate = QStringLiteral("program %s1\n%s2\n\t%b1\n\t%s3\nend");
    lang->ProgramReturnTemplate = QStringLiteral("halt");
    FProject->Name = QStringLiteral("demo");
    Insert(FMain->Branch, blInstr)->Statement()->setText(QStringLiteral("go"));
    // %s1 takes the project name and %s3 the program return. Nothing fills %s2 here, and its line
    // disappears instead of staying blank.
    EXPECT_EQ(Generate(FMain, TemplateId()),
              (QStringList{QStringLiteral("program demo"), QStringLiteral("  go"),
                           QStringLiteral("  halt"), QStringLiteral("end")}));
    TBlock *ret = Insert(FMain->Branch, blReturn, FMain->Branch->Last());
    ret->Statement()->setText(QStringLiteral("done"));
    // A return with a value as the last block replaces the automatic halt.
    EXPECT_FALSE(Generate(FMain, TemplateId()).contains(QStringLiteral("  halt")));
    // An empty return ends the program as the program ends.
    ret->Statement()->setText(QString());
    // Counting instead of searching shows that the empty return and the automatic one do not both
    // add a halt.
    EXPECT_EQ(Generate(FMain, TemplateId()).count(QStringLiteral("  halt")), 1);
}

TEST_F(BlockCodeTest, DescriptionsFallBackToTheBlockTemplate)
{
    Template()->BlockTemplates[blRepeat] = QStringLiteral("repeat\n\t%b1\nuntil %s1");
    Template()->RepeatUntilDescTemplate = QStringLiteral("repeat until %s1");
    Template()->BlockTemplates[blWhile] = QStringLiteral("while %s1 do\n\t%b1");
    TBlock *repeat = Insert(FMain->Branch, blRepeat);
    repeat->Statement()->setText(QStringLiteral("done"));
    TBlock *loop = Insert(FMain->Branch, blWhile);
    loop->Statement()->setText(QStringLiteral("more"));
    // Repeat has a description template of its own. While has none set here, so the header line of
    // its block template is used, without the branch line.
    EXPECT_EQ(repeat->GetDescription(TemplateId()), QStringLiteral("repeat until done"));
    EXPECT_EQ(loop->GetDescription(TemplateId()), QStringLiteral("while more do"));
    // With the block template gone too, the description is the plain statement text.
    Template()->BlockTemplates[blWhile].clear();
    EXPECT_EQ(loop->GetDescription(TemplateId()), QStringLiteral("more"));
}

} // namespace
