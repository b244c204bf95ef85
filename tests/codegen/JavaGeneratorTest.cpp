/*
 * Generates whole Java programs from projects built during the test and compares the resulting
 * lines. The fixture helpers put constants, variables, data types and functions into the project's
 * windows; Program then runs the generator, and Imports and Excerpt cut out the part under test.
 * TypeOf bypasses generation and asks the hook for constant typing directly. Data types have to be
 * entered and their window left before a list can offer them as a type. Much of the expected text
 * depends on the order in which the declarations were added.
 */
#include "support/FlowchartFixture.h"
#include "support/ScriptedDialogService.h"

#include "lang/CodeLines.h"
#include "lang/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "flowchart/Statement.h"
#include "ui/DataTypes_Form.h"
#include "project/DeclareList.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The shipped "Java" definition with a project whose declarations the tests fill through the
// windows, the way a user would.
class JavaGeneratorTest : public FlowchartFixture
{
protected:
    // TESSALINE_SOURCE_DIR has to be a string literal macro, since it is joined to the path at
    // compile time.
    QString DefinitionsDir() const override
    {
        return QStringLiteral(TESSALINE_SOURCE_DIR "/LanguageDefinitions");
    }
    // IndentLength=2 decides the indentation of the expected programs: members stand two blanks
    // in, statements four.
    QString SettingsLines() const override
    {
        return QStringLiteral("CurrentLanguageName=Java\nIndentLength=2\n");
    }
    void SetUp() override
    {
        // The base class has to run first, as GInfra and FProject are used right after it.
        FlowchartFixture::SetUp();
        // Stops here if another language is current, since every later comparison expects Java
        // text.
        ASSERT_EQ(GInfra->CurrentLang()->Name(), QStringLiteral("Java"));
        // The name appears in the expected program as "// Program: Demo" and "class Demo {".
        FProject->Name = QStringLiteral("Demo");
        FVars = FProject->GlobalVars();
        FConsts = FProject->GlobalConsts();
        ASSERT_NE(FVars, nullptr);
        ASSERT_NE(FConsts, nullptr);
    }

    // Sends key presses instead of calling setText, so a validator on the edit takes part as it
    // does for a user; setText would bypass it.
    static void TypeInto(QLineEdit *AEdit, const QString &AText)
    {
        AEdit->clear();
        QTest::keyClicks(AEdit, AText);
    }

    // A row of a declaration list; the initial value is put in as a project file holds it,
    // whatever the editing area would accept.
    static void AddRow(TVarDeclareList *AList, const QString &AName, const QString &AType,
                       const QString &ASize = QStringLiteral("1"), const QString &AInit = {})
    {
        TypeInto(AList->edtName, AName);
        // findText gives -1 for an unknown type, which would leave the box without a selection.
        // The check below turns that into a failure that shows the missing type. A failed ASSERT
        // leaves just this helper, and the calling test goes on.
        AList->cbType->setCurrentIndex(AList->cbType->findText(AType));
        ASSERT_EQ(AList->cbType->currentText(), AType);
        TypeInto(AList->edtSize, ASize);
        AList->edtInit->clear();
        ASSERT_TRUE(AList->AddItem()) << AName.toStdString();
        // The new row is the last one, and column 3 holds its initial value. It is written after
        // AddItem has accepted the row with an empty edit.
        SetCell(AList, AList->ItemCount() - 1, 3, AInit);
    }
    // Rows are numbered from 0 in the order of these calls, which matters to tests that address a
    // row by its index.
    void AddVar(const QString &AName, const QString &AType,
                const QString &ASize = QStringLiteral("1"), const QString &AInit = {})
    {
        AddRow(FVars, AName, AType, ASize, AInit);
    }
    void AddConst(const QString &AName, const QString &AValue)
    {
        TypeInto(FConsts->edtName, AName);
        // The row is accepted with the value 1, and the real value then goes straight into column
        // 1. Values such as "Collections.emptyList()" thus do not have to pass through the edit.
        TypeInto(FConsts->edtValue, QStringLiteral("1"));
        ASSERT_TRUE(FConsts->AddItem());
        SetCell(FConsts, FConsts->ItemCount() - 1, 1, AValue);
    }
    static void SetCell(TDeclareList *AList, int ARow, int ACol, const QString &AText)
    {
        QTableWidgetItem *item = AList->sgList->item(ARow, ACol);
        ASSERT_NE(item, nullptr);
        // Handlers of the table must not react to the new text as to a user's edit. The former
        // blocking state is put back rather than plain false, so a caller that had already blocked
        // the signals keeps them blocked.
        const bool blocked = AList->sgList->blockSignals(true);
        item->setText(AText);
        AList->sgList->blockSignals(blocked);
    }

