#pragma once

#include <QChar>
#include <QString>

// A programming language as its definition file describes it.
class TLangDefinition
{
public:
    QString Name;
    QChar DecimalSeparator = QLatin1Char('.');

    // True when a statement parser is attached to the language.
    bool HasParser() const { return FHasParser; }
    void SetHasParser(bool AValue) { FHasParser = AValue; }

private:
    bool FHasParser = false;
};
