/*
 * Exercises user-defined data types, from the tab that edits them to the type list offered for
 * global variables. The fixture adds fields through the controls, as a user would. Typed edits
 * reach the variable types when the data type window is deactivated or closed, so tests call
 * FormDeactivate before they expect a new type in the list. A type's position in that list is its
 * id, and the project's sets of types by kind are indexed by the same id.
 */
#include "ProjectFixture.h"

#include "lang/LangDefinition.h"
#include "flowchart/Base_Block.h"
#include "ui/DataTypes_Form.h"
#include "flowchart/Main_Block.h"
#include "project/DeclareList.h"
#include "project/Project.h"
#include "project/SizeEdit.h"
#include "project/UserDataType.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

class UserDataTypeTest : public ProjectFixture
{
protected:
    // The click appends a row, so the new field is the last one. An empty type or size leaves that
    // control as the new row came with it. A type name that the box doesn't offer makes findText
    // return -1, which clears the selection instead of failing, so callers must name a type
    // already on offer.
    TField *AddField(TUserDataType *AType, const QString &AName, const QString &ATypeName = {},
                     const QString &ASize = {})
    {
        Click(AType->btnAddElement);
        TField *field = AType->GetFields().last();
        TypeInto(field->edtName, AName);
        if (!ATypeName.isEmpty())
            field->cbType->setCurrentIndex(field->cbType->findText(ATypeName));
        if (!ASize.isEmpty())
            TypeInto(field->edtSize, ASize);
        return field;
    }

    // Reads the box from top to bottom, so an index into the result is also the index in the box.
    QStringList TypeList() const
    {
        QStringList result;
        const QComboBox *types = FProject->GlobalVars()->cbType;
        for (int i = 0; i < types->count(); ++i)
            result.append(types->itemText(i));
        return result;
    }

    // Gives -1 for a type that isn't offered. The comparison heeds case, so the name must be
    // written as the list shows it.
    int TypeId(const char *AName) const
    {
        return static_cast<int>(TypeList().indexOf(QString::fromLatin1(AName)));
    }
};

TEST_F(UserDataTypeTest, EachKindFeedsTheTypeListAndItsSet)
{
    AddDataType(QStringLiteral("tInt"), dtInt);
    AddDataType(QStringLiteral("tReal"), dtReal);
    TUserDataType *record = AddDataType(QStringLiteral("tRec"), dtRecord);
    AddField(record, QStringLiteral("x"), QStringLiteral("real"));
    TUserDataType *array = AddDataType(QStringLiteral("tArr"), dtArray);
    // An array keeps its element type and size in the first row and has no use for a field name,
    // hence the empty one.
    AddField(array, QString(), QStringLiteral("integer"), QStringLiteral("[10]"));
    TUserDataType *enumeration = AddDataType(QStringLiteral("tEnum"), dtEnum);
    AddField(enumeration, QStringLiteral("red"));
    TUserDataType *other = AddDataType(QStringLiteral("tOther"), dtOther);
    // This kind takes its definition as free text in the name edit, so the spaces are no error
    // here.
    AddField(other, QStringLiteral("file of byte"));
    Click(record->chkAddPtrType);
    FDataTypes->FormDeactivate();

    EXPECT_EQ(TypeList(),
              (QStringList{"integer", "real", "boolean", "string", "^integer", "file", "tInt",
                           "tReal", "tRec", "^tRec", "tArr", "tEnum", "tOther"}));
    // Set refers to the project's own set and isn't a copy, because the loop below tells the sets
    // apart by address.
    struct TCase
    {
        const char *Name;
        const TTypesSet &Set;
    };
    const TCase cases[] = {
        {"integer", FProject->IntegerTypesSet()},  {"real", FProject->RealTypesSet()},
        {"boolean", FProject->BoolTypesSet()},     {"string", FProject->StringTypesSet()},
        {"^integer", FProject->PointerTypesSet()}, {"file", FProject->OtherTypesSet()},
        {"tInt", FProject->IntegerTypesSet()},     {"tReal", FProject->RealTypesSet()},
        {"tRec", FProject->RecordTypesSet()},      {"^tRec", FProject->PointerTypesSet()},
        {"tArr", FProject->ArrayTypesSet()},       {"tEnum", FProject->EnumTypesSet()},
        {"tOther", FProject->OtherTypesSet()},
    };
    const TTypesSet *sets[] = {
        &FProject->IntegerTypesSet(), &FProject->RealTypesSet(),    &FProject->BoolTypesSet(),
        &FProject->OtherTypesSet(),   &FProject->PointerTypesSet(), &FProject->RecordTypesSet(),
        &FProject->EnumTypesSet(),    &FProject->ArrayTypesSet(),   &FProject->StringTypesSet(),
    };
    // Each type is looked up in all nine sets and must be in its own and in no other. For tInt,
    // with id 6, only the integer set may have bit 6 on.
    for (const TCase &c : cases) {
        const int id = TypeId(c.Name);
        ASSERT_GE(id, 0) << c.Name;
        for (const TTypesSet *set : sets)
            EXPECT_EQ(set->test(id), set == &c.Set) << c.Name;
    }
    // The generic pointer is always there, beyond the end of the list.
    EXPECT_TRUE(FProject->PointerTypesSet().test(99));
    // The three are ^integer, ^tRec and the generic pointer.
    EXPECT_EQ(FProject->PointerTypesSet().count(), 3u);
    EXPECT_EQ(FProject->CountErrWarn().ErrorCount, 0);
}

