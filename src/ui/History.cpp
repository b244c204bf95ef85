/*
 * Uses the actions of a menu as the list of recent files, with no second list beside them. Each
 * action carries its path as data, and its place in the menu is its rank. Saving writes the ranks
 * as numbered keys, and loading passes the stored paths through AddFile, so they meet the same
 * checks as a newly opened file. Every action of the menu counts as an entry, so a foreign one
 * would be saved and trimmed too.
 */
#include "ui/History.h"

#include "services/Settings.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <cstdio>

namespace {

const QString HistorySection = QStringLiteral("History");

// A file path as a menu caption: an ampersand in it is no accelerator mark.
QString CaptionOf(const QString &AFilePath)
{
    QString caption = AFilePath;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

THistoryMenu::THistoryMenu(QMenu *AParentMenu, std::function<void(const QString &)> AOnClick)
    : QObject(AParentMenu)
    , FParentMenu(AParentMenu)
    , FOnClick(std::move(AOnClick))
{
}

QString THistoryMenu::PathOf(const QAction *AEntry)
{
    // The path comes from the data, since the caption has its ampersands doubled.
    return AEntry->data().toString();
}

void THistoryMenu::AddFile(const QString &AFilePath)
{
    if (AFilePath.isEmpty() || !QFileInfo::exists(AFilePath))
        return;
    const QList<QAction *> entries = FParentMenu->actions();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // A match keeps its stored spelling: adding "c:/a.txt" moves an existing "C:/A.txt" up
        // unchanged.
        if (PathOf(entries[i]).compare(AFilePath, Qt::CaseInsensitive) != 0)
            continue;
        if (i > 0) {
            // Removing an action from the menu does not delete it, so the same object goes back in
            // with its connection intact.
            FParentMenu->removeAction(entries[i]);
            FParentMenu->insertAction(entries.first(), entries[i]);
        }
        return;
    }
    auto *entry = new QAction(CaptionOf(AFilePath), FParentMenu);
    entry->setData(AFilePath);
    connect(entry, &QAction::triggered, this, [this, entry] {
        if (FOnClick)
            FOnClick(PathOf(entry));
    });
    // In an empty menu the position is null, which makes insertAction append.
    FParentMenu->insertAction(entries.value(0, nullptr), entry);
    QList<QAction *> now = FParentMenu->actions();
    while (now.size() > MaxEntries) {
        // Deleting an action also takes it off the menu.
        delete now.takeLast();
    }
}

void THistoryMenu::Save() const
{
    if (!GSettings)
        return;
    const QList<QAction *> entries = FParentMenu->actions();
    for (qsizetype i = 0; i < entries.size(); ++i)
        GSettings->WriteValue(QString::number(i), PathOf(entries[i]), HistorySection);
    const QString failure = GSettings->Flush();
    if (!failure.isEmpty())
        std::fprintf(stderr, "tessaline: the list of recent files could not be saved to %s: %s\n",
                     qUtf8Printable(GSettings->SettingsFileName()), qUtf8Printable(failure));
}

void THistoryMenu::Load()
{
    if (!GSettings)
        return;
    QStringList paths;
    // A missing key gives an empty path, which AddFile rejects, so gaps close up.
    for (int i = MaxEntries - 1; i >= 0; --i)
        paths.append(
            GSettings->ReadValue(QString::number(i), QVariant(), HistorySection).toString());
    for (const QString &path : paths)
        AddFile(path);
}

QStringList THistoryMenu::Files() const
{
    QStringList result;
    for (const QAction *entry : FParentMenu->actions())
        result.append(PathOf(entry));
    return result;
}