    // Goes through the menu action and takes the tab that is current afterwards as the new type.
    // Returns nullptr if that tab is not a data type.
    TUserDataType *AddDataType(const QString &AName, TUserDataTypeKind AKind)
    {
        TDataTypesForm *form = GetDataTypesForm();
        form->miAdd->trigger();
        auto *dataType = qobject_cast<TUserDataType *>(form->CurrentTab());
        if (!dataType)
            return nullptr;
        TypeInto(dataType->edtName, AName);
        // The button ids are the values of the kinds. A record needs no click, as a new type
        // starts out as one.
        if (AKind != dtRecord)
            dataType->FKindButtons->button(AKind)->click();
        return dataType;
    }
    // An empty type name or size leaves what the new field came with; elements of an enumeration
    // are added by name alone.
    static void AddField(TUserDataType *AType, const QString &AName, const QString &ATypeName = {},
                         const QString &ASize = {})
    {
        AType->btnAddElement->click();
        // The click appends the field, so the new one is the last in the list.
        TField *field = AType->GetFields().last();
        TypeInto(field->edtName, AName);
        if (!ATypeName.isEmpty())
            field->cbType->setCurrentIndex(field->cbType->findText(ATypeName));
        if (!ASize.isEmpty())
            TypeInto(field->edtSize, ASize);
    }
    // The data types reach the type lists once their window is left.
    static void LeaveDataTypes() { GetDataTypesForm()->FormDeactivate(); }

    // An empty return type leaves the selection of the new header untouched. A data type of the
    // project can be chosen here once LeaveDataTypes has run.
    TUserFunction *AddFunction(const QString &AName, const QString &AReturnType = {})
    {
        TUserFunction *function = GetFunctionsForm()->AddUserFunction(QPoint(400, 20));
        if (!function)
            return nullptr;
        TypeInto(function->Header()->edtName, AName);
        if (!AReturnType.isEmpty())
            function->Header()->cbType->setCurrentIndex(
                function->Header()->cbType->findText(AReturnType));
        return function;
    }
    // Works like AddField: the click appends a parameter, which is then picked up as the last one.
    // Parameters therefore appear in the order of the calls.
    static void AddParameter(TUserFunction *AFunction, const QString &AName, const QString &AType)
    {
        AFunction->Header()->btnAddElement->click();
        TParameter *parameter = AFunction->Header()->GetParameters().last();
        TypeInto(parameter->edtName, AName);
        parameter->cbType->setCurrentIndex(parameter->cbType->findText(AType));
    }

    // Generates anew on each call, so a test can change the project between two calls and see the
    // difference.
    QStringList Program()
    {
        QStringList texts;
        for (const TOutputLine &line : TInfra::GenerateProgram())
            texts << line.Text;
        return texts;
    }
    // Order and repetitions are kept, so comparing the result also shows an import that comes
    // twice or in the wrong place.
    static QStringList Imports(const QStringList &AProgram)
    {
        QStringList imports;
        for (const QString &line : AProgram) {
            if (line.startsWith(QLatin1String("import ")))
                imports << line;
        }
        return imports;
    }
    // The lines of the program from the first one equal to AFirst, ACount of them.
    static QStringList Excerpt(const QStringList &AProgram, const QString &AFirst, int ACount)
    {
        // The first line has to match in full, indentation included. If it is missing, the empty
        // result makes the comparison fail, and near the end of the program mid returns fewer
        // lines than asked for.
        const qsizetype start = AProgram.indexOf(AFirst);
        return start < 0 ? QStringList() : AProgram.mid(start, ACount);
    }

