/*
 * Exercises user functions, each made of a header tab in the function window and a body block on a
 * flowchart page. The two sides follow each other: the header's controls hide or move the body,
 * and a body moved directly updates the header. An invalid or repeated name, or a bad parameter,
 * turns the header red, and lookups by name then pass over the function. Removal only deactivates
 * a function and puts it in the undo slot, which data types share; SetActive(true) brings it back.
 * Derived fixtures change the language to alter the name rules or to supply description templates.
 */
#include "ProjectFixture.h"

#include "support/ScriptedDialogService.h"

#include "lang/LangDefinition.h"
#include "flowchart/Base_Block.h"
#include "flowchart/BlockFactory.h"
#include "flowchart/BlockTabSheet.h"
#include "flowchart/Comment.h"
#include "flowchart/Main_Block.h"
#include "ui/DataTypes_Form.h"
#include "project/DeclareList.h"
#include "ui/Functions_Form.h"
#include "project/Project.h"
#include "project/UserDataType.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class UserFunctionTest : public ProjectFixture
{
protected:
    // New rows go to the end, so the last parameter is the one just added. AType has to be on
    // offer already: for an unknown name findText returns -1 and the selection is cleared without
    // an error.
    TParameter *AddParameter(TUserFunction *AFunction, const QString &AName, const QString &AType)
    {
        TUserFunctionHeader *header = AFunction->Header();
        Click(header->btnAddElement);
        TParameter *parameter = header->GetParameters().last();
        TypeInto(parameter->edtName, AName);
        parameter->cbType->setCurrentIndex(parameter->cbType->findText(AType));
        return parameter;
    }

    // The names come in row order, which is how the tests see the effect of a drag or a removal.
    static QStringList ParameterNames(TUserFunction *AFunction)
    {
        QStringList result;
        for (TParameter *parameter : AFunction->Header()->GetParameters())
            result.append(parameter->Name());
        return result;
    }

    // The index is asked from the header on each call, since a tab's position can change when tabs
    // come, go or move.
    QColor TabColor(TUserFunction *AFunction) const
    {
        return FFunctions->pgcTabs->tabBar()->tabTextColor(AFunction->Header()->TabIndex());
    }
};

TEST_F(UserFunctionTest, AddPutsABodyOnThePageAndARedTabInTheWindow)
{
    FFunctions->miAdd->trigger();
    // A project has one entry in this list from the start. The new function is placed ahead of it,
    // so the count is two and first() gives the added one.
    ASSERT_EQ(FProject->GetUserFunctions().size(), 2);
    TUserFunction *function = FProject->GetUserFunctions().first();
    TUserFunctionHeader *header = function->Header();
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(FFunctions->isVisible());
    // The window was on screen when the tab joined it: its controls show all the same.
    EXPECT_TRUE(header->edtName->isVisible());
    EXPECT_TRUE(header->LocalVars()->edtName->isVisible());
    EXPECT_EQ(FFunctions->CurrentTab(), header);
    EXPECT_EQ(function->Body()->Page(), FPage);
    EXPECT_EQ(function->Body()->UserFunction, function);
    // isVisibleTo tells whether the body would show if the page did, so the result doesn't depend
    // on the page being on screen.
    EXPECT_TRUE(function->Body()->isVisibleTo(FPage));
    EXPECT_EQ(header->cbBodyPage->currentText(), FPage->Caption());
    // The name is still empty, which is no valid identifier, so a new tab begins red.
    EXPECT_TRUE(header->IsRed());
    EXPECT_EQ(TabColor(function), QColor(Qt::red));
    EXPECT_EQ(header->edtName->toolTip(), QStringLiteral("Incorrect identifier"));
    EXPECT_TRUE(FProject->IsChanged());
    EXPECT_EQ(header->LocalVars()->title(), QStringLiteral("Local Variables"));
    EXPECT_EQ(header->LocalVars()->sgList->columnCount(), 4);
    // -1 means that a local list has no column for external variables.
    EXPECT_EQ(header->LocalVars()->ExternalCol(), -1);

    TypeInto(header->edtName, QStringLiteral("area"));
    EXPECT_FALSE(header->IsRed());
    EXPECT_EQ(FFunctions->pgcTabs->tabText(header->TabIndex()), QStringLiteral("area"));
    EXPECT_EQ(header->edtName->toolTip(), QStringLiteral("Identifier valid"));
    // The lookup trims spaces and ignores case. An empty name finds nothing.
    EXPECT_EQ(FProject->GetUserFunction(QStringLiteral(" AREA ")), function);
    EXPECT_EQ(FProject->GetUserFunction(QString()), nullptr);
}

