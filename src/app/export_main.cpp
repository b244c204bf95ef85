// tessaline-export: opens a project without a window and writes its generated program.
#include "ExportLanguages.h"
#include "build/CommandLineBuild.h"
#include "build/CompilerCheck.h"
#include "codegen/ProjectConvert.h"
#include "lang/LangDefinition.h"
#include "flowchart/Main_Block.h"
#include "project/Project.h"
#include "project/ProjectCheck.h"
#include "project/UserFunction.h"
#include "flowchart/XMLProcessor.h"
#include "services/UnattendedDialogService.h"
#include "services/GraphicExport.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/ProgramInfo.h"
#include "services/SafeSave.h"
#include "services/Settings.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "flowchart/BlockTabSheet.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <cstring>
#include <cstdlib>

namespace {

// Shows nothing: messages go to standard error, questions about switching to the project's
// language are answered yes, every other question no, and file dialogs are cancelled.
class TConsoleDialogService final : public TUnattendedDialogService
{
public:
    TConsoleDialogService()
        : TUnattendedDialogService(TMsgResult::Yes, TMsgResult::No)
    {
    }

    bool Failed = false;

protected:
    void Notify(const QString &AText, const QString &ACaption, int AFlags) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(ACaption), qUtf8Printable(AText));
        if ((AFlags & TMsgFlags::IconMask) == TMsgFlags::IconError)
            Failed = true;
    }
};

const char *const usageLine =
    "usage: tessaline-export PROJECT.xml [-o FILE] [--lang NAME] "
    "[--image FILE] [--save FILE] [--relayout] [--build | --run | --trace FILE [--trace-limit N]] "
    "[--strict] [--check] [--convert NAME] "
    "[-langDefinitionsDir=DIR]\n"
    "       tessaline-export --list-languages [-langDefinitionsDir=DIR]\n";

const char *const helpText =
    "\n"
    "Writes the generated program of a Tessaline project, or a picture of its main page.\n"
    "\n"
    "  -o FILE                   write to FILE instead of standard output\n"
    "  --lang NAME               generate in the language NAME instead of the project's\n"
    "  --list-languages          print the names of the languages that loaded and exit\n"
    "  --image FILE              write the main page as a picture (.png .jpg .bmp .svg .pdf)\n"
    "  --save FILE               write the project to FILE as the editor saves it\n"
    "  --relayout                lay every flowchart out again first\n"
    "  --convert NAME            write to the -o FILE a copy of the Pascal project in the\n"
    "                            language NAME (Python 3, ANSI C or Java), its statements and\n"
    "                            declarations translated; what is not translated is kept as it\n"
    "                            was and told as FILE:ID: warning: not translated: TEXT (exit\n"
    "                            status 1)\n"
    "  --build                   compile the program; messages go to standard error as\n"
    "                            FILE:LINE: BLOCK-PATH: text\n"
    "  --run                     compile, then run the program with this standard input\n"
    "                            and output; exits with the compiler's or the program's status\n"
    "  --trace FILE              compile the program with trace points and run it as --run\n"
    "                            does; FILE gets its steps as JSON Lines (not in TI-Basic)\n"
    "  --trace-limit N           trace at most N steps (default 1000000); the program runs on\n"
    "  --strict                  exit with status 1 when the project has errors\n"
    "  --check                   check every statement and declaration: one line per problem,\n"
    "                            FILE:ID: error: MESSAGE; exit status 1 when there are errors\n"
    "                            (a language without a checker of its own is checked by its\n"
    "                            compiler, as its definition's CheckCommand says)\n"
    "  -langDefinitionsDir=DIR   read the language definitions from DIR\n"
    "  --help                    print this help and exit\n"
    "  --version                 print the version and exit\n";

int Usage()
{
    std::fputs(usageLine, stderr);
    return 2;
}

