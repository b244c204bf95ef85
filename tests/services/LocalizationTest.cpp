/*
 * Loads small .lng texts and the built-in labels into a Ti18Manager and checks what arrives in its
 * message repository and in live windows. Sections whose name ends in Form belong to windows, and
 * LoadStaticLabels passes their lines to the window's Localize. Other sections hold messages,
 * which LoadDynamicLabels stores and GetString and its formatting variants read. LoadAllLabels
 * does both and empties the repository first. No window is handed to the manager, so a test has to
 * build its TTestForm before the load. The loaders answer the number of keys they took, which is 0
 * for a missing file.
 */
#include "support/ScriptedDialogService.h"
#include "support/TestSupport.h"

#include "services/LocalizationManager.h"
#include "services/Base_Form.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// GoogleTest builds a new fixture object for each test, so the folder, the manager and the file
// counter start afresh every time. The scripted dialog service is reached through Current()
// instead and has to be reset by hand.
class LocalizationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test goes on without
        // a folder to write in.
        ASSERT_TRUE(FTempDir.isValid());
        // Clears what an earlier test left behind; the check that the built-in load shows no
        // message relies on an empty list.
        TScriptedDialogService::Current().Reset();
    }

    // Puts AText into a new file and answers its path, ready for one of the loaders. The number in
    // the name grows with each call, giving test1.lng, test2.lng and so on, so a test can hold
    // several files at once and load them in any order.
    QString WriteLng(const QString &AText)
    {
        const QString path = FTempDir.filePath(QStringLiteral("test%1.lng").arg(++FFileCount));
        WriteTextFile(path, AText);
        return path;
    }

    // Removes the folder with its files when the fixture is destroyed, so paths from WriteLng are
    // good for the running test only.
    QTemporaryDir FTempDir;
    Ti18Manager FManager;
    // Raised before use, so the first file gets number 1.
    int FFileCount = 0;
};

// A small window with one component of each tagged kind.
class TTestForm final : public TBaseForm
{
public:
    // Gives the window and its components the object names that the sections and keys of the .lng
    // texts refer to, and sets the tag property that has a say in which text of a component a
    // plain key changes. Each component has the form as its parent, so Qt deletes them together
    // with it.
    TTestForm()
    {
        // Has to match the section [TestForm]; under another name the labels would not reach this
        // window.
        setObjectName(QStringLiteral("TestForm"));
        // A title that is not empty lets a test see that a load without FormCaption really empties
        // it.
        setWindowTitle(QStringLiteral("before"));
        IndentChar = new QComboBox(this);
        IndentChar->setObjectName(QStringLiteral("cbIndentChar"));
        IndentChar->setProperty("tag", 12);
        // Two items make 1 the last valid index, so the key cbIndentChar.5 lies outside the list.
        IndentChar->addItems({QStringLiteral("a"), QStringLiteral("b")});
        Remove = new QAction(this);
        Remove->setObjectName(QStringLiteral("miRemove"));
        // With this tag a plain key sets the action's text; the tool tip needs the suffix .Hint.
        Remove->setProperty("tag", 2);
        Name = new QLabel(this);
        Name->setObjectName(QStringLiteral("lblName"));
        // The window test addresses this label with an explicit property, lblName.Caption, which
        // sets its text.
        Name->setProperty("tag", 6);
        Size = new QLineEdit(this);
        Size->setObjectName(QStringLiteral("edtSize"));
        // With this tag a plain key becomes the tool tip and leaves the text alone, as the user's
        // input belongs there.
        Size->setProperty("tag", 5);
    }

    // Lets the base class apply the lines to the components first and then keeps a copy, so a test
    // can see exactly what the manager delivered, including lines that match no component.
    void Localize(const TIniLines &AList) override
    {
        TBaseForm::Localize(AList);
        LocalizedLines = AList;
    }

    // These pointers are public for the tests and owned by the form through Qt's parent relation,
    // so they are valid only while the form lives.
    QComboBox *IndentChar;
    QAction *Remove;
    QLabel *Name;
    QLineEdit *Size;
    // Empty until the manager calls Localize, and replaced as a whole by each further call.
    TIniLines LocalizedLines;
};