TEST_F(UserFunctionTest, ReturnTypeStartsWithNoneAndEnablesTheArrayBox)
{
    TUserFunctionHeader *header = AddFunction(QStringLiteral("f"))->Header();
    // Entry 0 stands for no return type and pushes the real types down by one, so integer is at 1
    // here but at 0 in the variable list.
    EXPECT_EQ(header->cbType->itemText(0), QStringLiteral("none"));
    EXPECT_EQ(header->cbType->itemText(1), QStringLiteral("integer"));
    EXPECT_FALSE(header->HasReturnType());
    EXPECT_FALSE(header->chkArrayType->isEnabled());

    header->cbType->setCurrentIndex(header->cbType->findText(QStringLiteral("real")));
    EXPECT_EQ(header->ReturnType(), QStringLiteral("real"));
    EXPECT_TRUE(header->chkArrayType->isEnabled());
    Click(header->chkArrayType);
    header->cbType->setCurrentIndex(0);
    EXPECT_FALSE(header->chkArrayType->isEnabled());
    // Going back to none disables the box but keeps its tick, so the tick alone doesn't say that
    // the function returns an array. ReturnType has to be looked at first.
    EXPECT_TRUE(header->chkArrayType->isChecked());
    EXPECT_TRUE(header->ReturnType().isEmpty());
}

TEST_F(UserFunctionTest, FunctionNamesAreCheckedAgainstTheLanguageAndEachOther)
{
    TUserFunctionHeader *header = AddFunction(QString())->Header();
    // A word reserved by the language and a name that starts with a digit get the general hint,
    // while a native function gets its own. The name cos passes, as only functions the language
    // definition knows count as native.
    const std::pair<const char *, QString> cases[] = {
        {"begin", QStringLiteral("Incorrect identifier")},
        {"2f", QStringLiteral("Incorrect identifier")},
        {"sin", QStringLiteral("Function \"sin\" is already defined as native function")},
        {"cos", QStringLiteral("Identifier valid")},
    };
    for (const auto &[name, hint] : cases) {
        TypeInto(header->edtName, QString::fromLatin1(name));
        EXPECT_EQ(header->edtName->toolTip(), hint) << name;
        // Colour and hint must agree: the tab is red for each hint but the one for a valid name.
        EXPECT_EQ(header->IsRed(), hint != QLatin1String("Identifier valid")) << name;
    }
}

TEST_F(UserFunctionTest, ASecondFunctionOfTheSameNameIsFlaggedUntilTheFirstGoes)
{
    TUserFunction *first = AddFunction(QStringLiteral("calc"));
    TUserFunction *second = AddFunction(QStringLiteral("CALC"));
    // Case is ignored, so CALC repeats calc. Only the later function is flagged; the earlier one
    // stays valid and is the one that the lookup finds.
    EXPECT_FALSE(first->Header()->IsRed());
    EXPECT_TRUE(second->Header()->IsRed());
    EXPECT_EQ(second->Header()->edtName->toolTip(), QStringLiteral("Duplicated identifier"));
    EXPECT_EQ(FProject->GetUserFunction(QStringLiteral("calc")), first);
    EXPECT_EQ(FProject->CountErrWarn().ErrorCount, 1);

    // Removing acts on the current tab, so the first function's tab is selected beforehand.
    FFunctions->SetCurrentTab(first->Header());
    FFunctions->miRemove->trigger();
    // The removal alone clears the second function's error; its name isn't typed again.
    EXPECT_FALSE(second->Header()->IsRed());
    EXPECT_EQ(FProject->GetUserFunction(QStringLiteral("calc")), second);
    EXPECT_EQ(FProject->CountErrWarn().ErrorCount, 0);
}

// Runs with overloading allowed, which lifts both name checks: the one against native functions
// and the one between user functions.
class OverloadingFunctionTest : public UserFunctionTest
{
protected:
    void ConfigureLanguage(TLangDefinition &ALang) override
    {
        ALang.AllowUserFunctionOverload = true;
    }
};

