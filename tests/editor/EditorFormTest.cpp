#include "editor/EditorSupport.h"

#include "editor/CodeFolding.h"
#include "flowchart/Case_Block.h"
#include "flowchart/ForDo_Block.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/MultiInstr_Block.h"
#include "flowchart/Statement.h"
#include "services/Settings.h"

#include <QDomDocument>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

namespace {

// How a test reaches the edit that the user types into, and what it starts with.
struct TTypingCase
{
    const char *Name;
    TBlockType Kind;
    const char *Start;
    const char *Typed;
};

// The edit of a block that a case types into: the statement, the start of a for loop, the
// memo of a multi-line block, or the first value of a case block.
QWidget *EditOf(TBlock *ABlock, bool ACaseValue)
{
    if (auto *loop = qobject_cast<TForDoBlock *>(ABlock))
        return loop->edtStart;
    if (auto *multi = qobject_cast<TMultiLineBlock *>(ABlock))
        return multi->Memo();
    if (auto *caseBlock = qobject_cast<TCaseBlock *>(ABlock); caseBlock && ACaseValue)
        return caseBlock->GetBranch(2)->Statement;
    return ABlock->Statement();
}

void SetEditText(QWidget *AEdit, const QString &AText)
{
    if (auto *statement = qobject_cast<TStatement *>(AEdit))
        statement->setText(AText);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(AEdit))
        memo->setPlainText(AText);
    else if (auto *line = qobject_cast<QLineEdit *>(AEdit))
        line->setText(AText);
}

// Types AText at the end of an edit as the user would; a statement is typed into through the
// line edit that lies over it while it is edited.
void TypeAtEnd(QWidget *AEdit, const QString &AText)
{
    if (auto *statement = qobject_cast<TStatement *>(AEdit)) {
        statement->BeginEdit();
        AEdit = statement->Edit();
        ASSERT_NE(AEdit, nullptr);
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(AEdit))
        memo->moveCursor(QTextCursor::End);
    else if (auto *line = qobject_cast<QLineEdit *>(AEdit))
        line->end(false);
    QTest::keyClicks(AEdit, AText);
}

class EditorTypingTest : public EditorFixture,
                         public ::testing::WithParamInterface<std::tuple<const char *, TTypingCase>>
{
protected:
    QString Language() const override { return QString::fromLatin1(std::get<0>(GetParam())); }
};

TEST_P(EditorTypingTest, TypingRewritesExactlyTheRowOfTheBlock)
{
    const TTypingCase &testCase = std::get<1>(GetParam());
    const bool caseValue = QByteArray(testCase.Name) == "case value";
    TBlock *block = Insert(FMain->Branch, testCase.Kind);
    ASSERT_NE(block, nullptr);
    if (auto *caseBlock = qobject_cast<TCaseBlock *>(block)) {
        caseBlock->Statement()->setText(QStringLiteral("x"));
        caseBlock->InsertNewBranch(-1)->Statement->setText(QStringLiteral("1"));
    }
    if (auto *loop = qobject_cast<TForDoBlock *>(block)) {
        loop->edtVar->setText(QStringLiteral("i"));
        loop->edtStop->setText(QStringLiteral("9"));
    }
    QWidget *edit = EditOf(block, caseValue);
    ASSERT_NE(edit, nullptr);
    SetEditText(edit, QString::fromLatin1(testCase.Start));

    FEditor->ShowAndGenerate();
    const QStringList before = Rows();
    ASSERT_EQ(before, GeneratedRows());

    TypeAtEnd(edit, QString::fromLatin1(testCase.Typed));

    const QStringList after = Rows();
    // The editor holds what a fresh generation gives, and only the block's rows changed.
    EXPECT_EQ(after, GeneratedRows());
    ASSERT_EQ(after.size(), before.size());
    QList<int> changed;
    for (int row = 0; row < after.size(); ++row) {
        if (after[row] != before[row])
            changed << row;
    }
    ASSERT_EQ(changed.size(), 1) << before.join(QLatin1Char('\n')).toStdString() << "\n--\n"
                                 << after.join(QLatin1Char('\n')).toStdString();
    const TCodeRange range = FEditor->SelectCodeRange(block, false);
    EXPECT_GE(changed.first(), range.FirstRow);
    EXPECT_LE(changed.first(), range.LastRow);
    // Every row keeps its object through the rewrite.
    for (int row = 0; row < after.size(); ++row)
        EXPECT_EQ(FEditor->RowObjects()->Object(row), TInfra::GenerateProgram()[row].Obj) << row;
    // The caret follows the typing into the changed row.
    int line = 0;
    int index = 0;
    Text()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, changed.first()) << after.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(after[line].mid(index - 1, 1), QString::fromLatin1(testCase.Typed).right(1))
        << after[line].toStdString() << " at " << index;
}

