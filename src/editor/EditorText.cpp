/*
 * Text helpers for the code editor that work from their arguments alone and share no state. They
 * search and replace, shape comments, build the argument list of a compile command, measure
 * indents and encode rows for saving. Most stand by themselves; the search functions share CaseOf,
 * and CompileArguments splits its command with SplitCommandLine before filling in file names.
 */
#include "editor/EditorText.h"

#include <QStringEncoder>

namespace EditorText {

namespace {

Qt::CaseSensitivity CaseOf(bool AMatchCase)
{
    return AMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

} // namespace

int FindDown(const QString &AText, const QString &ASearch, int ASelStart, int ASelLength,
             bool AMatchCase)
{
    if (ASearch.isEmpty())
        return -1;
    // Starting behind the selection keeps a hit that is still selected from being found again:
    // start 4 and length 3 search from 7. The search does not wrap round to the top.
    return int(AText.indexOf(ASearch, qMax(0, ASelStart + ASelLength), CaseOf(AMatchCase)));
}

int FindUp(const QString &AText, const QString &ASearch, int ASelStart, bool AMatchCase)
{
    if (ASearch.isEmpty())
        return -1;
    int found = -1;
    // Walks the hits from the top and keeps the last one that starts before ASelStart. Hits do not
    // overlap: "aa" in "aaa" is found at 0, not at 1.
    for (qsizetype at = AText.indexOf(ASearch, 0, CaseOf(AMatchCase)); at >= 0 && at < ASelStart;
         at = AText.indexOf(ASearch, at + ASearch.size(), CaseOf(AMatchCase)))
        found = int(at);
    return found;
}

QString ReplaceAll(const QString &AText, const QString &ASearch, const QString &AReplace,
                   bool AMatchCase, int *ACount)
{
    int count = 0;
    QString result;
    if (!ASearch.isEmpty()) {
        qsizetype from = 0;
        for (qsizetype at = AText.indexOf(ASearch, 0, CaseOf(AMatchCase)); at >= 0;
             at = AText.indexOf(ASearch, from, CaseOf(AMatchCase))) {
            // Copies the text between the previous hit and this one. The search goes on in AText,
            // so replaced text is not searched again, and replacing "a" by "aa" comes to an end.
            result += QStringView(AText).mid(from, at - from);
            result += AReplace;
            from = at + ASearch.size();
            ++count;
        }
        result += QStringView(AText).mid(from);
    } else {
        result = AText;
    }
    if (ACount)
        *ACount = count;
    return result;
}

QStringList CommentLines(const QString &AText)
{
    QStringList result;
    QString line;
    // Control characters other than the line break are dropped, so the \r of a CRLF pair vanishes
    // and "a\tb" becomes "ab".
    for (const QChar c : AText) {
        if (c == QLatin1Char('\n')) {
            result << line;
            line.clear();
        } else if (!c.isNull() && c.category() != QChar::Other_Control) {
            line += c;
        }
    }
    // A closing line break adds no empty line, while blank lines inside stay: "a\n\nb\n" gives
    // "a", "" and "b".
    if (!line.isEmpty())
        result << line;
    return result;
}

QList<TCommentPiece> CommentPieces(const QStringList &ALines, const QStringList &ARows,
                                   int ACaretCol, const QString &ABegin, const QString &AEnd)
{
    const int n = int(ALines.size());
    bool shortTarget = true;
    for (int k = 0; k < n; ++k) {
        // One row that reaches the caret column is enough to leave the short form; missing rows
        // count as short. With the caret at 5, rows of length 3 and 8 make shortTarget false.
        if (k < ARows.size() && ARows[k].size() >= ACaretCol)
            shortTarget = false;
    }
    const QString end = AEnd.isEmpty() ? QString() : QLatin1Char(' ') + AEnd;
    QList<TCommentPiece> result;
    for (int k = 0; k < n; ++k) {
        QString piece = QLatin1Char(' ') + ALines[k].trimmed();
        if (shortTarget) {
            // In the short form each line is a complete comment, with its own begin and end.
            result.append({ABegin + piece + end, false});
            continue;
        }
        if (k == 0) {
            piece = ABegin + piece;
            if (n == 1)
                piece += end;
        } else if (k == n - 1) {
            piece = AEnd.isEmpty() ? ABegin + piece : piece + end;
        } else if (AEnd.isEmpty()) {
            piece = ABegin + piece;
        }
        result.append({piece, true});
    }
    return result;
}

QStringList CompileArguments(const QString &ACommand, const QString &ACommandNoMain, bool AHasMain,
                             const QString &AFileName)
{
    QString command = ACommand;
    if (!AHasMain) {
        const QString noMain = ACommandNoMain.isEmpty() ? QStringLiteral("%s3") : ACommandNoMain;
        // The command goes in before the split, so its words become separate arguments and its own
        // "%s1" and "%s2" are filled below.
        command = QString(noMain).replace(QStringLiteral("%s3"), ACommand, Qt::CaseInsensitive);
    }
    // The configured words first, the file names filled inside them: a name with blanks or
    // quotes stays one argument.
    const QString baseName = AFileName.section(QLatin1Char('.'), 0, 0);
    QStringList words = SplitCommandLine(command);
    for (QString &word : words) {
        QString filled;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] == QLatin1Char('%') && i + 2 < word.size() &&
                word[i + 1].toLower() == QLatin1Char('s') &&
                (word[i + 2] == QLatin1Char('1') || word[i + 2] == QLatin1Char('2'))) {
                // Names are added to filled, not to word, so a "%s2" within a file name is not
                // expanded.
                filled += word[i + 2] == QLatin1Char('1') ? AFileName : baseName;
                i += 2;
            } else {
                filled += word[i];
            }
        }
        word = filled;
    }
    return words;
}