// A lookup that fails gives back the key, so a missing translation shows up as a readable name and
// not as a blank. Callers that must tell the two cases apart need Contains.
TEST_F(LocalizationTest, MissingKeyAnswersTheKeyItself)
{
    EXPECT_EQ(FManager.GetString(QStringLiteral("NoSuchKey")), QStringLiteral("NoSuchKey"));
    // The key holds no placeholders, so the two arguments leave no trace in the result.
    EXPECT_EQ(FManager.GetFormattedString(QStringLiteral("NoSuchKey"), {1, QStringLiteral("x")}),
              QStringLiteral("NoSuchKey"));
}

// LoadDynamicLabels leaves out the sections that belong to windows and counts only the keys it
// stores.
TEST_F(LocalizationTest, OnlyNonWindowSectionsAreMessages)
{
    // MyFORM is written in capitals to show that the ending is matched without regard to case.
    const QString path = WriteLng(QStringLiteral("[MainForm]\nmiNew=New\n[MyFORM]\nA=1\n"));
    EXPECT_EQ(FManager.LoadDynamicLabels(path, false), 0);
    EXPECT_FALSE(FManager.Contains(QStringLiteral("A")));

    const QString mixed = WriteLng(QStringLiteral("[Others]\nOk=Fine\nNo=Nope\n[MyForm]\nA=1\n"
                                                  "[Block]\nCaptionTrue=YES\n"));
    // Ok and No from [Others] plus CaptionTrue from [Block] make 3; the key A under [MyForm] is
    // not counted.
    EXPECT_EQ(FManager.LoadDynamicLabels(mixed, false), 3);
    EXPECT_EQ(FManager.GetString(QStringLiteral("Ok")), QStringLiteral("Fine"));
    EXPECT_EQ(FManager.GetString(QStringLiteral("CaptionTrue")), QStringLiteral("YES"));
    EXPECT_FALSE(FManager.Contains(QStringLiteral("A")));
}

// Sections share one flat set of keys, so a key loaded later replaces an earlier one, be it from
// another section or another file. The second argument of LoadDynamicLabels decides whether the
// old keys are dropped before the load.
TEST_F(LocalizationTest, LaterSectionWinsAndClearingIsOptional)
{
    const QString first = WriteLng(QStringLiteral("[Others]\nKeep=kept\nOk=one\n"));
    const QString second = WriteLng(QStringLiteral("[Others]\nOk=two\n[Block]\nOk=three\n"));
    FManager.LoadDynamicLabels(first, false);
    FManager.LoadDynamicLabels(second, false);
    // Ok goes from one to two with the second file's [Others] and then to three with its [Block].
    EXPECT_EQ(FManager.GetString(QStringLiteral("Ok")), QStringLiteral("three"));
    // The second file has no Keep, so its value can only come from the first load.
    EXPECT_EQ(FManager.GetString(QStringLiteral("Keep")), QStringLiteral("kept"));
    FManager.LoadDynamicLabels(second, true);
    EXPECT_FALSE(FManager.Contains(QStringLiteral("Keep")));
}

// A load that finds no file must not cost the user the labels already there, so the clearing may
// happen only once there is something to put in their place.
TEST_F(LocalizationTest, MissingFileLoadsNothingAndKeepsTheRepository)
{
    FManager.LoadDynamicLabels(WriteLng(QStringLiteral("[Others]\nOk=one\n")), false);
    // Clearing is asked for here, yet Ok must still answer "one" below.
    EXPECT_EQ(FManager.LoadDynamicLabels(FTempDir.filePath(QStringLiteral("none.lng")), true), 0);
    EXPECT_EQ(FManager.LoadStaticLabels(QString()), 0);
    EXPECT_EQ(FManager.GetString(QStringLiteral("Ok")), QStringLiteral("one"));
}

// Values are taken literally: quotes, commas, percent signs and a closing semicolon belong to the
// text. An INI reader that strips quotes, splits at commas or cuts at semicolons would damage the
// messages.
TEST_F(LocalizationTest, ValuesKeepPlaceholdersQuotesAndSemicolons)
{
    const QString path = WriteLng(QStringLiteral(
        "[Others]\nSourceFilesFilter=%s files (*.%s)|*.%s;\nUnknId=Unknown identifier \"%s\"\n"
        "ParserError=a, b, c\nEq=x=y\n ; not a comment=1\n; comment=2\n"));
    // The file's lines are split at the first equals sign, so Eq=x=y gives the key Eq with the
    // value x=y.
    FManager.LoadDynamicLabels(path, false);
    EXPECT_EQ(FManager.GetString(QStringLiteral("SourceFilesFilter")),
              QStringLiteral("%s files (*.%s)|*.%s;"));
    // The quotes stand in the file's text and stay around the k that replaces %s.
    EXPECT_EQ(FManager.GetFormattedString(QStringLiteral("UnknId"), {QStringLiteral("k")}),
              QStringLiteral("Unknown identifier \"k\""));
    EXPECT_EQ(FManager.GetString(QStringLiteral("ParserError")), QStringLiteral("a, b, c"));
    EXPECT_EQ(FManager.GetString(QStringLiteral("Eq")), QStringLiteral("x=y"));
    // A semicolon at the very start of a line makes it a comment, even when an equals sign
    // follows.
    EXPECT_FALSE(FManager.Contains(QStringLiteral("; comment")));
}

