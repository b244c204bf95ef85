#pragma once

#include "services/Types.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QDomDocument;
class QDomElement;

// Why a text could not be parsed as XML.
struct TXMLParseError
{
    int Code = 0;
    int Line = 0;
    int Column = 0;
    QString Reason;
};

// Parses an XML text into ADoc. With APreserveSpace, text made only of whitespace is kept as
// text nodes (definition files hold templates of blanks and line breaks); otherwise it is
// dropped. False, with AError filled, when the text is not well-formed.
bool ReadXMLDocument(const QByteArray &AData, bool APreserveSpace, QDomDocument &ADoc,
                     TXMLParseError &AError);

using TXMLImportProc = std::function<TError(const QDomElement &ARoot, TImportMode AImportMode)>;

// Reads one file and hands its root element to AImportProc. Any failure (unreadable file, parse
// error, an import result other than errNone) shows the import error box and answers empty;
// otherwise the answer is the path that was read.
QString ImportXMLFile(const TXMLImportProc &AImportProc, TImportMode AImportMode,
                      const QString &AFileName, bool APreserveSpace);

// The reason of the last import that failed without a parse or read error.
extern QString ImportErrorText;