    // The type of a constant value as its name with one "[]" per dimension; "?" for unknown.
    static QString TypeOf(const QString &AValue, QString &AGeneric)
    {
        // The hook returns the type as a number and fills AGeneric with the type arguments; -2
        // means that the value could not be typed.
        const int type = GInfra->CurrentLang()->Hooks.GetConstantType(AValue, AGeneric);
        if (type == -2)
            return QStringLiteral("?");
        const auto &natives = GInfra->CurrentLang()->NativeDataTypes;
        // The number carries the dimensions in its hundreds and the type in the rest: 203 would be
        // type 3 with "[][]" after its name. Numbers from the count of native types upwards belong
        // to types of the project.
        const int base = type % 100;
        QString name = base < static_cast<int>(natives.size())
                           ? natives[static_cast<size_t>(base)].Name
                           : FProjectTypeName(base);
        return name + QStringLiteral("[]").repeated(type / 100);
    }
    // Being static, it cannot use FVars and asks the project instance for the same list. It relies
    // on the entries of the type box standing in the order of the type numbers.
    static QString FProjectTypeName(int AType)
    {
        return TProject::Instance()->GlobalVars()->cbType->itemText(AType);
    }

    // Both lists are borrowed from FProject in SetUp; the fixture does not delete them.
    TVarDeclareList *FVars = nullptr;
    TConstDeclareList *FConsts = nullptr;
};

TEST_F(JavaGeneratorTest, FillsItsHookSlots)
{
    // A slot counts as true once a function is assigned to it. Sections whose slot stays empty
    // must remain so, or they would no longer follow the templates of the definition.
    const TLangHooks &hooks = GInfra->CurrentLang()->Hooks;
    EXPECT_TRUE(hooks.BeforeProgramGenerator);
    EXPECT_TRUE(hooks.AfterProgramGenerator);
    EXPECT_TRUE(hooks.LibSectionGenerator);
    EXPECT_TRUE(hooks.VarSectionGenerator);
    EXPECT_TRUE(hooks.UserDataTypeGenerator);
    EXPECT_TRUE(hooks.UserDataTypesSectionGenerator);
    EXPECT_TRUE(hooks.GetConstantType);
    EXPECT_TRUE(hooks.ProgramGenerator);
    // Functions, constants and the main program come from the template generator.
    EXPECT_FALSE(hooks.ConstSectionGenerator);
    EXPECT_FALSE(hooks.UserFunctionGenerator);
}

