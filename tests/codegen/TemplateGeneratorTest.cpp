/*
 * Checks how the template language assembles a program from the sections and block templates of a
 * language. Apart from the first fixture, each one writes a small definition to a temporary folder
 * and returns that folder from DefinitionsDir, so the language is read from a file like any other.
 * The tests then fill in the project through its windows and blocks, generate, and compare the
 * lines, whose expected form follows directly from the placeholders in the XML. The last fixture
 * also saves and reopens a project, to show that a function's local list is built only when shown.
 */
#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "lang/LangDefinition.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "project/DeclareList.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/ProjectCheck.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "ui/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDomDocument>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Program assembly through the template language, whose templates each test sets.
class TemplateGeneratorTest : public FlowchartFixture
{
protected:
    void SetUp() override
    {
        FlowchartFixture::SetUp();
        FLang = GInfra->CurrentLang();
        // With no definitions folder of its own, this fixture runs on the template language
        // itself, so the current language and the template language must be the same object.
        ASSERT_EQ(FLang, GInfra->TemplateLang());
        FProject->Name = QStringLiteral("demo");
    }
    // Keeps only the texts and drops the object each line belongs to; a test that needs those
    // objects has to call GenerateProgram itself.
    QStringList Program()
    {
        QStringList texts;
        for (const TOutputLine &line : TInfra::GenerateProgram())
            texts << line.Text;
        return texts;
    }

    TLangDefinition *FLang = nullptr;
};

} // namespace

namespace {

TEST_F(TemplateGeneratorTest, EmptyProgramTemplateShowsWhyNothingWasGenerated)
{
    // Generation has to run first, as it is what raises the message examined below.
    EXPECT_TRUE(Program().isEmpty());
    // A fatal check, because the message at index 0 is read next. It also makes sure that the user
    // is told once, not once per section.
    ASSERT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
    const auto &message = TScriptedDialogService::Current().Messages[0];
    EXPECT_EQ(message.Caption, QStringLiteral("Validation Error"));
    // The text must name the template that is empty, so the user knows which entry to fill in.
    EXPECT_TRUE(message.Text.contains(QStringLiteral("FileContentsTemplate")));
}

TEST_F(TemplateGeneratorTest, TemplateLanguageHooksAreInstalled)
{
    const TLangHooks &hooks = GInfra->TemplateLang()->Hooks;
    EXPECT_TRUE(hooks.ProgramGenerator);
    EXPECT_TRUE(hooks.MainFunctionSectionGenerator);
    EXPECT_TRUE(hooks.VarSectionGenerator);
    EXPECT_FALSE(hooks.Parse);
    EXPECT_FALSE(hooks.AreTypesCompatible);
    EXPECT_TRUE(GInfra->TemplateLang()->EnabledUserFunctionBody);
    // This hook is called and not only tested for presence: it is installed, and its answer is
    // that function bodies are generated.
    EXPECT_FALSE(hooks.SkipFuncBodyGen());
    // The argument starts out non-empty so that the check below can tell that the hook cleared it.
    // With an empty start, a hook that left it alone would pass as well.
    QString generic = QStringLiteral("x");
    EXPECT_EQ(hooks.GetConstantType(QStringLiteral("5"), generic), 0);
    EXPECT_TRUE(generic.isEmpty());
    // Quoted text gets -2, the same answer the Python tests expect for text without a type.
    EXPECT_EQ(hooks.GetConstantType(QStringLiteral("'x'"), generic), -2);
}

} // namespace