// Runs FormatText over a table of formats. Arguments are used up from left to right, %s and %d
// each taking one and %% taking none.
TEST_F(LocalizationTest, FormattingFillsPlaceholdersInOrder)
{
    // The last rows are the edge cases: %% becomes a single percent sign, a placeholder without an
    // argument becomes empty text, as in "one and ", and a lone percent sign at the end stays as
    // it is.
    const struct
    {
        QString Format;
        QVariantList Args;
        QString Expected;
    } cases[] = {
        {QStringLiteral("%s%sStatement valid"),
         {QStringLiteral("x := 1"), QStringLiteral("\n")},
         QStringLiteral("x := 1\nStatement valid")},
        {QStringLiteral("Page %d/%d"), {2, 5}, QStringLiteral("Page 2/5")},
        {QStringLiteral("100%% of %s"), {QStringLiteral("it")}, QStringLiteral("100% of it")},
        {QStringLiteral("%s and %s"), {QStringLiteral("one")}, QStringLiteral("one and ")},
        {QStringLiteral("ends with %"), {}, QStringLiteral("ends with %")},
    };
    // The format is printed on failure, since the loop gives no other hint of which row went
    // wrong.
    for (const auto &testCase : cases)
        EXPECT_EQ(FormatText(testCase.Format, testCase.Args), testCase.Expected)
            << testCase.Format.toStdString();
}

// GetJoinedString looks up each key, with the usual fallback to the key itself, and puts the
// joiner between neighbours but not after the last one.
TEST_F(LocalizationTest, JoinedStringUsesTheJoinerBetweenNeighbours)
{
    FManager.LoadDynamicLabels(WriteLng(QStringLiteral("[Others]\nA=a|\nB=b|\n")), false);
    // The values are "a|", "b|" and, as C is not loaded, "C". A joiner after each of the first two
    // gives a||b||C, so a joiner character already ending a value is neither merged nor removed.
    EXPECT_EQ(
        FManager.GetJoinedString(QStringLiteral("|"),
                                 {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}),
        QStringLiteral("a||b||C"));
}

// One section drives each kind of component. The part of a key before the dot names the component,
// the part after it a property or an item index, and without a dot the component's tag decides
// where the text goes.
TEST_F(LocalizationTest, WindowTextsFollowPropertyAndTag)
{
    TTestForm form;
    const QString path = WriteLng(QStringLiteral(
        "[TestForm]\nFormCaption=Test window\ncbIndentChar.1=tab\ncbIndentChar.5=x\n"
        "cbIndentChar.z=y\nmiRemove=Remove\nmiRemove.Hint=You can also remove\n"
        "lblName.Caption=Name:\nedtSize=Size hint\nnoSuchComponent=z\n[Others]\nOk=OK\n"));
    // Counts the nine lines of [TestForm], among them those without effect, such as the index 5,
    // the index z and noSuchComponent. The line in [Others] is not counted.
    EXPECT_EQ(FManager.LoadStaticLabels(path), 9);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Test window"));
    // Item 0 has no key and keeps its text; item 1 is renamed in place.
    EXPECT_EQ(form.IndentChar->itemText(0), QStringLiteral("a"));
    EXPECT_EQ(form.IndentChar->itemText(1), QStringLiteral("tab"));
    // An index past the end must not add items, and one that is no number is passed over.
    EXPECT_EQ(form.IndentChar->count(), 2);
    EXPECT_EQ(form.Remove->text(), QStringLiteral("Remove"));
    EXPECT_EQ(form.Remove->toolTip(), QStringLiteral("You can also remove"));
    EXPECT_EQ(form.Name->text(), QStringLiteral("Name:"));
    EXPECT_EQ(form.Size->toolTip(), QStringLiteral("Size hint"));
    // Guards against the hint ending up as input in the edit field.
    EXPECT_TRUE(form.Size->text().isEmpty());
    // Keys naming no component still reach the window's own Localize.
    EXPECT_EQ(form.LocalizedLines.size(), 9);
    // A static load fills windows and leaves the message repository untouched.
    EXPECT_FALSE(FManager.Contains(QStringLiteral("Ok")));
}

