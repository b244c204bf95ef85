// Feeds arbitrary bytes as a language definition file to the definition reader, as start-up
// reads each file of the definitions folder: the reader must refuse the file or read it
// without crashing, hanging, leaking or tripping a sanitizer.
#include "lang/LangDefinition.h"
#include "lang/XMLFileReader.h"
#include "services/LocalizationManager.h"

#include <QDomDocument>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

struct TFuzzWorld
{
    TFuzzWorld()
    {
        i18Manager = &Messages;
        Messages.LoadDefaultLabels();
    }

    Ti18Manager Messages;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    static TFuzzWorld world;
    const QByteArray data(reinterpret_cast<const char *>(AData), static_cast<qsizetype>(ASize));
    QDomDocument document;
    TXMLParseError parseError;
    if (!ReadXMLDocument(data, true, document, parseError))
        return 0;
    TLangDefinition lang;
    try {
        if (lang.ImportFromXML(document.documentElement(), impAll) == errNone)
            (void)lang.GetFileEncoding();
    } catch (const std::exception &) {
    }
    return 0;
}
