// Runs the real pascal-setup in throw-away Free Pascal folders with a fake compiler driver, its own
// settings location and scripted answers, and reads the result back the way Tessaline does.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString title =
    u"---------------- Tessaline Pascal compiler Auto Configure -----------------"_s;
const QString question = u" Do you want to continue? (y/n) "_s;
const QString clearSequence = u"\x1b[H\x1b[2J"_s;

struct RunResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// One run's world: an install folder with bin/fpc, and a config folder standing in for the
// user's. HOME points into the temporary folder too, so that nothing can reach the real settings.
class PascalSetup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        configHome = root.filePath(u"config"_s);
        ASSERT_TRUE(QDir().mkpath(configHome));
        ASSERT_TRUE(QDir().mkpath(root.filePath(u"home"_s)));
        installDir = makeInstall(u"fpc"_s);
    }

    // Creates the folder ARelative below the temporary root with an executable bin/fpc and
    // returns its absolute path as the program sees it.
    QString makeInstall(const QString &ARelative)
    {
        const QString folder = root.filePath(ARelative);
        EXPECT_TRUE(QDir().mkpath(folder + u"/bin"_s));
        QFile driver(folder + u"/bin/fpc"_s);
        EXPECT_TRUE(driver.open(QIODevice::WriteOnly));
        driver.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > fpc-arguments\n");
        driver.close();
        EXPECT_TRUE(driver.setPermissions(driver.permissions() | QFile::ExeOwner | QFile::ExeGroup |
                                          QFile::ExeOther));
        return QDir(folder).canonicalPath();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_CONFIG_HOME"_s, configHome);
        env.insert(u"HOME"_s, root.filePath(u"home"_s));
        return env;
    }

    RunResult run(const QString &AFolder, const QByteArray &AInput) const
    {
        QProcess process;
        process.setProgram(QStringLiteral(PASCAL_SETUP_PATH));
        process.setWorkingDirectory(AFolder);
        process.setProcessEnvironment(environment());
        process.start();
        RunResult result;
        if (!process.waitForStarted()) {
            ADD_FAILURE() << "pascal-setup did not start";
            return result;
        }
        process.write(AInput);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "pascal-setup did not end (waiting for input?)";
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    // The store exactly as Tessaline opens it, with the config folder of this test.
    std::unique_ptr<QSettings> tessalineSettings() const
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome);
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           u"Tessaline"_s, u"Tessaline"_s);
    }

    QVariant storedCommand() const
    {
        return tessalineSettings()->value(u"Settings/CompilerPath_Pascal"_s);
    }

    QString settingsFile() const { return configHome + u"/Tessaline/Tessaline.conf"_s; }

    static QString expectedCommand(const QString &AFolder)
    {
        return AFolder + u"/bin/fpc \"%s1\""_s;
    }

    QTemporaryDir root;
    QString configHome;
    QString installDir;
};

TEST_F(PascalSetup, YesStoresDriverCommandWithSourcePlaceholder)
{
    const RunResult result = run(installDir, "y");

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(storedCommand().toString(), expectedCommand(installDir));
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
}

TEST_F(PascalSetup, StoredCommandRunsDriverOnSourceFileInItsFolder)
{
    ASSERT_EQ(run(installDir, "y").exitCode, 0);
    const QString sourceFolder = root.filePath(u"sources"_s);
    ASSERT_TRUE(QDir().mkpath(sourceFolder));

    // The placeholder stands for the saved file's name, and the command becomes an argument
    // vector, never a shell string.
    QStringList arguments = QProcess::splitCommand(storedCommand().toString());
    ASSERT_FALSE(arguments.isEmpty());
    arguments.replaceInStrings(u"%s1"_s, u"prog.pas"_s);
    QProcess compile;
    compile.setWorkingDirectory(sourceFolder);
    compile.start(arguments.takeFirst(), arguments);
    ASSERT_TRUE(compile.waitForFinished(60000));
    EXPECT_EQ(compile.exitCode(), 0);

    QFile seen(sourceFolder + u"/fpc-arguments"_s);
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    EXPECT_EQ(seen.readAll(), QByteArray("prog.pas\n"));
}

TEST_F(PascalSetup, OutputStartsWithBannerAndNoClearSequenceWhenNotATerminal)
{
    const RunResult result = run(installDir, "n");

    EXPECT_TRUE(result.out.startsWith(u"\n"_s + title + u"\n"_s)) << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(u'\x1b'));
}

