/*
 * Answers the program's dialogs from lists the test fills beforehand. Each call records its
 * request where a list exists for it, then takes the first answer left; an empty list acts as a
 * cancelled dialog, and the caller's value stays unchanged.
 */
#include "support/ScriptedDialogService.h"

#include <QPrinter>

#include "services/Infrastructure.h"

int TScriptedDialogService::MessageBox(const QString &AText, const QString &ACaption, int AFlags)
{
    Messages.append({AText, ACaption, AFlags});
    // A plain OK message uses up an answer too, so the script must count it.
    if (!MessageAnswers.isEmpty())
        return MessageAnswers.takeFirst();
    return (AFlags & TMsgFlags::ButtonsMask) == TMsgFlags::Ok ? TMsgResult::Ok : TMsgResult::Cancel;
}

TFileDialogResult TScriptedDialogService::OpenFile(const TFileDialogRequest &ARequest)
{
    FileRequests.append(ARequest);
    return FileAnswers.isEmpty() ? TFileDialogResult() : FileAnswers.takeFirst();
}

TFileDialogResult TScriptedDialogService::SaveFile(const TFileDialogRequest &ARequest)
{
    // Open and save dialogs share one list of requests and one of answers, in the order they are
    // shown.
    return OpenFile(ARequest);
}

bool TScriptedDialogService::PrintSetup(QPrinter &APrinter)
{
    ++PrintRequests;
    PrintOutputFiles.append(
        APrinter.outputFormat() == QPrinter::PdfFormat ? APrinter.outputFileName() : QString());
    return PrintAnswer;
}

bool TScriptedDialogService::ChooseFont(QFont &AFont)
{
    FontRequests.append(AFont);
    if (FontAnswers.isEmpty())
        return false;
    AFont = FontAnswers.takeFirst();
    return true;
}

bool TScriptedDialogService::ChooseColor(QColor &AColor)
{
    if (ColorAnswers.isEmpty())
        return false;
    AColor = ColorAnswers.takeFirst();
    return true;
}

bool TScriptedDialogService::InputText(const QString &, const QString &APrompt, QString &AValue)
{
    TextPrompts.append(APrompt);
    // Recorded before the answer replaces it.
    TextDefaults.append(AValue);
    if (TextAnswers.isEmpty())
        return false;
    AValue = TextAnswers.takeFirst();
    return true;
}

TScriptedDialogService &TScriptedDialogService::Current()
{
    // The reference cast throws std::bad_cast when another kind of service is installed.
    return dynamic_cast<TScriptedDialogService &>(TInfra::Dialogs());
}

void TScriptedDialogService::Reset()
{
    *this = TScriptedDialogService();
}
