/*
 * Turns the text of attributes and elements into checked values, and gives documents a byte form
 * that does not vary between runs. Integer readers parse with ParseWide and then test the range,
 * so a default covers missing or non-numeric text, while a number out of range throws
 * TXMLValueError even from an optional reader. Boolean readers share ParseBool in the same way. On
 * the writing side, the Append functions build child elements, and DocumentBytes passes the
 * serialized text through SortAttributes, which scans it tag by tag without parsing it again.
 */
#include "lang/XMLValues.h"

#include <QDomCDATASection>
#include <QDomDocument>
#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace XMLValues {

namespace {

// AProblem completes the sentence of the message, so it starts with a verb, as in "is missing".
[[noreturn]] void Fail(const TXMLNode &ANode, const QString &AName, const char *AProblem)
{
    throw TXMLValueError(QStringLiteral("Attribute \"%1\" of element <%2> %3")
                             .arg(AName, ANode.tagName(), QString::fromLatin1(AProblem))
                             .toStdString());
}

[[noreturn]] void FailRange(const TXMLNode &ANode, const QString &AName, int AMin, int AMax)
{
    throw TXMLValueError(
        QStringLiteral("Attribute \"%1\" of element <%2> is out of range (%3 to %4)")
            .arg(AName, ANode.tagName())
            .arg(AMin)
            .arg(AMax)
            .toStdString());
}

// The value comes in as a long long so that it is compared before it is narrowed: 4294967297 cast
// first would wrap to 1 and pass.
int InRange(const TXMLNode &ANode, const QString &AName, qlonglong AValue, int AMin, int AMax)
{
    if (AValue < AMin || AValue > AMax)
        FailRange(ANode, AName, AMin, AMax);
    return static_cast<int>(AValue);
}

// A decimal integer of any length; digits beyond the range of a long long saturate, so that they
// count as a number out of range rather than as text.
bool ParseWide(const QString &AText, qlonglong &AValue)
{
    const QString text = AText.trimmed();
    bool isNumber = false;
    AValue = text.toLongLong(&isNumber);
    if (isNumber)
        return true;
    // toLongLong fails for words and for overflow alike; the pattern tells them apart. Twenty
    // nines become LLONG_MAX, which InRange then refuses, while "12px" or an empty text answers
    // false.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return false;
    AValue = text.startsWith(QLatin1Char('-')) ? LLONG_MIN : LLONG_MAX;
    return true;
}

} // namespace

// AValue is left untouched when the text is neither true nor false; a number such as "2" is not
// accepted.
bool ParseBool(const QString &AText, bool &AValue)
{
    const QString text = AText.trimmed();
    if (text == QLatin1String("1") || text == QLatin1String("-1") ||
        text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        AValue = true;
        return true;
    }
    if (text == QLatin1String("0") ||
        text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        AValue = false;
        return true;
    }
    return false;
}

// Unlike ParseWide, a number too big for an int is a plain failure here: "3000000000" answers
// false and leaves AValue as it was.
bool ParseInt(const QString &AText, int &AValue)
{
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    if (ok)
        AValue = value;
    return ok;
}

int RequiredInt(const TXMLNode &ANode, const QString &AName, int AMin, int AMax)
{
    if (!ANode.hasAttribute(AName))
        Fail(ANode, AName, "is missing");
    qlonglong value = 0;
    if (!ParseWide(ANode.attribute(AName), value))
        Fail(ANode, AName, "is not a number");
    return InRange(ANode, AName, value, AMin, AMax);
}

// With the default bounds, "abc" gives ADefault but "2000000" throws. ADefault itself is not
// checked against the bounds, so a caller may pass one outside them as a marker.
int OptionalInt(const TXMLNode &ANode, const QString &AName, int ADefault, int AMin, int AMax)
{
    qlonglong value = 0;
    if (!ANode.hasAttribute(AName) || !ParseWide(ANode.attribute(AName), value))
        return ADefault;
    return InRange(ANode, AName, value, AMin, AMax);
}

bool RequiredBool(const TXMLNode &ANode, const QString &AName)
{
    if (!ANode.hasAttribute(AName))
        Fail(ANode, AName, "is missing");
    bool value = false;
    if (!ParseBool(ANode.attribute(AName), value))
        Fail(ANode, AName, "is not a boolean");
    return value;
}

bool OptionalBool(const TXMLNode &ANode, const QString &AName, bool ADefault)
{
    bool value = ADefault;
    if (ANode.hasAttribute(AName) && !ParseBool(ANode.attribute(AName), value))
        return ADefault;
    return value;
}

QString RequiredString(const TXMLNode &ANode, const QString &AName)
{
    // An attribute that is present but empty passes and gives an empty string.
    if (!ANode.hasAttribute(AName))
        Fail(ANode, AName, "is missing");
    return ANode.attribute(AName);
}

int RequiredId(const TXMLNode &ANode, const QString &AName)
{
    return RequiredInt(ANode, AName, -1, MaxObjectId);
}

// A missing or non-numeric id reads as -1, so the caller cannot tell it from an id written as -1.
int OptionalId(const TXMLNode &ANode, const QString &AName)
{
    return OptionalInt(ANode, AName, -1, -1, MaxObjectId);
}

int TextInt(const TXMLNode &AElement, int ADefault)
{
    qlonglong value = 0;
    // ChildInt hands over a null node when the child is missing, so that is tested before the text
    // is read.
    if (AElement.isNull() || !ParseWide(AElement.text(), value))
        return ADefault;
    if (value < -MaxCoordinate || value > MaxCoordinate)
        throw TXMLValueError(QStringLiteral("The text of element <%1> is out of range (%2 to %3)")
                                 .arg(AElement.tagName())
                                 .arg(-MaxCoordinate)
                                 .arg(MaxCoordinate)
                                 .toStdString());
    return static_cast<int>(value);
}

