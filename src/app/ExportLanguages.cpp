/*
 * Lists the loaded languages, checks a requested name against them and renames the language in a
 * project's root element before the project is read.
 */
#include "ExportLanguages.h"

#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"

#include <cstdio>

namespace {

// The names of the loaded languages, the plain-flowchart one (whose name is blank) left out.
QStringList LanguageNames()
{
    QStringList names = GInfra->GetLangNames();
    names.removeIf([](const QString &AName) { return AName.trimmed().isEmpty(); });
    return names;
}

} // namespace

namespace ExportLanguages {

int List()
{
    for (const QString &name : LanguageNames())
        std::printf("%s\n", qUtf8Printable(name));
    // Output is buffered, so a failed write may show only at the flush; it gives exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

bool IsKnown(const QString &AName)
{
    if (GInfra->GetLangDefinition(AName))
        return true;
    std::fprintf(stderr, "tessaline-export: unknown language %s; the languages are:\n",
                 qUtf8Printable(CutShort(AName)));
    for (const QString &name : LanguageNames())
        std::fprintf(stderr, "  %s\n", qUtf8Printable(name));
    return false;
}

// ALanguage must be empty or have passed IsKnown, since the definition found is used directly.
QDomElement InLanguage(const QDomElement &ARoot, const QString &ALanguage)
{
    // Copies of a QDomElement share one node, so the attribute also changes in the caller's
    // document.
    QDomElement root = ARoot;
    if (!ALanguage.isEmpty())
        root.setAttribute(QStringLiteral("language"), GInfra->GetLangDefinition(ALanguage)->Name());
    return root;
}

} // namespace ExportLanguages
