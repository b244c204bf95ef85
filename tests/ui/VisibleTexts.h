#pragma once

#include <QList>
#include <QString>

class QObject;
class QWidget;

// One text a user can read, with the component that shows it.
struct TVisibleText
{
    QString Where;
    QString Text;
};

// Every text of AWindow a user reads: its caption, the captions, hints and item texts of its
// controls, its menus and their items, table headers and tab captions. Texts with no letter
// (numbers, shortcuts, separators) and the program's own names are left out.
QList<TVisibleText> VisibleTexts(QWidget *AWindow);

// Writes a copy of the built-in translation file into APath with AMarker before every value.
void WriteMarkedTranslation(const QString &APath, const QString &AMarker);

// The texts of AWindow that do not carry AMarker, one per line for a failure message.
QString TextsWithout(QWidget *AWindow, const QString &AMarker);
// The texts of AWindow that carry AMarker.
QString TextsWith(QWidget *AWindow, const QString &AMarker);
