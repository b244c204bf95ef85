/*
 * Starts the windowed program: it answers information options, sets up the process objects and the
 * forms, shows the main window and runs the event loop until the user quits. The forms are built
 * after the process objects and destroyed before them.
 */
#include "services/Infrastructure.h"
#include "services/ProgramInfo.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"

namespace {

const char *const usage =
    "usage: tessaline [FILE.xml] [-settingsFile=PATH] [-langDefinitionsDir=FOLDER]\n"
    "\n"
    "Draw the algorithm of a program as a flowchart and get its source code.\n"
    "\n"
    "  FILE.xml                    open this project at start\n"
    "  -settingsFile=PATH          keep the settings in the INI file PATH\n"
    "  -langDefinitionsDir=FOLDER  read the language definitions from FOLDER\n"
    "  --help                      print this help and exit\n"
    "  --version                   print the version and exit\n";

} // namespace

int main(int argc, char *argv[])
{
    // Answered before the application object exists, so printing the help needs no display.
    if (ProgramInfo::AnswerInfoOption(argc, argv, "tessaline", QString::fromLatin1(usage)))
        return 0;
    ProgramInfo::QuietenPlatformNotices();
    TApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    QApplication::setApplicationVersion(TInfra::AppVersion());

    // Stays 1 when either setup step fails; the teardown below runs in that case too, so it has to
    // cope with a partial setup.
    int exitCode = 1;
    if (TInfra::InitProcessObjects(QApplication::arguments()) && CreateApplicationForms()) {
        TMainForm *mainForm = GetMainForm();
        mainForm->showMaximized();
        OpenProjectArgumentLater(mainForm, QApplication::arguments());
        exitCode = QApplication::exec();
    }
    DestroyApplicationForms();
    TInfra::FreeProcessObjects();
    return exitCode;
}
