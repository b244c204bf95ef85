/*
 * Finds example projects on disk and groups them by language folder. Find takes a root folder,
 * such as the one Folder returns, lists the XML files of its subfolders and has LanguageOfFile
 * read the language from a project's root element. Folders and examples are then ordered through
 * RankOf, the listed names first. The override set by SetFolder lives in a function-local static
 * and takes precedence over the folder derived from the program's directory.
 */
#include "services/Examples.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

const QString InstalledExamplesFolder = QStringLiteral("share/tessaline/examples");
const QString ExamplesFolderName = QStringLiteral("examples");

QString &FolderOverride()
{
    static QString folder;
    return folder;
}

// A name missing from AOrder ranks just past its end, so unknown names share one rank and sort
// after the known ones.
int RankOf(const QStringList &AOrder, const QString &AName)
{
    const qsizetype index = AOrder.indexOf(AName);
    return index < 0 ? static_cast<int>(AOrder.size()) : static_cast<int>(index);
}

} // namespace

namespace Examples {

const QStringList &KnownNames()
{
    static const QStringList names{QStringLiteral("sum"),      QStringLiteral("gcd"),
                                   QStringLiteral("guessing"), QStringLiteral("bubblesort"),
                                   QStringLiteral("pupils"),   QStringLiteral("recursion")};
    return names;
}

QString DefaultFolder(const QString &AProgramDir)
{
    if (AProgramDir.isEmpty())
        return QString();
    // cleanPath resolves the "..": a program in /usr/bin looks under /usr/share first.
    const QString installed =
        QDir::cleanPath(AProgramDir + QLatin1String("/../") + InstalledExamplesFolder);
    if (QFileInfo(installed).isDir())
        return installed;
    // The fallback is returned without a check that it exists; for a missing folder Find lists no
    // entries and returns an empty list.
    return QDir::cleanPath(AProgramDir + QLatin1Char('/') + ExamplesFolderName);
}

QString Folder()
{
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    return DefaultFolder(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                      : QString());
}

void SetFolder(const QString &AFolder)
{
    // An empty AFolder ends the override, and Folder goes back to the default.
    FolderOverride() = AFolder;
}

QString LanguageOfFile(const QString &AFilePath)
{
    QFile file(AFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the root element is read: the language is one of its attributes.
    QXmlStreamReader reader(&file);
    // A parse error also ends the loop, so a file without a readable root element yields an empty
    // text.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            if (reader.name() != QLatin1String("project"))
                return QString();
            return reader.attributes().value(QLatin1String("language")).toString();
        }
    }
    return QString();
}

QList<TExampleLanguage> Find(const QString &AFolder)
{
    static const QStringList folderOrder{QStringLiteral("pascal"), QStringLiteral("c"),
                                         QStringLiteral("java"), QStringLiteral("python")};
    QList<TExampleLanguage> languages;
    if (AFolder.isEmpty())
        return languages;
    const QDir root(AFolder);
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir languageDir(root.filePath(folder));
        TExampleLanguage language;
        language.Folder = folder;
        for (const QString &file :
             languageDir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            const QString path = languageDir.filePath(file);
            // The first file that yields a language names the whole folder; those after it are
            // listed without being opened.
            if (language.LanguageName.isEmpty())
                language.LanguageName = LanguageOfFile(path);
            language.Examples.append({QFileInfo(file).completeBaseName(), path});
        }
        if (language.Examples.isEmpty() || language.LanguageName.isEmpty())
            continue;
        // The sort is stable, so examples outside KnownNames keep the name order of entryList:
        // alpha, gcd, sum becomes sum, gcd, alpha.
        std::stable_sort(language.Examples.begin(), language.Examples.end(),
                         [](const TExample &ALeft, const TExample &ARight) {
                             return RankOf(KnownNames(), ALeft.Name) <
                                    RankOf(KnownNames(), ARight.Name);
                         });
        languages.append(language);
    }
    std::stable_sort(languages.begin(), languages.end(),
                     [](const TExampleLanguage &ALeft, const TExampleLanguage &ARight) {
                         return RankOf(folderOrder, ALeft.Folder) <
                                RankOf(folderOrder, ARight.Folder);
                     });
    return languages;
}

} // namespace Examples
