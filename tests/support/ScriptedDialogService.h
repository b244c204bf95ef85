#pragma once

#include "services/DialogService.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// Stands in for the real dialogs in tests: records what was asked and answers from a script.
class TScriptedDialogService final : public IDialogService
{
public:
    struct TShownMessage
    {
        QString Text;
        QString Caption;
        int Flags = 0;
    };

    int MessageBox(const QString &AText, const QString &ACaption, int AFlags) override;
    TFileDialogResult OpenFile(const TFileDialogRequest &ARequest) override;
    TFileDialogResult SaveFile(const TFileDialogRequest &ARequest) override;
    bool PrintSetup(QPrinter &APrinter) override;
    bool ChooseFont(QFont &AFont) override;
    bool ChooseColor(QColor &AColor) override;
    bool InputText(const QString &ACaption, const QString &APrompt, QString &AValue) override;

    // The installed scripted service; tests reset it at their start.
    static TScriptedDialogService &Current();
    void Reset();

    QList<TShownMessage> Messages;
    QList<TFileDialogRequest> FileRequests;
    // Answers given in order; when they run out a question is answered Cancel and a file
    // dialog is cancelled.
    QList<int> MessageAnswers;
    QList<TFileDialogResult> FileAnswers;
    // Colour and font dialogs take the next answer; none left: cancelled.
    QList<QColor> ColorAnswers;
    QList<QFont> FontAnswers;
    QList<QFont> FontRequests;
    // Input boxes: the prompt and default of each; answered in order, cancelled when none.
    QStringList TextPrompts;
    QStringList TextDefaults;
    QStringList TextAnswers;
    bool PrintAnswer = false;
    int PrintRequests = 0;
    // The PDF file each print dialog was shown with; empty for a printer.
    QStringList PrintOutputFiles;
};
