/*
 * Drives the editor window through menu actions, dialogs, mouse clicks and keys, then checks the
 * rows, the selection, the files written and the commands started. The fixtures build on one
 * another: the first resets the scripted dialogs and shows the editor, a later one narrows PATH
 * and records process starts, and another replaces that recorder with a starter that runs the
 * compiler. Dialog answers are queued before the action that asks for them, and requests and
 * messages are read back afterwards. The process starter, the printer source and the environment
 * are shared by the whole process, so they are put back after use.
 */
#include "editor/EditorSupport.h"

#include "editor/Bookmarks.h"
#include "flowchart/Main_Block.h"
#include "editor/Find_Dialog.h"
#include "editor/MatchHighlighter.h"
#include "editor/GoTo_Form.h"
#include "flowchart/Statement.h"
#include "project/UserFunction.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"
#include "support/ScriptedDialogService.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <utility>

namespace {

// The editor shown with a text of its own (rows without objects unless a test gives them).
class EditorCommandsTest : public EditorFixture
{
protected:
    // The base SetUp comes first because FEditor is used right after it. The dialog service
    // outlives a test, so answers and messages left by an earlier one are dropped here.
    void SetUp() override
    {
        EditorFixture::SetUp();
        TScriptedDialogService::Current().Reset();
        FEditor->show();
    }
    void TearDown() override
    {
        // An empty function takes out the starter a derived fixture may have set. That one
        // captures the fixture itself and must not be called once the fixture is gone.
        TEditorForm::SetProcessStarter({});
        EditorFixture::TearDown();
    }
    // Replaces the whole text. All rows share the one AObject, which lets a test check that an
    // edit kept the object of each row.
    void Load(const QStringList &ARows, QObject *AObject = nullptr)
    {
        TOutputLines lines;
        for (const QString &row : ARows)
            lines.append({row, AObject});
        FEditor->LoadLines(lines, true);
    }
    // Callers use the result at once without a null check, so AName has to be the name of an
    // existing action.
    QAction *Action(const char *AName) const { return FEditor->Action(QString::fromLatin1(AName)); }
    // The selection as (first line, first index, last line, last index).
    std::array<int, 4> Selection() const
    {
        // Without a selection all four numbers are -1, so such a result cannot be taken for an
        // empty selection at the start of the text.
        std::array<int, 4> result{-1, -1, -1, -1};
        Text()->getSelection(&result[0], &result[1], &result[2], &result[3]);
        return result;
    }
    // Gives the raw bytes, so that byte order marks and line ends take part in a comparison. A
    // file that cannot be opened reads as empty.
    QByteArray ReadBytes(const QString &APath) const
    {
        QFile file(APath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Scripts the save dialog to answer APath with filter AFilter.
    static void AnswerSave(const QString &APath, int AFilter = 1)
    {
        // One queued answer serves one save dialog, so this has to be called before each action
        // that saves. The tests use filter 1 for the source file, 2 for RTF and 3 for HTML.
        TScriptedDialogService::Current().FileAnswers.append({true, APath, AFilter});
    }
};

// ---------------------------------------------------------------------------------------------
// Paste as comment

struct TPasteCase
{
    const char *Name;
    const char *Language;
    int CaretCol;
    QStringList Expected;
};

class PasteAsCommentTest : public EditorCommandsTest,
                           public ::testing::WithParamInterface<TPasteCase>
{
protected:
    // The comment markers depend on the language, so each case brings its own.
    QString Language() const override { return QString::fromLatin1(GetParam().Language); }
};

TEST_P(PasteAsCommentTest, ContextMenuPastesTheClipboardAsAComment)
{
    Load({QStringLiteral("begin x := 1;"), QStringLiteral("  y := 2; z := 3"),
          QStringLiteral("end.")});
    // The text mixes both kinds of line end and adds blanks around b and a control character. The
    // expected rows hold plain a, b and c, so the paste has to split at either line end, trim the
    // blanks and drop the control character.
    QApplication::clipboard()->setText(QStringLiteral("a\n b \r\nc\x01"));
    const int caret = GetParam().CaretCol;
    const int length = int(FEditor->RowText(0).size());
    // The first row has 13 characters, so a caret column of 20 is set to 13 here and the other 7
    // columns follow as virtual space.
    Text()->setCursorPosition(0, qMin(caret, length));
    if (caret > length) {
        // The caret stands in virtual space past the end of the row.
        Text()->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0L,
                              long(caret - length));
        // The anchor has to move along with the caret, or the stretch between them would be a
        // selection.
        Text()->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0L,
                              long(caret - length));
    }
    // Stands in for the right click: the state of the menu actions is brought up to date here,
    // before the check that follows.
    FEditor->PrepareContextMenu(QPoint(1, 1));
    ASSERT_TRUE(Action("miPasteComment")->isEnabled());
    Action("miPasteComment")->trigger();
    EXPECT_EQ(Rows(), GetParam().Expected);
    // One undo step takes the whole paste back.
    Text()->undo();
    EXPECT_EQ(Rows().size(), 3);
}

// In the last case the comments line up at column 20, so each row is filled with blanks up to
// there: 7 after the 13 characters of the first row, 4 after the 16 of the second and 16 after the
// 4 of the third.
INSTANTIATE_TEST_SUITE_P(
    ThreeShapes, PasteAsCommentTest,
    ::testing::Values(
        // Both markers: the comment opens on the first new row and closes on the last.
        TPasteCase{"BeginAndEnd",
                   "Pascal",
                   3,
                   {QStringLiteral("   { a"), QStringLiteral("    b"), QStringLiteral("    c }"),
                    QStringLiteral("begin x := 1;"), QStringLiteral("  y := 2; z := 3"),
                    QStringLiteral("end.")}},
        // A line comment marks every new row.
        TPasteCase{"BeginOnly",
                   "Python 3",
                   3,
                   {QStringLiteral("   # a"), QStringLiteral("   # b"), QStringLiteral("   # c"),
                    QStringLiteral("begin x := 1;"), QStringLiteral("  y := 2; z := 3"),
                    QStringLiteral("end.")}},
        // The caret past every target row: each row gets its own comment at the caret column.
        TPasteCase{"PastTheRows",
                   "Pascal",
                   20,
                   {QStringLiteral("begin x := 1;       { a }"),
                    QStringLiteral("  y := 2; z := 3    { b }"),
                    QStringLiteral("end.                { c }")}}),
    [](const auto &AInfo) { return std::string(AInfo.param.Name); });

// ---------------------------------------------------------------------------------------------
// Find and replace through the dialog

TEST_F(EditorCommandsTest, FindNextGoesDownAndUpFromTheSelection)
{
    Load({QStringLiteral("ab Ab ab"), QStringLiteral("xab")});
    // The caret stands inside the first match, so the first search downwards has to pass over it
    // and find the one at column 3.
    Text()->setCursorPosition(0, 1);
    Action("miFind")->trigger();
    TFindDialog *dialog = FEditor->FindDialog();
    ASSERT_NE(dialog, nullptr);
    // The text is typed and no button is pressed, so the highlight has to follow the typing. The
    // four matches start at columns 0, 3 and 6 of the first row and at column 1 of the second,
    // with case ignored.
    QTest::keyClicks(dialog->edtFind, QStringLiteral("ab"));
    // The highlight marks every match of the search.
    EXPECT_EQ(FEditor->Matches()->Ranges().size(), 4);

    // The steps build on each other: each search starts from the selection the one before it left.
    // Going up from column 6 with case matched skips "Ab" at column 3 and lands on column 0, and a
    // further search finds nothing and stays there.
    const struct
    {
        bool Down;
        bool MatchCase;
        std::array<int, 4> Expected;
    } steps[] = {
        {true, false, {0, 3, 0, 5}},  {true, false, {0, 6, 0, 8}}, {true, false, {1, 1, 1, 3}},
        {true, false, {1, 1, 1, 3}}, // nothing further: the selection stays
        {false, false, {0, 6, 0, 8}}, {false, true, {0, 0, 0, 2}}, {false, true, {0, 0, 0, 2}},
        {true, true, {0, 6, 0, 8}},
    };
    for (const auto &step : steps) {
        dialog->SetDown(step.Down);
        dialog->SetMatchCase(step.MatchCase);
        QTest::mouseClick(dialog->btnFindNext, Qt::LeftButton);
        EXPECT_EQ(Selection(), step.Expected) << step.Down << step.MatchCase;
    }
    dialog->close();
    // Closing the dialog has to take the highlight away as well.
    EXPECT_EQ(FEditor->Matches()->Ranges().size(), 0);
}

TEST_F(EditorCommandsTest, ReplaceAllEndsWhenTheReplacementHoldsTheSearchAndKeepsRowObjects)
{
    QObject owner;
    Load({QStringLiteral("a b a"), QStringLiteral("A"), QStringLiteral("none")}, &owner);
    Action("miReplace")->trigger();
    TFindDialog *dialog = FEditor->FindDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->btnReplaceAll, nullptr);
    // The cases run one after another on the same text. Replacing a by aa would go on forever if
    // the search looked again at what it had just put in. The second case turns the text back, the
    // third empties the second row and the last finds nothing to change.
    const struct
    {
        const char *Search, *Replace;
        bool MatchCase;
        QStringList Expected;
    } cases[] = {
        {"a", "aa", false, {"aa b aa", "aa", "none"}},
        {"aa", "a", true, {"a b a", "a", "none"}},
        {"a", "", true, {" b ", "", "none"}},
        {"zz", "y", false, {" b ", "", "none"}},
    };
    for (const auto &c : cases) {
        dialog->SetFindText(QString::fromLatin1(c.Search));
        dialog->SetReplaceText(QString::fromLatin1(c.Replace));
        dialog->SetMatchCase(c.MatchCase);
        QTest::mouseClick(dialog->btnReplaceAll, Qt::LeftButton);
        EXPECT_EQ(Rows(), c.Expected) << c.Search;
    }
    // The objects have to survive all the replacements, also on the row that became empty.
    for (int row = 0; row < FEditor->RowCount(); ++row)
        EXPECT_EQ(FEditor->ObjectOfRow(row), &owner) << row;
}