int ChildInt(const TXMLNode &AParent, const QString &ATag, int ADefault)
{
    return TextInt(AParent.firstChildElement(ATag), ADefault);
}

QString CheckBoxStateText(TCheckBoxState AState)
{
    switch (AState) {
    case cbChecked:
        return QStringLiteral("cbChecked");
    case cbGrayed:
        return QStringLiteral("cbGrayed");
    default:
        return QStringLiteral("cbUnchecked");
    }
}

TCheckBoxState ToCheckBoxState(Qt::CheckState AState)
{
    return AState == Qt::Checked            ? cbChecked
           : AState == Qt::PartiallyChecked ? cbGrayed
                                            : cbUnchecked;
}

Qt::CheckState ToQtCheckState(TCheckBoxState AState)
{
    return AState == cbChecked  ? Qt::Checked
           : AState == cbGrayed ? Qt::PartiallyChecked
                                : Qt::Unchecked;
}

QString ElementText(const TXMLNode &ANode)
{
    return ANode.text();
}

// New nodes must come from the document that owns AParent, hence ownerDocument. The returned
// element is a handle to the node already in the tree, so attributes set on it afterwards still
// reach the document.
QDomElement AppendCDataElement(QDomElement &AParent, const QString &AName, const QString &ACData)
{
    QDomDocument document = AParent.ownerDocument();
    QDomElement element = document.createElement(AName);
    element.appendChild(document.createCDATASection(ACData));
    AParent.appendChild(element);
    return element;
}

QDomElement AppendTextElement(QDomElement &AParent, const QString &AName, const QString &AText)
{
    QDomDocument document = AParent.ownerDocument();
    QDomElement element = document.createElement(AName);
    element.appendChild(document.createTextNode(AText));
    AParent.appendChild(element);
    return element;
}

} // namespace XMLValues

namespace XMLValues {

namespace {

// The position after the first AEnd at or after AFrom; the end of the text when none.
qsizetype After(const QByteArray &AText, qsizetype AFrom, const char *AEnd)
{
    // Answering the size when AEnd is missing lets the scan in SortAttributes end on cut-off text
    // instead of looping.
    const qsizetype at = AText.indexOf(AEnd, AFrom);
    return at < 0 ? AText.size() : at + qsizetype(qstrlen(AEnd));
}

bool IsBlank(char AChar)
{
    return AChar == ' ' || AChar == '\t' || AChar == '\n' || AChar == '\r';
}

} // namespace

QByteArray DocumentBytes(const QDomDocument &ADocument)
{
    return SortAttributes(ADocument.toByteArray(2));
}

// Copies everything up to the next "<", then either a whole section or a start tag with its
// attributes reordered, and goes on behind it. A tag holding y="2" x="1" comes out with x="1"
// y="2"; names, values and quotes are not changed.
QByteArray SortAttributes(const QByteArray &AText)
{
    QByteArray result;
    result.reserve(AText.size());
    qsizetype pos = 0;
    const qsizetype size = AText.size();
    while (pos < size) {
        const qsizetype open = AText.indexOf('<', pos);
        if (open < 0) {
            result += AText.mid(pos);
            break;
        }
        result += AText.mid(pos, open - pos);
        // Sections whose text may hold anything, and end tags, are copied as they are.
        const QByteArrayView rest = QByteArrayView(AText).sliced(open);
        // The CDATA and comment tests must precede the general "<!" test, which matches them too.
        // Otherwise a comment holding "a > b" would end at that ">", and a "<" further inside it
        // would be taken for a tag.
        const char *end = nullptr;
        if (rest.startsWith("<![CDATA["))
            end = "]]>";
        else if (rest.startsWith("<!--"))
            end = "-->";
        else if (rest.startsWith("<?"))
            end = "?>";
        else if (rest.startsWith("</") || rest.startsWith("<!"))
            end = ">";
        if (end) {
            pos = After(AText, open, end);
            result += AText.mid(open, pos - open);
            continue;
        }
        // A start tag: its name, then name="value" pairs (values never hold a raw quote).
        qsizetype at = open + 1;
        while (at < size && !IsBlank(AText[at]) && AText[at] != '/' && AText[at] != '>')
            ++at;
        const QByteArray name = AText.mid(open, at - open);
        QList<QByteArray> attributes;
        while (true) {
            while (at < size && IsBlank(AText[at]))
                ++at;
            if (at >= size || AText[at] == '/' || AText[at] == '>')
                break;
            const qsizetype equals = AText.indexOf('=', at);
            if (equals < 0 || equals + 1 >= size || AText[equals + 1] != '"')
                break;
            const qsizetype close = AText.indexOf('"', equals + 2);
            if (close < 0)
                break;
            // The piece runs from the first letter of the name through the closing quote, so
            // sorting moves name and value together.
            attributes.append(AText.mid(at, close + 1 - at));
            at = close + 1;
        }
        // The search starts behind the last attribute read, so a ">" inside a value is not
        // mistaken for the end of the tag.
        const qsizetype tagEnd = After(AText, at, ">");
        // Names are compared without the "=". Compared whole, "a-b=" would come before "a=", as
        // "-" sorts below "=". Names are unique within a well-formed element, so an unstable sort
        // still gives one order.
        std::sort(attributes.begin(), attributes.end(),
                  [](const QByteArray &A, const QByteArray &B) {
                      return A.left(A.indexOf('=')) < B.left(B.indexOf('='));
                  });
        result += name;
        for (const QByteArray &attribute : attributes) {
            result += ' ';
            result += attribute;
        }
        result += AText.mid(at, tagEnd - at);
        pos = tagEnd;
    }
    return result;
}

} // namespace XMLValues
