#pragma once

#include <QDomElement>
#include <QString>

// The languages of tessaline-export: listing them, and reading a project in another one.
namespace ExportLanguages {

// Prints the names of the loaded languages to standard output, one a line; answers the exit code.
int List();
// Whether AName names a loaded language; when it does not, standard error says so and lists the
// languages there are, so that a user who added a definition file sees whether it loaded.
bool IsKnown(const QString &AName);
// The project element as a file naming ALanguage would have it, so that the project is read,
// declarations and all, in that language; unchanged when ALanguage is empty.
QDomElement InLanguage(const QDomElement &ARoot, const QString &ALanguage);

} // namespace ExportLanguages
