/*
 * Builds and edits lists of output lines, each a text paired with an object pointer, and turns
 * names, literals and comment texts into forms that generated code can hold. Plain text enters
 * through TextToLines; InsertTemplateLines then swaps placeholder lines for template lines, and
 * the other list helpers change the list they are given in place. The integer checks share one
 * reader and differ only in the range they pass. No state is kept between calls except the marker
 * object of GetLibObject and the pattern that IsFloatLiteral caches for each thread.
 */
#include "lang/CodeLines.h"

#include <QObject>
#include <QRegularExpression>

#include <limits>

TOutputLines TextToLines(const QString &AText, QObject *AObject)
{
    TOutputLines result;
    if (AText.isEmpty())
        return result;
    QString text = AText;
    // Only CR LF pairs become LF, so a lone CR stays inside its line. "a\r\nb\n" splits into "a",
    // "b" and "", and the last one is dropped, which leaves two lines; a text of one line break
    // gives one empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line; it opens no new one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    result.reserve(lines.size());
    for (const QString &line : lines)
        result.append({line, AObject});
    return result;
}

// AIsKeyword has to reject the name after some number of added underscores, or the loop at the end
// does not stop. An empty function skips that loop.
QString ToIdentifier(const QString &AName, const std::function<bool(const QString &)> &AIsKeyword)
{
    QString identifier;
    identifier.reserve(AName.size() + 1);
    for (const QChar c : AName) {
        // isLetterOrNumber also accepts letters of other scripts, hence the ASCII test. The loop
        // sees UTF-16 units, so a character stored as a surrogate pair gives two underscores. "2nd
        // item" becomes "2nd_item" here and "_2nd_item" after the digit test.
        const bool ascii = c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
        identifier += ascii ? c : QLatin1Char('_');
    }
    if (!identifier.isEmpty() && identifier.front().isDigit())
        identifier.prepend(QLatin1Char('_'));
    // "_" after a keyword can make another one ("_" itself is one in some languages).
    while (!identifier.isEmpty() && AIsKeyword && AIsKeyword(identifier))
        identifier += QLatin1Char('_');
    return identifier;
}