TEST_F(PascalSetup, FolderLongerThanNinetyNineCharactersIsStoredWhole)
{
    const QString deep =
        u"fpc-"_s + QString(60, u'a') + u"/"_s + QString(60, u'b') + u"/"_s + QString(60, u'c');
    const QString folder = makeInstall(deep);
    ASSERT_GT(folder.size(), 180);

    ASSERT_EQ(run(folder, "y").exitCode, 0);

    EXPECT_EQ(storedCommand().toString(), expectedCommand(folder));
}

TEST_F(PascalSetup, StoringKeepsTheOtherSettings)
{
    {
        const auto before = tessalineSettings();
        before->setValue(u"Settings/CompilerPath_Pascal"_s, u"old command"_s);
        before->setValue(u"Settings/FontColor"_s, 32768);
        before->setValue(u"History/File1"_s, u"/home/user/project.xml"_s);
        before->sync();
        ASSERT_EQ(before->status(), QSettings::NoError);
    }

    ASSERT_EQ(run(installDir, "y").exitCode, 0);

    const auto after = tessalineSettings();
    EXPECT_EQ(after->value(u"Settings/CompilerPath_Pascal"_s).toString(),
              expectedCommand(installDir));
    EXPECT_EQ(after->value(u"Settings/FontColor"_s).toInt(), 32768);
    EXPECT_EQ(after->value(u"History/File1"_s).toString(), u"/home/user/project.xml"_s);
}

// Anything but a lower-case y declines: nothing is written and the run ends with 0.
class PascalSetupDeclined : public PascalSetup, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(PascalSetupDeclined, StoresNothingAndEndsWithZero)
{
    const RunResult result = run(installDir, GetParam());

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains(question));
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_FALSE(storedCommand().isValid());
}

INSTANTIATE_TEST_SUITE_P(Answers, PascalSetupDeclined,
                         ::testing::Values("Y", "n", "\n", " y", "" /* end of input */));

// Names the cases of a table after their "name" field.
struct CaseName
{
    template<typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &ACase) const
    {
        return ACase.param.name;
    }
};
constexpr CaseName caseName;

struct RefusedFolder
{
    const char *name;
    const char *folder;
    const char *input;
};

void PrintTo(const RefusedFolder &ACase, std::ostream *AStream)
{
    *AStream << ACase.name;
}

// A folder with a space anywhere is refused before the question, even when the answer would be
// yes and bin/fpc is fine; with the input at its end the refusal does not wait.
class PascalSetupSpaceInFolder : public PascalSetup,
                                 public ::testing::WithParamInterface<RefusedFolder>
{
};

TEST_P(PascalSetupSpaceInFolder, IsRefusedWithOneAndWritesNothing)
{
    const QString folder = makeInstall(QString::fromUtf8(GetParam().folder));

    const RunResult result = run(folder, GetParam().input);

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u" Current compiler path \""_s + folder +
                                    u"\"\n contains spaces that are not allowed.\n"_s))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u" Installation aborted!"_s));
    EXPECT_FALSE(result.out.contains(question));
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

INSTANTIATE_TEST_SUITE_P(Folders, PascalSetupSpaceInFolder,
                         ::testing::Values(RefusedFolder{"Middle", "fpc 3.2", "y"},
                                           RefusedFolder{"AtEnd", "fpc ", "y"},
                                           RefusedFolder{"AtStart", " fpc", "y"},
                                           RefusedFolder{"InParent", "my tools/fpc", "y"},
                                           RefusedFolder{"InputEnded", "fpc 3.2", ""}),
                         caseName);

// A quote, a tab or a line break would cut the stored command as a space does; each is refused
// with its own reason.
struct UnstorableFolder
{
    const char *name;
    const char *folder;
    const char *problem;
};

void PrintTo(const UnstorableFolder &ACase, std::ostream *AStream)
{
    *AStream << ACase.name;
}

class PascalSetupUnstorableFolder : public PascalSetup,
                                    public ::testing::WithParamInterface<UnstorableFolder>
{
};

TEST_P(PascalSetupUnstorableFolder, IsRefusedWithItsReasonAndWritesNothing)
{
    const QString folder = makeInstall(QString::fromUtf8(GetParam().folder));

    const RunResult result = run(folder, "y");

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u" Current compiler path \""_s + folder + u"\"\n "_s +
                                    QString::fromUtf8(GetParam().problem) +
                                    u".\n The stored compile command would be cut there.\n"_s))
        << result.err.toStdString();
    EXPECT_FALSE(result.out.contains(question));
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PascalSetupUnstorableFolder,
    ::testing::Values(
        UnstorableFolder{"Quote", "fpc\"3", "contains a quote that is not allowed"},
        UnstorableFolder{"Tab", "fpc\t3", "contains a tab that is not allowed"},
        UnstorableFolder{"LineFeed", "fpc\n3", "contains a line break that is not allowed"},
        UnstorableFolder{"CarriageReturn", "fpc\r3", "contains a line break that is not allowed"}),
    caseName);

