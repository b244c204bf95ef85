#pragma once

#include <QString>

// What the programs answer on their command line before any window system is touched:
// --help and --version, and the quieting of platform notices a user cannot act on.
namespace ProgramInfo {

// When AArguments (without the program name) hold "--help" (or "-h") or "--version", prints
// the usage AUsage or "AProgram VERSION" on standard output and answers true.
bool AnswerInfoOption(int argc, char **argv, const char *AProgram, const QString &AUsage);

// Drops the toolkit's notice that XDG_RUNTIME_DIR is not set (console sessions, cron jobs,
// containers): the toolkit falls back to a private folder of its own and works on. Every other
// message goes to the handler that was installed before.
void QuietenPlatformNotices();

} // namespace ProgramInfo