// Types a value from its text alone, without a declaration to help. What cannot be worked out must
// come back as unknown instead of as a near guess.
TEST_F(JavaGeneratorTest, ConstantTyping)
{
    struct TCase
    {
        const char *Value;
        const char *Type;
        // The type arguments without angle brackets, such as "String, Integer" for a map; empty if
        // there are none.
        const char *Generic;
    };
    // Literals follow Java's suffixes, so 10 is int and 10L long. A call chain has the type of its
    // last call: Duration.ofHours(2) is a Duration, with toMinutes() added it is long. Elements
    // must agree, hence List.of(1, "a") is unknown, and primitive elements are boxed, so
    // List.of(1, 2) has the argument Integer. Maps need complete pairs of the same types.
    // Arguments are checked as well: Pattern.compile(5) and an undeclared name like x in new
    // String(x) give unknown.
    const TCase cases[] = {
        {"10", "int", ""},
        {"-7", "int", ""},
        {"10L", "long", ""},
        {"0x1FFFFFFFFL", "long", ""},
        {"1_000", "int", ""},
        {"1_000L", "long", ""},
        {"2.5", "double", ""},
        {"2.5f", "float", ""},
        {"2.5d", "double", ""},
        {"'a'", "char", ""},
        {"'\\n'", "char", ""},
        {"'\\u0041'", "char", ""},
        {"'ab'", "?", ""},
        {"'\\q'", "?", ""},
        {"x", "?", ""},
        {"\"x\"", "String", ""},
        {"\"abc\".length()", "int", ""},
        {"\"abc\".toCharArray()", "char[]", ""},
        {"\"abc\".getBytes(\"UTF-8\")", "byte[]", ""},
        {"\"abc", "?", ""},
        {"new String(\"abc\")", "String", ""},
        {"String.valueOf(5)", "String", ""},
        {"null", "String", ""},
        {"true", "boolean", ""},
        {"new Locale(\"de\", \"DE\")", "Locale", ""},
        {"Locale.GERMANY", "Locale", ""},
        {"new Date()", "Date", ""},
        {"Calendar.getInstance()", "Calendar", ""},
        {"LocalDate.of(2024, 1, 31)", "LocalDate", ""},
        {"LocalDateTime.now()", "LocalDateTime", ""},
        {"Clock.systemUTC()", "Clock", ""},
        {"Clock.later()", "?", ""},
        {"Duration.ofHours(2)", "Duration", ""},
        {"Duration.ofHours(2).toMinutes()", "long", ""},
        {"Period.ofDays(3).getDays()", "int", ""},
        {"Instant.now().toEpochMilli()", "long", ""},
        {"Boolean.parseBoolean(\"true\")", "boolean", ""},
        {"BigDecimal.valueOf(2).toPlainString()", "String", ""},
        {"new BigInteger(\"12\")", "BigInteger", ""},
        {"Integer.MAX_VALUE", "int", ""},
        {"Integer.toHexString(255)", "String", ""},
        {"Integer.valueOf(3)", "Integer", ""},
        {"Long.MIN_VALUE", "long", ""},
        {"Double.NaN", "double", ""},
        {"Float.MAX_EXPONENT", "int", ""},
        {"Byte.parseByte(\"1\")", "byte", ""},
        {"Character.toUpperCase('a')", "char", ""},
        {"Character.getNumericValue('7')", "int", ""},
        {"List.of(1, 2)", "List", "Integer"},
        {"List.of(1, \"a\")", "?", ""},
        {"Set.of(\"a\", \"b\")", "Set", "String"},
        {"Arrays.asList(new String[]{\"a\", \"b\"})", "List", "String"},
        {"Arrays.asList(new int[]{\"a\"})", "?", ""},
        {"Map.of(\"a\", 1)", "Map", "String, Integer"},
        {"Map.of(\"a\", 1, \"b\", 2)", "Map", "String, Integer"},
        {"Map.of(\"a\", 1, 2, 3)", "?", ""},
        {"Map.of(\"a\")", "?", ""},
        {"Collections.emptyList()", "List", ""},
        {"Collections.singletonList(2.5)", "List", "Double"},
        {"Collections.nCopies(3, \"x\")", "List", "String"},
        {"Collections.nCopies(n, \"x\")", "?", ""},
        {"Collections.singletonMap(\"k\", 'c')", "Map", "String, Character"},
        {"Collections.reverse()", "?", ""},
        {"{1, 2, 3}", "int[]", ""},
        {"{{1, 2}, {3, 4}}", "int[][]", ""},
        {"{1, \"a\"}", "?", ""},
        {"new int[]{1, 2}", "int[]", ""},
        {"new int[][]{{1, 2}, {3}}", "int[][]", ""},
        {"new int[]{\"a\"}", "?", ""},
        {"new StringBuilder()", "StringBuilder", ""},
        {"new String(x)", "?", ""},
        {"new Unknown()", "?", ""},
        {"DateTimeFormatter.ISO_DATE", "DateTimeFormatter", ""},
        {"DateTimeFormatter.ofPattern(\"yyyy-MM\")", "DateTimeFormatter", ""},
        {"DateTimeFormatter.ofPattern(\"\")", "?", ""},
        {"Pattern.compile(\"a+\")", "Pattern", ""},
        {"Pattern.compile(5)", "?", ""},
        {"System.currentTimeMillis() - 5", "long", ""},
        {"Math.PI", "double", ""},
        {"2 * Math.PI", "double", ""},
        {"$10", "?", ""},
        {"", "?", ""},
    };
    for (const TCase &c : cases) {
        // Starts with a leftover text, so a row without type arguments fails unless the hook
        // clears the variable itself.
        QString generic = QStringLiteral("stale");
        const QString value = QString::fromUtf8(c.Value);
        EXPECT_EQ(TypeOf(value, generic), QString::fromLatin1(c.Type)) << c.Value;
        EXPECT_EQ(generic, QString::fromLatin1(c.Generic)) << c.Value;
    }
}

