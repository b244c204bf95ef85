/*
 * Answers message boxes without showing them: a message whose only button is OK goes to Notify,
 * the others get a fixed answer.
 */
#include "services/UnattendedDialogService.h"

int TUnattendedDialogService::MessageBox(const QString &AText, const QString &ACaption, int AFlags)
{
    const int buttons = AFlags & TMsgFlags::ButtonsMask;
    if (buttons == TMsgFlags::Ok) {
        Notify(AText, ACaption, AFlags);
        return TMsgResult::Ok;
    }
    return buttons == TMsgFlags::YesNo ? FYesNoAnswer : FOtherAnswer;
}

void TUnattendedDialogService::Notify(const QString &, const QString &, int) {}