TEST_F(EditorCommandsTest, ReplaceReplacesTheSelectedMatchAndSelectsTheNext)
{
    Load({QStringLiteral("one two one")});
    Action("miReplace")->trigger();
    TFindDialog *dialog = FEditor->FindDialog();
    dialog->SetFindText(QStringLiteral("one"));
    dialog->SetReplaceText(QStringLiteral("1"));
    Text()->setCursorPosition(0, 0);
    // Replace works on the selected match, so Find Next has to select the first "one" before it.
    // After the change the row is "1 two one", where the next match runs from column 6 to 9.
    QTest::mouseClick(dialog->btnFindNext, Qt::LeftButton);
    QTest::mouseClick(dialog->btnReplace, Qt::LeftButton);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("1 two one")});
    EXPECT_EQ(Selection(), (std::array<int, 4>{0, 6, 0, 9}));
}

// ---------------------------------------------------------------------------------------------
// Bookmarks and go to

TEST_F(EditorCommandsTest, GutterClicksSetFiveBookmarksWithTheirOwnImagesAndGoToFollowsThem)
{
    QStringList rows;
    for (int i = 0; i < 10; ++i)
        rows << QStringLiteral("row %1").arg(i);
    Load(rows);
    // Aims at the middle of the bookmark margin, which is taken to lie directly right of margin 0.
    const int marginX = Text()->marginWidth(0) + Text()->marginWidth(TBookmarks::Margin) / 2;
    auto clickGutter = [&](int ARow) {
        // Scintilla gives the top edge of the row that holds a position, so two pixels more land
        // inside the row. The click goes to the viewport, which is the widget that receives mouse
        // events in a scroll area.
        const long at = Text()->positionFromLineIndex(ARow, 0);
        const int y =
            int(Text()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, at)) + 2;
        QTest::mouseClick(Text()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(marginX, y));
    };
    // Six clicks for five places: the last one, on row 9, must set nothing.
    for (int row : {1, 3, 5, 7, 8, 9})
        clickGutter(row);
    TBookmarks *marks = FEditor->Bookmarks();
    ASSERT_EQ(marks->Count(), TBookmarks::MaxCount);
    QList<int> images;
    QList<int> lines;
    for (const TBookmarks::TMark &mark : marks->Marks()) {
        images << mark.Index;
        lines << mark.Line;
    }
    // Both lists are sorted so that the order in which the marks are kept does not matter. Each of
    // the five images has to be used exactly once.
    std::sort(images.begin(), images.end());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(images, (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(lines, (QList<int>{1, 3, 5, 7, 8}));
    // A second click takes one away; the free image goes to the next new one.
    clickGutter(3);
    EXPECT_EQ(marks->Count(), 4);
    clickGutter(9);
    EXPECT_EQ(marks->Count(), 5);

    // Bookmarks move with the text above them.
    Text()->insertAt(QStringLiteral("new\n"), 0, 0);
    // After the two clicks above the marks stand on rows 1, 5, 7, 8 and 9. The row inserted at the
    // top moves each by one, which gives 2, 6, 8, 9 and 10.
    lines.clear();
    for (const TBookmarks::TMark &mark : marks->Marks())
        lines << mark.Line;
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (QList<int>{2, 6, 8, 9, 10}));

    TGoToForm *goTo = GetGoToForm();
    ASSERT_NE(goTo, nullptr);
    // The caret starts on a row that has a bookmark itself, so the next one has to be looked for
    // beyond it: row 8. Going back from there returns to row 6.
    Text()->setCursorPosition(6, 0);
    Action("miGoto")->trigger();
    ASSERT_TRUE(goTo->isVisible());
    goTo->rbNextBookmark->setChecked(true);
    QTest::mouseClick(goTo->btnGoTo, Qt::LeftButton);
    int line = -1;
    int index = -1;
    Text()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 8);
    Action("miGoto")->trigger();
    goTo->rbPrevBookmark->setChecked(true);
    QTest::mouseClick(goTo->btnGoTo, Qt::LeftButton);
    Text()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 6);
    Action("miGoto")->trigger();
    goTo->edtNumber->setText(QStringLiteral("3"));
    QTest::mouseClick(goTo->btnGoTo, Qt::LeftButton);
    Text()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
}