int InsertTemplateLines(TOutputLines &ADestList, const QString &APlaceHolder,
                        const TOutputLines &ATemplate, QObject *AObject)
{
    int found = -1;
    for (int i = 0; i < ADestList.size(); ++i) {
        if (ADestList[i].Text.contains(APlaceHolder, Qt::CaseInsensitive)) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return -1;
    const TOutputLine original = ADestList[found];
    if (!ATemplate.isEmpty()) {
        TOutputLines copies;
        copies.reserve(ATemplate.size());
        for (const TOutputLine &line : ATemplate) {
            // Every copy starts from the unfilled line, so the text around the placeholder is
            // repeated: "x = %s1;" with the lines "a" and "b" gives "x = a;" and "x = b;".
            QString text = original.Text;
            text.replace(APlaceHolder, line.Text, Qt::CaseInsensitive);
            copies.append({text, AObject ? AObject : line.Obj});
        }
        ADestList.removeAt(found);
        for (int i = 0; i < copies.size(); ++i)
            ADestList.insert(found + i, copies[i]);
    } else if (original.Text.trimmed().compare(APlaceHolder, Qt::CaseInsensitive) == 0) {
        ADestList.removeAt(found);
    } else {
        ADestList[found].Text.replace(APlaceHolder, QString(), Qt::CaseInsensitive);
        if (AObject)
            ADestList[found].Obj = AObject;
    }
    // After a removal this is the place where the line stood, which equals the list's size if it
    // was the last one.
    return found;
}

int InsertTemplateLines(TOutputLines &ADestList, const QString &APlaceHolder,
                        const QString &ATemplate, QObject *AObject)
{
    // The split lines carry no object, so without AObject the inserted lines have none either. An
    // empty text gives no template lines and so removes the placeholder.
    return InsertTemplateLines(ADestList, APlaceHolder, TextToLines(ATemplate), AObject);
}

void InsertLinesIntoList(TOutputLines &ADestList, const TOutputLines &ASourceList, int AFromLine)
{
    // An index at or past the end appends too, so the loop below inserts only at existing
    // positions.
    if (AFromLine < 0 || AFromLine >= ADestList.size()) {
        ADestList += ASourceList;
        return;
    }
    for (int i = 0; i < ASourceList.size(); ++i)
        ADestList.insert(AFromLine + i, ASourceList[i]);
}

QString StripInstrEnd(const QString &ALine, const QString &AInstrEnd)
{
    if (ALine.isEmpty() || AInstrEnd.isEmpty())
        return ALine;
    // Whitespace around a lone instruction end stays: with ";", "  ;" becomes "  ". "x;;" becomes
    // "x;", and "x;" is returned as it is.
    if (ALine.trimmed() == AInstrEnd) {
        QString result = ALine;
        return result.remove(AInstrEnd);
    }
    if (ALine.endsWith(AInstrEnd + AInstrEnd, Qt::CaseInsensitive))
        return ALine.left(ALine.size() - AInstrEnd.size());
    return ALine;
}

QString ExtractIndentString(const QString &AText)
{
    qsizetype length = 0;
    while (length < AText.size() && AText[length].isSpace())
        ++length;
    return AText.left(length);
}

void IndentSpacesToTabs(TOutputLines &ALines)
{
    for (TOutputLine &line : ALines) {
        const qsizetype indent = ExtractIndentString(line.Text).size();
        if (indent > 0)
            line.Text.replace(0, indent, QString(indent, QLatin1Char('\t')));
    }
}

int FindLastRow(const QObject *AObject, int AStart, const TOutputLines &ALines)
{
    // The line at AStart is not compared, so getting AStart back does not show that this line
    // belongs to AObject.
    for (int i = static_cast<int>(ALines.size()) - 1; i > AStart; --i) {
        if (ALines[i].Obj == AObject)
            return i;
    }
    return AStart;
}

void DeleteLinesContaining(TOutputLines &ALines, const QString &AText)
{
    // Going backwards, a removal shifts only lines that were already tested.
    for (qsizetype i = ALines.size() - 1; i >= 0; --i) {
        if (ALines[i].Text.contains(AText))
            ALines.removeAt(i);
    }
}

void ReplaceInLines(TOutputLines &ALines, const QString &APlaceHolder, const QString &AValue)
{
    for (TOutputLine &line : ALines)
        line.Text.replace(APlaceHolder, AValue);
}

QObject *GetLibObject()
{
    // Created on the first call and kept until the program ends. Lines are matched by this
    // address, and callers must not delete the object.
    static QObject marker;
    return &marker;
}

namespace {

// Reads an optionally signed decimal or hexadecimal number completely.
bool ReadInteger(const QString &AText, qint64 AMin, qint64 AMax)
{
    QString text = AText;
    qsizetype pos = 0;
    // Only spaces before the sign are skipped; a space after the sign or the prefix fails the
    // digit test below.
    while (pos < text.size() && text[pos] == QLatin1Char(' '))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-'))) {
        negative = text[pos] == QLatin1Char('-');
        ++pos;
    }
    int base = 10;
    if (text.mid(pos, 1) == QLatin1String("$")) {
        base = 16;
        pos += 1;
    } else if (text.mid(pos, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        pos += 2;
    } else if (text.mid(pos, 1).compare(QLatin1String("x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        pos += 1;
    }
    const QString digits = text.mid(pos);
    // A sign or a prefix alone, such as "-" or "$", is no number.
    if (digits.isEmpty())
        return false;
    // The characters are tested here because toULongLong takes more than digits, such as
    // surrounding whitespace.
    for (const QChar c : digits) {
        const bool digit = base == 10 ? c.isDigit() && c.unicode() < 128
                                      : (c.isDigit() && c.unicode() < 128) ||
                                            QStringLiteral("abcdefABCDEF").contains(c);
        if (!digit)
            return false;
    }
    bool ok = false;
    const quint64 magnitude = digits.toULongLong(&ok, base);
    if (!ok)
        return false;
    // The negative range reaches one further than the positive one. For 32 bits, "-2147483648" has
    // the magnitude 2147483648, which is AMax + 1; subtracting 1 before the cast and again after
    // the negation reaches the minimum without overflow.
    if (negative)
        return magnitude <= static_cast<quint64>(AMax) + 1 &&
               -static_cast<qint64>(magnitude - 1) - 1 >= AMin;
    return magnitude <= static_cast<quint64>(AMax);
}

} // namespace

bool IsIntegerLiteral(const QString &AText)
{
    // The range applies to the value, not to the bit pattern: "$7FFFFFFF" passes, while
    // "$FFFFFFFF" is 4294967295 and fails.
    return ReadInteger(AText, std::numeric_limits<qint32>::min(),
                       std::numeric_limits<qint32>::max());
}

bool IsInt64Literal(const QString &AText)
{
    return ReadInteger(AText, std::numeric_limits<qint64>::min(),
                       std::numeric_limits<qint64>::max());
}

bool IsFloatLiteral(const QString &AText, QChar ADecimalSeparator)
{
    // Escaped because a separator such as "." has a meaning of its own in a pattern. With ".", the
    // texts "1.", ".5" and "-2.5e-3" match, but "." alone does not.
    const QString separator = QRegularExpression::escape(QString(ADecimalSeparator));
    static thread_local QChar cachedSeparator;
    static thread_local QRegularExpression pattern;
    if (cachedSeparator != ADecimalSeparator) {
        cachedSeparator = ADecimalSeparator;
        pattern = QRegularExpression(
            QStringLiteral("^ *[+-]?(\\d+(%1\\d*)?|%1\\d+)([eE][+-]?\\d+)?$").arg(separator));
    }
    return pattern.match(AText).hasMatch();
}

bool IsBoolLiteral(const QString &AText)
{
    return AText.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           AText.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
}

QString FillCommentTemplate(const QString &ATemplate, const QString &APlaceHolder,
                            const QString &AText, bool AJavaEscapes, bool ARepeatLine)
{
    const QStringList lines = ATemplate.split(QLatin1Char('\n'));
    const QString tripleQuote = QStringLiteral("\"\"\"");
    QStringList result;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const qsizetype at = lines[row].indexOf(APlaceHolder);
        if (at < 0) {
            result.append(lines[row]);
            continue;
        }
        QString before = lines[row].left(at);
        QString after = lines[row].mid(at + APlaceHolder.size());
        const QString rest = QStringList(lines.mid(row)).join(QLatin1Char('\n')).mid(at);
        const bool quoted = after.trimmed().startsWith(tripleQuote);
        const bool block = !quoted && rest.contains(QLatin1String("*/"));
        const bool braces = !quoted && !block && before.trimmed().endsWith(QLatin1Char('{')) &&
                            after.trimmed().startsWith(QLatin1Char('}')) &&
                            (AText.contains(QLatin1Char('{')) || AText.contains(QLatin1Char('}')));
        // "{ %s1 }" with the text "a {b}" becomes "(* a {b} *)". The braces nearest the
        // placeholder are the ones exchanged; a text without braces leaves the template's braces
        // alone.
        if (braces) {
            before.replace(before.lastIndexOf(QLatin1Char('{')), 1, QLatin1String("(*"));
            after.replace(after.indexOf(QLatin1Char('}')), 1, QLatin1String("*)"));
        }
        const auto safe = [&](QString AValue) {
            if (AJavaEscapes)
                AValue.replace(QLatin1String("\\u"), QLatin1String("\\ u"));
            if (quoted) {
                // Backslashes are doubled first; after the next step, the ones it adds before the
                // quotes would be doubled too.
                AValue.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
                AValue.replace(tripleQuote, QLatin1String("\\\"\\\"\\\""));
                if (AValue.endsWith(QLatin1Char('"')))
                    AValue.insert(AValue.size() - 1, QLatin1Char('\\'));
            } else if (block) {
                AValue.replace(QLatin1String("*/"), QLatin1String("* /"));
                AValue.replace(QLatin1String("/*"), QLatin1String("/ *"));
            } else if (braces) {
                AValue.replace(QLatin1String("(*"), QLatin1String("( *"));
                AValue.replace(QLatin1String("*)"), QLatin1String("* )"));
            }
            return AValue;
        };
        // A line comment holds one line: each line of the text gets its own.
        if (ARepeatLine || (after.trimmed().isEmpty() && !before.trimmed().isEmpty())) {
            for (const QString &textLine : AText.split(QLatin1Char('\n')))
                result.append(before + safe(textLine) + after);
        } else {
            result.append(before + safe(AText) + after);
        }
    }
    return result.join(QLatin1Char('\n'));
}
