#include "build/OutputBacklog.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QString Lines(int AFrom, int ACount)
{
    QString text;
    for (int i = AFrom; i < AFrom + ACount; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

// Everything waiting, in pieces of at most AMaxChars; AClears counts the pieces that told the
// view to drop what it shows.
QStringList TakeAll(TOutputBacklog &ABacklog, qsizetype AMaxChars, int &AClears)
{
    QStringList pieces;
    AClears = 0;
    while (!ABacklog.IsEmpty()) {
        bool clear = false;
        pieces << ABacklog.Take(AMaxChars, clear);
        AClears += clear;
    }
    return pieces;
}

TEST(OutputBacklog, PiecesEndAtLineBreaksAndKeepEveryCharacter)
{
    TOutputBacklog backlog(100);
    const QString text = Lines(0, 50) + QStringLiteral("no end yet");
    backlog.Append(text);
    int clears = 0;
    const QStringList pieces = TakeAll(backlog, 64, clears);
    EXPECT_EQ(pieces.join(QString()), text);
    EXPECT_EQ(clears, 0);
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        EXPECT_LE(pieces[i].size(), 64);
        EXPECT_TRUE(pieces[i].endsWith(QLatin1Char('\n'))) << pieces[i].toStdString();
    }
}

TEST(OutputBacklog, ALineLongerThanAPieceComesInPieces)
{
    TOutputBacklog backlog(10);
    const QString line = QString(1000, QLatin1Char('x')) + QLatin1Char('\n');
    backlog.Append(line);
    int clears = 0;
    const QStringList pieces = TakeAll(backlog, 300, clears);
    EXPECT_EQ(pieces.size(), 4);
    EXPECT_EQ(pieces.join(QString()), line);
}

// A flood keeps only the lines the view can show, and the view is told once to drop the older
// ones it holds.
TEST(OutputBacklog, AFloodKeepsTheLastLinesAndClearsTheViewOnce)
{
    TOutputBacklog backlog(100);
    for (int i = 0; i < 1000; i += 10)
        backlog.Append(Lines(i, 10));
    int clears = 0;
    const QString shown = TakeAll(backlog, 256, clears).join(QString());
    EXPECT_EQ(clears, 1);
    EXPECT_TRUE(shown.endsWith(Lines(900, 100)));
    // Never more than twice the kept lines wait.
    EXPECT_LE(shown.count(QLatin1Char('\n')), 200);

    // Taken while it comes: nothing dropped, nothing cleared.
    TOutputBacklog steady(100);
    QString all;
    for (int i = 0; i < 1000; i += 10) {
        steady.Append(Lines(i, 10));
        bool clear = false;
        all += steady.Take(1 << 20, clear);
        EXPECT_FALSE(clear);
    }
    EXPECT_EQ(all, Lines(0, 1000));
}

} // namespace