// ---------------------------------------------------------------------------------------------
// Save, export, print

TEST_F(EditorCommandsTest, SaveWritesTheLanguageEncodingWithItsByteOrderMark)
{
    // The accented letters exist in Latin-1 but not in ASCII, so each encoding gives different
    // bytes.
    const QString text = QStringLiteral("caf\u00e9 := 'd\u00e9j\u00e0';");
    Load({text, QStringLiteral("end.")});
    // Only UTF-8 starts with a mark. ANSI is expected as Latin-1, one byte for a letter, and ASCII
    // puts a question mark in place of each letter it lacks. Rows are joined by a line feed, with
    // none after the last.
    const struct
    {
        const char *Encoding;
        QByteArray Expected;
    } cases[] = {
        {"UTF-8", QByteArray("\xEF\xBB\xBF") + (text + QStringLiteral("\nend.")).toUtf8()},
        {"ANSI", (text + QStringLiteral("\nend.")).toLatin1()},
        {"ASCII", QByteArray("caf? := 'd?j?';\nend.")},
    };
    TLangDefinition *lang = GInfra->CurrentLang();
    for (const auto &c : cases) {
        // The encoding is changed on the current language itself, where the save action has to
        // pick it up anew each time.
        lang->CompilerFileEncoding = QString::fromLatin1(c.Encoding);
        const QString path = TempPath(QStringLiteral("saved %1.pas").arg(c.Encoding));
        AnswerSave(path);
        Action("miSave")->trigger();
        EXPECT_EQ(ReadBytes(path), c.Expected) << c.Encoding;
    }
    // The save dialog offers the language's files, and the two exports with colours on.
    ASSERT_FALSE(TScriptedDialogService::Current().FileRequests.isEmpty());
    const TFileDialogRequest &request = TScriptedDialogService::Current().FileRequests.last();
    EXPECT_EQ(request.DefaultExt, lang->DefaultExt);
    // A filter is a name and a pattern with a bar between them, and bars also part the filters, so
    // three filters have 2 * 3 - 1 = 5 bars.
    EXPECT_EQ(request.Filter.count(QLatin1Char('|')), 5) << request.Filter.toStdString();
}

