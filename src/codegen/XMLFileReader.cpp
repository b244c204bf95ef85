#include "codegen/XMLFileReader.h"

#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <exception>

QString ImportErrorText;

namespace {

QString TranslateFormatted(const QString &AKey, const QVariantList &AArgs)
{
    return i18Manager ? i18Manager->GetFormattedString(AKey, AArgs) : FormatText(AKey, AArgs);
}

void FillError(const QXmlStreamReader &AReader, TXMLParseError &AError)
{
    AError.Code = static_cast<int>(AReader.error());
    AError.Line = static_cast<int>(AReader.lineNumber());
    AError.Column = static_cast<int>(AReader.columnNumber());
    AError.Reason = AReader.errorString();
}

// Builds the tree token by token, refusing elements nested deeper than MaxXMLDepth as they
// come, before the tree grows that deep. A builder of our own rather than the document's
// parser, which takes time quadratic in the nesting depth. Without APreserveSpace, text made
// only of whitespace is dropped, as the document's parser drops it.
bool BuildDocument(QXmlStreamReader &AReader, bool APreserveSpace, QDomDocument &ADoc)
{
    // Null while outside the root element.
    QDomElement current;
    int depth = 0;
    const auto append = [&](const QDomNode &ANode) {
        if (current.isNull())
            ADoc.appendChild(ANode);
        else
            current.appendChild(ANode);
    };
    while (!AReader.atEnd()) {
        switch (AReader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++depth > MaxXMLDepth) {
                AReader.raiseError(
                    QStringLiteral("elements are nested deeper than %1 levels").arg(MaxXMLDepth));
                return false;
            }
            QDomElement element = ADoc.createElement(AReader.qualifiedName().toString());
            const QXmlStreamAttributes attributes = AReader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                element.setAttribute(attribute.qualifiedName().toString(),
                                     attribute.value().toString());
            append(element);
            current = element;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            current = current.parentNode().toElement();
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference: {
            // Blanks around the root element are no content.
            if (current.isNull())
                break;
            const QString text = AReader.text().toString();
            if (AReader.isCDATA()) {
                current.appendChild(ADoc.createCDATASection(text));
                break;
            }
            if (!APreserveSpace && AReader.isWhitespace())
                break;
            // One run of character data is one text node, however the reader splits it.
            QDomNode last = current.lastChild();
            if (last.nodeType() == QDomNode::TextNode)
                last.toText().appendData(text);
            else
                current.appendChild(ADoc.createTextNode(text));
            break;
        }
        case QXmlStreamReader::Comment:
            append(ADoc.createComment(AReader.text().toString()));
            break;
        default:
            break;
        }
    }
    return !AReader.hasError();
}

} // namespace

bool ReadXMLDocument(const QByteArray &AData, bool APreserveSpace, QDomDocument &ADoc,
                     TXMLParseError &AError)
{
    ADoc = QDomDocument();
    QXmlStreamReader reader(AData);
    reader.setNamespaceProcessing(false);
    if (BuildDocument(reader, APreserveSpace, ADoc) && !ADoc.documentElement().isNull())
        return true;
    if (!reader.hasError())
        reader.raiseError(QStringLiteral("the text holds no element"));
    FillError(reader, AError);
    ADoc = QDomDocument();
    return false;
}

QString ImportXMLFile(const TXMLImportProc &AImportProc, TImportMode AImportMode,
                      const QString &AFileName, bool APreserveSpace)
{
    if (!AImportProc || AFileName.isEmpty())
        return QString();
    TError error = errNone;
    QString detail;
    QFile file(AFileName);
    // A FIFO or a device would block the read or never end: only regular files are read.
    if (!QFileInfo(AFileName).isFile()) {
        error = errIO;
        detail = TranslateFormatted(QStringLiteral("NotRegularFile"), {AFileName});
    } else if (!file.open(QIODevice::ReadOnly)) {
        error = errIO;
        detail = file.errorString();
    } else {
        QDomDocument doc;
        TXMLParseError parseError;
        if (!ReadXMLDocument(file.readAll(), APreserveSpace, doc, parseError)) {
            error = errSyntax;
            detail = TranslateFormatted(
                QStringLiteral("ParserError"),
                {parseError.Code, parseError.Line, parseError.Column, parseError.Reason});
        } else {
            try {
                error = AImportProc(doc.documentElement(), AImportMode);
            } catch (const std::exception &exception) {
                error = errIO;
                detail = QString::fromLocal8Bit(exception.what());
            }
        }
    }
    if (error == errNone)
        return AFileName;
    if (detail.isEmpty())
        detail = ImportErrorText;
    const QString message =
        TranslateFormatted(QStringLiteral("FileError"), {AFileName}) + QLatin1Char('\n') + detail;
    TInfra::ShowErrorBox(QStringLiteral("ImportFailed"), {QStringLiteral("\n"), message},
                         errImport);
    return QString();
}
