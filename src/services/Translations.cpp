/*
 * Locates translation files and matches them to a locale or a file path. Both lookups walk the
 * same fixed table from the top and stop at the first match. TranslationForLocale joins folder and
 * file name directly, so it needs a folder ending in "/", which DefaultTranslationsFolder returns
 * on each of its paths.
 */
#include "services/Translations.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString TranslationsFolderName = QStringLiteral("Translations");
// Where an installed program's translations lie, from its bin folder's parent (the prefix).
const QString InstalledTranslationsFolder = QStringLiteral("share/tessaline/Translations");

} // namespace

const QList<TShippedTranslation> &ShippedTranslations()
{
    // Built on the first call and kept until the program ends, so the pointers
    // FindShippedTranslation returns stay valid.
    static const QList<TShippedTranslation> translations{
        {QStringLiteral("german.lng"), QStringLiteral("Deutsch"), QLocale::German},
        {QStringLiteral("spanish.lng"), QStringLiteral("Espa\u00f1ol"), QLocale::Spanish},
        {QStringLiteral("french.lng"), QStringLiteral("Fran\u00e7ais"), QLocale::French},
        {QStringLiteral("polish.lng"), QStringLiteral("Polski"), QLocale::Polish},
    };
    return translations;
}

QString DefaultTranslationsFolder(const QString &AProgramDir)
{
    if (!AProgramDir.isEmpty()) {
        // From "/opt/app/bin" this gives "/opt/app/share/tessaline/Translations"; cleanPath
        // resolves the ".." and leaves no trailing slash.
        const QString installed =
            QDir::cleanPath(AProgramDir + QLatin1String("/../") + InstalledTranslationsFolder);
        if (QFileInfo(installed).isDir())
            return installed + QLatin1Char('/');
    }
    // An empty AProgramDir ends here even if the folder is absent, because the last return would
    // turn it into "/Translations/" at the root.
    if (QFileInfo(TranslationsFolderName).isDir() || AProgramDir.isEmpty())
        return QFileInfo(TranslationsFolderName).absoluteFilePath() + QLatin1Char('/');
    return AProgramDir + QLatin1Char('/') + TranslationsFolderName + QLatin1Char('/');
}

QString TranslationForLocale(const QLocale &ALocale, const QString &AFolder)
{
    for (const TShippedTranslation &translation : ShippedTranslations()) {
        // Only the language counts, not the country: de_DE and de_AT both get german.lng.
        if (translation.Language != ALocale.language())
            continue;
        const QString path = AFolder + translation.FileName;
        return QFileInfo::exists(path) ? path : QString();
    }
    return QString();
}

const TShippedTranslation *FindShippedTranslation(const QString &AFilePath)
{
    const QString name = QFileInfo(AFilePath).fileName();
    for (const TShippedTranslation &translation : ShippedTranslations()) {
        if (translation.FileName == name)
            return &translation;
    }
    return nullptr;
}