// The caption is set on every load of a window's section, so a section that lacks FormCaption
// turns the title "before" into an empty one. A translation therefore has to carry the caption of
// each window it names.
TEST_F(LocalizationTest, WindowSectionWithoutCaptionEmptiesTheCaption)
{
    TTestForm form;
    EXPECT_EQ(FManager.LoadStaticLabels(WriteLng(QStringLiteral("[TestForm]\nlblName=N\n"))), 1);
    EXPECT_TRUE(form.windowTitle().isEmpty());
}

// No window called GhostForm exists here, so its line is not counted, and [Others] is no business
// of a static load; together that makes 0.
TEST_F(LocalizationTest, SectionsNamingNoWindowAreSkipped)
{
    EXPECT_EQ(
        FManager.LoadStaticLabels(WriteLng(QStringLiteral("[GhostForm]\nA=1\n[Others]\nB=2\n"))),
        0);
}

// LoadAllLabels needs no flag for clearing: a full change of language must not leave messages of
// the former one behind.
TEST_F(LocalizationTest, LoadAllEmptiesTheRepositoryFirst)
{
    TTestForm form;
    FManager.LoadDynamicLabels(WriteLng(QStringLiteral("[Others]\nOld=old\n")), false);
    const int count = FManager.LoadAllLabels(
        WriteLng(QStringLiteral("[TestForm]\nFormCaption=T\n[Others]\nNew=new\n")));
    // One key for the window and one message; the count covers both kinds of section.
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(FManager.Contains(QStringLiteral("Old")));
    EXPECT_EQ(FManager.GetString(QStringLiteral("New")), QStringLiteral("new"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("T"));
}

// Every message key of the built-in file, by section.
const char *const CommonParserMessageKeys[] = {
    "BadCondition", "BadAssign",     "BadInput",      "BadOutput",     "BadFunction",
    "BadFor",       "BadCase",       "BadGeneric",    "ExpOk",         "ExpErr",
    "ExpErrMult",   "IntReq",        "NoCVar",        "BadCVar",       "NoCExp",
    "NoCaseExp",    "NoInstr",       "NoFCall",       "IncTypes",      "BadFuncParm",
    "BadFuncParmU", "BreakErr",      "ContErr",       "BadConstOp",    "BadInOper",
    "BadOperArg",   "UnknId",        "BadFuncParms",  "BadCmpr",       "VarExpct",
    "NoOut",        "NotPtrType",    "BadVarOper",    "BadEnumOper",   "NoTbl",
    "BadArrExp",    "BadIndx",       "NotStructType", "NoFieldStruct", "DupCaseVal",
    "BadReturnVal", "BadIndxNumber", "BadPtrArray",   "UnkFunc",       "NotConst",
    "SetLenDynArr"};
// Keys looked up one by one in the built-in file. Adding or removing one here also means changing
// the 25 in the total that the test below expects.
const char *const BlockKeys[] = {"CaptionTrue",
                                 "CaptionFalse",
                                 "CaptionIn",
                                 "CaptionOut",
                                 "CaptionStart",
                                 "CaptionStop",
                                 "CaptionFor",
                                 "CaptionTo",
                                 "CaptionCase",
                                 "CaptionExit",
                                 "DefValue",
                                 "WhileTemplate",
                                 "RepeatUntilTemplate",
                                 "IfTemplate",
                                 "IfElseTemplate",
                                 "ForDoTemplate",
                                 "CaseOfTemplate",
                                 "InputTemplate",
                                 "OutputTemplate",
                                 "InstrTemplate",
                                 "ReturnTemplate",
                                 "TextTemplate",
                                 "FolderTemplate",
                                 "FunctionCallTemplate",
                                 "ElseLabel"};
// Keys are compared as whole strings in the message repository, so chkExternal.Hint is a key of
// its own beside chkExternal and its dot has no special meaning. The length of this list is the
// 188 in the expected total.
const char *const OtherKeys[] = {"Ok",
                                 "Cancel",
                                 "Confirmation",
                                 "Error",
                                 "Import",
                                 "Row",
                                 "Warning",
                                 "AttrInfo",
                                 "ValidationError",
                                 "ConvertError",
                                 "SyntaxError",
                                 "IOError",
                                 "DeclareError",
                                 "PrintError",
                                 "CompileError",
                                 "ImportError",
                                 "BadId",
                                 "DupId",
                                 "BadIdD",
                                 "DupIdD",
                                 "DupType",
                                 "DefNtvType",
                                 "DefNtvFunc",
                                 "DupField",
                                 "OkIdD",
                                 "BadSize",
                                 "BadVarSize",
                                 "IncorrectIdKeyword",
                                 "BadCVal",
                                 "NoPrinter",
                                 "ExeFilesFilter",
                                 "LngFilesFilter",
                                 "RTFFilesFilter",
                                 "BMPFilesFilter",
                                 "JPGFilesFilter",
                                 "PNGFilesFilter",
                                 "XMLFilesFilter",
                                 "HTMLFilesFilter",
                                 "TextFilesFilter",
                                 "SourceFilesFilter",
                                 "ConfirmClose",
                                 "ImportFailed",
                                 "Functions",
                                 "Structures",
                                 "Function",
                                 "Procedure",
                                 "TagNotFound",
                                 "ChangeLngAsk",
                                 "ChangeLngNone",
                                 "RegErr",
                                 "BadImportTag",
                                 "Unknown",
                                 "NoType",
                                 "Modified",
                                 "Default",
                                 "NameTagNotFound",
                                 "FileError",
                                 "ParserError",
                                 "OpenError",
                                 "SaveReadOnlyFile",
                                 "SaveError",
                                 "HeaderRequest",
                                 "PrinterError",
                                 "PageCount",
                                 "ColumnCount",
                                 "RowCount",
                                 "OtherException",
                                 "CloseProjectAsk",
                                 "StatusBarInfo",
                                 "InsertMode",
                                 "OverwriteMode",
                                 "CompilerNotFound",
                                 "CompileFail",
                                 "RunFail",
                                 "NoFileToRun",
                                 "VarLocal",
                                 "VarParm",
                                 "HintVar",
                                 "HintArray",
                                 "HintArrayExp",
                                 "HintConst",
                                 "HintRoutine",
                                 "HintEnum",
                                 "chkAddPtrType",
                                 "btnAddField",
                                 "btnAddValue",
                                 "Body",
                                 "lblBodyPage",
                                 "mainPage",
                                 "lblName",
                                 "lblType",
                                 "lblSize",
                                 "lblField",
                                 "lblValue",
                                 "lblRetType",
                                 "lblLibrary",
                                 "lblParam",
                                 "lblParamType",
                                 "lblParamDefault",
                                 "lblParamArray",
                                 "lblParamRef",
                                 "btnAddParm",
                                 "edtLibraryHint",
                                 "RootNodeText",
                                 "miFoldTrue",
                                 "miFoldFalse",
                                 "lblErrors",
                                 "lblWarnings",
                                 "MainProgram",
                                 "LocalDeclare",
                                 "Header",
                                 "Params",
                                 "btnAdd",
                                 "btnImport",
                                 "btnExport",
                                 "btnChange",
                                 "btnRemove",
                                 "sgVarListCol0",
                                 "sgVarListCol1",
                                 "sgVarListCol2",
                                 "sgVarListCol3",
                                 "sgVarListCol4",
                                 "sgConstListCol0",
                                 "sgConstListCol1",
                                 "sgConstListCol2",
                                 "edtSizeHint",
                                 "gbVariable",
                                 "gbConstant",
                                 "InstanceVars",
                                 "InstanceConstants",
                                 "GlobalVars",
                                 "GlobalConsts",
                                 "GlobalDeclares",
                                 "ConfirmRemove",
                                 "BadInitVal",
                                 "rgTypeBox",
                                 "dtInt",
                                 "dtReal",
                                 "dtRecord",
                                 "dtEnum",
                                 "dtOther",
                                 "dtArray",
                                 "lblPrefix",
                                 "gbDesc",
                                 "chkInclDescCode",
                                 "chkInclDescFlow",
                                 "Flowchart",
                                 "LngNoSprt",
                                 "OldVerMsg",
                                 "EnterPage",
                                 "Page",
                                 "Visible",
                                 "chkExternal",
                                 "chkExternal.Hint",
                                 "ImportFunc",
                                 "ImportType",
                                 "Consts",
                                 "Vars",
                                 "chkArrayType",
                                 "constructor",
                                 "DisableFieldValid",
                                 "NoProgTempl",
                                 "CodeGenErr",
                                 "btnGenDesc",
                                 "OverMaxPPI",
                                 "argHintStr",
                                 "fieldHintStr",
                                 "ProcedureLabelExample",
                                 "ConstructorLabelExample",
                                 "FunctionLabelExample",
                                 "ProgramLabelExample",
                                 "ProcedureLabelPascal",
                                 "FunctionLabelPascal",
                                 "ProgramLabelPascal",
                                 "ConstructorLabelPascal",
                                 "ProcedureLabelC",
                                 "FunctionLabelC",
                                 "ProgramLabelC",
                                 "ProcedureLabelTiBasic",
                                 "FunctionLabelTiBasic",
                                 "ProgramLabelTiBasic",
                                 "ProcedureLabelPython",
                                 "FunctionLabelPython",
                                 "ProgramLabelPython",
                                 "ProcedureLabelJava",
                                 "FunctionLabelJava",
                                 "ProgramLabelJava",
                                 "ConstructorLabelJava"};

// Loads the built-in labels and looks up every key of the three lists, so a key lost or left
// without text in that file is reported by name.
TEST_F(LocalizationTest, BuiltInFileHoldsEveryMessageKeyWithText)
{
    EXPECT_GT(FManager.LoadDefaultLabels(), 0);
    // The load must succeed quietly, without telling the user anything through a dialog.
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
    // Takes a begin and an end pointer because the three arrays differ in length and so in type.
    auto check = [&](const char *const *ABegin, const char *const *AEnd) {
        for (auto key = ABegin; key != AEnd; ++key) {
            const QString name = QString::fromLatin1(*key);
            // Needed beside the next check: GetString answers a missing key with the key itself,
            // which is not empty, so the text alone would not reveal the gap.
            EXPECT_TRUE(FManager.Contains(name)) << *key;
            EXPECT_FALSE(FManager.GetString(name).isEmpty()) << *key;
        }
    };
    check(std::begin(CommonParserMessageKeys), std::end(CommonParserMessageKeys));
    check(std::begin(BlockKeys), std::end(BlockKeys));
    check(std::begin(OtherKeys), std::end(OtherKeys));
    // Pins the lists to 46, 25 and 188 entries, 259 together, so that a key dropped from a list by
    // accident does not silently shrink the test.
    EXPECT_EQ(std::size(CommonParserMessageKeys) + std::size(BlockKeys) + std::size(OtherKeys),
              static_cast<size_t>(46 + 25 + 188));
}

// Compares chosen texts word for word, where the test before only asks for some text.
TEST_F(LocalizationTest, BuiltInFileKeepsTheTellingRows)
{
    FManager.LoadDefaultLabels();
    // The texts are expected raw: %s and %s1 are still unfilled, ## stands where the file has it,
    // and the filters keep their closing semicolon.
    const std::pair<const char *, const char *> rows[] = {
        {"Unknown", "unknown"},
        {"NoType", "none"},
        {"Confirmation", "Confirm"},
        {"Error", "Error"},
        {"Warning", "Warning"},
        {"SourceFilesFilter", "%s files (*.%s)|*.%s;"},
        {"LngFilesFilter", "Translation files (*.lng)|*.lng;"},
        {"ExpOk", "%s%sStatement valid"},
        {"ExpErr", "%s%sERROR: %s"},
        {"NoCExp", "%sERROR: No conditional statement"},
        {"NoInstr", "%sWARNING: No instruction"},
        {"IntReq", "Integer value required"},
        {"CaptionTrue", "TRUE"},
        {"CaptionFalse", "FALSE"},
        {"WhileTemplate", "While %s1 Do"},
        {"mainPage", "main"},
        {"NoPrinter", "There is no printer installed."},
        {"CloseProjectAsk",
         "Changing some settings requires the current project to be closed.%sDo you want to apply "
         "these changes?"},
        {"edtSizeHint",
         "Examples of valid size declaration:##1 - variable##[100] - array##[ARRAY_SIZE+1] - array "
         "where ARRAY_SIZE is global constant of integer type##[100][100] - 2-dimensional array##[ "
         "] "
         "- unbounded or dynamic array (if allowed by language)##[ ][ ] - 2-dimensional unbounded "
         "array"},
    };
    // The key is streamed on failure to tell which row differs.
    for (const auto &[key, text] : rows)
        EXPECT_EQ(FManager.GetString(QString::fromLatin1(key)), QString::fromUtf8(text)) << key;
}

} // namespace