TEST_F(JavaGeneratorTest, ConstantTypingKnowsUserTypesAndEnumSets)
{
    TUserDataType *point = AddDataType(QStringLiteral("Point"), dtRecord);
    AddField(point, QStringLiteral("x"), QStringLiteral("int"));
    TUserDataType *color = AddDataType(QStringLiteral("Color"), dtEnum);
    AddField(color, QStringLiteral("red"));
    LeaveDataTypes();
    QString generic;
    // The number returned here lies beyond the native types, so TypeOf has to look the name up in
    // the project's type box.
    EXPECT_EQ(TypeOf(QStringLiteral("new Point()"), generic), QStringLiteral("Point"));
    // The type argument comes from the class literal here, and from the qualified constants in the
    // call below.
    EXPECT_EQ(TypeOf(QStringLiteral("EnumSet.allOf(Color.class)"), generic),
              QStringLiteral("EnumSet"));
    EXPECT_EQ(generic, QStringLiteral("Color"));
    // The name before the dot decides: GREEN is accepted although Color was given just the element
    // red.
    EXPECT_EQ(TypeOf(QStringLiteral("EnumSet.of(Color.RED, Color.GREEN)"), generic),
              QStringLiteral("EnumSet"));
    EXPECT_EQ(generic, QStringLiteral("Color"));
}

// The same hook is used while a program is generated, where it collects imports. Calls made at
// other times must not leave anything behind for the next program.
TEST_F(JavaGeneratorTest, TypingOutsideGenerationAddsNoImport)
{
    QString generic;
    // These values use classes outside java.lang, so they would need imports if they stood in a
    // program.
    for (const char *value : {"Collections.emptyList()", "Duration.ofHours(2).toMinutes()",
                              "new Locale(\"de\", \"DE\")", "Arrays.asList(1, 2)"})
        GInfra->CurrentLang()->Hooks.GetConstantType(QString::fromLatin1(value), generic);
    // The project has no declarations, so an import found here could come only from the calls
    // above.
    EXPECT_TRUE(Imports(Program()).isEmpty());
}

