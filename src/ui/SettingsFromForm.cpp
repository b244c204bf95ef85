/*
 * Takes the values gathered by the settings dialog into the live settings and makes the running
 * program follow them. Plain values are copied first, then colours, translation and compiler data.
 * Flowchart font, double buffering and language wait for the user's consent when a project is
 * open, since it has to close for them. The flags repaint and relabel collect what changed on the
 * way, so the flowcharts are redrawn once at the end.
 */
#include "services/Settings.h"

#include "lang/LangDefinition.h"
#include "flowchart/Base_Block.h"
#include "project/Project.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"
#include "services/LocalizationManager.h"
#include "services/SettingsFormValues.h"

#include <QCoreApplication>

namespace {

// The whole trimmed text must be an integer: " 12 " gives 12, while an empty text or "12pt" gives
// ADefault. No range is checked here; callers that need one do it themselves.
int NumberOr(const QString &AText, int ADefault)
{
    bool isNumber = false;
    const int value = AText.trimmed().toInt(&isNumber);
    return isNumber ? value : ADefault;
}

// "name : size" into its two parts; a text without the separator is all name.
void SplitFontNameSize(const QString &AText, QString &AName, int &ASize)
{
    const QString separator = QStringLiteral(" : ");
    const qsizetype at = AText.indexOf(separator);
    if (at < 0) {
        // ASize is left alone, so the caller's starting value survives.
        AName = AText.trimmed();
        return;
    }
    AName = AText.left(at).trimmed();
    // "Tahoma : 10" gives Tahoma and 10; an unreadable size keeps the caller's value.
    ASize = NumberOr(AText.mid(at + separator.size()), ASize);
}

} // namespace

