#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A "key=value" line of an INI-style text: the key is the text before the first "=".
using TIniLine = QPair<QString, QString>;
using TIniLines = QList<TIniLine>;

struct TIniSection
{
    QString Name;
    TIniLines Lines;
};

// Sections and lines of an INI-style text in file order. Keys and values are trimmed; lines
// without "=", comment lines (";") and lines before the first section are skipped.
QList<TIniSection> ParseIniText(const QString &AText);

// Reads and parses a file: UTF-8, or Latin-1 when the bytes are no valid UTF-8. False when the
// file does not exist or cannot be read.
bool ReadIniFile(const QString &AFileName, QList<TIniSection> &ASections);
