// pascal-setup: run from the folder of an attached Free Pascal installation, it stores the command
// that compiles with that installation's driver as the compile command of the language "Pascal"
// in the per-user settings Tessaline reads at start.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int exitDone = 0;        // stored, or the user chose not to continue
constexpr int exitRefused = 1;     // the folder cannot serve; nothing was written
constexpr int exitWriteFailed = 2; // the settings could not be written

// The store, group and key are the ones Tessaline's settings read; they must stay in step.
const QString settingsOrganization = u"Tessaline"_s;
const QString settingsApplication = u"Tessaline"_s;
const QString settingsKey = u"Settings/CompilerPath_Pascal"_s;

void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void say(const QString &text)
{
    write(stdout, text);
}

void complain(const QString &text)
{
    write(stderr, text);
}

void clearScreen()
{
    // Only a terminal understands the sequence; anything else would receive garbage.
    if (isatty(STDOUT_FILENO)) {
        say(u"\x1b[H\x1b[2J"_s);
    }
}

// Reads the one character that answers the dialogue, or EOF at the end of the input. On a
// terminal the key counts at once, without Enter; Ctrl+C then arrives as a plain character and so
// answers "no" instead of leaving the terminal in single-key mode.
int readKey()
{
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios singleKey = saved;
        singleKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG);
        singleKey.c_cc[VMIN] = 1;
        singleKey.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &singleKey);
    }
    unsigned char key = 0;
    ssize_t got = 0;
    do {
        got = read(STDIN_FILENO, &key, 1);
    } while (got < 0 && errno == EINTR);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    return got == 1 ? key : EOF;
}

// The current folder however long its name is; empty when it cannot be determined. AValid
// tells whether the name is valid UTF-8, the only form in which it can be stored.
QString currentFolder(bool &AValid)
{
    std::vector<char> name(256);
    while (getcwd(name.data(), name.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        name.resize(name.size() * 2);
    }
    const QByteArray bytes(name.data());
    const QString folder = QFile::decodeName(bytes);
    AValid = QFile::encodeName(folder) == bytes;
    return folder;
}

// Why ADriver cannot be run as the compiler driver; empty when it can.
QString driverProblem(const QString &ADriver)
{
    const QFileInfo info(ADriver); // follows symbolic links; a dangling one does not exist
    if (!info.exists()) {
        return u"was not found"_s;
    }
    if (!info.isFile()) {
        return u"is not a file"_s;
    }
    if (!info.isExecutable()) {
        return u"is not executable"_s;
    }
    return {};
}

// Ends a run refused before anything was written. The message stays readable until a key is
// pressed, or at once when the input has ended.
int abortInstallation(const QString &AReason)
{
    complain(u"\n"_s + AReason + u" Installation aborted!\n"_s);
    if (isatty(STDIN_FILENO)) {
        complain(u" Press any key to close.\n"_s);
    }
    readKey();
    return exitRefused;
}

// What went wrong with the settings store; empty when nothing did. AAccess says what was being
// done ("read", "written").
QString storeProblem(const QSettings &ASettings, const QString &AAccess)
{
    switch (ASettings.status()) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return u"the settings file cannot be "_s + AAccess;
    case QSettings::FormatError:
        return u"the settings file is malformed"_s;
    }
    return u"unknown failure"_s;
}

// Why the folder's name cannot go into the stored command; empty when it can. Tessaline splits
// the command at blanks and quotes, and the driver's path goes in unquoted, so a blank, a quote, a
// tab or a line break would cut it.
QString folderNameProblem(const QString &AFolder)
{
    if (AFolder.contains(u' ')) {
        return u"contains spaces that are not allowed"_s;
    }
    if (AFolder.contains(u'"')) {
        return u"contains a quote that is not allowed"_s;
    }
    if (AFolder.contains(u'\t')) {
        return u"contains a tab that is not allowed"_s;
    }
    if (AFolder.contains(u'\n') || AFolder.contains(u'\r')) {
        return u"contains a line break that is not allowed"_s;
    }
    return {};
}

