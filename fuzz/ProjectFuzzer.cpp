// Feeds arbitrary bytes as a project file through the whole life of a project, as
// tessaline-export drives it: read, generate the program, reset. Whatever the file, the program
// must refuse it or read it without crashing, hanging, leaking or tripping a sanitizer, and the
// tabs it reads must generate the same program before and after their controls are built.
#include "lang/XMLFileReader.h"
#include "ui/DataTypes_Form.h"
#include "ui/Functions_Form.h"
#include "project/TabComponent.h"
#include "project/Project.h"
#include "lang/XMLValues.h"
#include "services/UnattendedDialogService.h"
#include "services/Infrastructure.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QDomDocument>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <exception>
#include <memory>

namespace {

// Shows nothing; questions about switching to the file's language are answered yes, as the
// exporter answers them, so that every language's reader and generator is reached.
class TSilentDialogService final : public TUnattendedDialogService
{
public:
    TSilentDialogService()
        : TUnattendedDialogService(TMsgResult::Yes, TMsgResult::No)
    {
    }
};

struct TFuzzWorld
{
    TFuzzWorld()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        Application = std::make_unique<QApplication>(Argc, Argv);
        TInfra::SetDialogService(std::make_unique<TSilentDialogService>());
        Ready =
            TInfra::InitProcessObjects({QStringLiteral("project_fuzzer"),
                                        QStringLiteral("-settingsFile=") +
                                            Settings.filePath(QStringLiteral("settings.ini")),
                                        QStringLiteral("-langDefinitionsDir=" TESSALINE_SOURCE_DIR
                                                       "/LanguageDefinitions")}) &&
            CreateApplicationForms();
    }
    ~TFuzzWorld()
    {
        DestroyApplicationForms();
        TInfra::FreeProcessObjects();
        TInfra::SetDialogService(nullptr);
    }

    int Argc = 1;
    char Name[16] = "project_fuzzer";
    char *Argv[2] = {Name, nullptr};
    QTemporaryDir Settings;
    std::unique_ptr<QApplication> Application;
    bool Ready = false;
};

TFuzzWorld *World = nullptr;

QStringList ProgramText()
{
    QStringList lines;
    for (const TOutputLine &line : TInfra::GenerateProgram())
        lines.append(line.Text);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    World = new TFuzzWorld;
    // Freed at exit, so that LeakSanitizer tells a leak of a project from the objects of the
    // process.
    std::atexit([] { delete World; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    if (!World || !World->Ready)
        return 0;
    const QByteArray data(reinterpret_cast<const char *>(AData), static_cast<qsizetype>(ASize));
    QDomDocument document;
    TXMLParseError parseError;
    if (ReadXMLDocument(data, false, document, parseError, true)) {
        TProject *project = TProject::GetInstance();
        TError result = errIO;
        try {
            result = project->ImportFromXML(document.documentElement(), impAll);
        } catch (const std::exception &) {
            result = errIO;
        }
        if (result == errNone) {
            // Tabs read keep their values without controls: once built from those values they
            // must give the same program.
            const QStringList kept = ProgramText();
            for (TPageControlForm *form : {static_cast<TPageControlForm *>(GetFunctionsForm()),
                                           static_cast<TPageControlForm *>(GetDataTypesForm())}) {
                for (TTabComponent *tab : form ? form->Tabs() : QList<TTabComponent *>())
                    tab->BuildControls();
            }
            const QStringList built = ProgramText();
            if (built != kept) {
                qsizetype line = 0;
                while (line < built.size() && line < kept.size() && built[line] == kept[line])
                    ++line;
                std::fprintf(stderr, "line %lld differs once the tabs are built:\n%s\n%s\n",
                             static_cast<long long>(line + 1), qPrintable(kept.value(line)),
                             qPrintable(built.value(line)));
                std::abort();
            }
        }
    }
    QCoreApplication::sendPostedEvents();
    TInfra::Reset();
    return 0;
}