TEST_F(EditorCommandsTest, RtfAndHtmlExportsCarryTheTextAndItsColours)
{
    // The sample has characters that the export formats use themselves: braces for RTF and a
    // less-than sign for HTML. Both have to be escaped in the output.
    Load({QStringLiteral("begin"), QStringLiteral("  x := 1 < 2; { note }"),
          QStringLiteral("end.")});
    // The colours of the exports come from the lexer, so without one the checks below would have
    // nothing to find.
    ASSERT_NE(Text()->lexer(), nullptr);
    const QString rtfPath = TempPath(QStringLiteral("code.rtf"));
    const QString htmlPath = TempPath(QStringLiteral("code.html"));
    AnswerSave(rtfPath, 2);
    Action("miSave")->trigger();
    AnswerSave(htmlPath, 3);
    Action("miSave")->trigger();

    const QString rtf = QString::fromLatin1(ReadBytes(rtfPath));
    EXPECT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1"))) << rtf.left(40).toStdString();
    EXPECT_TRUE(rtf.contains(QLatin1String("\\colortbl")));
    EXPECT_TRUE(rtf.contains(QLatin1String("\\{ note \\}")));
    // Bold may be switched on with or without a number, and either form will do.
    EXPECT_TRUE(rtf.contains(QLatin1String("\\b ")) || rtf.contains(QLatin1String("\\b1")));
    EXPECT_TRUE(rtf.trimmed().endsWith(QLatin1Char('}')));

    const QString html = QString::fromUtf8(ReadBytes(htmlPath));
    EXPECT_TRUE(html.contains(QLatin1String("<html"), Qt::CaseInsensitive));
    EXPECT_TRUE(html.contains(QLatin1String("&lt;")));
    EXPECT_FALSE(html.contains(QLatin1String("1 < 2")));
    EXPECT_TRUE(html.contains(QLatin1String("color")));
    // The exported colour has to be the one in the settings, written as name() gives it, a # and
    // six hexadecimal digits.
    const QColor comment = ToQColor(GSettings->EditorCommentColor());
    EXPECT_TRUE(html.contains(comment.name(), Qt::CaseInsensitive)) << html.toStdString();
}

