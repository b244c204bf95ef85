#include "support/FlowchartFixture.h"

#include "codegen/CodeLines.h"
#include "codegen/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "flowchart/MemoEx.h"
#include "flowchart/Text_Block.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/MemoEditor_Form.h"

#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <ostream>

namespace {

// Memos whose text is kept out of the document while they are off screen: what they save,
// generate, show and edit.
class MemoTest : public FlowchartFixture
{
protected:
    TTextBlock *NewTextBlock() { return InsertAs<TTextBlock>(FMain->Branch, blText); }
    // The memo's options and text as a block element.
    static QString Saved(TBlock *ABlock)
    {
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("block"));
        document.appendChild(element);
        ABlock->SaveInXML(element);
        return document.toString();
    }
    static QStringList Generated(TBlock *ABlock)
    {
        TOutputLines lines;
        ABlock->GenerateCode(lines, GInfra->TemplateLang()->Name(), 1);
        QStringList texts;
        for (const TOutputLine &line : lines)
            texts << line.Text;
        return texts;
    }
    void ShowMainWindow()
    {
        GetMainForm()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(GetMainForm()));
    }
};

struct TTextCase
{
    const char *Name;
    QString Text;
};

void PrintTo(const TTextCase &ACase, std::ostream *AStream)
{
    *AStream << ACase.Name;
}

class MemoTextTest : public MemoTest, public ::testing::WithParamInterface<TTextCase>
{
};

TEST_P(MemoTextTest, ATextKeptAsideSavesAndGeneratesAsTheFilledDocument)
{
    TTextBlock *block = NewTextBlock();
    TMemoEx *memo = block->Memo();
    memo->SetText(GetParam().Text);
    ASSERT_TRUE(memo->HasPendingText());
    EXPECT_EQ(memo->Text(), GetParam().Text);
    const QString saved = Saved(block);
    const QStringList generated = Generated(block);
    memo->FillDocument();
    EXPECT_FALSE(memo->HasPendingText());
    EXPECT_EQ(memo->Text(), GetParam().Text);
    EXPECT_EQ(Saved(block), saved);
    EXPECT_EQ(Generated(block), generated);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemoTextTest,
    ::testing::Values(TTextCase{"Empty", QString()}, TTextCase{"OneLine", QStringLiteral("a note")},
                      TTextCase{"Lines", QStringLiteral("one\ntwo\nthree")},
                      TTextCase{"TrailingBreaks", QStringLiteral("one\n\n")},
                      TTextCase{"LongLine", QString(200000, QLatin1Char('x'))}),
    [](const ::testing::TestParamInfo<TTextCase> &AInfo) { return std::string(AInfo.param.Name); });

TEST_F(MemoTest, ShowingFillsTheDocumentWithoutAChangeAndAtTheStoredScroll)
{
    TTextBlock *block = NewTextBlock();
    TMemoEx *memo = block->Memo();
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("line %1").arg(i);
    memo->SetText(lines.join(QLatin1Char('\n')));
    memo->SetScrollPos(QPoint(0, 7));
    // Saved while aside: the position is not lost to the empty document's scroll range.
    EXPECT_TRUE(Saved(block).contains(QStringLiteral("mem_vscroll_pos=\"7\"")));
    FProject->SetNotChanged();
    ShowMainWindow();
    EXPECT_FALSE(memo->HasPendingText());
    EXPECT_FALSE(FProject->IsChanged());
    EXPECT_EQ(memo->verticalScrollBar()->value(), 7);
    EXPECT_EQ(memo->QPlainTextEdit::document()->blockCount(), 40);
}

TEST_F(MemoTest, AFilledMemoEditsAndUndoesBackToTheReadText)
{
    TTextBlock *block = NewTextBlock();
    TMemoEx *memo = block->Memo();
    memo->SetText(QStringLiteral("read"));
    ShowMainWindow();
    memo->setFocus();
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::End);
    memo->setTextCursor(cursor);
    QTest::keyClicks(memo, QStringLiteral(" typed"));
    EXPECT_EQ(memo->Text(), QStringLiteral("read typed"));
    EXPECT_TRUE(FProject->IsChanged());
    while (memo->QPlainTextEdit::document()->isUndoAvailable())
        memo->undo();
    // Filling the document is no step the user can undo.
    EXPECT_EQ(memo->Text(), QStringLiteral("read"));
}

TEST_F(MemoTest, EveryWayIntoTheDocumentSeesTheTextKeptAside)
{
    TMemoEx *memo = NewTextBlock()->Memo();
    const QString text = QStringLiteral("first\nsecond");
    memo->SetText(text);
    EXPECT_EQ(memo->toPlainText(), text);
    EXPECT_EQ(memo->document()->findBlockByNumber(1).text(), QStringLiteral("second"));

    memo->SetText(text);
    memo->selectAll();
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("first\u2029second"));

    memo->SetText(text);
    memo->appendPlainText(QStringLiteral("third"));
    EXPECT_EQ(memo->Text(), QStringLiteral("first\nsecond\nthird"));

    // The edit's own slot replaces the text kept aside rather than leaving it to come back.
    memo->SetText(text);
    static_cast<QPlainTextEdit *>(memo)->setPlainText(QStringLiteral("other"));
    EXPECT_FALSE(memo->HasPendingText());
    EXPECT_EQ(memo->Text(), QStringLiteral("other"));
}

