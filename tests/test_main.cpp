#include "support/ScriptedDialogService.h"

#include "services/Infrastructure.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Every suite runs headless, against test-mode standard paths, with the scripted dialogs.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // A first start picks the translation of the locale: the suites run in English wherever
    // they run, and the tests of that choice set the locale they need.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication application(argc, argv);
    TInfra::SetDialogService(std::make_unique<TScriptedDialogService>());
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    TInfra::SetDialogService(nullptr);
    return result;
}