TEST_F(JavaGeneratorTest, VariableDeclarationsInJavaForm)
{
    // The type argument moves to the declaration and the constructor keeps a diamond: List<String>
    // names = new ArrayList<>().
    AddVar(QStringLiteral("names"), QStringLiteral("List"), QStringLiteral("1"),
           QStringLiteral("new ArrayList<String>()"));
    AddVar(QStringLiteral("ages"), QStringLiteral("Map"), QStringLiteral("1"),
           QStringLiteral("new LinkedHashMap<>()"));
    // A size without an initial value creates the array, one pair of brackets per dimension: new
    // int[10][20].
    AddVar(QStringLiteral("grid"), QStringLiteral("int"), QStringLiteral("[10][20]"));
    // With an initializer in braces the size 3 is not written out, as Java takes the length from
    // the elements.
    AddVar(QStringLiteral("primes"), QStringLiteral("int"), QStringLiteral("[3]"),
           QStringLiteral("{2, 3, 5}"));
    AddVar(QStringLiteral("total"), QStringLiteral("double"));
    // Both type arguments move to the declaration. BigDecimal needs an import of its own, whereas
    // String belongs to java.lang and needs none.
    AddVar(QStringLiteral("big"), QStringLiteral("Map"), QStringLiteral("1"),
           QStringLiteral("new TreeMap<String, BigDecimal>()"));
    // Row 4 is total, counted from names at 0. The external state turns its private into public;
    // the other rows stay private.
    FVars->SetExternalState(4, cbChecked);
    const QStringList program = Program();
    EXPECT_EQ(Excerpt(program,
                      QStringLiteral("  private static List<String> names = new "
                                     "ArrayList<>();"),
                      6),
              (QStringList{
                  QStringLiteral("  private static List<String> names = new ArrayList<>();"),
                  // A diamond gives the declaration no type argument.
                  QStringLiteral("  private static Map ages = new LinkedHashMap<>();"),
                  QStringLiteral("  private static int[][] grid = new int[10][20];"),
                  QStringLiteral("  private static int[] primes = {2, 3, 5};"),
                  QStringLiteral("  public static double total;"),
                  QStringLiteral("  private static Map<String, BigDecimal> big = new TreeMap<>();"),
              }));
    // Declared types, implementation classes and the generic arguments are imported once each.
    EXPECT_EQ(Imports(program), (QStringList{QStringLiteral("import java.util.List;"),
                                             QStringLiteral("import java.util.Map;"),
                                             QStringLiteral("import java.util.ArrayList;"),
                                             QStringLiteral("import java.util.LinkedHashMap;"),
                                             QStringLiteral("import java.math.BigDecimal;"),
                                             QStringLiteral("import java.util.TreeMap;")}));
}

TEST_F(JavaGeneratorTest, ImportsForTypesCallsAndConstantValues)
{
    // The value names Collections but has the type List, so a single constant leads to two
    // imports.
    AddConst(QStringLiteral("EMPTY"), QStringLiteral("Collections.emptyList()"));
    AddConst(QStringLiteral("START"), QStringLiteral("LocalDate.of(2024, 1, 31)"));
    // The constant is declared as long, yet Duration must still be imported because the value
    // calls it.
    AddConst(QStringLiteral("MINUTES"), QStringLiteral("Duration.ofHours(2).toMinutes()"));
    AddConst(QStringLiteral("WORDS"), QStringLiteral("Arrays.asList(\"a\", \"b\")"));
    TUserFunction *function = AddFunction(QStringLiteral("later"), QStringLiteral("LocalTime"));
    AddParameter(function, QStringLiteral("when"), QStringLiteral("Instant"));
    // The library and the name of the function together form the import "demo.tools.later".
    TypeInto(function->Header()->edtLibrary, QStringLiteral("demo.tools"));
    // The local variables of a function are a declaration list of the same class as the global
    // ones, so AddRow serves both.
    AddRow(function->Header()->LocalVars(), QStringLiteral("zone"), QStringLiteral("Clock"));

    const QStringList program = Program();
    // Imports follow the order in which the sections find them; typing the constants while
    // looking for used types finds the first ones.
    EXPECT_EQ(Imports(program), (QStringList{
                                    QStringLiteral("import java.util.Collections;"),
                                    QStringLiteral("import java.util.List;"),
                                    QStringLiteral("import java.time.Duration;"),
                                    QStringLiteral("import java.util.Arrays;"),
                                    QStringLiteral("import java.time.LocalDate;"),
                                    QStringLiteral("import java.time.LocalTime;"),
                                    QStringLiteral("import java.time.Instant;"),
                                    QStringLiteral("import java.time.Clock;"),
                                    QStringLiteral("import demo.tools.later;"),
                                }));
    // The type argument is worked out from the elements of the call, as the constant itself was
    // entered without a type.
    EXPECT_TRUE(program.contains(QStringLiteral("  private static final List<String> WORDS = "
                                                "Arrays.asList(\"a\", \"b\");")));
    EXPECT_TRUE(program.contains(
        QStringLiteral("  private static final long MINUTES = Duration.ofHours(2).toMinutes();")));
    // Local variables carry no modifier.
    EXPECT_TRUE(program.contains(QStringLiteral("    Clock zone;")));
    // Every import line belongs to the library section.
    for (const TOutputLine &line : TInfra::GenerateProgram()) {
        if (line.Text.startsWith(QLatin1String("import "))) {
            EXPECT_EQ(line.Obj, GetLibObject()) << line.Text.toStdString();
        }
    }
}

