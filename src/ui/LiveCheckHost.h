#pragma once

class TLiveCheck;
class TMainForm;

// Gives the main window the compiler's check in the background: every edit of the project
// starts the pause before a round, a project that starts is checked at once after it, a
// project that closes loses the marks, and the status line tells when the check is off.
TLiveCheck *AddLiveCheck(TMainForm *AMainForm);

// The live check of the main window, if any.
TLiveCheck *GetLiveCheck();