TEST_F(EditorCommandsTest, PrintWritesThePagesToThePrinterOfThePrinterSource)
{
    // 150 rows are more than one page holds, which makes the print code start a second page.
    QStringList rows;
    for (int i = 0; i < 150; ++i)
        rows << QStringLiteral("writeln(%1);").arg(i);
    Load(rows);
    const QString pdf = TempPath(QStringLiteral("code.pdf"));
    // The second function makes a printer that writes a PDF file, so no real printer is needed. It
    // hands the printer over to the caller and holds its own copy of the path.
    TInfra::SetPrinterSource([] { return true; },
                             [pdf] {
                                 auto printer =
                                     std::make_unique<QPrinter>(QPrinter::HighResolution);
                                 printer->setOutputFormat(QPrinter::PdfFormat);
                                 printer->setOutputFileName(pdf);
                                 return printer;
                             });
    TScriptedDialogService::Current().PrintAnswer = true;
    Action("miPrint")->trigger();
    // The source is static and would otherwise stay in place for later tests.
    TInfra::SetPrinterSource({}, {});
    const QByteArray bytes = ReadBytes(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after the name is part of the search, so that the "/Type /Pages" entry of the
    // page tree is not counted as a page.
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                  bytes.count("/Type /Page "),
              2);
}

// ---------------------------------------------------------------------------------------------
// Compile

// Records the compile commands instead of starting them; a terminal found by $TERMINAL only,
// or none.
class CompileCommandTest : public EditorCommandsTest
{
protected:
    // The old values are read before the environment is changed, so that TearDown can put them
    // back. RealCompileTest needs the old PATH as well, for the compiler it starts.
    void SetUp() override
    {
        EditorCommandsTest::SetUp();
        FOldPath = qgetenv("PATH");
        FOldTerminal = qgetenv("TERMINAL");
        FBin = TempPath(QStringLiteral("bin"));
        QDir().mkpath(FBin);
        // PATH now holds just an empty folder, so no terminal installed on the machine can be
        // found and the commands come out the same everywhere.
        qputenv("PATH", FBin.toLocal8Bit());
        qunsetenv("TERMINAL");
        // Notes each command and answers with FStartResult, so a test can play a failed start
        // without running a program.
        TEditorForm::SetProcessStarter(
            [this](const QString &AProgram, const QStringList &AArguments, const QString &ADir) {
                FStarts.append({AProgram, AArguments, ADir});
                return FStartResult;
            });
        // The flowchart's own program: Compile asks nothing before compiling it.
        FEditor->LoadLines(TInfra::GenerateProgram(), true);
    }
    void TearDown() override
    {
        qputenv("PATH", FOldPath);
        // An unset variable and an empty one read alike, and both are put back as unset.
        if (FOldTerminal.isEmpty())
            qunsetenv("TERMINAL");
        else
            qputenv("TERMINAL", FOldTerminal);
        EditorCommandsTest::TearDown();
    }
    // Puts an executable script in the one folder on PATH and names it in TERMINAL. It relies on
    // SetUp having made the folder.
    void InstallTerminal(const QString &AName)
    {
        const QString path = FBin + QLatin1Char('/') + AName;
        WriteTextFile(path, QStringLiteral("#!/bin/sh\n"));
        // Without the right to execute, a search of PATH for programs would pass over the file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TERMINAL", AName.toLocal8Bit());
    }

    // One recorded start: the program, its arguments as separate words and the working folder.
    struct TStart
    {
        QString Program;
        QStringList Arguments;
        QString Dir;
    };
    QList<TStart> FStarts;
    // The answer of the recorder; false stands for a program that did not start.
    bool FStartResult = true;
    QString FBin;
    QByteArray FOldPath;
    QByteArray FOldTerminal;
};