TEST_F(OverloadingFunctionTest, NativeAndRepeatedNamesAreValid)
{
    TUserFunction *first = AddFunction(QStringLiteral("sin"));
    TUserFunction *second = AddFunction(QStringLiteral("sin"));
    EXPECT_FALSE(first->Header()->IsRed());
    EXPECT_FALSE(second->Header()->IsRed());
}

// Runs with shadowing allowed, which lifts only the check against native functions.
class ShadowingFunctionTest : public UserFunctionTest
{
protected:
    void ConfigureLanguage(TLangDefinition &ALang) override
    {
        ALang.UserFunctionsShadowNatives = true;
    }
};

// A function named like a native one hides it; two functions of one name still clash.
TEST_F(ShadowingFunctionTest, ANativeNameIsValidButARepeatedNameIsNot)
{
    TUserFunction *first = AddFunction(QStringLiteral("sin"));
    EXPECT_FALSE(first->Header()->IsRed());
    EXPECT_EQ(first->Header()->edtName->toolTip(), QStringLiteral("Identifier valid"));
    TUserFunction *second = AddFunction(QStringLiteral("SIN"));
    // The repeat is found although the case differs, so allowing native names leaves the
    // comparison between user functions as strict as before.
    EXPECT_TRUE(second->Header()->IsRed());
    EXPECT_EQ(second->Header()->edtName->toolTip(), QStringLiteral("Duplicated identifier"));
}

