#pragma once

#include <QList>
#include <QLocale>
#include <QString>

// A translation that ships with the program: its file in the translations folder, its name in
// its own language, and the language of the locales it serves.
struct TShippedTranslation
{
    QString FileName;
    QString Name;
    QLocale::Language Language;
};

// The shipped translations besides the built-in English, in the order the settings list them.
const QList<TShippedTranslation> &ShippedTranslations();

// The name the settings list gives the built-in English.
inline const QString BuiltInTranslationName = QStringLiteral("English");

// Where the shipped translation files lie: the shared data folder of an installed program's
// prefix, else "Translations" in the current folder, else the one beside the program.
QString DefaultTranslationsFolder(const QString &AProgramDir);

// The shipped file (a path in AFolder) for the language of ALocale; empty when none ships, which
// means the built-in English.
QString TranslationForLocale(const QLocale &ALocale, const QString &AFolder);

// The shipped translation a file is (by its file name), or null.
const TShippedTranslation *FindShippedTranslation(const QString &AFilePath);
