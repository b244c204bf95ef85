/*
 * Keeps the list of file paths in the actions of a menu alone: an action's data holds the path and
 * the menu order is the order of recency. Load feeds the stored paths through AddFile, which
 * checks, orders and trims them, and Save writes the current order back. The menu must hold
 * nothing but these entries, because every action in it is treated as one.
 */
#include "ui/History.h"

#include "services/Settings.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace {

const QString HistorySection = QStringLiteral("History");

// A file path as a menu caption: an ampersand in it is no accelerator mark.
QString CaptionOf(const QString &AFilePath)
{
    QString caption = AFilePath;
    // Only the caption is doubled, "R&D.txt" becoming "R&&D.txt"; the path itself is read from the
    // action's data.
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
    return AEntry->data().toString();
}

void THistoryMenu::AddFile(const QString &AFilePath)
{
    if (AFilePath.isEmpty() || !QFileInfo::exists(AFilePath))
        return;
    const QList<QAction *> entries = FParentMenu->actions();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (PathOf(entries[i]).compare(AFilePath, Qt::CaseInsensitive) != 0)
            continue;
        if (i > 0) {
            // removeAction only detaches the action, which still has the menu as its parent, so
            // the same object can go back in on top.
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
    // For an empty menu the first argument is null, and insertAction then appends.
    FParentMenu->insertAction(entries.value(0, nullptr), entry);
    QList<QAction *> now = FParentMenu->actions();
    while (now.size() > MaxEntries) {
        // Deleting an action also takes it out of the menu, so 11 entries become 10.
        delete now.takeLast();
    }
}

void THistoryMenu::Save() const
{
    QSettings *store = GSettings ? GSettings->SettingsFile() : nullptr;
    if (!store)
        return;
    store->beginGroup(HistorySection);
    const QList<QAction *> entries = FParentMenu->actions();
    for (qsizetype i = 0; i < entries.size(); ++i)
        store->setValue(QString::number(i), PathOf(entries[i]));
    store->endGroup();
    store->sync();
}

void THistoryMenu::Load()
{
    QSettings *store = GSettings ? GSettings->SettingsFile() : nullptr;
    if (!store)
        return;
    store->beginGroup(HistorySection);
    QStringList paths;
    for (int i = MaxEntries - 1; i >= 0; --i)
        paths.append(store->value(QString::number(i)).toString());
    store->endGroup();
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
