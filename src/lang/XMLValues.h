#pragma once

#include "services/Types.h"
#include "lang/XMLNode.h"

class QDomDocument;

#include <QByteArray>
#include <QDomElement>
#include <QString>

#include <stdexcept>

// Reading and writing attribute values of project files. A required attribute that is missing
// or does not parse throws TXMLValueError, which ends the whole read; an optional one falls
// back to its default.

class TXMLValueError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace XMLValues {

// Every number read from a file lies in a sane range before it is used, so that sums and
// products of coordinates cannot overflow: geometry (positions, sizes, branch points, scroll
// ranges and positions) within a million pixels either way, object ids from -1 (none) up to a
// billion, font sizes up to a thousand points.
inline constexpr int MaxCoordinate = 1000000;
inline constexpr int MaxObjectId = 1000000000;
inline constexpr int MaxFontSize = 1000;

// Booleans read "1", "-1", "true" as true and "0", "false" as false (any case).
bool ParseBool(const QString &AText, bool &AValue);
bool ParseInt(const QString &AText, int &AValue);

// A value outside [AMin, AMax] is refused like one that is not a number; a missing or
// non-numeric optional value takes ADefault.
int RequiredInt(const TXMLNode &ANode, const QString &AName, int AMin = -MaxCoordinate,
                int AMax = MaxCoordinate);
int OptionalInt(const TXMLNode &ANode, const QString &AName, int ADefault,
                int AMin = -MaxCoordinate, int AMax = MaxCoordinate);
// Object ids: -1 or a value in [0, MaxObjectId].
int RequiredId(const TXMLNode &ANode, const QString &AName);
int OptionalId(const TXMLNode &ANode, const QString &AName);
// The number held as text by AElement, or by the child element ATag of AParent, in the
// geometry range; a missing or non-numeric one takes ADefault.
int TextInt(const TXMLNode &AElement, int ADefault);
int ChildInt(const TXMLNode &AParent, const QString &ATag, int ADefault);
bool RequiredBool(const TXMLNode &ANode, const QString &AName);
bool OptionalBool(const TXMLNode &ANode, const QString &AName, bool ADefault);
QString RequiredString(const TXMLNode &ANode, const QString &AName);

// The document as a file holds it: indented by two blanks, UTF-8, and the attributes of every
// element in the order of their names, so that the same document always gives the same bytes
// (the document keeps attributes in a hash whose order changes from run to run).
QByteArray DocumentBytes(const QDomDocument &ADocument);
// The same reordering applied to XML text as the document writes it.
QByteArray SortAttributes(const QByteArray &AText);

// Three-state options are written by the name of their state.
QString CheckBoxStateText(TCheckBoxState AState);
TCheckBoxState ToCheckBoxState(Qt::CheckState AState);
Qt::CheckState ToQtCheckState(TCheckBoxState AState);

inline QString BoolText(bool AValue)
{
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

// Multi-line texts are stored with "#!" for each line break.
inline QString EncodeLineBreaks(QString AText)
{
    AText.replace(QLatin1String("\r\n"), QLatin1String("#!"));
    return AText.replace(QLatin1Char('\n'), QLatin1String("#!"));
}
inline QString DecodeLineBreaks(QString AText)
{
    return AText.replace(QLatin1String("#!"), QLatin1String("\n"));
}

// The text of an element: its text and CDATA content.
QString ElementText(const TXMLNode &ANode);
// Appends a child element holding ACData as a CDATA section.
QDomElement AppendCDataElement(QDomElement &AParent, const QString &AName, const QString &ACData);
QDomElement AppendTextElement(QDomElement &AParent, const QString &AName, const QString &AText);

} // namespace XMLValues