TEST_F(UserDataTypeTest, EditsReachTheVariableTypesWhenTheWindowIsLeft)
{
    TUserDataType *type = AddDataType(QStringLiteral("point"), dtRecord);
    EXPECT_EQ(TypeId("point"), -1);
    FDataTypes->FormDeactivate();
    // Six native types take the ids 0 to 5, so the first user type gets 6.
    EXPECT_EQ(TypeId("point"), 6);

    // Renamed or invalid types leave the list once the window is left or closed.
    Activate(FDataTypes);
    TypeInto(type->edtName, QStringLiteral("vertex"));
    // Typing alone leaves the list as it was; the old name stays on offer until the window closes.
    EXPECT_EQ(TypeId("point"), 6);
    FDataTypes->close();
    EXPECT_EQ(TypeId("vertex"), 6);
    TypeInto(type->edtName, QStringLiteral("integer"));
    FDataTypes->FormDeactivate();
    // The new name belongs to a native type, which makes this type invalid. It drops out, leaving
    // the six native entries, and the lookup doesn't find it either.
    EXPECT_EQ(TypeList().size(), 6);
    EXPECT_EQ(FProject->GetUserDataType(QStringLiteral("integer")), nullptr);
}

TEST_F(UserDataTypeTest, RemovingAndRestoringATypeUpdatesTheTypeList)
{
    TUserDataType *type = AddDataType(QStringLiteral("point"), dtRecord);
    FDataTypes->FormDeactivate();
    FDataTypes->miRemove->trigger();
    // Unlike a typed edit, a removal reaches the list at once. The type object stays alive in the
    // undo slot.
    EXPECT_EQ(TypeId("point"), -1);
    EXPECT_EQ(TBlock::UndoObject(), type);
    EXPECT_EQ(FProject->GetUserDataType(QStringLiteral("point")), nullptr);
    type->SetActive(true);
    // The type is made active before the slot is emptied, and it has to outlive that step, as the
    // lookup below shows.
    TBlock::SetUndoObject(nullptr);
    EXPECT_EQ(TypeId("point"), 6);
}

