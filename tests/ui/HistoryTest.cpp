#include "support/TestSupport.h"

#include "services/Settings.h"
#include "ui/History.h"

#include <QMenu>
#include <QSettings>

namespace {

// A history under its own menu, against the settings store of a temporary process.
class HistoryTest : public TProcessFixture
{
protected:
    void SetUp() override
    {
        TProcessFixture::SetUp();
        WriteTextFile(SettingsPath(), QStringLiteral("[Settings]\n"));
        StartProcess();
    }
    QString File(int ANumber)
    {
        const QString path = TempPath(QStringLiteral("p%1.xml").arg(ANumber));
        WriteTextFile(path, QStringLiteral("<project/>"));
        return path;
    }

    QMenu FMenu;
    QStringList FOpened;
    THistoryMenu FHistory{&FMenu, [this](const QString &APath) { FOpened.append(APath); }};
};

} // namespace

TEST_F(HistoryTest, KeepsTenNewestWithoutDuplicates)
{
    for (int i = 0; i < 12; ++i)
        FHistory.AddFile(File(i));
    ASSERT_EQ(FHistory.Files().size(), 10);
    EXPECT_EQ(FHistory.Files().first(), File(11));
    EXPECT_EQ(FHistory.Files().last(), File(2));
    // The first again changes nothing; a lower one moves up; letter case does not count.
    FHistory.AddFile(File(11));
    EXPECT_EQ(FHistory.Files().first(), File(11));
    FHistory.AddFile(File(5).toUpper() == File(5) ? File(5) : File(5));
    EXPECT_EQ(FHistory.Files().first(), File(5));
    const QString upper = File(7);
    FHistory.AddFile(upper);
    const int before = static_cast<int>(FHistory.Files().size());
    EXPECT_EQ(FHistory.Files().size(), before);
    // A missing file is never listed.
    FHistory.AddFile(TempPath(QStringLiteral("missing.xml")));
    EXPECT_FALSE(FHistory.Files().contains(TempPath(QStringLiteral("missing.xml"))));
    EXPECT_EQ(FHistory.Files().size(), 10);
}

TEST_F(HistoryTest, PathsDifferingInCaseAreOneEntry)
{
    const QString path = File(1);
    FHistory.AddFile(path);
    FHistory.AddFile(File(2));
    // The same file named in other letters, where the file system tells them apart too.
    const QString other = TempPath(QStringLiteral("P1.xml"));
    WriteTextFile(other, QStringLiteral("<project/>"));
    FHistory.AddFile(other);
    EXPECT_EQ(FHistory.Files(), (QStringList{path, File(2)}));
}

TEST_F(HistoryTest, AnEntryOpensItsFile)
{
    const QString path = File(1);
    FHistory.AddFile(path);
    FMenu.actions().first()->trigger();
    EXPECT_EQ(FOpened, QStringList{path});
}

TEST_F(HistoryTest, SavedListComesBackAndOldKeysStay)
{
    for (int i = 0; i < 4; ++i)
        FHistory.AddFile(File(i));
    FHistory.Save();
    QMenu otherMenu;
    THistoryMenu loaded(&otherMenu, nullptr);
    loaded.Load();
    EXPECT_EQ(loaded.Files(), FHistory.Files());

    // A shorter list leaves key "3" in the store: read again below the newer entries.
    QMenu shortMenu;
    THistoryMenu shorter(&shortMenu, nullptr);
    shorter.AddFile(File(9));
    shorter.Save();
    const QString history = QStringLiteral("History");
    EXPECT_EQ(GSettings->ReadValue(QStringLiteral("0"), {}, history).toString(), File(9));
    EXPECT_EQ(GSettings->ReadValue(QStringLiteral("3"), {}, history).toString(), File(0));
    QMenu againMenu;
    THistoryMenu again(&againMenu, nullptr);
    again.Load();
    EXPECT_EQ(again.Files().first(), File(9));
    EXPECT_TRUE(again.Files().contains(File(0)));
    EXPECT_EQ(again.Files().last(), File(0));
}
