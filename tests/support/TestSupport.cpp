/*
 * Gives tests file helpers and a process they can start and stop inside a temporary folder.
 * FStarted records whether process objects must be freed, so stopping twice is harmless.
 */
#include "support/TestSupport.h"

#include "support/ScriptedDialogService.h"

#include "services/Infrastructure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Creates missing parent folders and replaces old content; the file is closed on return, so it can
// be read at once.
void WriteTextFile(const QString &APath, const QString &AText)
{
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << APath.toStdString();
    file.write(AText.toUtf8());
}

// A file that cannot be opened gives the same empty text as an empty one.
QString ReadTextFile(const QString &APath)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void TProcessFixture::SetUp()
{
    ASSERT_TRUE(FTempDir.isValid());
    TScriptedDialogService::Current().Reset();
}

void TProcessFixture::TearDown()
{
    StopProcess();
}

QString TProcessFixture::DefinitionsDir() const
{
    const QString dir = FTempDir.filePath(QStringLiteral("definitions"));
    QDir().mkpath(dir);
    return dir;
}

void TProcessFixture::StartProcess(const QStringList &AExtraArguments)
{
    StopProcess();
    QStringList arguments{QStringLiteral("tessaline"),
                          QStringLiteral("-settingsFile=") + SettingsPath(),
                          QStringLiteral("-langDefinitionsDir=") + DefinitionsDir()};
    // Appended last so that they override the standard options, as the later occurrence wins.
    arguments += AExtraArguments;
    TInfra::InitProcessObjects(arguments);
    FStarted = true;
}

void TProcessFixture::StopProcess()
{
    // Tests that call InitProcessObjects themselves must set the flag, or nothing is freed here.
    if (!FStarted)
        return;
    TInfra::FreeProcessObjects();
    FStarted = false;
}

QStringList LineTexts(const TOutputLines &ALines)
{
    QStringList texts;
    for (const TOutputLine &line : ALines)
        texts << line.Text;
    return texts;
}