TEST_F(CompileCommandTest, TheSavedFileIsOneArgumentOfTheConfiguredCommand)
{
    TLangDefinition *lang = GInfra->CurrentLang();
    const QString dir = TempPath(QStringLiteral("my sources"));
    QDir().mkpath(dir);
    // In the expected words %s1 is the file name without its folder and %s2 the same without the
    // extension. In the second case "a b.pas" stays one word inside the quotes, and -o%s2 without
    // quotes also stays one: "-oa b".
    const struct
    {
        const char *Command;
        const char *File;
        QStringList Arguments;
    } cases[] = {
        {"fpc -O2 %s1", "prog.pas", {"-O2", "prog.pas"}},
        {"fpc \"%s1\" -o%s2", "a b.pas", {"a b.pas", "-oa b"}},
        // Shell characters in a file name mean nothing.
        {"fpc %s1", "x;rm -rf y$(id).pas", {"x;rm -rf y$(id).pas"}},
    };
    for (const auto &c : cases) {
        // The list is emptied for each case, so that the count and the first entry belong to this
        // compile.
        FStarts.clear();
        lang->CompilerCommand = QString::fromLatin1(c.Command);
        const QString path = dir + QLatin1Char('/') + QString::fromLatin1(c.File);
        AnswerSave(path);
        Action("miCompile")->trigger();
        ASSERT_EQ(FStarts.size(), 1) << c.Command;
        EXPECT_EQ(FStarts[0].Program, QStringLiteral("fpc"));
        EXPECT_EQ(FStarts[0].Arguments, c.Arguments);
        // Compared as folders and not as strings, so a different spelling of the same path does
        // not matter.
        EXPECT_EQ(QDir(FStarts[0].Dir), QDir(dir));
        EXPECT_TRUE(QFile::exists(path)) << c.File;
    }
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty());
}

TEST_F(CompileCommandTest, ATerminalRunsTheCommandAndAFailedStartIsReported)
{
    // The command is expected behind the terminal's -e, still split into words, with the terminal
    // given by its full path.
    GInfra->CurrentLang()->CompilerCommand = QStringLiteral("fpc %s1");
    InstallTerminal(QStringLiteral("my-term"));
    AnswerSave(TempPath(QStringLiteral("p.pas")));
    Action("miCompile")->trigger();
    ASSERT_EQ(FStarts.size(), 1);
    EXPECT_EQ(FStarts[0].Program, FBin + QStringLiteral("/my-term"));
    EXPECT_EQ(FStarts[0].Arguments,
              (QStringList{QStringLiteral("-e"), QStringLiteral("fpc"), QStringLiteral("p.pas")}));

    // From here on the recorder reports failure. The compile saves again, so it needs an answer of
    // its own, and the one message has to be the text for a failed compile.
    FStartResult = false;
    AnswerSave(TempPath(QStringLiteral("p.pas")));
    Action("miCompile")->trigger();
    ASSERT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
    EXPECT_EQ(TScriptedDialogService::Current().Messages[0].Text,
              i18Manager->GetString(QStringLiteral("CompileFail")));
}

// The placeholder %s3 stands for the whole usual command: "fpc %s1" becomes the words fpc and
// lib.pas, which follow --unit in the wrapping command.
TEST_F(CompileCommandTest, WithoutAMainBlockTheNoMainCommandWrapsTheCommand)
{
    TLangDefinition *lang = GInfra->CurrentLang();
    lang->CompilerCommand = QStringLiteral("fpc %s1");
    lang->CompilerCommandNoMain = QStringLiteral("wrap --unit %s3");
    // Switching off every user function leaves the project without a main block, which is what
    // selects the other command.
    for (TUserFunction *function : FProject->GetUserFunctions())
        function->SetActive(false);
    ASSERT_EQ(FProject->GetMainBlock(), nullptr);
    // The text has to be generated again after that change, so that the editor holds the current
    // program and Compile asks nothing.
    FEditor->LoadLines(TInfra::GenerateProgram(), true);
    AnswerSave(TempPath(QStringLiteral("lib.pas")));
    Action("miCompile")->trigger();
    ASSERT_EQ(FStarts.size(), 1);
    EXPECT_EQ(FStarts[0].Program, QStringLiteral("wrap"));
    EXPECT_EQ(FStarts[0].Arguments, (QStringList{QStringLiteral("--unit"), QStringLiteral("fpc"),
                                                 QStringLiteral("lib.pas")}));
    // With only a no-main command and no command, there is still nothing to run with a main.
    for (TUserFunction *function : FProject->GetUserFunctions())
        function->SetActive(true);
    lang->CompilerCommand.clear();
    Action("miCompile")->trigger();
    // The count is still that of the first compile; the second one added a message instead of a
    // start.
    EXPECT_EQ(FStarts.size(), 1);
    EXPECT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
}