TEST_F(UserDataTypeTest, TypeNamesAreCheckedAgainstNativeTypesAndEachOther)
{
    TUserDataType *first = AddDataType(QString(), dtRecord);
    EXPECT_TRUE(first->IsRed());
    EXPECT_EQ(first->edtName->toolTip(), QStringLiteral("Incorrect identifier"));
    // REAL clashes with the native real, so case is ignored, while the hint repeats the name as it
    // was typed. A space is allowed in a type name.
    const std::pair<const char *, QString> cases[] = {
        {"REAL", QStringLiteral("Type \"REAL\" is already defined as native type")},
        {"my type", QStringLiteral("Identifier valid")},
    };
    for (const auto &[name, hint] : cases) {
        TypeInto(first->edtName, QString::fromLatin1(name));
        EXPECT_EQ(first->edtName->toolTip(), hint) << name;
    }
    TUserDataType *second = AddDataType(QStringLiteral("My Type"), dtRecord);
    EXPECT_EQ(second->edtName->toolTip(), QStringLiteral("Duplicated type name"));
    // Of two types with the same name only one counts as an error, and the hint above shows it is
    // the later one.
    EXPECT_EQ(FProject->CountErrWarn().ErrorCount, 1);
}

TEST_F(UserDataTypeTest, FieldsUseTypesOfEarlierTabsOnly)
{
    AddDataType(QStringLiteral("a"), dtRecord);
    AddDataType(QStringLiteral("b"), dtRecord);
    TUserDataType *third = AddDataType(QStringLiteral("c"), dtRecord);
    TField *field = AddField(third, QStringLiteral("x"));
    FDataTypes->RefreshTabs();
    EXPECT_GE(field->cbType->findText(QStringLiteral("a")), 0);
    EXPECT_GE(field->cbType->findText(QStringLiteral("b")), 0);
    // A type isn't offered to its own fields, which keeps a record from containing itself.
    EXPECT_EQ(field->cbType->findText(QStringLiteral("c")), -1);
    EXPECT_EQ(field->toolTip(),
              QStringLiteral("You can reorder fields by dragging them with the mouse"));
}

TEST_F(UserDataTypeTest, KindsDecideWhichRowsAreUsable)
{
    TUserDataType *type = AddDataType(QStringLiteral("t"), dtRecord);
    EXPECT_EQ(type->btnAddElement->text(), QStringLiteral("Add Field"));
    for (const char *name : {"x", "y", "z"})
        AddField(type, QString::fromLatin1(name), QStringLiteral("integer"));
    Click(type->chkAddPtrType);

    Click(type->FKindButtons->button(dtArray));
    // These pointers are used through all the kind changes below. That works because unused rows
    // are disabled and not deleted.
    QList<TField *> fields = type->GetFields();
    EXPECT_TRUE(fields[0]->isEnabled());
    EXPECT_FALSE(fields[0]->edtName->isEnabled());
    EXPECT_TRUE(fields[0]->cbType->isEnabled());
    EXPECT_TRUE(fields[0]->edtSize->isEnabled());
    // An array needs one row, so y and z are switched off but kept; the return to a record at the
    // end makes z usable again.
    EXPECT_FALSE(fields[1]->isEnabled());
    EXPECT_FALSE(fields[2]->isEnabled());
    EXPECT_FALSE(type->btnAddElement->isEnabled());
    EXPECT_EQ(type->btnAddElement->text(), QStringLiteral("Add Value"));
    EXPECT_EQ(type->lblName2->text(), QStringLiteral("Value:"));

    Click(type->FKindButtons->button(dtInt));
    for (TField *field : type->GetFields())
        EXPECT_FALSE(field->edtName->isEnabled());
    EXPECT_FALSE(type->btnAddElement->isEnabled());
    EXPECT_FALSE(type->IsRed());

    // The tick made while this was a record has survived the array and integer kinds. Choosing an
    // enumeration clears it as well as disabling the box.
    EXPECT_TRUE(type->chkAddPtrType->isChecked());
    Click(type->FKindButtons->button(dtEnum));
    EXPECT_FALSE(type->chkAddPtrType->isChecked());
    EXPECT_FALSE(type->chkAddPtrType->isEnabled());
    EXPECT_TRUE(type->btnAddElement->isEnabled());
    EXPECT_FALSE(fields[0]->cbType->isEnabled());

    Click(type->FKindButtons->button(dtRecord));
    EXPECT_TRUE(type->chkAddPtrType->isEnabled());
    EXPECT_TRUE(fields[2]->edtSize->isEnabled());
}

