#pragma once

#include "services/DialogService.h"

// The dialogs of a run nobody watches (the exporter, fuzzing, benchmarks): file, print, font
// and colour dialogs are cancelled, a message with only OK is passed to Notify and answered
// OK, a yes/no question gets the yes/no answer and every other question the other answer.
class TUnattendedDialogService : public IDialogService
{
public:
    TUnattendedDialogService(int AYesNoAnswer, int AOtherAnswer)
        : FYesNoAnswer(AYesNoAnswer)
        , FOtherAnswer(AOtherAnswer)
    {
    }

    int MessageBox(const QString &AText, const QString &ACaption, int AFlags) override;
    TFileDialogResult OpenFile(const TFileDialogRequest &) override { return {}; }
    TFileDialogResult SaveFile(const TFileDialogRequest &) override { return {}; }
    bool PrintSetup(QPrinter &) override { return false; }
    bool ChooseFont(QFont &) override { return false; }
    bool ChooseColor(QColor &) override { return false; }

protected:
    virtual void Notify(const QString &AText, const QString &ACaption, int AFlags);

private:
    int FYesNoAnswer;
    int FOtherAnswer;
};