QStringList SplitCommandLine(const QString &ACommand)
{
    QStringList result;
    QString word;
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < ACommand.size(); ++i) {
        const QChar c = ACommand[i];
        if (quote == QLatin1Char('\'')) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
        } else if (c == QLatin1Char('\\') && i + 1 < ACommand.size()) {
            word += ACommand[++i];
            inWord = true;
        } else if (quote == QLatin1Char('"')) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            // An opening quote already starts a word, so "" yields an empty argument instead of
            // none.
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                result << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank behind it; a quote left open also ends here.
    if (inWord)
        result << word;
    return result;
}

int IndentLevel(const QString &ARow, QChar AIndentChar, int AIndentLength)
{
    int count = 0;
    while (count < ARow.size() && ARow[count] == AIndentChar)
        ++count;
    // Only full steps count: 7 characters at length 4 are level 1. A length of 0 gives level 0
    // instead of a division by zero.
    return AIndentLength > 0 ? count / AIndentLength : 0;
}

QString LeadingWhitespace(const QString &ARow)
{
    qsizetype count = 0;
    while (count < ARow.size() && ARow[count].isSpace())
        ++count;
    return ARow.left(count);
}

QByteArray EncodeSource(const QStringList &ARows, TFileEncoding AEncoding)
{
    const QString text = ARows.join(QLatin1Char('\n'));
    switch (AEncoding) {
    case feUtf8:
        // toUtf8 writes no byte order mark, so it is put in front by hand; the UTF-16 encoder
        // below adds its own through WriteBom.
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case feUtf16LE:
    case feUtf16BE: {
        QStringEncoder encoder(AEncoding == feUtf16LE ? QStringConverter::Utf16LE
                                                      : QStringConverter::Utf16BE,
                               QStringConverter::Flag::WriteBom);
        return encoder.encode(text);
    }
    case feUtf7:
    case feAscii: {
        // Characters outside ASCII become question marks.
        QByteArray bytes = text.toLatin1();
        // toLatin1 gives one byte for each UTF-16 unit, so the same index fits both. The loop is
        // needed because Latin-1 also holds characters above 0x7F, such as é.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].unicode() > 0x7F)
                bytes[i] = '?';
        }
        return bytes;
    }
    case feAnsi:
        break;
    }
    return text.toLatin1();
}

QString BuildHelpText(const QStringList &AParts)
{
    QString text;
    for (const QString &part : AParts)
        text += QLatin1Char(' ') + part + QLatin1Char('\n');
    // The blank put before each part lets a part that starts with "##" match here: the part "##"
    // becomes a line of 55 dashes. A " ##" further inside a part is replaced as well.
    return text.replace(QStringLiteral(" ##"), QString(55, QLatin1Char('-')));
}

} // namespace EditorText