void TSettings::LoadFromForm(const TSettingsFormValues &AValues)
{
    FParseAssign = AValues.ParseAssign;
    FParseMultiAssign = AValues.ParseMultiAssign;
    FParseRoutineCall = AValues.ParseRoutineCall;
    FParseFor = AValues.ParseFor;
    FParseCase = AValues.ParseCase;
    FParseCondition = AValues.ParseCondition;
    FParseInput = AValues.ParseInput;
    FParseOutput = AValues.ParseOutput;
    FParseReturn = AValues.ParseReturn;
    FEditorBkgColor = AValues.EditorBkgColor;
    FEditorFontColor = AValues.EditorFontColor;
    FEditorNumberColor = AValues.EditorNumberColor;
    FEditorStringColor = AValues.EditorStringColor;
    FEditorKeywordColor = AValues.EditorKeywordColor;
    FEditorCommentColor = AValues.EditorCommentColor;
    FEditorALineColor = AValues.EditorALineColor;
    FEditorSelectColor = AValues.EditorSelectColor;
    FEditorGutterColor = AValues.EditorGutterColor;
    FEditorIdentColor = AValues.EditorIdentColor;
    FEditorAutoSelectBlock = AValues.AutoSelectCode;
    FEditorAutoUpdate = AValues.AutoUpdateCode;
    FValidateDeclaration = AValues.ValidateConsts;

    FEditorFontSize = NumberOr(AValues.EditorFontSize, 10);
    FIndentLength = NumberOr(AValues.IndentLength, 2);
    // Index 1 is the tab (code 9); any other index, also -1 for no selection, means a space (code
    // 32).
    FIndentChar = AValues.IndentCharIndex == 1 ? 9 : 32;
    // Called once both length and character are set, so it cannot work from an old value of
    // either.
    RebuildIndentSpaces();

    bool repaint = false;
    for (int shape = 0; shape < ColorShapeCount; ++shape) {
        if (AValues.ShapeColors[shape] != FShapeColors[shape]) {
            FShapeColors[shape] = AValues.ShapeColors[shape];
            repaint = true;
        }
    }
    // Red and olive mark errors and warnings, so valid statements can never be shown in them.
    if (AValues.FontColor != FFontColor && !TInfra::IsNOkColor(AValues.FontColor)) {
        FFontColor = AValues.FontColor;
        repaint = true;
    }
    if (AValues.DesktopColor != FDesktopColor) {
        FDesktopColor = AValues.DesktopColor;
        repaint = true;
    }
    if (AValues.PenColor != FPenColor) {
        FPenColor = AValues.PenColor;
        repaint = true;
    }
    // A selection in the desktop colour could not be seen.
    if (AValues.SelectColor != FSelectColor && AValues.SelectColor != AValues.DesktopColor)
        FSelectColor = AValues.SelectColor;

    FConfirmRemove = AValues.ConfirmRemove;
    FPrintMultPages = AValues.MultiPrint;
    FPrintMultPagesHorz = AValues.MultiPrint && AValues.MultiPrintHorz;

    if (AValues.TranslateFile != FTranslateFile && i18Manager) {
        if (!AValues.TranslateFile.isEmpty()) {
            // The new file is remembered only when at least one label came from it; otherwise the
            // previous name stays.
            if (i18Manager->LoadAllLabels(AValues.TranslateFile) > 0)
                FTranslateFile = AValues.TranslateFile;
        } else {
            // An empty name stands for the built-in labels. exit only asks the event loop to end,
            // so the rest of this method still runs.
            FTranslateFile.clear();
            if (i18Manager->LoadDefaultLabels() == 0)
                QCoreApplication::exit(1);
        }
    }

    TLangDefinition *chosenLang =
        GInfra ? GInfra->GetLangDefinition(AValues.LanguageName) : nullptr;
    if (chosenLang) {
        // These values belong to the chosen language's definition and are stored whatever the
        // answer to the closing question below.
        chosenLang->CompilerCommand = AValues.Compiler.trimmed();
        chosenLang->CompilerCommandNoMain = AValues.CompilerNoMain.trimmed();
        chosenLang->CompilerCheck = AValues.CompilerCheck;
        if (!AValues.FileEncoding.isEmpty())
            chosenLang->CompilerFileEncoding = AValues.FileEncoding;
    }

    bool relabel = false;
    if (AValues.ShowFuncLabels != FShowFuncLabels) {
        FShowFuncLabels = AValues.ShowFuncLabels;
        relabel = true;
    }
    if (AValues.ShowBlockLabels != FShowBlockLabels) {
        FShowBlockLabels = AValues.ShowBlockLabels;
        relabel = true;
    }

    QString fontName = FFlowchartFontName;
    int fontSize = FFlowchartFontSize;
    SplitFontNameSize(AValues.FontNameSize, fontName, fontSize);
    // With a current size of 10, "Arial : 14" yields Arial at 10.
    if (fontSize < 8 || fontSize > 12)
        fontSize = FFlowchartFontSize;
    const QString langName = chosenLang ? chosenLang->Name() : FCurrentLangName;
    const bool closingChange = AValues.EnableDBuffer != FEnableDBuffering ||
                               langName != FCurrentLangName || fontName != FFlowchartFontName ||
                               fontSize != FFlowchartFontSize;
    bool apply = true;
    if (closingChange && TProject::Instance()) {
        const int answer = TInfra::ShowQuestionBox(QStringLiteral("CloseProjectAsk"),
                                                   {QStringLiteral("\n")}, TMsgFlags::YesNoCancel);
        // A changed project is offered for saving before it closes; keeping it keeps the
        // values that need it closed.
        apply = answer == TMsgResult::Yes;
        // The hook has the last word and can still turn a Yes into a refusal; without a hook the
        // project is dropped through Reset.
        if (apply && Hooks.CloseProject)
            apply = Hooks.CloseProject();
        else if (apply)
            TInfra::Reset();
    }
    // The values that need the project closed are taken together or not at all.
    if (apply) {
        FEnableDBuffering = AValues.EnableDBuffer;
        FFlowchartFontName = fontName;
        FFlowchartFontSize = fontSize;
        if (langName != FCurrentLangName)
            SetCurrentLangName(langName);
    }

    // Fetched only now, because the step above may have closed the project.
    TProject *project = TProject::Instance();
    if (project)
        project->RefreshStatements();
    if (Hooks.EditorLookChanged)
        Hooks.EditorLookChanged();

    // The history keeps at least a megabyte; a field left empty keeps the default.
    FUndoMemoryLimitMB = qMax(1, NumberOr(AValues.UndoMemoryLimitMB, 64));

    // Left and top are stored as given, right and bottom as distances from 100: a right margin of
    // 5 becomes 95. TSettingsForm::FormShow turns them back.
    FPrintRect.Left = NumberOr(AValues.MarginLeft, 5);
    FPrintRect.Top = NumberOr(AValues.MarginTop, 5);
    FPrintRect.Right = 100 - NumberOr(AValues.MarginRight, 5);
    FPrintRect.Bottom = 100 - NumberOr(AValues.MarginBottom, 5);

    if (project) {
        if (repaint)
            project->ChangeDesktopColor(FDesktopColor);
        // Changed labels need a redraw but no new desktop colour.
        if (repaint || relabel) {
            project->RepaintFlowcharts();
            if (TBlock::Hooks.RepaintOverview)
                TBlock::Hooks.RepaintOverview();
        }
    }
}
