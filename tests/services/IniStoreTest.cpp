// The settings store written by us and read back by QSettings, and kept whole by a failing disk.
#include "services/IniStore.h"
#include "support/FaultyDisk.h"
#include "support/TestSupport.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Writes settings files in temporary folders and reads them back, both through QSettings and
// through a new TIniStore. The text made by IniText goes to disk by SafeSaveFile, while a
// TIniStore loads a file, takes changes by SetValue and puts them on disk with Save. Both saving
// calls answer an empty string on success, and Save answers the system's error text on failure.
// TFaultyDisk makes writes fail while it lives, so its scope decides which saves are hit.
TEST(IniStoreTest, WrittenValuesReadBackThroughQSettings)
{
    // Many values hold characters with a meaning in INI files: comma, semicolon, quotes,
    // backslash, a leading @. The Controls literal is split after \x01 because the compiler would
    // otherwise take the next 1 into the hex escape.
    const QMap<QString, QVariant> values{
        {QStringLiteral("Settings/Plain"), QStringLiteral("fpc %s1")},
        {QStringLiteral("Settings/Number"), 12},
        {QStringLiteral("Settings/Comma"), QStringLiteral("a, b")},
        {QStringLiteral("Settings/Semicolon"), QStringLiteral("x;y=z")},
        {QStringLiteral("Settings/Blanks"), QStringLiteral("  padded  ")},
        {QStringLiteral("Settings/Quotes"), QStringLiteral("say \"hi\" \\ there")},
        {QStringLiteral("Settings/Controls"), QStringLiteral("line\nbreak\ttab\r\x01"
                                                             "1")},
        {QStringLiteral("Settings/Unicode"), QStringLiteral("Größe – δ")},
        {QStringLiteral("Settings/At"), QStringLiteral("@Variant(not one)")},
        {QStringLiteral("Settings/Empty"), QString()},
        {QStringLiteral("Settings/List"),
         QStringList{QStringLiteral("one"), QStringLiteral("t,wo")}},
        {QStringLiteral("History/0"), QStringLiteral("/home/pupil/my project.xml")},
        {QStringLiteral("Odd section/key with %/and ü"), QStringLiteral("deep")},
        {QStringLiteral("NoSection"), QStringLiteral("general")},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(SafeSaveFile(path, IniText(values)).isEmpty());
    QSettings reader(path, QSettings::IniFormat);
    // Comparing the counts catches extra or split keys, which the loop below would miss as it asks
    // for known keys.
    EXPECT_EQ(reader.allKeys().size(), values.size())
        << reader.allKeys().join(QLatin1Char(' ')).toStdString();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant read = reader.value(it.key());
        // QVariant turns a list of two entries into an empty string, so lists must be compared as
        // lists.
        if (it.value().typeId() == QMetaType::QStringList)
            EXPECT_EQ(read.toStringList(), it.value().toStringList()) << it.key().toStdString();
        else
            EXPECT_EQ(read.toString(), it.value().toString()) << it.key().toStdString();
    }
}

TEST(IniStoreTest, FailingDiskKeepsTheOldSettings)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    WriteTextFile(path, QStringLiteral("[Settings]\nIndentLength=2\n"));
    const QByteArray old = FileBytes(path);
    TIniStore store(path);
    EXPECT_EQ(store.Value(QStringLiteral("Settings/IndentLength")).toString(), QStringLiteral("2"));
    store.SetValue(QStringLiteral("Settings/IndentLength"), 4);
    {
        // The block ends the fault before the second Save.
        const TFaultyDisk disk(TDiskStage::Write, ENOSPC);
        EXPECT_EQ(store.Save(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }
    EXPECT_EQ(FileBytes(path), old);
    // The next save writes what the failed one could not.
    EXPECT_TRUE(store.Save().isEmpty());
    // A second store reads the file, not the first store's memory.
    EXPECT_EQ(TIniStore(path).Value(QStringLiteral("Settings/IndentLength")).toInt(), 4);
}

TEST(IniStoreTest, UnchangedValuesAreNotWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    WriteTextFile(path, QStringLiteral("[Settings]\nIndentLength=2\nName=x\n"));
    TIniStore store(path);
    store.SetValue(QStringLiteral("Settings/IndentLength"), 2);
    store.SetValue(QStringLiteral("Settings/Name"), QStringLiteral("x"));
    // With writes failing, an empty answer from Save shows that none was tried, although the
    // number 2 was set over the text "2".
    const TFaultyDisk disk(TDiskStage::Write, ENOSPC);
    EXPECT_TRUE(store.Save().isEmpty());
}

} // namespace
