/*
 * Checks the open project's program in the background while it is edited. An edit ends the running
 * check and restarts a timer; when that fires, the program is generated and given to the checker,
 * whose messages become marks on model objects or are kept as unplaced. A language whose check
 * could not start is remembered and skipped until Reset. The status line and the windows are
 * reached through callbacks that may be unset.
 */
#include "build/LiveCheck.h"

#include "lang/LangDefinition.h"
#include "codegen/Template_Generator.h"
#include "project/Project.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"

TLiveCheck::TLiveCheck(QObject *AParent)
    : QObject(AParent)
{
    FTimer.setSingleShot(true);
    FTimer.setInterval(pauseMs);
    connect(&FTimer, &QTimer::timeout, this, &TLiveCheck::RunNow);
    connect(&FCheck, &TCompilerCheck::Finished, this, &TLiveCheck::RoundDone);
    connect(&FCheck, &TCompilerCheck::FailedToStart, this, &TLiveCheck::StartFailed);
}

void TLiveCheck::Schedule()
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (!lang || TCompilerCheck::CommandOf(*lang).isEmpty() || FFailed.contains(lang->Name())) {
        // A language without a check keeps no marks of another.
        FTimer.stop();
        FCheck.Cancel();
        DropMarks();
        return;
    }
    // The running round checks a program that is no longer the flowchart's.
    FCheck.Cancel();
    // Starting an active timer restarts its pause: edits at 0, 300 and 600 ms lead to one round at
    // about 1100 ms.
    FTimer.start();
}

void TLiveCheck::Reset()
{
    FTimer.stop();
    FCheck.Cancel();
    // Gives each language that failed before another try.
    FFailed.clear();
    DropMarks();
}

void TLiveCheck::DropMarks()
{
    FUnplaced.clear();
    // Without marks nothing changes for the windows, so AfterMarks is not called.
    if (FMarks.Count() == 0)
        return;
    FMarks.Clear();
    if (AfterMarks)
        AfterMarks();
}

void TLiveCheck::RunNow()
{
    // A direct call during the pause would otherwise be followed by a second round.
    FTimer.stop();
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (!lang || !TProject::Instance() || TCompilerCheck::CommandOf(*lang).isEmpty() ||
        FFailed.contains(lang->Name()))
        return;
    const TOutputLines program = TInfra::GenerateProgram(true);
    if (program.isEmpty())
        return;
    // Set before the start, because StartFailed reports and blocks the language named here.
    FLanguage = lang->Name();
    QString error;
    if (!FCheck.Start(program, *lang, TemplateGenerator::GetProgramName(), error))
        StartFailed(error);
}

void TLiveCheck::RoundDone()
{
    // The last round's marks go only now, so they stay visible while a new round runs.
    FMarks.Clear();
    FUnplaced.clear();
    for (const TMappedMessage &message : FCheck.Messages()) {
        if (message.Message.Severity == TMessageSeverity::Note)
            continue;
        // The statement's own check speaks first; the compiler adds what it alone finds.
        if (!message.Object || !FMarks.Mark(message.Object, message.Message, true))
            FUnplaced.append(message);
    }
    if (AfterMarks)
        AfterMarks();
    // A message that no statement can carry (about a declaration, a header or a line of the
    // program's frame) is read in the status line; a clean round takes it away again.
    if (ShowStatus && (!FUnplaced.isEmpty() || FToldUnplaced)) {
        // Remembers that the status line holds such a message: the next clean round sends one
        // empty text to clear it, and later clean rounds send nothing.
        FToldUnplaced = !FUnplaced.isEmpty();
        const TCompilerMessage &first =
            FToldUnplaced ? FUnplaced.first().Message : TCompilerMessage();
        ShowStatus(!FToldUnplaced ? QString()
                   : i18Manager
                       ? i18Manager->GetFormattedString(QStringLiteral("CompilerCheckUnplaced"),
                                                        {first.Line, first.Text, FUnplaced.size()})
                       : QStringLiteral("Line %1: %2 (%3 message(s) not on a block)")
                             .arg(first.Line)
                             .arg(first.Text)
                             .arg(FUnplaced.size()));
    }
    emit RoundFinished();
}

void TLiveCheck::StartFailed(const QString &AReason)
{
    if (FLanguage.isEmpty() && GInfra && GInfra->CurrentLang())
        FLanguage = GInfra->CurrentLang()->Name();
    // Schedule and RunNow test this set, which is what keeps the message from repeating at each
    // edit.
    FFailed.insert(FLanguage);
    if (ShowStatus) {
        ShowStatus(i18Manager ? i18Manager->GetFormattedString(QStringLiteral("CompilerCheckOff"),
                                                               {FLanguage, AReason})
                              : QStringLiteral("Checking %1 with its compiler is off: %2")
                                    .arg(FLanguage, AReason));
    }
}