TEST_F(CompileCommandTest, WithoutACommandNothingIsSavedOrStarted)
{
    GInfra->CurrentLang()->CompilerCommand.clear();
    GInfra->CurrentLang()->CompilerCommandNoMain.clear();
    Action("miCompile")->trigger();
    EXPECT_TRUE(FStarts.isEmpty());
    // The command is looked at before the save dialog opens, so the user is not asked for a file
    // that could not be compiled.
    EXPECT_TRUE(TScriptedDialogService::Current().FileRequests.isEmpty());
    ASSERT_EQ(TScriptedDialogService::Current().Messages.size(), 1);
    // Cancelling the save dialog starts nothing either.
    GInfra->CurrentLang()->CompilerCommand = QStringLiteral("fpc %s1");
    // No answer is queued for the save dialog, which the scripted service treats as a cancel.
    Action("miCompile")->trigger();
    EXPECT_TRUE(FStarts.isEmpty());
}

} // namespace

namespace {

// The compile command with the real Pascal compiler: the starter runs the words it gets as one
// process and waits, instead of opening a terminal.
class RealCompileTest : public CompileCommandTest
{
protected:
    // The compiler has to be looked up before the base SetUp narrows PATH, and the starter has to
    // be set after it, since the base sets its recorder there.
    void SetUp() override
    {
        FCompiler = QStandardPaths::findExecutable(QStringLiteral("fpc"));
        CompileCommandTest::SetUp();
        TEditorForm::SetProcessStarter([this](const QString &AProgram,
                                              const QStringList &AArguments, const QString &ADir) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // The child gets the PATH saved by the base fixture, because the compiler calls
            // further programs such as the linker and would not find them in the test's own
            // folder.
            environment.insert(QStringLiteral("PATH"), QString::fromLocal8Bit(FOldPath));
            process.setProcessEnvironment(environment);
            process.setProgram(AProgram);
            process.setArguments(AArguments);
            process.setWorkingDirectory(ADir);
            process.start();
            // Waiting here means that the compiled program can be checked as soon as the action
            // returns.
            const bool done = process.waitForFinished(120000);
            process.setProcessChannelMode(QProcess::MergedChannels);
            // Kept for the failure messages of the test: the command line, the error of the
            // process and what the compiler printed.
            FOutput = AProgram + QLatin1Char(' ') + AArguments.join(QLatin1Char(' ')) +
                      QLatin1Char('\n') + process.errorString() + QLatin1Char('\n') +
                      QString::fromLocal8Bit(process.readAll());
            // A timeout, a crash and an exit code other than 0 all count as a failed start, which
            // the editor then reports in a message.
            return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        });
    }
    QString FCompiler;
    QString FOutput;
};

// Goes the whole way from a block in the flowchart to the output of the compiled program, with
// blanks in both the folder and the file name.
TEST_F(RealCompileTest, ASavedPascalProgramCompilesThroughTheArgumentForm)
{
    if (FCompiler.isEmpty())
        GTEST_SKIP() << "no Pascal compiler installed";
    TBlock *output = Insert(FMain->Branch, blInstr);
    output->Statement()->setText(QStringLiteral("writeln('made by the editor')"));
    // The block was added after the editor got its text, so the program is generated again before
    // it is saved.
    FEditor->ShowAndGenerate();
    // The path of the compiler stands in quotes, as it may hold blanks; the file name needs none
    // to stay one argument.
    GInfra->CurrentLang()->CompilerCommand =
        QLatin1Char('"') + FCompiler + QStringLiteral("\" %s1");
    const QString dir = TempPath(QStringLiteral("a folder"));
    QDir().mkpath(dir);
    AnswerSave(dir + QStringLiteral("/hello world.pas"));
    Action("miCompile")->trigger();
    // value(0) gives a default entry on an empty list, where an index would be out of range.
    EXPECT_TRUE(TScriptedDialogService::Current().Messages.isEmpty())
        << TScriptedDialogService::Current().Messages.value(0).Text.toStdString() << "\n"
        << FOutput.toStdString();
    // The compiler puts the program next to the source, under its name without the extension.
    const QString program = dir + QStringLiteral("/hello world");
    ASSERT_TRUE(QFile::exists(program)) << FOutput.toStdString();
    QProcess run;
    run.start(program, {});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed(),
              QStringLiteral("made by the editor"));
}

} // namespace

