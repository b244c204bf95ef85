/*
 * Tests the lists in which a project's variables and constants are declared, driving them as a
 * user would through typed text, key presses, clicks and drags, and now and then through direct
 * calls. The base fixture supplies the project, its forms, a scripted dialog service that collects
 * error messages, and a counter of code updates. A typical test declares items through the editing
 * area, then checks the table cells, the enabled buttons, the focus and the collected messages.
 * Derived fixtures change the language settings or run one body with two ways of reading XML.
 */
#include "ProjectFixture.h"

#include "support/ScriptedDialogService.h"

#include "lang/LangDefinition.h"
#include "lang/XMLFileReader.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "ui/DataTypes_Form.h"
#include "ui/Declarations_Form.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "lang/XMLValues.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Shared base of the suites below. It gives each test the two global lists of a fresh project and
// helpers that enter items the way a user does.
class DeclareListTest : public ProjectFixture
{
protected:
    // The base SetUp has to run first because FProject is read right after it. A failed ASSERT_NE
    // here is fatal, so GoogleTest skips the test body instead of letting it use a null list.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        FVars = FProject->GlobalVars();
        FConsts = FProject->GlobalConsts();
        ASSERT_NE(FVars, nullptr);
        ASSERT_NE(FConsts, nullptr);
        Activate(FDeclarations);
    }

    // A variable typed into the editing area and entered with the Enter key.
    void DeclareVar(const QString &AName, const QString &AType, const QString &ASize = {},
                    const QString &AInit = {})
    {
        TypeInto(FVars->edtName, AName);
        // The type must already be offered by the box: findText gives -1 for an unknown name, and
        // that index leaves no type selected.
        FVars->cbType->setCurrentIndex(FVars->cbType->findText(AType));
        // An omitted size or initial value leaves its field untouched, so the entry uses whatever
        // is there. After a successful add that is "1" for the size and nothing for the initial
        // value.
        if (!ASize.isEmpty())
            TypeInto(FVars->edtSize, ASize);
        if (!AInit.isEmpty())
            TypeInto(FVars->edtInit, AInit);
        // Variables are entered with Enter and constants with the Add button, so the two helpers
        // between them exercise both ways of committing an entry.
        PressEnter(FVars->edtName);
    }

    void DeclareConst(const QString &AName, const QString &AValue)
    {
        TypeInto(FConsts->edtName, AName);
        TypeInto(FConsts->edtValue, AValue);
        Click(FConsts->btnAdd);
    }

    QPoint RowCenter(TDeclareList *AList, int ARow) const
    {
        // visualItemRect works in viewport coordinates, so the point is only right for mouse
        // events sent to sgList->viewport(), not to the table itself. The row needs an item in
        // column 0.
        return AList->sgList->visualItemRect(AList->sgList->item(ARow, 0)).center();
    }

    // Both pointers come from FProject in SetUp, and this class never deletes them.
    TVarDeclareList *FVars = nullptr;
    TConstDeclareList *FConsts = nullptr;
};

TEST_F(DeclareListTest, GlobalListsStandSideBySideWithTheirColumns)
{
    // Variables have name, type, size, initial value and the external box in columns 0 to 4;
    // constants have name, value and the external box in columns 0 to 2. The external column is
    // the last one in both.
    EXPECT_EQ(FVars->sgList->columnCount(), 5);
    EXPECT_EQ(FConsts->sgList->columnCount(), 3);
    EXPECT_EQ(FVars->ExternalCol(), 4);
    EXPECT_EQ(FConsts->ExternalCol(), 2);
    EXPECT_EQ(FVars->title(), QStringLiteral("Global Variables"));
    EXPECT_EQ(FConsts->title(), QStringLiteral("Global Constants"));
    EXPECT_EQ(FVars->AssociatedList, FConsts);
    EXPECT_EQ(FConsts->AssociatedList, FVars);
    EXPECT_EQ(FVars->sgList->horizontalHeaderItem(3)->text(), QStringLiteral("Initial Value:"));
    EXPECT_EQ(FVars->ItemCount(), 0);
    // The table keeps one empty row after the items, so rowCount() is ItemCount() + 1, here 0 + 1.
    EXPECT_EQ(FVars->sgList->rowCount(), 1);
    EXPECT_FALSE(FVars->btnChange->isEnabled());
    EXPECT_FALSE(FVars->btnRemove->isEnabled());
}

