/*
 * Splits INI-style text into sections in file order; the file reader settles the encoding first
 * and hands the decoded text to the parser. Repeated sections and keys stay separate entries.
 */
#include "services/IniText.h"

#include <QFile>
#include <QStringDecoder>

QList<TIniSection> ParseIniText(const QString &AText)
{
    QList<TIniSection> sections;
    const QList<QStringView> lines = QStringView(AText).split(QLatin1Char('\n'));
    for (QStringView rawLine : lines) {
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.append({line.mid(1, line.size() - 2).trimmed().toString(), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A sign at position 0 would leave an empty key, so "=x" is dropped, while "a=b=c" gives
        // the key "a" and the value "b=c".
        if (equals <= 0 || sections.isEmpty())
            continue;
        sections.last().Lines.append(
            {line.left(equals).trimmed().toString(), line.mid(equals + 1).trimmed().toString()});
    }
    return sections;
}

bool ReadIniFile(const QString &AFileName, QList<TIniSection> &ASections)
{
    ASections.clear();
    QFile file(AFileName);
    if (AFileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // A byte order mark left here would hide the "[" of a section on the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    ASections = ParseIniText(text);
    return true;
}
