#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An example project that ships with the program, in one language.
struct TExample
{
    QString Name;     // the file's base name ("gcd"), also the key of its title
    QString FilePath; // the shipped file, which is only ever read
};

// The examples of one language: a folder of the examples folder ("pascal") whose project
// files name the language ("Pascal").
struct TExampleLanguage
{
    QString Folder;
    QString LanguageName;
    QList<TExample> Examples;
};

namespace Examples {

// The examples in the order the start panel lists them; others follow by name.
const QStringList &KnownNames();

// Where the shipped examples lie: the shared data folder of an installed program's prefix,
// else "examples" beside the program (the build tree copies them there).
QString DefaultFolder(const QString &AProgramDir);
// The folder SetFolder gave (a test's), else the default one of the running program.
QString Folder();
void SetFolder(const QString &AFolder);

// Every language folder of AFolder holding at least one project file, Pascal, ANSI C, Java,
// Python first, then by name; the language is read from the first file's "language".
QList<TExampleLanguage> Find(const QString &AFolder);

// The language a project file is written in; empty when it is no project file.
QString LanguageOfFile(const QString &AFilePath);

} // namespace Examples
