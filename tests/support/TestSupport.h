#pragma once

#include "lang/CodeLines.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &AText, std::ostream *AStream)
{
    *AStream << '"' << AText.toStdString() << '"';
}

// Writes a text file (UTF-8), creating its folder; fails the test when it cannot.
void WriteTextFile(const QString &APath, const QString &AText);
QString ReadTextFile(const QString &APath);
// The texts of generated code lines, without their objects.
QStringList LineTexts(const TOutputLines &ALines);

// Starts the process-wide objects the way the program does, against a settings file in a
// fresh temporary folder and, when given, a definitions folder; frees them again at the end.
class TProcessFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the objects; extra arguments follow the settings file option.
    void StartProcess(const QStringList &AExtraArguments = {});
    void StopProcess();
    // Folder of shipped-like definitions used by default: an empty one of the test's own.
    virtual QString DefinitionsDir() const;

    QString SettingsPath() const { return FTempDir.filePath(QStringLiteral("settings.ini")); }
    QString TempPath(const QString &AName) const { return FTempDir.filePath(AName); }

    QTemporaryDir FTempDir;
    bool FStarted = false;
};