const TTypingCase TypingCases[] = {
    {"instruction", blInstr, "x := 1", "0"},
    {"input", blInput, "x", "y"},
    {"output", blOutput, "x", "y"},
    {"function call", blFuncCall, "f(1)", "2"},
    {"while", blWhile, "x < 1", "0"},
    {"repeat", blRepeat, "x > 1", "0"},
    {"if", blIf, "x = 1", "0"},
    {"if else", blIfElse, "x = 1", "0"},
    {"for", blFor, "1", "0"},
    {"case expression", blCase, "x", "y"},
    {"case value", blCase, "1", "0"},
    {"multi-line", blMultiInstr, "x := 1", "0"},
};

INSTANTIATE_TEST_SUITE_P(
    Languages, EditorTypingTest,
    ::testing::Combine(::testing::Values("Pascal", "Python 3"), ::testing::ValuesIn(TypingCases)),
    [](const auto &AInfo) {
        QString name = QString::fromLatin1(std::get<0>(AInfo.param)) + QLatin1Char('_') +
                       QString::fromLatin1(std::get<1>(AInfo.param).Name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

class EditorFormTest : public EditorFixture
{
};

TEST_F(EditorFormTest, FramingABlockSelectsItsRowsAndRowsKeepObjectsThroughEdits)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    first->Statement()->setText(QStringLiteral("a := 1"));
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor, first);
    loop->edtVar->setText(QStringLiteral("i"));
    loop->edtStart->setText(QStringLiteral("1"));
    loop->edtStop->setText(QStringLiteral("3"));
    TBlock *inner = Insert(loop->Branch, blInstr);
    inner->Statement()->setText(QStringLiteral("b := i"));
    FEditor->ShowAndGenerate();

    inner->SetFrame(true);
    int lineFrom = -1, indexFrom = -1, lineTo = -1, indexTo = -1;
    Text()->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    EXPECT_EQ(lineFrom, RowOf(QStringLiteral("b := i")));
    EXPECT_EQ(lineTo, lineFrom);
    inner->SetFrame(false);

    // Lines typed into the text above a block move its object with it.
    const int row = RowOf(QStringLiteral("b := i"));
    Text()->insertAt(QStringLiteral("{ one }\n{ two }\n"), RowOf(QStringLiteral("a := 1")), 0);
    EXPECT_EQ(FEditor->RowObjects()->Object(row + 2), inner);
    EXPECT_EQ(FEditor->SelectCodeRange(inner, false).FirstRow, row + 2);
    // Deleting those lines brings it back.
    Text()->setSelection(RowOf(QStringLiteral("{ one }")), 0, RowOf(QStringLiteral("a := 1")), 0);
    Text()->removeSelectedText();
    EXPECT_EQ(FEditor->RowObjects()->Object(row), inner);
    // A line broken inside a row leaves the object with the row's start.
    Text()->insertAt(QStringLiteral("\n"), row, 2);
    EXPECT_EQ(FEditor->RowObjects()->Object(row), inner);
    EXPECT_EQ(FEditor->RowObjects()->Object(row + 1), nullptr);
    EXPECT_EQ(FEditor->RowObjects()->Count(), FEditor->RowCount());
}

TEST_F(EditorFormTest, FoldedRowsTextAndObjectsComeBackFromTheProjectFile)
{
    auto *loop = InsertAs<TForDoBlock>(FMain->Branch, blFor);
    loop->edtVar->setText(QStringLiteral("i"));
    loop->edtStart->setText(QStringLiteral("1"));
    loop->edtStop->setText(QStringLiteral("3"));
    TBlock *inner = Insert(loop->Branch, blInstr);
    inner->Statement()->setText(QStringLiteral("b := i"));
    FEditor->ShowAndGenerate();
    ASSERT_TRUE(FEditor->Folding()->Enabled());
    ASSERT_FALSE(FEditor->Folding()->Ranges().isEmpty());
    const int folded = FEditor->Folding()->Ranges().last().FirstRow;
    FEditor->Folding()->Collapse(folded);
    const QStringList rows = Rows();
    // The text differs from a fresh generation: the saved text wins on load.
    Text()->insertAt(QStringLiteral("{ mine }"), 0, 0);

    QDomDocument doc;
    QDomElement node = doc.createElement(QStringLiteral("project"));
    doc.appendChild(node);
    FEditor->ExportToXML(node);
    const QStringList saved = Rows();
    FEditor->ResetForm();
    FEditor->hide();
    ASSERT_EQ(FEditor->ImportFromXML(node, impAll), errNone);

    EXPECT_TRUE(FEditor->isVisible());
    EXPECT_EQ(Rows(), saved);
    EXPECT_NE(Rows(), rows);
    EXPECT_EQ(FEditor->Folding()->CollapsedRows(), QList<int>{folded});
    EXPECT_EQ(FEditor->RowObjects()->Object(RowOf(QStringLiteral("b := i"))), inner);
}

TEST_F(EditorFormTest, FindInProjectFromARowFocusesItsBlock)
{
    TBlock *first = Insert(FMain->Branch, blInstr);
    first->Statement()->setText(QStringLiteral("a := 1"));
    TBlock *second = Insert(FMain->Branch, blInstr, first);
    second->Statement()->setText(QStringLiteral("b := 22"));
    FEditor->ShowAndGenerate();
    const int row = RowOf(QStringLiteral("b := 22"));
    ASSERT_GE(row, 0);
    Text()->setCursorPosition(row, int(FEditor->RowText(row).indexOf(QLatin1String("22"))));
    const long at = Text()->positionFromLineIndex(row, 4);
    const QPoint pos(int(Text()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, at)),
                     int(Text()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, at)));
    QMenu *menu = FEditor->PrepareContextMenu(pos);
    ASSERT_NE(menu, nullptr);
    QAction *find = FEditor->Action(QStringLiteral("miFindProj"));
    ASSERT_TRUE(find->isEnabled());
    find->trigger();
    // The block's statement takes the focus of its window: it is being edited.
    EXPECT_TRUE(second->Statement()->IsEditing() ||
                second->Statement()->window()->focusWidget() == second->Statement());
}

TEST_F(EditorFormTest, SelectRowAndObjectOfRowServeOtherWindows)
{
    TBlock *block = Insert(FMain->Branch, blInstr);
    block->Statement()->setText(QStringLiteral("a := 1"));
    FEditor->ShowAndGenerate();
    const int row = RowOf(QStringLiteral("a := 1"));
    EXPECT_EQ(FEditor->ObjectOfRow(row), block);
    EXPECT_EQ(FEditor->ObjectOfRow(-1), nullptr);
    EXPECT_EQ(FEditor->ObjectOfRow(FEditor->RowCount()), nullptr);
    EXPECT_TRUE(FEditor->SelectRow(row));
    int line = -1;
    int index = -1;
    Text()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, row);
    EXPECT_FALSE(FEditor->SelectRow(FEditor->RowCount() + 3));
}

} // namespace