TEST_F(JavaGeneratorTest, RecordsBecomeClassesAndEnumerationsEnums)
{
    TUserDataType *point = AddDataType(QStringLiteral("Point"), dtRecord);
    AddField(point, QStringLiteral("x"), QStringLiteral("int"));
    AddField(point, QStringLiteral("y"), QStringLiteral("int"));
    // A size makes the field an array, in its getter and setter too. The 4 itself does not appear
    // in the class.
    AddField(point, QStringLiteral("tags"), QStringLiteral("String"), QStringLiteral("[4]"));
    TUserDataType *color = AddDataType(QStringLiteral("Color"), dtEnum);
    AddField(color, QStringLiteral("red"));
    AddField(color, QStringLiteral("green"));
    // A record without fields gets just its header and closing brace, without the blank line that
    // otherwise follows the header.
    AddDataType(QStringLiteral("Empty"), dtRecord);
    LeaveDataTypes();

    // The lines are kept beside their texts, because the owner check below uses the same index in
    // both lists.
    const TOutputLines lines = TInfra::GenerateProgram();
    QStringList program;
    for (const TOutputLine &line : lines)
        program << line.Text;
    // Types appear in the order in which they were added, with a blank line between them. A class
    // lists all its fields first and then getter and setter field by field, while the elements of
    // an enumeration are put into upper case on one line.
    const QStringList expected{
        QStringLiteral("  static class Point {"),
        QString(),
        QStringLiteral("    private int x;"),
        QStringLiteral("    private int y;"),
        QStringLiteral("    private String[] tags;"),
        QString(),
        QStringLiteral("    public int getX() {"),
        QStringLiteral("      return x;"),
        QStringLiteral("    }"),
        QString(),
        QStringLiteral("    public void setX(int x) {"),
        QStringLiteral("      this.x = x;"),
        QStringLiteral("    }"),
        QString(),
        QStringLiteral("    public int getY() {"),
        QStringLiteral("      return y;"),
        QStringLiteral("    }"),
        QString(),
        QStringLiteral("    public void setY(int y) {"),
        QStringLiteral("      this.y = y;"),
        QStringLiteral("    }"),
        QString(),
        QStringLiteral("    public String[] getTags() {"),
        QStringLiteral("      return tags;"),
        QStringLiteral("    }"),
        QString(),
        QStringLiteral("    public void setTags(String[] tags) {"),
        QStringLiteral("      this.tags = tags;"),
        QStringLiteral("    }"),
        QStringLiteral("  }"),
        QString(),
        QStringLiteral("  enum Color {"),
        QStringLiteral("    RED, GREEN"),
        QStringLiteral("  }"),
        QString(),
        QStringLiteral("  static class Empty {"),
        QStringLiteral("  }"),
    };
    EXPECT_EQ(Excerpt(program, expected.first(), static_cast<int>(expected.size())), expected);
    const qsizetype first = program.indexOf(expected.first());
    // Goes through the excerpt up to, but not including, its last line. Blank lines count too:
    // they must belong to one of the three types just like the code lines.
    for (qsizetype i = first; i < first + expected.size() - 1; ++i) {
        const QObject *owner = lines[i].Obj;
        // The empty type was not kept in a variable when it was added, so it is looked up by name.
        EXPECT_TRUE(owner == point || owner == color ||
                    owner == FProject->GetUserDataType(QStringLiteral("Empty")))
            << program[i].toStdString();
    }
}

