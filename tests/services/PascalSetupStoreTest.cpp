/*
 * Runs the real pascal-setup program in a closed-off environment and then starts the application's
 * own objects on the settings it wrote. The two sides meet in one folder: the child gets it as
 * XDG_CONFIG_HOME, this process through QSettings::setPath.
 */
#include "support/TestSupport.h"

#include "lang/LangDefinition.h"
#include "services/Infrastructure.h"
#include "services/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

namespace {

// pascal-setup writes the per-user store; Tessaline started without a settings file must read
// the same value as the Pascal compile command.
TEST_F(TProcessFixture, PascalSetupCommandIsTessalinesPascalCompiler)
{
    const QString configHome = TempPath("config");
    const QString fpcHome = TempPath("fpc");
    QDir().mkpath(fpcHome + QStringLiteral("/bin"));
    WriteTextFile(fpcHome + QStringLiteral("/bin/fpc"), QStringLiteral("#!/bin/sh\n"));
    QFile::setPermissions(fpcHome + QStringLiteral("/bin/fpc"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess setup;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // Keeps the child out of the real home folder.
    environment.insert(QStringLiteral("HOME"), TempPath("home"));
    setup.setProcessEnvironment(environment);
    setup.setWorkingDirectory(fpcHome);
    setup.start(QStringLiteral(PASCAL_SETUP_PATH), {});
    ASSERT_TRUE(setup.waitForStarted());
    // Answers the program's question; closing the channel then gives end of input, so it cannot
    // wait for more.
    setup.write("y");
    setup.closeWriteChannel();
    ASSERT_TRUE(setup.waitForFinished(20000));
    ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();

    // The per-user store of this process, pointed at the same folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome);
    // The definition holds just a name, so the command checked below has to come from the store.
    WriteTextFile(DefinitionsDir() + QStringLiteral("/pascal.xml"),
                  QStringLiteral("<language><Name>Pascal</Name></language>"));
    TInfra::InitProcessObjects(
        {QStringLiteral("tessaline"), QStringLiteral("-langDefinitionsDir=") + DefinitionsDir()});
    FStarted = true;
    EXPECT_EQ(GSettings->SettingsFileName(),
              configHome + QStringLiteral("/Tessaline/Tessaline.conf"));
    // Stops on null before the pointer is used.
    const TLangDefinition *pascal = GInfra->GetLangDefinition(QStringLiteral("Pascal"));
    ASSERT_NE(pascal, nullptr);
    EXPECT_EQ(pascal->CompilerCommand, fpcHome + QStringLiteral("/bin/fpc \"%s1\""));
}

} // namespace
