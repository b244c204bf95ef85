#include "services/ProgramInfo.h"

#include "services/Infrastructure.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace ProgramInfo {

bool AnswerInfoOption(int argc, char **argv, const char *AProgram, const QString &AUsage)
{
    // Starts past the program name; the first option that matches decides, and the others are not
    // looked at.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(AUsage.toLocal8Bit().constData(), stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", AProgram, qUtf8Printable(TInfra::AppVersion()));
            return true;
        }
    }
    return false;
}

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform's notices of what it cannot do (raise a window, propagate its size
// hints) and the missing runtime folder say nothing to a user of the console programs.
void quietHandler(QtMsgType AType, const QMessageLogContext &AContext, const QString &AMessage)
{
    if (AType == QtWarningMsg &&
        (AMessage.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
         AMessage.startsWith(QLatin1String("This plugin does not support "))))
        return;
    if (previousHandler)
        previousHandler(AType, AContext, AMessage);
}

} // namespace

void QuietenPlatformNotices()
{
    QtMessageHandler installed = qInstallMessageHandler(quietHandler);
    // A second call gets quietHandler itself back. Storing that would make it call itself without
    // end.
    if (installed != quietHandler)
        previousHandler = installed;
}

} // namespace ProgramInfo
