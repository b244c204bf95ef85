#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

// The recently opened files: entries under a menu, the most recent first, kept in the
// "History" section of the settings store between runs.
class THistoryMenu final : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxEntries = 10;

    // AOnClick runs with the entry's file path when an entry is chosen.
    THistoryMenu(QMenu *AParentMenu, std::function<void(const QString &AFilePath)> AOnClick);

    // Only an existing file is listed: an entry of the same path (without regard to case) moves
    // to the top, else a new entry goes there; the list keeps its ten newest entries.
    void AddFile(const QString &AFilePath);
    // Every entry under "History/<position>", "0" the top; keys of a longer former list stay.
    void Save() const;
    // Reads positions 9 down to 0, so that missing keys and files are skipped and "0" ends on top.
    void Load();
    // The listed paths, the top first.
    QStringList Files() const;

private:
    static QString PathOf(const QAction *AEntry);

    QMenu *FParentMenu;
    std::function<void(const QString &)> FOnClick;
};