TEST_F(UserDataTypeTest, AnArrayTypeKeepsItsDimensionsWhileItsSizeReads)
{
    TUserDataType *type = AddDataType(QStringLiteral("matrix"), dtArray);
    TField *field = AddField(type, QString(), QStringLiteral("real"), QStringLiteral("[100][100]"));
    EXPECT_FALSE(type->btnAddElement->isEnabled());
    EXPECT_FALSE(type->IsRed());
    EXPECT_EQ(type->GetDimensionCount(), 2);
    EXPECT_EQ(type->GetDimensions(), QStringLiteral("[100][100]"));
    FDataTypes->FormDeactivate();
    // The element type is real, which has id 1 in the type list.
    EXPECT_EQ(type->GetOriginalType(), 1);

    TypeInto(field->edtSize, QStringLiteral("[100"));
    EXPECT_TRUE(field->edtSize->IsRed());
    EXPECT_TRUE(type->IsRed());
    // With the closing bracket gone the size no longer reads. The count falls to 0, where
    // SizeSyntax would report -1, and the name comes back empty as long as the type is red.
    EXPECT_EQ(type->GetDimensionCount(), 0);
    EXPECT_TRUE(type->GetDimensions().isEmpty());
    EXPECT_TRUE(type->GetName().isEmpty());
}

TEST_F(UserDataTypeTest, EnumerationValuesMatchExactly)
{
    TUserDataType *type = AddDataType(QStringLiteral("colour"), dtEnum);
    AddField(type, QStringLiteral("Red"));
    AddField(type, QStringLiteral("Green"));
    EXPECT_TRUE(type->IsValidEnumValue(QStringLiteral("Red")));
    // Values heed case, although type names don't.
    EXPECT_FALSE(type->IsValidEnumValue(QStringLiteral("red")));
    Click(type->FKindButtons->button(dtRecord));
    // The rows Red and Green are still there, but they count as values only while the kind is an
    // enumeration.
    EXPECT_FALSE(type->IsValidEnumValue(QStringLiteral("Red")));
}

TEST_F(UserDataTypeTest, DraggingTabsReordersTheTypes)
{
    TUserDataType *a = AddDataType(QStringLiteral("a"), dtRecord);
    TUserDataType *b = AddDataType(QStringLiteral("b"), dtRecord);
    TUserDataType *c = AddDataType(QStringLiteral("c"), dtRecord);
    Activate(FDataTypes);
    QTabBar *bar = FDataTypes->pgcTabs->tabBar();

    // Dropping a tab on itself changes nothing.
    Drag(bar, bar->tabRect(2).center(), bar->tabRect(2).center() + QPoint(2, 0));
    EXPECT_EQ(FProject->GetUserDataTypes(), (QList<TUserDataType *>{a, b, c}));

    Drag(bar, bar->tabRect(2).center(), bar->tabRect(0).center());
    // A drop swaps the dragged tab with its target and doesn't push the others along: a, b, c
    // becomes c, b, a, with b where it was.
    EXPECT_EQ(FProject->GetUserDataTypes(), (QList<TUserDataType *>{c, b, a}));
    EXPECT_EQ(bar->tabText(0), QStringLiteral("c"));
    FDataTypes->FormDeactivate();
    // Ids follow the new tab order once the window is left: c gets 6, b gets 7 and a gets 8.
    EXPECT_EQ(TypeId("c"), 6);
    EXPECT_EQ(TypeId("a"), 8);
}
