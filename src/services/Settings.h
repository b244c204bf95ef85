#pragma once

#include "services/Types.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class TIniStore;
struct TSettingsFormValues;

// What the settings ask of the windows when they change; the windows install these, an empty
// one does nothing.
struct TSettingsHooks
{
    // The current language changed (in the dialog, or by opening a project of another
    // language): the code editor reloads its fold regions, highlighter and menus, the main
    // window its project menu.
    std::function<void()> LanguageChanged;
    // Colours, font or indentation changed: the editor re-applies its look.
    std::function<void()> EditorLookChanged;
    // A change that needs the project closed: a changed project is offered for saving first;
    // false when the user keeps it. Without the hook the project is closed at once.
    std::function<bool()> CloseProject;
};

// What the command line of Tessaline asks for.
struct TCommandLine
{
    QString SettingsFile;           // absolute path of an INI store; empty: the per-user store
    QString LanguageDefinitionsDir; // as given; empty when not given
};

// The user's preferences, held for the life of the process and written to the store once,
// when the program ends.
class TSettings final
{
public:
    // Reads the command line, opens the store and loads every key.
    explicit TSettings(const QStringList &AArguments);
    ~TSettings();
    TSettings(const TSettings &) = delete;
    TSettings &operator=(const TSettings &) = delete;

    static TCommandLine ParseCommandLine(const QStringList &AArguments);
    // The definitions folder when the command line names none (or one that does not exist):
    // the installed folder of the program's prefix, else "LanguageDefinitions" in the current
    // folder, else the one beside the program in AProgramDir.
    static QString DefaultDefinitionsFolder(const QString &AProgramDir);

    void Load();
    // Writes every key: empty on success, else the reason (the old file stays whole).
    QString Save();

    // Takes the values of the settings dialog and applies them; refused values keep the
    // current ones.
    void LoadFromForm(const TSettingsFormValues &AValues);
    void UpdateForHLighter(bool AHasHighlighter);
    void SetCurrentLangName(const QString &AName);
    void ResetCurrentLangName();

    TColor GetShapeColor(TColorShape AShape) const { return FShapeColors[AShape]; }
    QString IndentString(int ATimes) const;
    bool ExecuteParse(TYYMode AParserMode) const;

    // Values of the open store, in its "Settings" section unless another section is named.
    QVariant ReadValue(const QString &AKey, const QVariant &ADefault = QVariant(),
                       const QString &ASection = QStringLiteral("Settings")) const;
    void WriteValue(const QString &AKey, const QVariant &AValue,
                    const QString &ASection = QStringLiteral("Settings"));
    void RemoveSection(const QString &ASection);
    QStringList SectionKeys(const QString &ASection) const;
    // Writes the store when a value changed: empty on success, else the reason (the old file
    // stays whole).
    QString Flush();

    // Path of the store's file (the INI file, or the per-user store's file).
    QString SettingsFileName() const;

    bool ParseInput() const { return FParseInput; }
    bool ParseOutput() const { return FParseOutput; }
    bool ParseAssign() const { return FParseAssign; }
    bool ParseMultiAssign() const { return FParseMultiAssign; }
    bool ParseCondition() const { return FParseCondition; }
    bool ParseRoutineCall() const { return FParseRoutineCall; }
    bool ParseFor() const { return FParseFor; }
    bool ParseReturn() const { return FParseReturn; }
    bool ParseCase() const { return FParseCase; }
    bool ConfirmRemove() const { return FConfirmRemove; }
    bool PrintMultPages() const { return FPrintMultPages; }
    bool PrintMultPagesHorz() const { return FPrintMultPagesHorz; }
    TRect PrintRect() const { return FPrintRect; }
    bool EditorShowGutter() const { return FEditorShowGutter; }
    bool EditorIndentGuides() const { return FEditorIndentGuides; }
    bool EditorShowRichText() const { return FEditorShowRichText; }
    bool EditorCodeFolding() const { return FEditorCodeFolding; }
    bool EditorShowScrollbars() const { return FEditorShowScrollbars; }
    bool EditorShowStatusBar() const { return FEditorShowStatusBar; }
    bool EditorAutoSelectBlock() const { return FEditorAutoSelectBlock; }
    bool EditorAutoUpdate() const { return FEditorAutoUpdate; }
    TColor EditorBkgColor() const { return FEditorBkgColor; }
    TColor EditorFontColor() const { return FEditorFontColor; }
    TColor EditorStringColor() const { return FEditorStringColor; }
    TColor EditorKeywordColor() const { return FEditorKeywordColor; }
    TColor EditorNumberColor() const { return FEditorNumberColor; }
    TColor EditorCommentColor() const { return FEditorCommentColor; }
    TColor EditorDocumentColor() const { return FEditorDocumentColor; }
    TColor EditorALineColor() const { return FEditorALineColor; }
    TColor EditorSelectColor() const { return FEditorSelectColor; }
    TColor EditorGutterColor() const { return FEditorGutterColor; }
    TColor EditorIdentColor() const { return FEditorIdentColor; }
    TColor EditorRightEdgeColor() const { return FEditorRightEdgeColor; }
    int EditorRightEdgeColumn() const { return FEditorRightEdgeColumn; }
    int EditorFontSize() const { return FEditorFontSize; }
    int IndentLength() const { return FIndentLength; }
    int IndentChar() const { return FIndentChar; }
    // The memory the undo history may hold, in megabytes; the oldest steps go beyond it.
    int UndoMemoryLimitMB() const { return FUndoMemoryLimitMB; }
    QString IndentSpaces() const { return FIndentSpaces; }
    bool ShowFuncLabels() const { return FShowFuncLabels; }
    bool ShowBlockLabels() const { return FShowBlockLabels; }
    bool ValidateDeclaration() const { return FValidateDeclaration; }
    bool EnableDBuffering() const { return FEnableDBuffering; }
    TColor FontColor() const { return FFontColor; }
    TColor SelectColor() const { return FSelectColor; }
    TColor PenColor() const { return FPenColor; }
    TColor DesktopColor() const { return FDesktopColor; }
    int NavigatorAlphaValue() const { return FNavigatorAlphaValue; }
    bool NavigatorAlphaVisible() const { return FNavigatorAlphaVisible; }
    bool ExplorerAutoNav() const { return FExplorerAutoNav; }
    QString FlowchartFontName() const { return FFlowchartFontName; }
    int FlowchartFontSize() const { return FFlowchartFontSize; }
    QString TranslateFile() const { return FTranslateFile; }
    QString CurrentLangName() const { return FCurrentLangName; }
    QString LanguageDefinitionsDir() const { return FLanguageDefinitionsDir; }
    // Files larger than this many megabytes are not read (a file is read as a stream, but what
    // it holds is kept whole).
    int FileSizeLimitMB() const { return FFileSizeLimitMB; }
    static constexpr int DefaultFileSizeLimitMB = 512;
    // The folder of the shipped translation files, ending with "/".
    QString TranslationsDir() const { return FTranslationsDir; }

