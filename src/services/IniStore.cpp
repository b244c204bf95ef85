/*
 * Keeps the values of an INI file in a sorted map and writes the whole map back when something in
 * it changed. The constructor fills the map once; look-ups and edits then work in memory, and an
 * edit that alters the map raises the flag that Save tests. Save has the map grouped by section
 * and escaped into one text, which goes to the safe-save call. That text must follow the rules of
 * QSettings, because the constructor reads files through that class.
 */
#include "services/IniStore.h"

#include "services/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// A section name or key as the INI format of QSettings writes it.
QByteArray EscapedKey(const QString &AKey)
{
    // A slash inside a key parts nested groups, which the file shows as a backslash. Characters up
    // to 0xFF become "%" and two hex digits, wider ones "%U" and four: "My key/ä" gives
    // "My%20key\%E4".
    QByteArray result;
    for (const QChar c : AKey) {
        const char16_t ch = c.unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.') {
            result += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            result += '%' + QByteArray::number(ch, 16).rightJustified(2, '0').toUpper();
        } else {
            result += "%U" + QByteArray::number(ch, 16).rightJustified(4, '0').toUpper();
        }
    }
    return result;
}

bool IsHexDigit(char16_t ACh)
{
    return (ACh >= '0' && ACh <= '9') || (ACh >= 'a' && ACh <= 'f') || (ACh >= 'A' && ACh <= 'F');
}

// One string value: control characters, quotes and backslashes escaped; quoted when it holds
// a separator or starts or ends with a blank.
QByteArray EscapedString(const QString &AText)
{
    QByteArray result;
    bool quoted = false;
    // After \0 or a \x escape the reader would take a following hex digit as part of the number.
    // Such a digit is therefore escaped as well, and the flag stays set for the next one: U+0001
    // and "a" give \x1\x61, not \x1a.
    bool escapeNextHexDigit = false;
    for (const QChar c : AText) {
        const char16_t ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            quoted = true;
        if (escapeNextHexDigit && IsHexDigit(ch)) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextHexDigit = false;
        switch (ch) {
        case '\0':
            result += "\\0";
            escapeNextHexDigit = true;
            break;
        case '\a':
            result += "\\a";
            break;
        case '\b':
            result += "\\b";
            break;
        case '\f':
            result += "\\f";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\v':
            result += "\\v";
            break;
        case '"':
        case '\\':
            result += '\\';
            result += static_cast<char>(ch);
            break;
        default:
            if (ch <= 0x1F) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextHexDigit = true;
            } else {
                result += QString(c).toUtf8();
            }
        }
    }
    if (quoted || AText.startsWith(QLatin1Char(' ')) || AText.endsWith(QLatin1Char(' ')))
        return '"' + result + '"';
    return result;
}

// A leading "@" introduces special values in QSettings files, so a text that starts with one gets
// a second: "@home" becomes "@@home". A list of one item gives the same text as a plain string.
QByteArray ValueText(const QVariant &AValue)
{
    switch (AValue.typeId()) {
    case QMetaType::QStringList: {
        const QStringList items = AValue.toStringList();
        if (items.isEmpty())
            return "@Invalid()";
        QList<QByteArray> escaped;
        for (const QString &item : items)
            escaped.append(
                EscapedString(item.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + item : item));
        return escaped.join(", ");
    }
    case QMetaType::UnknownType:
        return "@Invalid()";
    default: {
        const QString text = AValue.toString();
        return EscapedString(text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text);
    }
    }
}

} // namespace

QByteArray IniText(const QMap<QString, QVariant> &AValues)
{
    // Grouping comes first because keys without a section lie scattered in the sorted input: of
    // "A/x", "B", "C/y" and "D", both B and D belong under one [General] heading.
    QMap<QString, QList<QPair<QString, QVariant>>> sections;
    for (auto it = AValues.cbegin(); it != AValues.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QStringLiteral("General") : it.key().left(slash);
        sections[section].append({slash < 0 ? it.key() : it.key().mid(slash + 1), it.value()});
    }
    QByteArray text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!text.isEmpty())
            text += '\n';
        text += '[' + EscapedKey(it.key()) + "]\n";
        for (const auto &[key, value] : it.value())
            text += EscapedKey(key) + '=' + ValueText(value) + '\n';
    }
    return text;
}

TIniStore::TIniStore(const QString &AFileName)
    : FFileName(AFileName)
{
    // QSettings keeps what it read of a file for the life of the process and may not see that
    // the file changed since: it reads a private copy, under a name it never saw.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("settings.ini"));
    if (!folder.isValid() || !QFile::copy(AFileName, copy))
        return;
    // Declared after the folder, so the reader is destroyed before the folder removes the copy.
    const QSettings reader(copy, QSettings::IniFormat);
    for (const QString &key : reader.allKeys())
        FValues.insert(key, reader.value(key));
}

TIniStore::~TIniStore() = default;

QVariant TIniStore::Value(const QString &AKey, const QVariant &ADefault) const
{
    return FValues.value(AKey, ADefault);
}

void TIniStore::SetValue(const QString &AKey, const QVariant &AValue)
{
    const auto found = FValues.constFind(AKey);
    // Read values are texts: a number written again as the same text is no change.
    if (found != FValues.cend() && found->typeId() == AValue.typeId() && *found == AValue)
        return;
    // A stored "5" that is set to the number 5 ends here: the text stays and no write falls due.
    if (found != FValues.cend() && found->typeId() == QMetaType::QString &&
        AValue.canConvert<QString>() && found->toString() == AValue.toString())
        return;
    FValues.insert(AKey, AValue);
    FChanged = true;
}

// The slash in the prefix keeps "Font" from taking "FontSize/x" along; deeper keys such as
// "Font/Main/Size" do go.
void TIniStore::RemoveSection(const QString &ASection)
{
    const QString prefix = ASection + QLatin1Char('/');
    for (auto it = FValues.begin(); it != FValues.end();) {
        if (it.key().startsWith(prefix)) {
            it = FValues.erase(it);
            FChanged = true;
        } else {
            ++it;
        }
    }
}

// Lists keys directly in the section, in sorted order: for "A", "A/x" gives "x" while "A/B/c" is
// left out.
QStringList TIniStore::SectionKeys(const QString &ASection) const
{
    const QString prefix = ASection + QLatin1Char('/');
    QStringList keys;
    for (auto it = FValues.cbegin(); it != FValues.cend(); ++it) {
        if (it.key().startsWith(prefix) && !it.key().mid(prefix.size()).contains(QLatin1Char('/')))
            keys.append(it.key().mid(prefix.size()));
    }
    return keys;
}

QString TIniStore::Save()
{
    if (!FChanged)
        return QString();
    // The per-user store's folder may not exist yet.
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    // The flag falls only after a successful write, so the next call tries again after a failure
    // even without new edits.
    const QString failure = SafeSaveFile(FFileName, IniText(FValues));
    if (failure.isEmpty())
        FChanged = false;
    return failure;
}