TEST_F(MemoTest, FormatChangesKeepTheTextAside)
{
    TMemoEx *memo = NewTextBlock()->Memo();
    memo->SetText(QStringLiteral("kept"));
    memo->SetAlignment(Qt::AlignRight);
    memo->SetWordWrap(false);
    QFont bigger = memo->font();
    bigger.setPointSize(bigger.pointSize() + 4);
    memo->setFont(bigger);
    EXPECT_TRUE(memo->HasPendingText());
    memo->FillDocument();
    EXPECT_EQ(memo->Text(), QStringLiteral("kept"));
    EXPECT_EQ(memo->document()->defaultTextOption().alignment(), Qt::AlignRight);
}

TEST_F(MemoTest, ACopyTakesTheTextAndScrollKeptAside)
{
    TTextBlock *source = NewTextBlock();
    source->Memo()->SetText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj"));
    source->Memo()->SetScrollPos(QPoint(0, 4));
    TTextBlock *copy = NewTextBlock();
    copy->CloneFrom(source);
    EXPECT_EQ(copy->Memo()->Text(), source->Memo()->Text());
    EXPECT_EQ(copy->Memo()->ScrollPos(), QPoint(0, 4));
    EXPECT_TRUE(source->Memo()->HasPendingText());
}

TEST_F(MemoTest, APictureOfAHiddenMemoShowsItsText)
{
    TTextBlock *aside = NewTextBlock();
    TTextBlock *filled = NewTextBlock();
    for (TTextBlock *block : {aside, filled})
        block->Memo()->SetText(QStringLiteral("painted text"));
    filled->Memo()->FillDocument();
    QImage asidePicture(aside->size(), QImage::Format_ARGB32);
    QImage filledPicture(filled->size(), QImage::Format_ARGB32);
    asidePicture.fill(Qt::white);
    filledPicture.fill(Qt::white);
    aside->ExportToGraphic(asidePicture);
    filled->ExportToGraphic(filledPicture);
    EXPECT_FALSE(aside->Memo()->HasPendingText());
    EXPECT_EQ(asidePicture, filledPicture);
}

TEST_F(MemoTest, TheMemoEditorEditsATextKeptAside)
{
    TMemoEx *memo = NewTextBlock()->Memo();
    memo->SetText(QStringLiteral("before"));
    TMemoEditorForm *editor = GetMemoEditorForm();
    editor->Execute(memo);
    EXPECT_EQ(editor->memEditor->toPlainText(), QStringLiteral("before"));
    editor->memEditor->setPlainText(QStringLiteral("after"));
    editor->Accept();
    EXPECT_EQ(memo->Text(), QStringLiteral("after"));
}

TEST(MemoTextRules, LongestUnspacedRunCountsBetweenSpaces)
{
    const struct
    {
        QString Text;
        qsizetype Run;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("   "), 0},
        {QStringLiteral("a bb ccc"), 3},
        {QStringLiteral("abcd\nab"), 4},
        {QStringLiteral("ab\tabc "), 3},
        {QString(50, QLatin1Char('x')), 50},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(LongestUnspacedRun(entry.Text), entry.Run) << entry.Text.toStdString();
}

// A long run without a space is broken anywhere in either mode; laid out at word boundaries it
// costs the square of its length, so such a text is wrapped anywhere.
TEST_F(MemoTest, AVeryLongUnspacedRunIsWrappedAnywhere)
{
    TMemoEx *memo = NewTextBlock()->Memo();
    const QString longRun = QStringLiteral("words before ") + QString(20000, QLatin1Char('x'));
    memo->SetText(longRun);
    // The editor window opens on the text still kept aside.
    TMemoEditorForm *editor = GetMemoEditorForm();
    editor->Execute(memo);
    EXPECT_EQ(editor->memEditor->wordWrapMode(), QTextOption::WrapAnywhere);
    editor->Cancel();
    EXPECT_EQ(memo->wordWrapMode(), QTextOption::WrapAnywhere);
    EXPECT_TRUE(memo->WordWrap());
    EXPECT_EQ(memo->Text(), longRun);
    ShowMainWindow();
    memo->SetText(QStringLiteral("ordinary words"));
    EXPECT_EQ(memo->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QGuiApplication::clipboard()->setText(QString(20000, QLatin1Char('y')));
    memo->paste();
    EXPECT_EQ(memo->wordWrapMode(), QTextOption::WrapAnywhere);
    EXPECT_EQ(memo->Text().size(), 14 + 20000);
}

} // namespace