TEST_F(DeclareListTest, EnterAddsAVariableAndClearsTheEditingArea)
{
    // The blanks around the size and the initial value are deliberate: the cells below must hold
    // "[10]" and "0" without them.
    DeclareVar(QStringLiteral("total"), QStringLiteral("real"), QStringLiteral(" [10] "),
               QStringLiteral(" 0 "));

    ASSERT_EQ(FVars->ItemCount(), 1);
    EXPECT_EQ(FVars->sgList->rowCount(), 2);
    // Cell takes the column first and the row second, the reverse of sgList->item(row, column).
    EXPECT_EQ(FVars->Cell(0, 0), QStringLiteral("total"));
    EXPECT_EQ(FVars->Cell(1, 0), QStringLiteral("real"));
    EXPECT_EQ(FVars->Cell(2, 0), QStringLiteral("[10]"));
    EXPECT_EQ(FVars->Cell(3, 0), QStringLiteral("0"));
    EXPECT_TRUE(FVars->edtName->text().isEmpty());
    // The size goes back to "1" rather than to empty, so the next entry is a plain scalar unless a
    // size is typed.
    EXPECT_EQ(FVars->edtSize->text(), QStringLiteral("1"));
    EXPECT_TRUE(FVars->edtInit->text().isEmpty());
    EXPECT_TRUE(FVars->edtName->hasFocus());
    EXPECT_TRUE(FProject->IsChanged());
    EXPECT_GT(FCodeUpdates, 0);
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(DeclareListTest, RefusesABadEntryNamingTheFieldAndFocusingIt)
{
    // This constant is what makes the variable "limit" a duplicate further down, which shows that
    // the comparison ignores case and looks into the associated list.
    DeclareConst(QStringLiteral("LIMIT"), QStringLiteral("10"));
    struct TCase
    {
        const char *Name;
        const char *Size;
        QString Message;
        QWidget *Field;
    };
    // Each case has one faulty field. The names fail for a leading digit, a leading blank, a
    // keyword and a duplicate; the sizes for a missing bracket, a zero dimension and a name that
    // no constant bears.
    const TCase cases[] = {
        {"2x", "1", QStringLiteral("Incorrect identifier."), FVars->edtName},
        {" x", "1", QStringLiteral("Incorrect identifier."), FVars->edtName},
        {"begin", "1", QStringLiteral("Incorrect identifier. \"begin\" is Decl keyword."),
         FVars->edtName},
        {"limit", "1", QStringLiteral("Duplicated identifier."), FVars->edtName},
        {"x", "[10", QStringLiteral("Incorrect size."), FVars->edtSize},
        {"x", "[0]", QStringLiteral("Incorrect size."), FVars->edtSize},
        {"x", "[UNKNOWN]", QStringLiteral("Incorrect size."), FVars->edtSize},
    };
    for (const TCase &c : cases) {
        // Cleared for each case, because the check below expects exactly one message and earlier
        // refusals would otherwise add up.
        TScriptedDialogService::Current().Messages.clear();
        FVars->edtName->setText(QString::fromLatin1(c.Name));
        FVars->edtSize->setText(QString::fromLatin1(c.Size));
        PressEnter(FVars->edtName);
        ASSERT_EQ(MessageTexts(), QStringList{c.Message}) << c.Name << " " << c.Size;
        EXPECT_EQ(TScriptedDialogService::Current().Messages.first().Caption,
                  QStringLiteral("Declaration Error"));
        EXPECT_EQ(FVars->ItemCount(), 0) << c.Name;
        // Enter is pressed in the name field, so focus on edtSize in the size cases can only come
        // from the refusal moving it there.
        EXPECT_TRUE(c.Field->hasFocus()) << c.Name;
    }
}

TEST_F(DeclareListTest, NamesAreUniqueAcrossTheTwoGlobalListsOnly)
{
    DeclareVar(QStringLiteral("count"), QStringLiteral("integer"));
    DeclareConst(QStringLiteral("COUNT"), QStringLiteral("1"));
    // The refusal works from either side: here a constant is turned down because of a variable,
    // and below the variable "Max" because of the constant "MAX".
    EXPECT_EQ(FConsts->ItemCount(), 0);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Duplicated identifier.")});

    DeclareConst(QStringLiteral("MAX"), QStringLiteral("5"));
    DeclareVar(QStringLiteral("Max"), QStringLiteral("integer"));
    EXPECT_EQ(FVars->ItemCount(), 1);

    // A local variable may take the name of a global constant.
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TVarDeclareList *locals = function->Header()->LocalVars();
    TypeInto(locals->edtName, QStringLiteral("max"));
    EXPECT_TRUE(locals->AddItem());
    EXPECT_EQ(locals->Names(), QStringList{QStringLiteral("max")});
}

TEST_F(DeclareListTest, ConstantNamesAreTypedInUpperCase)
{
    QTest::keyClicks(FConsts->edtName, QStringLiteral("pi_2"));
    EXPECT_EQ(FConsts->edtName->text(), QStringLiteral("PI_2"));
}

TEST_F(DeclareListTest, ChangeReplacesTheSelectedItem)
{
    DeclareVar(QStringLiteral("a"), QStringLiteral("integer"));
    DeclareVar(QStringLiteral("b"), QStringLiteral("real"), QStringLiteral("[5]"));

    // A double click on row 1 loads "b" into the editing area and starts the change.
    DoubleClick(FVars->sgList->viewport(), RowCenter(FVars, 1));
    EXPECT_TRUE(FVars->IsModifying());
    // With the table and both buttons disabled, the user cannot pick or remove another row until
    // the change has been entered.
    EXPECT_FALSE(FVars->sgList->isEnabled());
    EXPECT_FALSE(FVars->btnChange->isEnabled());
    EXPECT_FALSE(FVars->btnRemove->isEnabled());
    EXPECT_EQ(FVars->edtName->text(), QStringLiteral("b"));
    EXPECT_EQ(FVars->cbType->currentText(), QStringLiteral("real"));
    EXPECT_EQ(FVars->edtSize->text(), QStringLiteral("[5]"));

    // Its own name is no duplicate; another item's is.
    TypeInto(FVars->edtName, QStringLiteral("A"));
    // "A" collides with "a" in row 0. The refusal does not end the change, so the corrected entry
    // below still applies to "b".
    PressEnter(FVars->edtName);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Duplicated identifier.")});
    TypeInto(FVars->edtName, QStringLiteral("b"));
    TypeInto(FVars->edtSize, QStringLiteral("[7]"));
    // While an item is being changed, the Add button replaces it instead of appending, hence the
    // count of 2 afterwards.
    Click(FVars->btnAdd);

    EXPECT_FALSE(FVars->IsModifying());
    EXPECT_TRUE(FVars->sgList->isEnabled());
    EXPECT_EQ(FVars->ItemCount(), 2);
    EXPECT_EQ(FVars->Cell(2, 1), QStringLiteral("[7]"));
}

TEST_F(DeclareListTest, RemoveDeletesTheSelectedItemAndKeepsASelection)
{
    DeclareConst(QStringLiteral("A"), QStringLiteral("1"));
    DeclareConst(QStringLiteral("B"), QStringLiteral("2"));
    // The empty last row cannot be selected.
    QTest::mouseClick(FConsts->sgList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      FConsts->sgList->visualItemRect(FConsts->sgList->item(2, 0)).center());
    // SelectedRow() is -1 when no item is selected.
    EXPECT_EQ(FConsts->SelectedRow(), -1);
    EXPECT_FALSE(FConsts->btnRemove->isEnabled());

    QTest::mouseClick(FConsts->sgList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      RowCenter(FConsts, 1));
    EXPECT_TRUE(FConsts->btnRemove->isEnabled());
    Click(FConsts->btnRemove);
    EXPECT_EQ(FConsts->Names(), QStringList{QStringLiteral("A")});
    // "B" was the last item, so the selection falls back to row 0. The next click on Remove relies
    // on this and deletes "A" without selecting it first.
    EXPECT_EQ(FConsts->SelectedRow(), 0);
    Click(FConsts->btnRemove);
    EXPECT_EQ(FConsts->ItemCount(), 0);
    EXPECT_FALSE(FConsts->btnRemove->isEnabled());
    EXPECT_FALSE(FConsts->btnChange->isEnabled());
    EXPECT_TRUE(FConsts->edtName->hasFocus());
}

TEST_F(DeclareListTest, ShiftDraggingARowMovesIt)
{
    for (const char *name : {"a", "b", "c"})
        DeclareVar(QString::fromLatin1(name), QStringLiteral("integer"));
    // Declaring the three variables may already have raised the counter, so the drag is measured
    // against this value.
    const int updates = FCodeUpdates;

    // Without Shift nothing moves.
    Drag(FVars->sgList->viewport(), RowCenter(FVars, 2), RowCenter(FVars, 0));
    EXPECT_EQ(FVars->Names(), (QStringList{"a", "b", "c"}));

    Drag(FVars->sgList->viewport(), RowCenter(FVars, 2), RowCenter(FVars, 0), Qt::ShiftModifier);
    // The row is moved, not swapped: "c" goes to row 0 and "a" and "b" each slide down by one. A
    // swap would have given c, b, a.
    EXPECT_EQ(FVars->Names(), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(FVars->Cell(1, 0), QStringLiteral("integer"));
    EXPECT_GT(FCodeUpdates, updates);
}

TEST_F(DeclareListTest, ExternalBoxesTakeThreeStatesWhereTheLanguageAllows)
{
    DeclareVar(QStringLiteral("a"), QStringLiteral("integer"));
    QTableWidgetItem *box = FVars->sgList->item(0, FVars->ExternalCol());
    EXPECT_TRUE(box->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(box->flags() & Qt::ItemIsUserTristate);
    // A new item starts unchecked, which reads as "local "; checked reads as "extern " and the
    // grayed state as "shared ".
    EXPECT_EQ(FVars->GetExternalState(0), cbUnchecked);
    EXPECT_EQ(FVars->GetExternalModifier(0), QStringLiteral("local "));

    const int updates = FCodeUpdates;
    box->setCheckState(Qt::Checked);
    EXPECT_EQ(FVars->GetExternalModifier(0), QStringLiteral("extern "));
    box->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(FVars->GetExternalState(0), cbGrayed);
    EXPECT_EQ(FVars->GetExternalModifier(0), QStringLiteral("shared "));
    // Each of the two state changes must cause exactly one code update, no more.
    EXPECT_EQ(FCodeUpdates, updates + 2);
    // The empty last row and rows that do not exist read as unchecked.
    EXPECT_EQ(FVars->GetExternalState(1), cbUnchecked);
    EXPECT_EQ(FVars->GetExternalState(-1), cbUnchecked);
}

// Read from a document built whole, and from one whose declarations the file reader keeps
// compact.
class DeclareListReadTest : public DeclareListTest, public ::testing::WithParamInterface<bool>
{
};

// Bool() runs the test once with false and once with true, and GetParam() hands the value to
// ReadXMLDocument. The fixture mixes in WithParamInterface rather than TestWithParam because it
// already inherits a test base class.
INSTANTIATE_TEST_SUITE_P(WholeAndDeferred, DeclareListReadTest, ::testing::Bool());

TEST_P(DeclareListReadTest, ReadingItemsSkipsBadNamesAndKeepsThoseBeforeABrokenItem)
{
    // An item present before the import, so that "KEPT" in the document meets a duplicate that was
    // not read from it.
    DeclareVar(QStringLiteral("kept"), QStringLiteral("integer"));
    QDomDocument document;
    TXMLParseError error;
    // Parsing succeeds, since the document is well formed; only the import fails. Of its items " a
    // " is trimmed and taken, "KEPT", the blank name and "A" are skipped, and "b" is taken despite
    // its unknown type. "c" has no size and throws, so "d" is never reached.
    ASSERT_TRUE(ReadXMLDocument(
        QByteArrayLiteral(
            "<project>"
            "<var name=\" a \" type=\"real\" size=\"[3]\" init=\"\" extern=\"cbGrayed\"/>"
            "<var name=\"KEPT\" type=\"real\" size=\"1\" init=\"\" extern=\"cbUnchecked\"/>"
            "<var name=\" \" type=\"real\" size=\"1\" init=\"\" extern=\"cbUnchecked\"/>"
            "<var name=\"A\" type=\"real\" size=\"1\" init=\"\" extern=\"cbUnchecked\"/>"
            "<var name=\"b\" type=\"nosuch\" size=\"1\" init=\"7\" extern=\"cbChecked\"/>"
            "<var name=\"c\" type=\"integer\" init=\"\" extern=\"cbUnchecked\"/>"
            "<var name=\"d\" type=\"integer\" size=\"1\" init=\"\" extern=\"cbUnchecked\"/>"
            "</project>"),
        false, document, error, GetParam()));
    // The item without a size ends the read; the good items before it are in the list.
    try {
        FVars->ImportFromXML(document.documentElement(), impAll);
        ADD_FAILURE() << "the item without a size was read";
    } catch (const TXMLValueError &AError) {
        EXPECT_STREQ(AError.what(), "Attribute \"size\" of element <var> is missing");
    }
    EXPECT_EQ(FVars->Names(), (QStringList{"kept", "a", "b"}));
    // Three items and the empty last row.
    EXPECT_EQ(FVars->sgList->rowCount(), 4);
    EXPECT_EQ(FVars->Cell(1, 1), QStringLiteral("real"));
    EXPECT_EQ(FVars->Cell(2, 1), QStringLiteral("[3]"));
    EXPECT_EQ(FVars->GetExternalState(1), cbGrayed);
    // A type name the project does not know does not cost the item its place; the cell shows
    // "unknown" instead.
    EXPECT_EQ(FVars->Cell(1, 2), QStringLiteral("unknown"));
    EXPECT_EQ(FVars->Cell(3, 2), QStringLiteral("7"));
    EXPECT_EQ(FVars->GetExternalState(2), cbChecked);
    // The empty last row stays empty and the read rows are items like those entered.
    EXPECT_EQ(FVars->Cell(0, 3), QString());
    // Without flags the last row can be neither selected nor edited, unlike the item rows checked
    // below.
    EXPECT_EQ(FVars->sgList->item(3, 0)->flags(), Qt::NoItemFlags);
    QTableWidgetItem *box = FVars->sgList->item(2, FVars->ExternalCol());
    EXPECT_TRUE(box->flags() & Qt::ItemIsUserTristate);
    EXPECT_EQ(FVars->sgList->item(2, 0)->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const int updates = FCodeUpdates;
    // "b" was read as checked, so this is a real change of state and must count as exactly one
    // update.
    box->setCheckState(Qt::Unchecked);
    EXPECT_EQ(FCodeUpdates, updates + 1);
    // A cell changed in the table reads back changed.
    FVars->sgList->item(1, 3)->setText(QStringLiteral("2.5"));
    EXPECT_EQ(FVars->Cell(3, 1), QStringLiteral("2.5"));
}

// Runs with a language that lacks the third external state, so the boxes can only be on or off.
class TwoStateDeclareListTest : public DeclareListTest
{
protected:
    void ConfigureLanguage(TLangDefinition &ALang) override
    {
        ALang.AllowTransExternVarConst = false;
    }
};

TEST_F(TwoStateDeclareListTest, ExternalBoxesHaveTwoStates)
{
    DeclareConst(QStringLiteral("A"), QStringLiteral("1"));
    QTableWidgetItem *box = FConsts->sgList->item(0, FConsts->ExternalCol());
    EXPECT_TRUE(box->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(box->flags() & Qt::ItemIsUserTristate);
    // Setting the grayed state is accepted but reads back as checked, because there is no third
    // state to hold it.
    FConsts->SetExternalState(0, cbGrayed);
    EXPECT_EQ(FConsts->GetExternalState(0), cbChecked);
}

TEST_F(DeclareListTest, LoopVariablesAreWholeNumberScalars)
{
    DeclareVar(QStringLiteral("i"), QStringLiteral("integer"));
    DeclareVar(QStringLiteral("x"), QStringLiteral("real"));
    DeclareVar(QStringLiteral("row"), QStringLiteral("integer"), QStringLiteral("[5]"));
    QStringList loopVars;
    // Only "i" qualifies: "x" is a real and "row" is an array, although its elements are integers.
    FVars->FillForList(loopVars);
    EXPECT_EQ(loopVars, QStringList{QStringLiteral("i")});
    // The name is looked up without regard to case, and a name that is not in the list gives false
    // rather than an error.
    EXPECT_TRUE(FVars->IsValidLoopVar(QStringLiteral("I")));
    EXPECT_FALSE(FVars->IsValidLoopVar(QStringLiteral("x")));
    EXPECT_FALSE(FVars->IsValidLoopVar(QStringLiteral("nothing")));

    // The for block asks the global list, then the local one of its function.
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TVarDeclareList *locals = function->Header()->LocalVars();
    TypeInto(locals->edtName, QStringLiteral("k"));
    ASSERT_TRUE(locals->AddItem());
    EXPECT_TRUE(TForDoBlock::IsValidLoopVar(nullptr, QStringLiteral("i")));
    // Without a block there is no function whose locals could be asked, so only global variables
    // count.
    EXPECT_FALSE(TForDoBlock::IsValidLoopVar(nullptr, QStringLiteral("k")));
    // Placed in the branch of the body of "f", the loop leads the lookup to that function's
    // locals. That is why "k", refused for nullptr, is accepted for this loop.
    auto *loop = new TForDoBlock(function->Body()->Branch);
    function->Body()->Branch->InsertAfter(loop, nullptr);
    EXPECT_TRUE(TForDoBlock::IsValidLoopVar(loop, QStringLiteral("k")));
    // Global names come before local ones.
    EXPECT_EQ(TForDoBlock::LoopVarList(loop), (QStringList{"i", "k"}));
}

TEST_F(DeclareListTest, DimensionsOfAVariableIncludeThoseOfItsArrayType)
{
    TUserDataType *vector = AddDataType(QStringLiteral("vector"), dtArray);
    // The element is added before its size box is used through GetFirstField().
    vector->AddElement();
    TypeInto(vector->GetFirstField()->edtSize, QStringLiteral("[3]"));
    // Called before the variables are declared, because DeclareVar can only select a type that
    // cbType already offers.
    FDataTypes->FormDeactivate();
    DeclareVar(QStringLiteral("m"), QStringLiteral("vector"), QStringLiteral("[2][4]"));
    DeclareVar(QStringLiteral("v"), QStringLiteral("vector"));

    // The flag decides whether the array type's own dimensions count. "m" has 2 from "[2][4]", and
    // the "[3]" of "vector" makes it 3.
    EXPECT_EQ(FVars->GetDimensionCount(QStringLiteral("m"), false), 2);
    EXPECT_EQ(FVars->GetDimensionCount(QStringLiteral("M"), true), 3);
    // The variable's own dimensions come first and those of its type follow. "v" keeps the default
    // size "1", which adds no dimension, so only the "3" of the type is left.
    EXPECT_EQ(FVars->GetDimensions(QStringLiteral("m"), true), (QStringList{"2", "4", "3"}));
    EXPECT_EQ(FVars->GetDimensions(QStringLiteral("v"), true), QStringList{QStringLiteral("3")});
    // An unknown variable gives -1, which stays distinct from a count of dimensions.
    EXPECT_EQ(FVars->GetDimensionCount(QStringLiteral("none"), true), -1);
    EXPECT_TRUE(FVars->GetDimensions(QStringLiteral("none"), true).isEmpty());
}

// Adds a value check to the language, so that constants and initial values are judged by type.
class CheckedValuesDeclareListTest : public DeclareListTest
{
protected:
    // Whole numbers are integers (type 0), numbers with a point reals (type 1).
    void ConfigureLanguage(TLangDefinition &ALang) override
    {
        // The integer test must come first, since "2" would also pass as a double. "2" gives 0,
        // "0.5" fails toInt and gives 1, and "abc" fails both and gives -2. A whole number too
        // large for an int, such as 3000000000, also fails toInt and counts as a real.
        ALang.Hooks.GetConstantType = [](const QString &AValue, QString &) {
            bool isNumber = false;
            AValue.toInt(&isNumber);
            if (isNumber)
                return 0;
            AValue.toDouble(&isNumber);
            return isNumber ? 1 : -2;
        };
    }
};

TEST_F(CheckedValuesDeclareListTest, RefusesValuesOfTheWrongType)
{
    DeclareConst(QStringLiteral("BAD"), QStringLiteral("abc"));
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Incorrect constant value.")});
    EXPECT_TRUE(FConsts->edtValue->hasFocus());
    DeclareConst(QStringLiteral("HALF"), QStringLiteral("0.5"));
    // The count of 1 is "HALF" alone; "BAD" was not added.
    EXPECT_EQ(FConsts->ItemCount(), 1);

    TScriptedDialogService::Current().Messages.clear();
    // "1.5" is of type 1 and the variable of type 0, so the entry is refused and "n" stays free
    // for the next attempt.
    DeclareVar(QStringLiteral("n"), QStringLiteral("integer"), {}, QStringLiteral("1.5"));
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Incorrect initial value.")});
    EXPECT_TRUE(FVars->edtInit->hasFocus());
    // "HALF" names the constant 0.5, which fits an integer no better than 1.5 does. The messages
    // are not cleared in between, so the second refusal brings the count to 2.
    DeclareVar(QStringLiteral("n"), QStringLiteral("integer"), {}, QStringLiteral("HALF"));
    EXPECT_EQ(MessageTexts().size(), 2);
    // A real place takes a whole number; an array's initial value is not checked.
    DeclareVar(QStringLiteral("r"), QStringLiteral("real"), {}, QStringLiteral("2"));
    DeclareVar(QStringLiteral("t"), QStringLiteral("integer"), QStringLiteral("[2]"),
               QStringLiteral("1.5"));
    EXPECT_EQ(FVars->Names(), (QStringList{"r", "t"}));
}

TEST_F(DeclareListTest, UnknownTypesAreShownAsUnknown)
{
    TUserDataType *point = AddDataType(QStringLiteral("point"), dtRecord);
    FDataTypes->FormDeactivate();
    DeclareVar(QStringLiteral("p"), QStringLiteral("point"));
    EXPECT_EQ(FVars->Cell(1, 0), QStringLiteral("point"));

    // Renaming the type does not carry over to the variable. "p" still refers to "point", which no
    // longer exists, so its cell turns to "unknown" while the type box offers only the new name.
    TypeInto(point->edtName, QStringLiteral("pt"));
    FDataTypes->FormDeactivate();
    EXPECT_EQ(FVars->Cell(1, 0), QStringLiteral("unknown"));
    EXPECT_EQ(FVars->cbType->findText(QStringLiteral("point")), -1);
    EXPECT_GE(FVars->cbType->findText(QStringLiteral("pt")), 0);
}