    void SetEditorShowGutter(bool AValue) { FEditorShowGutter = AValue; }
    void SetEditorCodeFolding(bool AValue) { FEditorCodeFolding = AValue; }
    void SetEditorShowScrollbars(bool AValue) { FEditorShowScrollbars = AValue; }
    void SetEditorShowRichText(bool AValue) { FEditorShowRichText = AValue; }
    void SetEditorShowStatusBar(bool AValue) { FEditorShowStatusBar = AValue; }
    void SetEditorIndentGuides(bool AValue) { FEditorIndentGuides = AValue; }
    void SetEditorAutoUpdate(bool AValue) { FEditorAutoUpdate = AValue; }
    void SetNavigatorAlphaValue(int AValue) { FNavigatorAlphaValue = AValue; }
    void SetNavigatorAlphaVisible(bool AValue) { FNavigatorAlphaVisible = AValue; }
    void SetExplorerAutoNav(bool AValue) { FExplorerAutoNav = AValue; }

    static inline TSettingsHooks Hooks;

    // The language of a new user's empty store.
    static inline const QString NewUserLangName = QStringLiteral("Pascal");
    // The marker under which ResetCurrentLangName forces the stored language to be applied again.
    static inline const QString ForceLangMarker = QStringLiteral("a2s%WE");

private:
    friend struct TSettingsKeys;

    void SetAllParse(bool AValue);
    void RebuildIndentSpaces();

    std::unique_ptr<TIniStore> FSettingsFile;
    QString FLanguageDefinitionsDir;
    QString FTranslationsDir;

    bool FParseInput = false;
    bool FParseOutput = false;
    bool FParseAssign = false;
    bool FParseMultiAssign = false;
    bool FParseCondition = false;
    bool FParseRoutineCall = false;
    bool FParseFor = false;
    bool FParseReturn = false;
    bool FParseCase = false;
    bool FConfirmRemove = true;
    bool FPrintMultPages = false;
    bool FPrintMultPagesHorz = false;
    TRect FPrintRect{5, 5, 95, 95};
    bool FEditorShowGutter = true;
    bool FEditorIndentGuides = false;
    bool FEditorShowRichText = true; // programs read better in colour
    bool FEditorCodeFolding = false;
    bool FEditorShowScrollbars = true;
    bool FEditorShowStatusBar = true;
    bool FEditorAutoSelectBlock = false;
    bool FEditorAutoUpdate = false;
    TColor FEditorBkgColor = clWindow;
    TColor FEditorFontColor = clWindowText;
    TColor FEditorStringColor = clTeal;
    TColor FEditorKeywordColor = clWindowText;
    TColor FEditorNumberColor = clTeal;
    TColor FEditorCommentColor = clGrayText;
    TColor FEditorDocumentColor = clHotLight;
    TColor FEditorALineColor = clCream;
    TColor FEditorSelectColor = clHighlight;
    TColor FEditorGutterColor = clBtnFace;
    TColor FEditorIdentColor = clWindowText;
    TColor FEditorRightEdgeColor = clSilver;
    int FEditorRightEdgeColumn = 80;
    int FEditorFontSize = 10;
    int FIndentLength = 2;
    int FIndentChar = 32;
    int FUndoMemoryLimitMB = 64;
    QString FIndentSpaces = QStringLiteral("  ");
    bool FShowFuncLabels = true;
    bool FShowBlockLabels = false;
    bool FValidateDeclaration = true;
    bool FEnableDBuffering = false;
    TColor FFontColor = clGreen;
    TColor FSelectColor = clAqua;
    TColor FPenColor = clBlack;
    TColor FDesktopColor = clWhite;
    std::array<TColor, ColorShapeCount> FShapeColors{clWhite, clWhite, clWhite, clWhite,
                                                     clWhite, clWhite, clWhite};
    int FNavigatorAlphaValue = 255;
    bool FNavigatorAlphaVisible = true;
    bool FExplorerAutoNav = true;
    QString FFlowchartFontName = QStringLiteral("Tahoma");
    int FFlowchartFontSize = 8;
    QString FTranslateFile;
    QString FCurrentLangName;
    int FFileSizeLimitMB = DefaultFileSizeLimitMB;
};

// The settings of the process; created first at start-up, freed last but one.
extern TSettings *GSettings;