// Follows one small project through all sections: constants, variables, functions and main appear
// in that order, whatever the order of entry, with a blank line between them.
TEST_F(JavaGeneratorTest, WholeProgram)
{
    AddConst(QStringLiteral("LIMIT"), QStringLiteral("3"));
    AddVar(QStringLiteral("count"), QStringLiteral("int"));
    TUserFunction *function = AddFunction(QStringLiteral("twice"), QStringLiteral("int"));
    AddParameter(function, QStringLiteral("a"), QStringLiteral("int"));
    TBlock *ret = Insert(function->Body()->Branch, blReturn);
    // The block holds the bare expression; "return" and the semicolon come from the generator.
    ret->Statement()->setText(QStringLiteral("a * 2"));
    TBlock *out = Insert(FMain->Branch, blOutput);
    out->Statement()->setText(QStringLiteral("System.out.println(twice(LIMIT))"));
    EXPECT_EQ(Program(), (QStringList{
                             QStringLiteral("// Program: Demo"),
                             QStringLiteral("// Generated by Tessaline (Java)"),
                             QStringLiteral(""),
                             QStringLiteral("class Demo {"),
                             QStringLiteral(""),
                             QStringLiteral("  private static final int LIMIT = 3;"),
                             QString(),
                             QStringLiteral("  private static int count;"),
                             QString(),
                             QStringLiteral("  private static int twice(int a) {"),
                             QStringLiteral("    return a * 2;"),
                             QStringLiteral("  }"),
                             QStringLiteral(""),
                             QStringLiteral("  public static void main(String[] args) {"),
                             QStringLiteral("    System.out.println(twice(LIMIT));"),
                             QStringLiteral("  }"),
                             QStringLiteral("}"),
                         }));
    // Generating a complete project must not bring up a message.
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
    // A program that reads holds the scanner it reads with.
    Insert(FMain->Branch, blInput)
        ->Statement()
        ->setText(QStringLiteral("count = scanner.nextInt()"));
    // The scanner is written with its full class names and so adds no import. Locale.ROOT makes it
    // read numbers with a decimal point whatever the locale of the machine.
    EXPECT_TRUE(Program().contains(
        QStringLiteral("  private static final java.util.Scanner scanner = new "
                       "java.util.Scanner(System.in).useLocale(java.util.Locale.ROOT);")));
}

} // namespace

namespace {

// The class of the program is named after the project file, never with a keyword.
TEST_F(JavaGeneratorTest, ProgramClassFromAFileNameIsNoKeyword)
{
    // Characters that cannot stand in an identifier become underscores, and a leading digit gets
    // one in front. A keyword gets one appended: "class" becomes "class_". A lone underscore is a
    // keyword in current Java as well, so a blank turns into "_" first and then into "__".
    const QList<QPair<QString, QString>> cases{
        {QStringLiteral(" "), QStringLiteral("class __ {")},
        {QStringLiteral("_"), QStringLiteral("class __ {")},
        {QStringLiteral("class"), QStringLiteral("class class_ {")},
        {QStringLiteral("my program"), QStringLiteral("class my_program {")},
        {QStringLiteral("2nd"), QStringLiteral("class _2nd {")}};
    for (const auto &[name, header] : cases) {
        // The same project is renamed in each round; this works because the header is built from
        // the name on every generation.
        FProject->Name = name;
        EXPECT_TRUE(Program().contains(header)) << name.toStdString();
    }
}

} // namespace