// A language read from a file, so that its program template is set as users set it.
class ProgramAssemblyTest : public FlowchartFixture
{
protected:
    QString DefinitionsDir() const override
    {
        // The file is written inside this call, so it exists by the time the returned folder is
        // read. In the XML, &#10; stands for a line break and &#9; for a tab, which becomes one
        // indent level. The expected lines show the roles: %s1 is the program name, %s2 the
        // header, %s5 the variables and %s8 the main function.
        const QString dir = FTempDir.filePath(QStringLiteral("langs"));
        WriteTextFile(
            dir + QStringLiteral("/test.xml"),
            QStringLiteral("<language><Name>Test</Name>"
                           "<FileContentsTemplate>program %s1;&#10;%s2&#10;  %s5;&#10;"
                           "%s8&#10;end.</FileContentsTemplate>"
                           "<ProgramHeaderTemplate>{ %s1 in %s2 }</ProgramHeaderTemplate>"
                           "<MainFunctionTemplate>begin&#10;&#9;%b1&#10;end</MainFunctionTemplate>"
                           "<InstrTemplate>%s1;</InstrTemplate>"
                           "</language>"));
        return dir;
    }
};

namespace {

TEST_F(ProgramAssemblyTest, SectionsFillTheirPlaceholders)
{
    FProject->Name = QStringLiteral("demo");
    // Confirms that the language from the file is the current one, so that the lines below really
    // come from its templates.
    ASSERT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Test"));
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("x := 1"));
    // The lines are kept whole and not reduced to text, because the objects behind two of them are
    // checked further down.
    const TOutputLines lines = TInfra::GenerateProgram();
    QStringList texts;
    for (const TOutputLine &line : lines)
        texts << line.Text;
    // The empty variable section leaves the text around its placeholder.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("program demo;"),
                                  QStringLiteral("{ demo in Test }"), QStringLiteral("  ;"),
                                  QStringLiteral("begin"), QStringLiteral("  x := 1;"),
                                  QStringLiteral("end"), QStringLiteral("end.")}));
    // Index 4 is "  x := 1;", which belongs to the instruction block, while index 3 is "begin",
    // written for the main block. This link takes a line back to its block.
    EXPECT_EQ(lines[4].Obj, block);
    EXPECT_EQ(lines[3].Obj, FMain);
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
    // The generated lines contain no library section, so its offset stays at -1 and not at 0,
    // which would be a valid line index.
    EXPECT_EQ(FProject->LibSectionOffset, -1);
}

} // namespace

// A language read from a file whose program header and function header place their texts inside
// comments of several styles, and whose variable entry asks for the declaration value.
class EmptyCommentsTest : public FlowchartFixture
{
protected:
    QString DefinitionsDir() const override
    {
        // In the program header %s3 is the header comment, in the function header %s2 is the
        // description, and in the variable entry %s8 is the declaration value. The same text is
        // placed between different marks, so that one run shows which lines vanish when it is
        // empty. The tab before the triple quotes checks that an indented line is treated alike.
        const QString dir = FTempDir.filePath(QStringLiteral("langs"));
        WriteTextFile(
            dir + QStringLiteral("/test.xml"),
            QStringLiteral(
                "<language><Name>Test</Name>"
                "<CommentBegin>{</CommentBegin><CommentEnd>}</CommentEnd>"
                "<FileContentsTemplate>%s2&#10;%s5&#10;%s7&#10;%s8</FileContentsTemplate>"
                "<ProgramHeaderTemplate>/*&#10; * Program: %s1&#10; * %s3&#10; */&#10;// %s3&#10;"
                "-- %s3 --&#10;# %s3 of the program</ProgramHeaderTemplate>"
                "<VarTemplate>%s1</VarTemplate><VarEntry>var %s1 = %s8;</VarEntry>"
                "<FunctionsTemplate>%s1</FunctionsTemplate>"
                "<FunctionTemplate>%s1&#10;%s3</FunctionTemplate>"
                "<FunctionHeaderTemplate>{ %s2 }&#10;/** %s2 */&#10;&#9;\"\"\"%s2\"\"\"&#10;"
                "(* %s2 *)&#10;procedure %s1; // %s2</FunctionHeaderTemplate>"
                "<FunctionBodyTemplate>begin&#10;end</FunctionBodyTemplate>"
                "<EnabledVars>true</EnabledVars>"
                "<EnabledUserFunctionHeader>true</EnabledUserFunctionHeader>"
                "<EnabledUserFunctionBody>true</EnabledUserFunctionBody>"
                "<NativeDataTypes><DataType kind=\"int\">int</DataType></NativeDataTypes>"
                "</language>"));
        return dir;
    }
    void AddFunction(const QString &AName, const QString &ADescription, bool AIntoCode)
    {
        // ASSERT_NE leaves only this helper, not the calling test, and it compiles here because
        // the helper returns void.
        TUserFunction *function = GetFunctionsForm()->AddUserFunction(QPoint(300, 20));
        ASSERT_NE(function, nullptr);
        function->Header()->edtName->setText(AName);
        function->Header()->memDesc->setPlainText(ADescription);
        // This box decides whether the description reaches the code. With it off, the generated
        // lines must look as if the description were empty.
        function->Header()->chkInclDescCode->setChecked(AIntoCode);
    }
};