// The main page of the project as a picture; an empty text on success, else the reason.
QString ExportMainPage(TProject *AProject, const QString &AFile, TGraphicFormat AFormat)
{
    if (TMainForm *mainForm = GetMainForm()) {
        mainForm->PageControl()->setCurrentWidget(AProject->MainPage());
        // A shown window is laid out once; a hidden one would be laid out again for every
        // band of a picture.
        mainForm->setAttribute(Qt::WA_DontShowOnScreen);
        mainForm->show();
    }
    // Bitmaps are painted band by band: a picture of any size fits in memory.
    return GraphicExport::SavePicture(*AProject, AFile, AFormat, AProject->Name);
}

// Writes the generated program to AFile, or to standard output when AFile is empty; a regular
// file is replaced only once the new text is complete, a device or a FIFO is written straight.
bool WriteProgram(const QString &AFile, const QByteArray &ABytes)
{
    if (AFile.isEmpty()) {
        const size_t written =
            std::fwrite(ABytes.constData(), 1, static_cast<size_t>(ABytes.size()), stdout);
        if (std::fflush(stdout) == 0 && written == static_cast<size_t>(ABytes.size()))
            return true;
        std::fprintf(stderr, "tessaline-export: standard output: %s\n", std::strerror(errno));
        return false;
    }
    const QString failure = SafeSaveFile(AFile, ABytes);
    if (!failure.isEmpty())
        std::fprintf(stderr, "tessaline-export: %s: %s\n", qUtf8Printable(AFile),
                     qUtf8Printable(failure));
    return failure.isEmpty();
}

// Tells on standard error what is marked as an error or a warning, where, and how many there
// are, as the explorer counts them; answers whether there are errors.
bool ReportErrWarn(const TProject &AProject, const QString &AFile)
{
    TErrWarnCount count = AProject.CountErrWarn();
    for (const TCheckFinding &finding : CountedProblems(AProject))
        std::fprintf(stderr, "tessaline-export: %s\n",
                     qUtf8Printable(FormatFinding(AFile, finding)));
    // The code leaves such a variable out; that is an error of the project as well.
    for (const QString &name : AProject.VariablesOfUnknownType()) {
        std::fprintf(stderr, "tessaline-export: variable %s has an unknown type and is left out\n",
                     qUtf8Printable(name));
        ++count.ErrorCount;
    }
    if (count.ErrorCount > 0 || count.WarningCount > 0)
        std::fprintf(stderr, "tessaline-export: %d error(s), %d warning(s)\n", count.ErrorCount,
                     count.WarningCount);
    return count.ErrorCount > 0;
}