TEST_F(UserFunctionTest, ParametersAreRowsInTheirOrder)
{
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TUserFunctionHeader *header = function->Header();
    EXPECT_EQ(header->btnAddElement->text(), QStringLiteral("Add Parameter"));
    // The pointers to a and c are kept because the rows are later moved, and a position would then
    // no longer name the same parameter.
    TParameter *a = AddParameter(function, QStringLiteral("a"), QStringLiteral("integer"));
    AddParameter(function, QStringLiteral("b"), QStringLiteral("real"));
    TParameter *c = AddParameter(function, QStringLiteral("c"), QStringLiteral("string"));
    Click(c->chkReference);
    Click(a->chkTable);
    TypeInto(c->edtDefault, QStringLiteral("'x'"));

    EXPECT_EQ(header->ParameterCount(), 3);
    EXPECT_EQ(ParameterNames(function), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(header->GetParameters().last()->cbType->currentText(), QStringLiteral("string"));
    EXPECT_TRUE(c->chkReference->isChecked());
    EXPECT_TRUE(a->chkTable->isChecked());
    EXPECT_EQ(a->toolTip(),
              QStringLiteral("You can reorder parameters by dragging them with the mouse"));
    EXPECT_FALSE(header->IsRed());

    // Dragging the third row onto the first swaps them.
    Activate(FFunctions);
    // The drop point below is computed from the geometry of the rows. Running the layout now gives
    // them their final places; otherwise it could wait for a later event and the target might
    // still be out of date.
    header->sbxElements->widget()->layout()->activate();
    // The row is grabbed near its top right corner, 3 pixels in and 2 down. Both points are
    // relative to c, so the centre of row a is converted from the shared parent's coordinates into
    // those of c.
    Drag(c, QPoint(c->width() - 3, 2), c->mapFrom(c->parentWidget(), a->geometry().center()));
    EXPECT_EQ(ParameterNames(function), (QStringList{"c", "b", "a"}));

    // A repeated or malformed parameter name turns the tab red.
    TypeInto(header->GetParameters()[1]->edtName, QStringLiteral("a"));
    // After the swap the rows were c, b, a. Renaming the middle one makes them c, a, a, so the
    // error comes from the former b.
    EXPECT_TRUE(header->IsRed());
    EXPECT_EQ(header->GetParameters()[1]->edtName->toolTip(),
              QStringLiteral("Duplicated identifier"));
    // One bad parameter is enough to hide the whole function from lookups, although its own name
    // is valid.
    EXPECT_EQ(FProject->GetUserFunction(QStringLiteral("f")), nullptr);

    // Removing a row takes it out of the parameters.
    Click(header->GetParameters()[1]->btnRemove);
    EXPECT_EQ(ParameterNames(function), (QStringList{"c", "a"}));
    // With the repeated row gone, c and a are unique again and the tab recovers by itself.
    EXPECT_FALSE(header->IsRed());
}

TEST_F(UserFunctionTest, AnEmptyParameterNameIsFlaggedWhenItsFieldIsLeft)
{
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TUserFunctionHeader *header = function->Header();
    // Keyboard focus needs an active window. Without this step the new row's name edit couldn't
    // take it, and the check on leaving the edit would have nothing to leave.
    Activate(FFunctions);
    Click(header->btnAddElement);
    TParameter *parameter = header->GetParameters().first();
    ASSERT_TRUE(parameter->edtName->hasFocus());
    // A new row has an empty name, but that isn't reported while the user is still in the edit.
    EXPECT_FALSE(header->IsRed());

    // Any other control would do; what matters is that the focus leaves the name edit, which sets
    // off the check.
    header->edtLibrary->setFocus();
    EXPECT_TRUE(header->IsRed());
    EXPECT_EQ(parameter->edtName->toolTip(), QStringLiteral("Incorrect identifier"));
}

TEST_F(UserFunctionTest, RemovingAFunctionHidesItUntilUndone)
{
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TMainBlock *body = function->Body();
    FFunctions->miRemove->trigger();

    EXPECT_FALSE(function->Active());
    EXPECT_FALSE(function->Header()->Active());
    // The tab is hidden and not taken out, so the header still has a valid index to ask about.
    EXPECT_FALSE(FFunctions->pgcTabs->isTabVisible(function->Header()->TabIndex()));
    EXPECT_FALSE(body->isVisibleTo(FPage));
    EXPECT_EQ(TBlock::UndoObject(), function);
    EXPECT_EQ(FProject->GetUserFunction(QStringLiteral("f")), nullptr);
    // An inactive function reports an empty name, so it can't be found and its name is free for
    // another function.
    EXPECT_TRUE(function->GetName().isEmpty());

    // Undo puts it back.
    function->SetActive(true);
    // The slot is emptied only after the function is active again, and the checks below show that
    // it survives this.
    TBlock::SetUndoObject(nullptr);
    EXPECT_TRUE(function->Header()->Active());
    EXPECT_TRUE(FFunctions->pgcTabs->isTabVisible(function->Header()->TabIndex()));
    EXPECT_TRUE(body->isVisibleTo(FPage));
    EXPECT_EQ(FProject->GetUserFunction(QStringLiteral("f")), function);
}

TEST_F(UserFunctionTest, OnlyTheLastRemovalCanBeUndone)
{
    // A QPointer turns null when its object is destroyed. That lets the test see that the function
    // was really deleted and not just hidden.
    QPointer<TUserFunction> function = AddFunction(QStringLiteral("f"));
    FFunctions->miRemove->trigger();
    TUserDataType *dataType = AddDataType(QStringLiteral("t"), dtRecord);
    FDataTypes->miRemove->trigger();

    EXPECT_TRUE(function.isNull());
    // There is one slot for functions and data types together. Putting the data type in it
    // destroys the function that was waiting there, so a pointer to a removed function is good
    // only until the next removal.
    EXPECT_EQ(TBlock::UndoObject(), dataType);
    // Only the entry that the project began with is left.
    EXPECT_EQ(FProject->GetUserFunctions().size(), 1);
}

TEST_F(UserFunctionTest, TheVisibleBoxShowsAndHidesTheBody)
{
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TUserFunctionHeader *header = function->Header();
    Click(header->chkBodyVisible);
    EXPECT_FALSE(function->Body()->isVisibleTo(FPage));
    // While the body is hidden its page can't be chosen in the header either.
    EXPECT_FALSE(header->cbBodyPage->isEnabled());
    // Undoing a removal keeps a hidden body hidden.
    FFunctions->miRemove->trigger();
    function->SetActive(true);
    // The box is still unticked, and restoring the function respects that. The body appears only
    // with the click below.
    EXPECT_FALSE(function->Body()->isVisibleTo(FPage));
    Click(header->chkBodyVisible);
    EXPECT_TRUE(function->Body()->isVisibleTo(FPage));
}

TEST_F(UserFunctionTest, BlocksOfAHiddenBodyCannotTakeTheFocus)
{
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TMainBlock *body = function->Body();
    TBlock *instr = TBlockFactory::Create(body->Branch, blInstr);
    // With nullptr there is no block to follow, so instr goes to the start of the branch. The loop
    // is then placed right after it.
    body->Branch->InsertAfter(instr, nullptr);
    TBlock *loop = TBlockFactory::Create(body->Branch, blWhile);
    body->Branch->InsertAfter(loop, instr);
    body->ResizeWithDrawLock();
    EXPECT_TRUE(instr->CanBeFocused());
    EXPECT_TRUE(loop->CanBeFocused());
    qobject_cast<TGroupBlock *>(loop)->ExpandFold(true);
    // Folding alone takes the focus away from the loop, even though the body is in view.
    EXPECT_FALSE(loop->CanBeFocused()) << "folded";
    Click(function->Header()->chkBodyVisible);
    EXPECT_FALSE(instr->CanBeFocused());
    EXPECT_FALSE(body->CanBeFocused());
    Click(function->Header()->chkBodyVisible);
    // The loop is still folded at this point, so only instr can show that the focus came back with
    // the body.
    EXPECT_TRUE(instr->CanBeFocused());
}

TEST_F(UserFunctionTest, ABodyMovedToAnotherPageShowsItInTheHeader)
{
    // No page has this caption yet; passing true has it created.
    TBlockTabSheet *other = FProject->GetPage(QStringLiteral("second"), true);
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    // The move bypasses the header, so the page box has to pick up the change from the body.
    function->Body()->SetPage(other);
    EXPECT_EQ(function->Header()->cbBodyPage->currentText(), QStringLiteral("second"));
    function->Body()->SetPage(FPage);
    EXPECT_EQ(function->Header()->cbBodyPage->currentText(), FPage->Caption());
}

TEST_F(UserFunctionTest, ChoosingAnotherPageMovesTheBody)
{
    TBlockTabSheet *other = FProject->GetPage(QStringLiteral("second"), true);
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TUserFunctionHeader *header = function->Header();
    // The list is opened and closed as a user would do before choosing, and only then is the page
    // looked up in it.
    header->cbBodyPage->showPopup();
    header->cbBodyPage->hidePopup();
    const int index = header->cbBodyPage->findText(QStringLiteral("second"));
    ASSERT_GE(index, 0);
    header->cbBodyPage->setCurrentIndex(index);
    // Qt emits activated only when the user picks an entry, not for setCurrentIndex, so the signal
    // is sent by hand to complete the choice.
    emit header->cbBodyPage->activated(index);
    EXPECT_EQ(function->Body()->Page(), other);

    other->SetCaption(QStringLiteral("renamed"));
    // This call carries the page's new caption into the page boxes of the headers.
    FProject->UpdateHeadersBody(other);
    EXPECT_EQ(header->cbBodyPage->currentText(), QStringLiteral("renamed"));
}

TEST_F(UserFunctionTest, AHiddenBodyKeepsAndSavesItsComments)
{
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TMainBlock *body = function->Body();
    // Nothing links the comment to the body but its place, 10 pixels right and 5 down from the
    // body's corner. It isn't deleted here, since its parent widget owns it.
    auto *comment = new TComment(FPage, body->x() + 10, body->y() + 5, 60, 30);
    comment->SetText(QStringLiteral("about f"));
    Click(function->Header()->chkBodyVisible);
    EXPECT_TRUE(comment->isHidden());
    // Hiding the body pins the comment to it. Showing the body again releases the pin, which is
    // why PinControl is null further down.
    EXPECT_EQ(comment->PinControl(), body);

    const QString path = TempPath("hidden.xml");
    // The export runs while the body is hidden, so the file must also hold comments that are
    // pinned and out of sight.
    ASSERT_EQ(FProject->ExportToXMLFile(path), errNone);
    EXPECT_TRUE(ReadTextFile(path).contains(QStringLiteral("about f")));

    Click(function->Header()->chkBodyVisible);
    EXPECT_FALSE(comment->isHidden());
    EXPECT_EQ(comment->PinControl(), nullptr);
    // The place is measured from the body, so the comment must return to the same offset it had
    // before it was hidden.
    EXPECT_EQ(comment->pos(), body->pos() + QPoint(10, 5));
}

TEST_F(UserFunctionTest, UndoingARemovalShowsTheBodysComments)
{
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TMainBlock *body = function->Body();
    auto *comment = new TComment(FPage, body->x() + 10, body->y() + 5, 60, 30);
    FFunctions->miRemove->trigger();
    // Removing the function hides the comments along with the body, just as unticking the visible
    // box does, and restoring it brings them back.
    EXPECT_TRUE(comment->isHidden());
    function->SetActive(true);
    TBlock::SetUndoObject(nullptr);
    EXPECT_FALSE(comment->isHidden());
    EXPECT_EQ(comment->pos(), body->pos() + QPoint(10, 5));
}

TEST_F(UserFunctionTest, ABodyMovedToAnotherPageTakesItsComments)
{
    TBlockTabSheet *other = FProject->GetPage(QStringLiteral("second"), true);
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TMainBlock *body = function->Body();
    auto *comment = new TComment(FPage, body->x() + 10, body->y() + 5, 60, 30);
    // This one lies on the body as well and is visible at first. It is checked only after the
    // second move, when the body is hidden.
    auto *hiddenBodyComment = new TComment(FPage, body->x() + 20, body->y() + 40, 60, 30);
    body->SetPage(other);
    EXPECT_EQ(comment->Page(), other);
    EXPECT_EQ(comment->parentWidget(), other->Box->Canvas());
    EXPECT_FALSE(comment->isHidden());
    // The offset is taken from where the body is after the move, so it has to hold even if the
    // body lands in a different spot.
    EXPECT_EQ(comment->pos(), body->pos() + QPoint(10, 5));

    // A hidden body carries its pinned comments along and keeps them hidden.
    Click(function->Header()->chkBodyVisible);
    body->SetPage(FPage);
    EXPECT_TRUE(body->isHidden());
    // The page changes at once, even for a hidden comment. Parent and position are compared only
    // after the body is shown again.
    EXPECT_EQ(hiddenBodyComment->Page(), FPage);
    EXPECT_TRUE(hiddenBodyComment->isHidden());
    Click(function->Header()->chkBodyVisible);
    EXPECT_FALSE(hiddenBodyComment->isHidden());
    EXPECT_EQ(hiddenBodyComment->parentWidget(), FPage->Box->Canvas());
    EXPECT_EQ(hiddenBodyComment->pos(), body->pos() + QPoint(20, 40));
}

TEST_F(UserFunctionTest, DescriptionLinesGoIntoTheCodeWhenAsked)
{
    TUserFunctionHeader *header = AddFunction(QStringLiteral("f"))->Header();
    header->memDesc->setPlainText(QStringLiteral("first\nsecond\n"));
    QStringList lines;
    header->GenerateDescription(lines);
    // Without the tick the call leaves the list untouched, so the description stays out of the
    // code.
    EXPECT_TRUE(lines.isEmpty());
    Click(header->chkInclDescCode);
    header->GenerateDescription(lines);
    // The text ends with a line break, and the empty line after it is kept as a third entry.
    EXPECT_EQ(lines, (QStringList{"first", "second", ""}));
}

TEST_F(UserFunctionTest, LibrariesAreListedOnceInTabOrder)
{
    TUserFunction *f = AddFunction(QStringLiteral("f"));
    TUserFunction *g = AddFunction(QStringLiteral("g"));
    TUserFunction *h = AddFunction(QStringLiteral("h"));
    TypeInto(f->Header()->edtLibrary, QStringLiteral("maths"));
    // This repeats the library of f in another case, so it adds no entry and the first spelling
    // stays.
    TypeInto(g->Header()->edtLibrary, QStringLiteral("MATHS"));
    TypeInto(h->Header()->edtLibrary, QStringLiteral("io"));
    TUserDataType *type = AddDataType(QStringLiteral("t"), dtRecord);
    TypeInto(type->edtLibrary, QStringLiteral("types"));

    QStringList names;
    for (const TLibraryEntry &entry : FProject->GetLibraryList())
        names.append(entry.Name);
    // The order goes by tab position across both windows. The function f and the data type are
    // each on a first tab and h is on the third, so types lands between maths and io.
    EXPECT_EQ(names, (QStringList{"maths", "types", "io"}));

    // A red tab names no library.
    TypeInto(h->Header()->edtName, QStringLiteral("end"));
    // The function h is red now, so io goes and maths and types are left. Once duplicates are
    // allowed, MATHS from g counts too, which makes three.
    EXPECT_EQ(FProject->GetLibraryList().size(), 2);
    Lang()->AllowDuplicatedLibs = true;
    EXPECT_EQ(FProject->GetLibraryList().size(), 3);
}

TEST_F(UserFunctionTest, LocalListsFollowDataTypeChanges)
{
    TUserFunction *function = AddFunction(QStringLiteral("f"));
    TParameter *parameter = AddParameter(function, QStringLiteral("p"), QStringLiteral("real"));
    AddDataType(QStringLiteral("point"), dtRecord);
    // The type exists already, but the boxes don't offer it until the data type window is left.
    EXPECT_EQ(function->Header()->cbType->findText(QStringLiteral("point")), -1);

    FDataTypes->FormDeactivate();
    TUserFunctionHeader *header = function->Header();
    EXPECT_GE(header->cbType->findText(QStringLiteral("point")), 0);
    EXPECT_GE(header->LocalVars()->cbType->findText(QStringLiteral("point")), 0);
    EXPECT_GE(parameter->cbType->findText(QStringLiteral("point")), 0);
    // Refilling the list must not disturb what was chosen, so the parameter still has real.
    EXPECT_EQ(parameter->cbType->currentText(), QStringLiteral("real"));
}

TEST_F(UserFunctionTest, AFunctionsFlowchartIsExportedAsTheFunction)
{
    TUserFunction *function = AddFunction(QStringLiteral("area"));
    AddParameter(function, QStringLiteral("r"), QStringLiteral("real"));
    TMainBlock *body = function->Body();
    EXPECT_EQ(body->GetExportFileName(), QStringLiteral("area"));
    // The main flowchart belongs to no named function, so it has no file name to suggest.
    EXPECT_EQ(FMain->GetExportFileName(), QString());

    const QString path = TempPath("area.xml");
    ASSERT_EQ(body->ExportToXMLFile(path), errNone);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(ReadTextFile(path)));
    // The function is the first child under the root, and its header and blocks sit inside it.
    const QDomElement routine = document.documentElement().firstChildElement();
    EXPECT_EQ(routine.tagName(), QStringLiteral("routine"));
    const QDomElement header = routine.firstChildElement(QStringLiteral("header"));
    EXPECT_EQ(header.attribute(QStringLiteral("name")), QStringLiteral("area"));
    // The parameter r is written as an arg element of the header.
    EXPECT_FALSE(header.firstChildElement(QStringLiteral("arg")).isNull());
    EXPECT_FALSE(routine.firstChildElement(QStringLiteral("block")).isNull());
}