// A folder name that is not UTF-8 cannot be stored; the message says so rather than that the
// driver is missing.
TEST_F(PascalSetup, FolderNameThatIsNotUtf8IsRefusedAsSuch)
{
    const QByteArray folder = QFile::encodeName(root.path()) + "/fpc\xff";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    // QProcess takes the working folder as text, which cannot hold this name: the child
    // inherits it from the test instead.
    const QString saved = QDir::currentPath();
    ASSERT_EQ(::chdir(folder.constData()), 0);
    const RunResult result = run(QString(), "y");
    ASSERT_TRUE(QDir::setCurrent(saved));
    // The temporary folder cannot remove what it cannot name.
    ::rmdir(folder.constData());

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u"is not valid UTF-8"_s)) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(u"was not found"_s)) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

// A store that cannot be read is reported before anything is written, and stays as it was.
TEST_F(PascalSetup, MalformedStoreIsReportedAndLeftAsItWas)
{
    ASSERT_TRUE(QDir().mkpath(configHome + u"/Tessaline"_s));
    const QByteArray stores[] = {
        QByteArray("\0\xff[Sett", 7),
        // An unclosed section header, with other settings and a stray line below it.
        QByteArray("[Settings\nCompilerPath_C=gcc\n\xff\xfe=1\n[History]\nFile1=/tmp/a.xml\n"),
        QByteArray("[Settings\nCompilerPath_C=gcc\n"),
    };
    for (const QByteArray &malformed : stores) {
        {
            QFile store(settingsFile());
            ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
            store.write(malformed);
        }

        const RunResult result = run(installDir, "y");

        EXPECT_EQ(result.exitCode, 2) << malformed.toStdString();
        EXPECT_TRUE(result.err.contains(u"the settings file is malformed"_s))
            << result.err.toStdString();
        QFile store(settingsFile());
        ASSERT_TRUE(store.open(QIODevice::ReadOnly));
        EXPECT_EQ(store.readAll(), malformed);
    }
}

struct BrokenDriver
{
    const char *name;
    void (*spoil)(const QString &ADriver);
    const char *problem;
};

void PrintTo(const BrokenDriver &ACase, std::ostream *AStream)
{
    *AStream << ACase.name;
}

// bin/fpc must be a file that can be run; anything else is refused before the question.
class PascalSetupBrokenDriver : public PascalSetup,
                                public ::testing::WithParamInterface<BrokenDriver>
{
};

TEST_P(PascalSetupBrokenDriver, IsRefusedWithOneAndWritesNothing)
{
    const QString driver = installDir + u"/bin/fpc"_s;
    GetParam().spoil(driver);

    const RunResult result = run(installDir, "y");

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u" The compiler driver \""_s + driver + u"\" "_s +
                                    QString::fromUtf8(GetParam().problem)))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u" Installation aborted!"_s));
    EXPECT_FALSE(result.out.contains(question));
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, PascalSetupBrokenDriver,
    ::testing::Values(
        BrokenDriver{"NoBinFolder",
                     [](const QString &ADriver) { QFileInfo(ADriver).dir().removeRecursively(); },
                     "was not found"},
        BrokenDriver{"Folder",
                     [](const QString &ADriver) {
                         QFile::remove(ADriver);
                         QDir().mkpath(ADriver);
                     },
                     "is not a file"},
        BrokenDriver{"NotExecutable",
                     [](const QString &ADriver) {
                         QFile::setPermissions(ADriver, QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ReadGroup | QFile::ReadOther);
                     },
                     "is not executable"},
        BrokenDriver{"DanglingLink",
                     [](const QString &ADriver) {
                         QFile::remove(ADriver);
                         QFile::link(ADriver + u".gone"_s, ADriver);
                     },
                     "was not found"}),
    caseName);

struct BrokenStore
{
    const char *name;
    void (*spoil)(const QString &AConfigHome);
};

void PrintTo(const BrokenStore &ACase, std::ostream *AStream)
{
    *AStream << ACase.name;
}