namespace {

// Where a comment has nothing to say its line is left out; a line that also holds code, or marks
// that are not the language's comment marks, only loses the placeholder.
TEST_F(EmptyCommentsTest, EmptyDescriptionsLeaveNoEmptyComments)
{
    FProject->Name = QStringLiteral("demo");
    ASSERT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Test"));
    TVarDeclareList *vars = FProject->GlobalVars();
    vars->edtName->setText(QStringLiteral("n"));
    vars->cbType->setCurrentIndex(vars->cbType->findText(QStringLiteral("int")));
    // The initial value has to reappear as "var n = 5;" through %s8, although this language has no
    // hook of its own to shape it.
    vars->edtInit->setText(QStringLiteral("5"));
    ASSERT_TRUE(vars->AddItem());
    // The three functions differ only in their description: none, one meant for the code, and one
    // kept out of it. The first and last must therefore give the same lines apart from the name.
    AddFunction(QStringLiteral("plain"), QString(), false);
    // The description ends in a line break, which must not reach the output: "{ Adds one. }" has
    // to stay on one line.
    AddFunction(QStringLiteral("described"), QStringLiteral("Adds one.\n"), true);
    AddFunction(QStringLiteral("withheld"), QStringLiteral("Not for the code."), false);

    QStringList texts;
    for (const TOutputLine &line : TInfra::GenerateProgram())
        texts << line.Text;
    const QString in1 = GSettings->IndentString(1);
    EXPECT_EQ(texts,
              (QStringList{
                  // the program header without a header comment
                  QStringLiteral("/*"), QStringLiteral(" * Program: demo"), QStringLiteral(" */"),
                  QStringLiteral("--  --"), QStringLiteral("#  of the program"),
                  // without a hook the declaration value is the initial value
                  QStringLiteral("var n = 5;"),
                  // no description
                  QStringLiteral("(*  *)"), QStringLiteral("procedure plain; // "),
                  QStringLiteral("begin"), QStringLiteral("end"),
                  // a description that goes into the code, written as ever
                  QStringLiteral("{ Adds one. }"), QStringLiteral("/** Adds one. */"),
                  in1 + QStringLiteral("\"\"\"Adds one.\"\"\""), QStringLiteral("(* Adds one. *)"),
                  QStringLiteral("procedure described; // Adds one."), QStringLiteral("begin"),
                  QStringLiteral("end"),
                  // a description kept out of the code
                  QStringLiteral("(*  *)"), QStringLiteral("procedure withheld; // "),
                  QStringLiteral("begin"), QStringLiteral("end")}))
        << texts.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// A language read from a file that names the program, places the header comment and writes a
// block template as CDATA.
class ProgramTextTest : public FlowchartFixture
{
protected:
    QString DefinitionsDir() const override
    {
        // The while template is CDATA with a real line break and tab from the C++ escapes, where
        // the other templates use character references. Both ways must lead to the same layout.
        // "program" is listed as a keyword so that a project of that name collides with it.
        const QString dir = FTempDir.filePath(QStringLiteral("langs"));
        WriteTextFile(dir + QStringLiteral("/test.xml"),
                      QStringLiteral("<language><Name>Test</Name>"
                                     "<FileContentsTemplate>%s2&#10;program %s1;&#10;%s8"
                                     "</FileContentsTemplate>"
                                     "<ProgramHeaderTemplate>{ %s1: %s3 }</ProgramHeaderTemplate>"
                                     "<MainFunctionTemplate>begin %s1&#10;&#9;%b1&#10;end"
                                     "</MainFunctionTemplate>"
                                     "<InstrTemplate>%s1;</InstrTemplate>"
                                     "<WhileTemplate><![CDATA[while (%s1) {\n\t%b1\n}]]>"
                                     "</WhileTemplate>"
                                     "<KeyWords><KeyWord>program</KeyWord></KeyWords>"
                                     "</language>"));
        return dir;
    }
    QStringList Program() const
    {
        QStringList texts;
        for (const TOutputLine &line : TInfra::GenerateProgram())
            texts << line.Text;
        return texts;
    }
};

namespace {

TEST_F(ProgramTextTest, TheHeaderCommentReachesTheCode)
{
    FProject->Name = QStringLiteral("gcd");
    auto *comment = new TComment(FPage, 500, 400, 120, 40);
    // The comment has two lines on purpose, since a one-line text could not show what happens to
    // the rest of the template line.
    comment->SetText(QStringLiteral("Greatest common divisor\nof two numbers"));
    // This marks the comment as the one that fills %s3 in the program header.
    comment->SetIsHeader(true);
    const QStringList program = Program();
    ASSERT_GE(program.size(), 2);
    // A template line holding the comment is written once per comment line, with the text around
    // it repeated. Thus "{ %s1: %s3 }" gives two complete comments, and not one that opens on the
    // first line and closes on the second.
    EXPECT_EQ(program.mid(0, 2), (QStringList{QStringLiteral("{ gcd: Greatest common divisor }"),
                                              QStringLiteral("{ gcd: of two numbers }")}));
}

TEST_F(ProgramTextTest, TheProgramIsNamedByAnIdentifierMadeOfTheProjectName)
{
    // Each character that cannot stand in an identifier becomes one underscore, so "größe" turns
    // into "gr__e". A leading digit gets an underscore in front, as in "_2nd_try", and a keyword
    // gets one at the end, as in "program_".
    const struct
    {
        const char *Project;
        const char *Identifier;
    } cases[] = {{"gcd", "gcd"},          {"my-gcd", "my_gcd"},    {"my gcd", "my_gcd"},
                 {"2nd try", "_2nd_try"}, {"program", "program_"}, {"größe", "gr__e"}};
    for (const auto &testCase : cases) {
        // The project names are decoded as UTF-8 because one contains non-ASCII letters. Decoded
        // as Latin-1, ö and ß would become two characters each and give four underscores.
        FProject->Name = QString::fromUtf8(testCase.Project);
        const QString identifier = QString::fromLatin1(testCase.Identifier);
        const QStringList program = Program();
        // The program and main function name it by the identifier, the header comment by the
        // project's own name.
        EXPECT_TRUE(program.contains(QStringLiteral("program ") + identifier + QLatin1Char(';')))
            << program.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(program.contains(QStringLiteral("begin ") + identifier)) << testCase.Project;
        // Generating must not write the identifier back into the project, whose own name still
        // appears in the header comment.
        EXPECT_EQ(FProject->Name, QString::fromUtf8(testCase.Project));
    }
}

TEST_F(ProgramTextTest, ABlockTemplateWrittenAsCDATAGivesTheBlocksCode)
{
    auto *loop = InsertAs<TGroupBlock>(FMain->Branch, blWhile);
    // The condition replaces %s1 in the template, while the instruction inserted below fills %b1.
    loop->Statement()->setText(QStringLiteral("x > 0"));
    Insert(loop->Branch, blInstr)->Statement()->setText(QStringLiteral("x := x - 1"));
    // The loop stands inside begin and end, whose template indents its body by one level. The tab
    // in the loop's own template adds the second level for the instruction.
    const QString in1 = GSettings->IndentString(1);
    const QString in2 = GSettings->IndentString(2);
    const QStringList program = Program();
    EXPECT_TRUE(program.contains(in1 + QStringLiteral("while (x > 0) {")))
        << program.join(QLatin1Char('\n')).toStdString();
    // Passes only for a line with exactly two indent levels, as contains() compares complete
    // lines.
    EXPECT_TRUE(program.contains(in2 + QStringLiteral("x := x - 1;")));
}

} // namespace

// A function read with no local variable into a functions window nobody opened: its local list
// waits for the tab, and nothing the program does with the function tells the difference.
class UnshownHeaderTest : public FlowchartFixture
{
protected:
    QString DefinitionsDir() const override
    {
        // The function template puts header, local variables and body on separate lines through
        // %s1, %s2 and %s3. With no local variable the %s2 line must disappear completely, so a
        // function without locals gives just three lines.
        const QString dir = FTempDir.filePath(QStringLiteral("langs"));
        WriteTextFile(
            dir + QStringLiteral("/test.xml"),
            QStringLiteral("<language><Name>Test</Name>"
                           "<FileContentsTemplate>%s5&#10;%s7&#10;%s8</FileContentsTemplate>"
                           "<VarTemplate>%s1</VarTemplate><VarEntry>var %s1: %s2;</VarEntry>"
                           "<FunctionsTemplate>%s1</FunctionsTemplate>"
                           "<FunctionTemplate>%s1&#10;%s2&#10;%s3</FunctionTemplate>"
                           "<FunctionHeaderTemplate>procedure %s1;</FunctionHeaderTemplate>"
                           "<FunctionBodyTemplate>begin&#10;end</FunctionBodyTemplate>"
                           "<EnabledVars>true</EnabledVars>"
                           "<EnabledUserFunctionHeader>true</EnabledUserFunctionHeader>"
                           "<EnabledUserFunctionBody>true</EnabledUserFunctionBody>"
                           "<NativeDataTypes><DataType kind=\"int\">int</DataType>"
                           "</NativeDataTypes></language>"));
        return dir;
    }

    static QStringList ProgramTexts()
    {
        QStringList texts;
        for (const TOutputLine &line : TInfra::GenerateProgram())
            texts << line.Text;
        return texts;
    }

    QString Save(const QString &AName) const
    {
        // A failed export is reported without stopping, because a function that returns a value
        // cannot use the fatal checks. The path is returned so that the call can be passed
        // straight on to SavedListLayout.
        const QString path = FTempDir.filePath(AName);
        EXPECT_EQ(FProject->ExportToXMLFile(path), errNone);
        return path;
    }

    // The local list's column widths and width as saved under the function's header.
    static QStringList SavedListLayout(const QString &APath)
    {
        QDomDocument document;
        EXPECT_TRUE(document.setContent(ReadTextFile(APath)));
        // Takes the first header element of the file, so the project should hold a single function
        // for the result to be clear.
        const QDomElement header =
            document.elementsByTagName(QStringLiteral("header")).at(0).toElement();
        QStringList result;
        // Collects the column widths in file order and appends the width of the whole list as the
        // last entry. A missing Varwidth gives an empty text there, so the last entry always
        // exists. With four columns the result has five entries.
        for (QDomElement node = header.firstChildElement(QStringLiteral("Varcolwidth"));
             !node.isNull(); node = node.nextSiblingElement(QStringLiteral("Varcolwidth")))
            result << node.text();
        result << header.firstChildElement(QStringLiteral("Varwidth")).text();
        return result;
    }
};

TEST_F(UnshownHeaderTest, GeneratesChecksAndSavesAsBeforeAndEditsOnceShown)
{
    TUserFunction *added = GetFunctionsForm()->AddUserFunction(QPoint(300, 20));
    ASSERT_NE(added, nullptr);
    added->Header()->edtName->setText(QStringLiteral("g"));
    // The window is hidden before saving and reopening, so that the function is read into a window
    // that shows nothing.
    GetFunctionsForm()->hide();
    const QString path = Save(QStringLiteral("p.xml"));
    // Widths of the file's own, which must come back.
    QDomDocument document;
    ASSERT_TRUE(document.setContent(ReadTextFile(path)));
    // The nodes found here are shared with the document, so changing them below changes what
    // toString() writes.
    const QDomNodeList widths = document.elementsByTagName(QStringLiteral("header"))
                                    .at(0)
                                    .toElement()
                                    .elementsByTagName(QStringLiteral("Varcolwidth"));
    // The loop below uses exactly four columns, so any other number must stop the test first.
    ASSERT_EQ(widths.size(), 4);
    // Gives the columns 50, 60, 70 and 80. With a different value for each, both a lost width and
    // a mixed-up order are noticed.
    for (int col = 0; col < 4; ++col)
        widths.at(col).firstChild().setNodeValue(QString::number(50 + 10 * col));
    WriteTextFile(path, document.toString());
    const QStringList layout{"50", "60", "70", "80", SavedListLayout(path).last()};
    // Makes sure the edited file really holds the new widths before it is opened. Otherwise a
    // later mismatch could come from the preparation and not from the program.
    ASSERT_EQ(SavedListLayout(path), layout);
    ASSERT_TRUE(ReopenProject(FProject, path));
    // The function is looked up again by name, since the one made before reopening belongs to the
    // old contents.
    TUserFunction *function = FProject->GetUserFunction(QStringLiteral("g"));
    ASSERT_NE(function, nullptr);
    TUserFunctionHeader *header = function->Header();

    // This output, produced while the list is not built, is the reference for the one generated
    // after the tab is shown.
    const QStringList program = ProgramTexts();
    EXPECT_EQ(program, (QStringList{"procedure g;", "begin", "end"}))
        << program.join(QLatin1Char('\n')).toStdString();
    const QList<TCheckFinding> findings = CheckProject(*FProject);
    // Neither generating nor checking needed the list.
    EXPECT_EQ(header->BuiltLocalVars(), nullptr);
    // Saving has to write the widths that were read even though no list exists to ask for them.
    // Falling back on default widths would lose the user's layout just by opening and saving.
    EXPECT_EQ(SavedListLayout(Save(QStringLiteral("unshown.xml"))), layout);

    // Once the tab shows, the list is there with the widths read and edits as ever.
    GetFunctionsForm()->show();
    GetFunctionsForm()->SetCurrentTab(header);
    // Pending events are handled before the list is fetched, so that whatever showing the tab has
    // queued is finished.
    QCoreApplication::processEvents();
    TVarDeclareList *locals = header->BuiltLocalVars();
    ASSERT_NE(locals, nullptr);
    EXPECT_TRUE(locals->isVisible());
    EXPECT_TRUE(locals->edtName->isVisible());
    // Column 2 was given 50 + 10 * 2 = 70 in the file, which shows that the stored widths reach
    // the list when it is built.
    EXPECT_EQ(locals->sgList->columnWidth(2), 70);
    EXPECT_EQ(ProgramTexts(), program);
    // Only the number of findings is compared, which is enough to show that building the list adds
    // or removes none.
    EXPECT_EQ(CheckProject(*FProject).size(), findings.size());
    locals->edtName->setText(QStringLiteral("tmp"));
    locals->cbType->setCurrentIndex(locals->cbType->findText(QStringLiteral("int")));
    // The variable goes into the list built late, and this must work as for a list that existed
    // from the start.
    ASSERT_TRUE(locals->AddItem());
    // The new declaration appears between the header and begin, at the place of %s2, which gave no
    // line while there were no local variables.
    EXPECT_EQ(ProgramTexts(), (QStringList{"procedure g;", "var tmp: int;", "begin", "end"}));
}