// A language whose description hooks have their keys and templates.
class FunctionDescriptionTest : public UserFunctionTest
{
protected:
    // Placeholders are filled by number, so a template may use them in any order or leave some
    // out. In the parameter mask %s1 is the name, %s2 the type and %s4 the position, which gives
    // "Parameter 1: w (integer)". In the header template %s1 is the function's name, %s3 the
    // parameter lines and %s4 the return line.
    void ConfigureLanguage(TLangDefinition &ALang) override
    {
        ALang.ProcedureLabelKey = QStringLiteral("ProcedureLabelPascal");
        ALang.FunctionLabelKey = QStringLiteral("FunctionLabelPascal");
        ALang.ConstructorLabelKey = QStringLiteral("ConstructorLabelPascal");
        ALang.FunctionHeaderDescTemplate = QStringLiteral("%s1\n%s3\n%s4");
        ALang.FunctionHeaderDescParmMask = QStringLiteral("Parameter %s4: %s1 (%s2)");
        ALang.FunctionHeaderDescReturnMask = QStringLiteral("Returns: %s1");
        ALang.UserTypeDesc = QStringLiteral("%s1 (%s2)");
    }
};

TEST_F(FunctionDescriptionTest, FunctionsAndTypesAreDescribedByTheLanguage)
{
    TUserFunction *function = AddFunction(QStringLiteral("area"));
    TUserFunctionHeader *header = function->Header();
    AddParameter(function, QStringLiteral("w"), QStringLiteral("integer"));
    TParameter *heights = AddParameter(function, QStringLiteral("h"), QStringLiteral("real"));
    // The table tick shows up only in the full header, as real[ ] h. The generated description
    // gives the bare type.
    heights->chkTable->setChecked(true);
    header->cbType->setCurrentIndex(header->cbType->findText(QStringLiteral("real")));
    header->memDesc->setPlainText(QStringLiteral("Computes an area."));

    // Tree and body label: the short form; the function menu: the full one with the description.
    EXPECT_EQ(header->GetTreeNodeText(), QStringLiteral("function area(...): real;"));
    EXPECT_EQ(function->Body()->FunctionLabelText(), QStringLiteral("function area(...): real;"));
    // The description joins the body's label only when this box is ticked.
    Click(header->chkInclDescFlow);
    EXPECT_EQ(function->Body()->FunctionLabelText(),
              QStringLiteral("function area(...): real;\nComputes an area."));
    // A language may have no such hook, so it is tested before it is called.
    const auto &describe = GInfra->CurrentHook(&TLangHooks::GetUserFuncDesc);
    ASSERT_TRUE(describe);
    EXPECT_EQ(describe(header, true, true),
              QStringLiteral("function area(integer w, real[ ] h): real;\nComputes an area."));

    // The description generator, for a function and then for a procedure.
    Click(header->btnGenDesc);
    // The generated text replaces the sentence entered above and doesn't add to it.
    EXPECT_EQ(
        header->memDesc->toPlainText(),
        QStringLiteral("area\nParameter 1: w (integer)\nParameter 2: h (real)\nReturns: real"));
    header->cbType->setCurrentIndex(0);
    EXPECT_EQ(header->GetTreeNodeText(), QStringLiteral("procedure area(...);"));
    Click(header->btnGenDesc);
    // Without a return type the last line goes together with the line break before it, so the text
    // doesn't end in an empty line.
    EXPECT_EQ(header->memDesc->toPlainText(),
              QStringLiteral("area\nParameter 1: w (integer)\nParameter 2: h (real)"));

    TUserDataType *dataType = AddDataType(QStringLiteral("TRow"), dtArray);
    EXPECT_EQ(dataType->GetTreeNodeText(), QStringLiteral("TRow (Array)"));
}