// Writes ACommand to the settings; returns the problem, or empty when it was written.
QString storeCompileCommand(const QString &ACommand, QString &AFileName)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, settingsOrganization,
                       settingsApplication);
    AFileName = settings.fileName();
    // A store that cannot be read is left untouched: writing it would lose what it holds. The
    // store read it when it was opened; a second view of the same file, which is never changed
    // and so never written, reads it too (the two may share one reading of the file, so each
    // tells only what it saw itself).
    if (const QString problem = storeProblem(settings, u"read"_s); !problem.isEmpty()) {
        return problem;
    }
    if (QFileInfo::exists(AFileName)) {
        const QSettings probe(AFileName, QSettings::IniFormat);
        (void)probe.allKeys();
        if (const QString problem = storeProblem(probe, u"read"_s); !problem.isEmpty()) {
            return problem;
        }
    }
    settings.setValue(settingsKey, ACommand);
    settings.sync();
    return storeProblem(settings, u"written"_s);
}

// Answers --help and --version; true when one was asked for. Any other argument is ignored, as
// the tool takes none.
bool answerInfoOption(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            say(u"usage: pascal-setup\n"
                "\n"
                "Run it from the folder of an attached Free Pascal installation (the folder whose\n"
                "bin/ holds the fpc driver). After you answer y it stores the compile command\n"
                "FOLDER/bin/fpc \"%s1\" as Tessaline's Pascal compiler in your Tessaline "
                "settings.\n"
                "\n"
                "Exit status: 0 stored or declined, 1 folder refused, 2 settings not written.\n"_s);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            say(u"pascal-setup "_s + QStringLiteral(TESSALINE_VERSION) + u"\n"_s);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (answerInfoOption(argc, argv))
        return exitDone;
    clearScreen();
    say(u"\n"
        "---------------- Tessaline Pascal compiler Auto Configure -----------------\n"
        " Written by the Tessaline developers.\n"
        "\n"
        " This tool comes with ABSOLUTELY NO WARRANTY. This tool and the attached\n"
        " compiler are free software under the GNU General Public License (GPL).\n"
        " This program attempts to modify your Tessaline settings to set up the attached\n"
        " compiler as Pascal compiler for Tessaline.\n"_s);

    bool validName = true;
    const QString folder = currentFolder(validName);
    if (folder.isEmpty()) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return abortInstallation(u" The current folder cannot be determined: "_s + reason +
                                 u".\n"_s);
    }
    if (!validName) {
        return abortInstallation(u" The name of the current folder \""_s + folder +
                                 u"\"\n is not valid UTF-8 and cannot be stored.\n"_s);
    }
    if (const QString problem = folderNameProblem(folder); !problem.isEmpty()) {
        return abortInstallation(u" Current compiler path \""_s + folder + u"\"\n "_s + problem +
                                 u".\n The stored compile command would be cut there.\n"_s);
    }
    const QString driver = QDir(folder).filePath(u"bin/fpc"_s);
    const QString problem = driverProblem(driver);
    if (!problem.isEmpty()) {
        return abortInstallation(u" The compiler driver \""_s + driver + u"\" "_s + problem +
                                 u".\n Run pascal-setup from the folder of the attached Free "
                                 "Pascal compiler.\n"_s);
    }

    say(u"\n Do you want to continue? (y/n) "_s);
    const int answer = readKey();
    say(u"\n"_s);
    if (answer != 'y') {
        return exitDone;
    }

    // Tessaline puts the saved source file's name in place of %s1.
    const QString command = driver + u" \"%s1\""_s;
    QString settingsFile;
    const QString failure = storeCompileCommand(command, settingsFile);
    if (!failure.isEmpty()) {
        complain(u"\n The Pascal compiler command could not be stored in \""_s + settingsFile +
                 u"\": "_s + failure + u".\n Installation failed!\n"_s);
        return exitWriteFailed;
    }
    say(u"\n The Pascal compiler command of Tessaline is now\n   "_s + command +
        u"\n (stored in \""_s + settingsFile + u"\").\n"_s);
    return exitDone;
}