namespace {

TEST_F(EditorCommandsTest, AClosingBracketHintsTheCodeItCloses)
{
    Load({QStringLiteral("  writeln("), QStringLiteral("    1,"), QStringLiteral("    2);"),
          QStringLiteral("x := (1);")});
    // Column 5 of the third row is the closing bracket. The hint runs from the row of the opening
    // bracket to the row before this one, with the shared indent of two blanks taken off, so "
    // 1," becomes "  1,".
    const long closing = Text()->positionFromLineIndex(2, 5);
    EXPECT_EQ(FEditor->FoldedCodeHint(int(closing)), QStringLiteral("writeln(\r\n  1,"));
    // A bracket closed on its own row, and a character that is no bracket, hint nothing.
    EXPECT_TRUE(FEditor->FoldedCodeHint(int(Text()->positionFromLineIndex(3, 7))).isEmpty());
    EXPECT_TRUE(FEditor->FoldedCodeHint(int(Text()->positionFromLineIndex(2, 4))).isEmpty());
}

} // namespace

namespace {

// The keys the help window lists, pressed in the text.
class EditorKeysTest : public EditorCommandsTest
{
protected:
    // Keys reach the text only in an active window with the focus on it. If the window does not
    // become active, the ASSERT fails and GoogleTest does not run the test body.
    void SetUp() override
    {
        EditorCommandsTest::SetUp();
        FEditor->show();
        FEditor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FEditor));
        Text()->setFocus();
    }
    void Press(Qt::Key AKey, Qt::KeyboardModifiers AModifiers)
    {
        QTest::keyClick(Text(), AKey, AModifiers);
    }
    // Asks Scintilla for the mode itself, since a mode can change without any text being selected.
    int SelectionMode() const
    {
        return int(Text()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONMODE));
    }
};

TEST_F(EditorKeysTest, TheListedKeysDoWhatTheHelpSays)
{
    const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    // The parts of this test follow on from each other, and each shortcut works on the text the
    // one before it left.
    Text()->setText(QStringLiteral("one\n  two\nthree"));
    Text()->setCursorPosition(0, 0);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text()->text(), QStringLiteral("  two\nthree")) << "Ctrl+Y removes the line";

    // A selection inside one row makes the key move the indent: the two blanks go, and the
    // opposite key puts two back.
    Text()->setSelection(0, 3, 0, 5);
    Press(Qt::Key_U, shiftCtrl);
    EXPECT_EQ(Text()->text(), QStringLiteral("two\nthree")) << "Shift+Ctrl+U moves it left";
    Text()->setSelection(0, 0, 0, 3);
    Press(Qt::Key_I, shiftCtrl);
    EXPECT_TRUE(Text()->text().startsWith(QStringLiteral("  two")))
        << "Shift+Ctrl+I moves it right";

    // The keys must change the mode and type nothing, so the text is compared as well. Stream
    // comes last, so the part after it starts in the ordinary mode.
    for (const auto &[key, mode] : {std::pair{Qt::Key_C, QsciScintillaBase::SC_SEL_RECTANGLE},
                                    std::pair{Qt::Key_L, QsciScintillaBase::SC_SEL_LINES},
                                    std::pair{Qt::Key_N, QsciScintillaBase::SC_SEL_STREAM}}) {
        const QString before = Text()->text();
        Press(key, shiftCtrl);
        EXPECT_EQ(SelectionMode(), int(mode)) << key;
        EXPECT_EQ(Text()->text(), before) << key;
    }

    Text()->setText(QStringLiteral("(a + b)"));
    Text()->setCursorPosition(0, 0);
    Press(Qt::Key_B, shiftCtrl);
    int line = 0;
    int column = 0;
    Text()->getCursorPosition(&line, &column);
    // The caret goes from the opening bracket at column 0 to just before the closing one, which is
    // the seventh character.
    EXPECT_EQ(column, 6) << "Shift+Ctrl+B goes to the matching bracket";
}

TEST_F(EditorKeysTest, TheMenusKeysAreTheMenus)
{
    // Ctrl+D is "Code Folding > Enable", not the component's duplicating of the line.
    QAction *enable = FEditor->Action(QStringLiteral("miCodeFoldingEnable"));
    // A shortcut fires only while its action is enabled, so a disabled one would leave the key to
    // the text component.
    ASSERT_TRUE(enable->isEnabled());
    // Only the change is checked, so the test does not depend on folding being on or off at the
    // start.
    const bool wasChecked = enable->isChecked();
    Text()->setText(QStringLiteral("one"));
    Press(Qt::Key_D, Qt::ControlModifier);
    // Had the component handled the key itself, the line would now stand there twice.
    EXPECT_EQ(Text()->text(), QStringLiteral("one"));
    EXPECT_NE(enable->isChecked(), wasChecked);
}

} // namespace
