#pragma once

#include "build/BuildMarks.h"
#include "build/CompilerCheck.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

// The compiler as a checker while the user types: after a pause in editing, the open project's
// program is checked in the background with the current language's check command and the
// compiler's messages land on the statements they are about, in the check colours with the
// message as the hint. Each round's marks replace the last round's when its result arrives; an
// edit during a round ends it, and typing never waits for the compiler.
class TLiveCheck final : public QObject
{
    Q_OBJECT

public:
    // The pause after the last edit before a round starts.
    static constexpr int pauseMs = 500;

    explicit TLiveCheck(QObject *AParent = nullptr);

    // An edit happened: a round starts after the pause; a round running is ended.
    void Schedule();
    // Ends the pause and the round running, and takes the marks off (a project closes, the
    // language changes, the check is turned off).
    void Reset();

    bool IsPending() const { return FTimer.isActive(); }
    bool IsRunning() const { return FCheck.IsRunning(); }
    int MarkCount() const { return FMarks.Count(); }
    // The messages of the last round that lie on no statement (a declaration, a header, a line
    // without an object).
    const QList<TMappedMessage> &Unplaced() const { return FUnplaced; }
    TCompilerCheck &Check() { return FCheck; }
    // Starts the round at once (tests, and a language or project that has just been opened).
    void RunNow();

    // Tells the user about the check in the status line (a compiler that is missing, once).
    std::function<void(const QString &)> ShowStatus;
    // Run after the marks of a round are placed, for windows that count the check colours.
    std::function<void()> AfterMarks;

signals:
    void RoundFinished();

private:
    void RoundDone();
    void DropMarks();
    void StartFailed(const QString &AReason);

    QTimer FTimer;
    TCompilerCheck FCheck;
    TBuildMarks FMarks;
    QList<TMappedMessage> FUnplaced;
    // Languages whose check could not start: told once, then left alone until Reset.
    QSet<QString> FFailed;
    QString FLanguage;
    bool FToldUnplaced = false;
};