// A store that cannot be written is reported and ends non-zero, never as success.
class PascalSetupUnwritableStore : public PascalSetup,
                                   public ::testing::WithParamInterface<BrokenStore>
{
};

TEST_P(PascalSetupUnwritableStore, FailureIsReportedWithNonZeroExit)
{
    GetParam().spoil(configHome);

    const RunResult result = run(installDir, "y");

    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains(u"The Pascal compiler command could not be stored"_s))
        << result.err.toStdString();
    EXPECT_FALSE(result.out.contains(u"is now"_s)) << result.out.toStdString();
}

void replaceWithFile(const QString &APath)
{
    QDir(APath).removeRecursively();
    QFile file(APath);
    file.open(QIODevice::WriteOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PascalSetupUnwritableStore,
    ::testing::Values(
        BrokenStore{"ConfigFolderIsAFile", [](const QString &AHome) { replaceWithFile(AHome); }},
        BrokenStore{"AppFolderIsAFile",
                    [](const QString &AHome) { replaceWithFile(AHome + u"/Tessaline"_s); }},
        BrokenStore{
            "SettingsFileIsAFolder",
            [](const QString &AHome) { QDir().mkpath(AHome + u"/Tessaline/Tessaline.conf"_s); }}),
    caseName);

// pascal-setup started on a terminal of its own; the test plays the user at the other end.
class TerminalRun
{
public:
    TerminalRun(const QString &AFolder, const QProcessEnvironment &AEnvironment)
    {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            return;
        }
        const QByteArray program = QFile::encodeName(QStringLiteral(PASCAL_SETUP_PATH));
        const QByteArray folder = QFile::encodeName(AFolder);
        std::vector<QByteArray> variables;
        for (const QString &variable : AEnvironment.toStringList()) {
            variables.push_back(variable.toLocal8Bit());
        }
        std::vector<char *> envp;
        for (QByteArray &variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);

        pid = fork();
        if (pid == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, STDIN_FILENO);
            dup2(slave, STDOUT_FILENO);
            dup2(slave, STDERR_FILENO);
            if (chdir(folder.constData()) == 0) {
                execle(program.constData(), program.constData(), static_cast<char *>(nullptr),
                       envp.data());
            }
            _exit(127);
        }
    }

    ~TerminalRun()
    {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (master >= 0) {
            close(master);
        }
        if (slave >= 0) {
            close(slave);
        }
    }

    bool started() const { return pid > 0; }

    // Collects output until ANeedle has arrived; false when the program ended (or went quiet for
    // a minute) without it.
    bool readUntil(const QByteArray &ANeedle)
    {
        for (int quietTurns = 0; !seen.contains(ANeedle) && quietTurns < 600;) {
            pollfd ready{master, POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) {
                char chunk[512];
                const ssize_t got = read(master, chunk, sizeof chunk);
                if (got <= 0) {
                    return false;
                }
                seen.append(chunk, got);
                continue;
            }
            if (ended) {
                return false; // gone, and everything it wrote has been read
            }
            ended = waitpid(pid, &status, WNOHANG) == pid;
            ++quietTurns;
        }
        return seen.contains(ANeedle);
    }

    void type(const char *AKeys) { ASSERT_GT(write(master, AKeys, std::strlen(AKeys)), 0); }

    // Waits for the end of the program; the exit code, or -1 when it did not end by itself.
    int finish()
    {
        readUntil("\x01 text the program never writes \x01");
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The terminal's line settings now; the test keeps its own end of the terminal open for this.
    termios mode() const
    {
        termios current{};
        tcgetattr(slave, &current);
        return current;
    }

    QByteArray seen;

private:
    int master = -1;
    int slave = -1;
    pid_t pid = -1;
    int status = 0;
    bool ended = false;
};

// On a terminal the screen is cleared, a single key answers without Enter, and the terminal is
// left in line mode afterwards.
TEST_F(PascalSetup, TerminalKeyAnswersWithoutEnterAndTerminalIsRestored)
{
    TerminalRun terminal(installDir, environment());
    ASSERT_TRUE(terminal.started());

    ASSERT_TRUE(terminal.readUntil(question.toLocal8Bit())) << terminal.seen.toStdString();
    terminal.type("y");

    EXPECT_EQ(terminal.finish(), 0) << terminal.seen.toStdString();
    EXPECT_TRUE(terminal.seen.startsWith(clearSequence.toLocal8Bit()));
    EXPECT_EQ(storedCommand().toString(), expectedCommand(installDir));
    const termios after = terminal.mode();
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ISIG);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Nothing here may reach the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