TEST_F(UserFunctionTest, SelectorsOfferingTheSameTypesShareOneListThatFollowsTypeChanges)
{
    TUserFunction *f = AddFunction(QStringLiteral("f"));
    TUserFunction *g = AddFunction(QStringLiteral("g"));
    TParameter *p = AddParameter(f, QStringLiteral("p"), QStringLiteral("real"));
    TParameter *q = AddParameter(g, QStringLiteral("q"), QStringLiteral("real"));
    TUserDataType *type = AddDataType(QStringLiteral("point"), dtRecord);
    FDataTypes->FormDeactivate();

    // One list for the same offer; each selector keeps its own choice.
    EXPECT_EQ(p->cbType->model(), q->cbType->model());
    // The box for local variables offers the same types and so uses the same model. The box for
    // the return type isn't compared, as it has the extra entry none.
    EXPECT_EQ(g->Header()->LocalVars()->cbType->model(), p->cbType->model());
    q->cbType->setCurrentIndex(q->cbType->findText(QStringLiteral("point")));
    EXPECT_EQ(q->cbType->currentText(), QStringLiteral("point"));
    EXPECT_EQ(p->cbType->currentText(), QStringLiteral("real"));
    // A row added later joins the existing list and doesn't get its own. It chooses point, so it
    // is affected by the rename just as q is.
    TParameter *later = AddParameter(f, QStringLiteral("r"), QStringLiteral("point"));
    EXPECT_EQ(later->cbType->model(), p->cbType->model());

    // A renamed type is offered by its new name; a choice of the old name falls back to the
    // first entry, as the list no longer has it.
    TypeInto(type->edtName, QStringLiteral("spot"));
    FDataTypes->FormDeactivate();
    for (const TParameter *parameter : {p, q, later}) {
        EXPECT_EQ(parameter->cbType->findText(QStringLiteral("point")), -1);
        EXPECT_GE(parameter->cbType->findText(QStringLiteral("spot")), 0);
    }
    // Its type is still in the changed list, so this selector keeps its choice although q, on the
    // same model, loses its own.
    EXPECT_EQ(p->cbType->currentText(), QStringLiteral("real"));
    EXPECT_EQ(q->cbType->currentIndex(), 0);

    // A removed type is offered no more.
    FDataTypes->SetCurrentTab(type);
    FDataTypes->miRemove->trigger();
    FDataTypes->FormDeactivate();
    // The selector added last is checked too, so the list must still be shared and up to date
    // after the second change.
    for (const TParameter *parameter : {p, q, later})
        EXPECT_EQ(parameter->cbType->findText(QStringLiteral("spot")), -1);
    EXPECT_EQ(p->cbType->currentText(), QStringLiteral("real"));
}