// A copy of a Pascal project in another language; 1 when anything was left untranslated.
int ConvertProjectFile(const QString &AProject, const QString &ALanguage, const QString &AOutput)
{
    TTargetLang target = TTargetLang::Python;
    QString definition;
    if (!ProjectConvert::TargetOfName(ALanguage, target, definition)) {
        std::fprintf(stderr,
                     "tessaline-export: no translation into %s; the languages are Python 3, "
                     "ANSI C and Java\n",
                     qUtf8Printable(ALanguage));
        return 2;
    }
    QFile file(AProject);
    QDomDocument source;
    if (!file.open(QIODevice::ReadOnly) || !source.setContent(&file)) {
        std::fprintf(stderr, "tessaline-export: %s: not a readable project\n",
                     qUtf8Printable(AProject));
        return 1;
    }
    const QString language = source.documentElement().attribute(QStringLiteral("language"));
    if (language.compare(QLatin1String("Pascal"), Qt::CaseInsensitive) != 0) {
        std::fprintf(stderr,
                     "tessaline-export: %s: the project is in %s; only Pascal projects convert\n",
                     qUtf8Printable(AProject), qUtf8Printable(language));
        return 1;
    }
    // The checker's reasons in words rather than as their keys: the program's objects, which
    // load the translation, are not made for a conversion.
    std::unique_ptr<Ti18Manager> labels;
    if (!i18Manager) {
        labels = std::make_unique<Ti18Manager>();
        labels->LoadDefaultLabels();
        i18Manager = labels.get();
    }
    QList<TConvertFinding> untranslated;
    const QDomDocument converted =
        ProjectConvert::Convert(source, target, definition, untranslated);
    if (labels)
        i18Manager = nullptr;
    for (const TConvertFinding &finding : untranslated)
        std::fprintf(stderr, "%s:%s: warning: not translated: %s\n%s:%s: note: %s\n",
                     qUtf8Printable(AOutput), qUtf8Printable(finding.Where),
                     qUtf8Printable(finding.Text), qUtf8Printable(AOutput),
                     qUtf8Printable(finding.Where), qUtf8Printable(finding.Reason));
    if (!WriteProgram(AOutput, converted.toByteArray(-1)))
        return 1;
    return untranslated.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (ProgramInfo::AnswerInfoOption(argc, argv, "tessaline-export",
                                      QString::fromLatin1(usageLine) + QLatin1String(helpText)))
        return 0;
    ProgramInfo::QuietenPlatformNotices();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // No one reads this window-less program through assistive technology; building accessible
    // interfaces for every edit would cost more than the export itself.
    QAccessible::setActive(false);

    QString projectFile;
    QString outputFile;
    QString language;
    QString imageFile;
    QString saveFile;
    bool relayout = false;
    bool build = false;
    bool run = false;
    bool strict = false;
    bool listLanguages = false;
    bool check = false;
    QString convertTo;
    QString traceFile;
    long long traceLimit = 1000000;
    QStringList processArguments{QApplication::applicationFilePath()};
    const QStringList arguments = QApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("-o") && i + 1 < arguments.size())
            outputFile = arguments[++i];
        else if (argument == QLatin1String("--lang") && i + 1 < arguments.size())
            language = arguments[++i];
        else if (argument == QLatin1String("--image") && i + 1 < arguments.size())
            imageFile = arguments[++i];
        else if (argument == QLatin1String("--save") && i + 1 < arguments.size())
            saveFile = arguments[++i];
        else if (argument == QLatin1String("--trace") && i + 1 < arguments.size())
            traceFile = arguments[++i];
        else if (argument == QLatin1String("--trace-limit") && i + 1 < arguments.size()) {
            bool ok = false;
            traceLimit = arguments[++i].toLongLong(&ok);
            if (!ok || traceLimit < 0)
                return Usage();
        } else if (argument == QLatin1String("--relayout"))
            relayout = true;
        else if (argument == QLatin1String("--build") || argument == QLatin1String("--run"))
            (argument == QLatin1String("--run") ? run : build) = true;
        else if (argument == QLatin1String("--strict"))
            strict = true;
        else if (argument == QLatin1String("--list-languages"))
            listLanguages = true;
        else if (argument == QLatin1String("--check"))
            check = true;
        else if (argument == QLatin1String("--convert") && i + 1 < arguments.size())
            convertTo = arguments[++i];
        else if (argument.startsWith(QLatin1String("-langDefinitionsDir="), Qt::CaseInsensitive))
            processArguments << argument;
        else if (argument.startsWith(QLatin1Char('-')) || !projectFile.isEmpty())
            return Usage();
        else
            projectFile = argument;
    }
    const bool trace = !traceFile.isEmpty();
    if ((trace && (build || run || check || !(outputFile + imageFile + saveFile).isEmpty())) ||
        (projectFile.isEmpty() && !listLanguages) ||
        ((build || run) && !(outputFile + imageFile).isEmpty()) ||
        (!saveFile.isEmpty() && (build || run || check || !(outputFile + imageFile).isEmpty())))
        return Usage();
    if (!convertTo.isEmpty())
        return (outputFile.isEmpty() || !(imageFile + saveFile + language).isEmpty() || build ||
                run || check || trace)
                   ? Usage()
                   : ConvertProjectFile(projectFile, convertTo, outputFile);
    TGraphicFormat imageFormat = gfPNG;
    if (!imageFile.isEmpty() && !GraphicExport::FormatOfFileName(imageFile, imageFormat)) {
        std::fprintf(stderr, "tessaline-export: %s: use .png, .jpg, .bmp, .svg or .pdf\n",
                     qUtf8Printable(imageFile));
        return 2;
    }
    if (!listLanguages && !QFileInfo(projectFile).isFile()) {
        std::fprintf(stderr, "tessaline-export: %s: no such file\n", qUtf8Printable(projectFile));
        return 1;
    }

    // The user's own settings are neither read nor changed by an export.
    QTemporaryDir settingsDir;
    processArguments << QStringLiteral("-settingsFile=") +
                            settingsDir.filePath(QStringLiteral("settings.ini"));
    auto dialogs = std::make_unique<TConsoleDialogService>();
    TConsoleDialogService *console = dialogs.get();
    TInfra::SetDialogService(std::move(dialogs));

    int exitCode = 1;
    if (TInfra::InitProcessObjects(processArguments) && CreateApplicationForms()) {
        // A definition file that failed to load has been reported; it stops no export.
        console->Failed = false;
        TProject *project = TProject::GetInstance();
        // With --lang the project is read as if its file named that language.
        const bool known = language.isEmpty() || ExportLanguages::IsKnown(language);
        const QString read =
            listLanguages || !known
                ? QString()
                : TXMLProcessor::ImportFromXMLFile(
                      [project, &language](const QDomElement &ARoot, TImportMode AMode) {
                          return project->ImportFromXML(
                              ExportLanguages::InLanguage(ARoot, language), AMode);
                      },
                      impAll, projectFile);
        if (listLanguages)
            exitCode = ExportLanguages::List();
        if (!read.isEmpty()) {
            project->Name = QFileInfo(projectFile).completeBaseName();
            if (relayout) {
                for (TUserFunction *function : project->GetUserFunctions()) {
                    if (function->Body())
                        function->Body()->RelayoutAll();
                }
            }
            if (!console->Failed && check) {
                exitCode = PrintProjectCheck(*project, projectFile);
                // A language without a statement checker of its own is checked by its
                // compiler.
                const TLangDefinition *lang = GInfra->CurrentLang();
                if (lang && !lang->HasParser() && !TCompilerCheck::CommandOf(*lang).isEmpty())
                    exitCode = std::max(exitCode, CommandLineBuild::CheckWithCompiler(projectFile));
            } else if (!console->Failed && !saveFile.isEmpty()) {
                // A bare file name is one of the current folder, never a question.
                const TError saved =
                    project->ExportToXMLFile(QFileInfo(saveFile).absoluteFilePath());
                exitCode = saved == errNone && !console->Failed ? 0 : 1;
            } else if (!console->Failed && !imageFile.isEmpty()) {
                const QString failure = ExportMainPage(project, imageFile, imageFormat);
                if (failure.isEmpty()) {
                    exitCode = 0;
                } else {
                    std::fprintf(stderr, "tessaline-export: %s: %s\n", qUtf8Printable(imageFile),
                                 qUtf8Printable(failure));
                }
            } else if (!console->Failed && trace) {
                exitCode = CommandLineBuild::TraceProject(projectFile, traceFile, traceLimit);
            } else if (!console->Failed && (build || run)) {
                exitCode = CommandLineBuild::BuildProject(projectFile, run);
            } else if (!console->Failed) {
                const TOutputLines lines = TInfra::GenerateProgram();
                QString text;
                for (const TOutputLine &line : lines)
                    text += line.Text + QLatin1Char('\n');
                const bool errors = ReportErrWarn(*project, projectFile);
                if (!console->Failed && !lines.isEmpty() && WriteProgram(outputFile, text.toUtf8()))
                    exitCode = strict && errors ? 1 : 0;
            }
        }
        // The output is written and closed: the operating system frees the project with the
        // process, far faster than freeing thousands of blocks one by one. Nothing is left
        // to save (the settings of an export live in a temporary folder, removed here).
        std::fflush(nullptr);
        settingsDir.remove();
        std::_Exit(exitCode);
    }
    DestroyApplicationForms();
    TInfra::FreeProcessObjects();
    TInfra::SetDialogService(nullptr);
    return exitCode;
}
