// Trace points of a language that only its definition file describes.
#include "support/FlowchartFixture.h"

#include "codegen/TraceCode.h"
#include "flowchart/Base_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "services/Infrastructure.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// A language whose definition writes each step as a call of step(id, routine, vars) and wraps
// its loop conditions; another one just like it without trace templates.
class TraceTemplateTest : public FlowchartFixture
{
protected:
    // Writes two definition files into the temporary folder and hands that folder to the fixture.
    // Both share one body, so the name and the trace elements are all that sets the languages
    // apart.
    QString DefinitionsDir() const override
    {
        const QString dir = FTempDir.filePath(QStringLiteral("langs"));
        const QString body = QStringLiteral(
            "<FileContentsTemplate>%s5&#10;%s8</FileContentsTemplate>"
            "<VarTemplate>%s1</VarTemplate><VarEntry>var %s1;</VarEntry>"
            "<MainFunctionTemplate>main:&#10;&#9;%b1&#10;end</MainFunctionTemplate>"
            "<InstrTemplate>%s1;</InstrTemplate>"
            "<WhileTemplate>while (%s1) do&#10;&#9;%b1&#10;done</WhileTemplate>"
            "<EnabledVars>true</EnabledVars>"
            "<NativeDataTypes><DataType kind=\"int\">int</DataType></NativeDataTypes>");
        // The condition pattern has three groups: what stands before the condition, the condition,
        // and what follows. For "while (n > 0) do" these are "while (", "n > 0" and ") do". The
        // middle one goes into %s4 of TraceCondition, which gives "while (at(id) and (n > 0)) do".
        WriteTextFile(
            dir + QStringLiteral("/traced.xml"),
            QStringLiteral("<language><Name>Traced</Name>") + body +
                QStringLiteral(
                    "<TracePrologue>use trace;</TracePrologue><TraceEpilogue>done trace;"
                    "</TraceEpilogue><TraceStep>step(%s1, %s2, [%s3]);</TraceStep>"
                    "<TraceEntry>enter(%s1, %s2);</TraceEntry><TraceVar>'%s1'=%s1</TraceVar>"
                    "<TraceVarSeparator>; </TraceVarSeparator>"
                    "<TraceCondition>at(%s1) and (%s4)</TraceCondition>"
                    "<TraceConditionPattern>^(\\s*while \\()(.*)(\\) do)$</TraceConditionPattern>"
                    "</language>"));
        WriteTextFile(dir + QStringLiteral("/plain.xml"),
                      QStringLiteral("<language><Name>Plain</Name>") + body +
                          QStringLiteral("</language>"));
        return dir;
    }
    void AddVar(const QString &AName)
    {
        TVarDeclareList *vars = FProject->GlobalVars();
        vars->edtName->setText(AName);
        // The type is looked up by its text; "int" is there because the shared body declares it as
        // a native type.
        vars->cbType->setCurrentIndex(vars->cbType->findText(QStringLiteral("int")));
        ASSERT_TRUE(vars->AddItem());
    }
};

TEST_F(TraceTemplateTest, DefinitionTemplatesPlaceStepsConditionsAndItsRuntime)
{
    GInfra->SetCurrentLang(QStringLiteral("Traced"));
    ASSERT_TRUE(TraceCode::CanTrace(QStringLiteral("Traced")));
    // Whether a language can be traced is asked by name and need not concern the current one.
    EXPECT_FALSE(TraceCode::CanTrace(QStringLiteral("Plain")));
    AddVar(QStringLiteral("n"));
    AddVar(QStringLiteral("s"));
    TBlock *first = Insert(FMain->Branch, blInstr);
    first->Statement()->setText(QStringLiteral("n = 3"));
    // The cast is needed to reach GetBranch, through which the next instruction is put inside the
    // loop.
    auto *loop = dynamic_cast<TGroupBlock *>(Insert(FMain->Branch, blWhile, first));
    ASSERT_NE(loop, nullptr);
    loop->Statement()->setText(QStringLiteral("n > 0"));
    TBlock *inner = Insert(loop->GetBranch(1), blInstr);
    inner->Statement()->setText(QStringLiteral("n = n - 1"));

    QStringList texts;
    for (const TOutputLine &line :
         TraceCode::Instrument(TInfra::GenerateProgram(), QStringLiteral("Traced")))
        texts << line.Text.trimmed();
    // TraceVar is filled once for each variable and the results are joined with TraceVarSeparator.
    const QString vars = QStringLiteral("'n'=n; 's'=s");
    // The ids are asked from the blocks, as they are given at run time. Main gets an enter line,
    // each instruction a step line in front of it, and the loop no line of its own: its call sits
    // inside the condition.
    const QStringList expected{
        QStringLiteral("use trace;"),
        QStringLiteral("var n;"),
        QStringLiteral("var s;"),
        QStringLiteral("main:"),
        QStringLiteral("enter(%1, main);").arg(FMain->GetId()),
        QStringLiteral("step(%1, main, [%2]);").arg(first->GetId()).arg(vars),
        QStringLiteral("n = 3;"),
        QStringLiteral("while (at(%1) and (n > 0)) do").arg(loop->GetId()),
        QStringLiteral("step(%1, main, [%2]);").arg(inner->GetId()).arg(vars),
        QStringLiteral("n = n - 1;"),
        QStringLiteral("done"),
        QStringLiteral("end"),
        QStringLiteral("done trace;")};
    // Empty lines and, through trimmed(), indents are left out of the comparison, so just text and
    // order are checked.
    texts.removeAll(QString());
    EXPECT_EQ(texts, expected);
    // The result is an empty list and not the program unchanged, so a caller can tell that nothing
    // was traced.
    EXPECT_TRUE(
        TraceCode::Instrument(TInfra::GenerateProgram(), QStringLiteral("Plain")).isEmpty());
}

} // namespace
