#pragma once

#include "services/Types.h"

#include <QChar>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class IDialogService;
class IExportable;
class QImage;
class QObject;
class QPrinter;
class QWidget;
class TBlock;
class TLangDefinition;
struct TLangHooks;
struct TNativeDataType;
struct TNativeFunction;
class TUserFunctionHeader;

// The program's service object: the language registry, and as class-level operations the
// message boxes, process start-up and shut-down and small shared helpers.
class TInfra final
{
public:
    TInfra();
    ~TInfra();
    TInfra(const TInfra &) = delete;
    TInfra &operator=(const TInfra &) = delete;

    // Language registry (lang/Infrastructure_Lang.cpp): the definitions read from the
    // definitions folder in file-name order, then the template language, which is always there.
    const QList<TLangDefinition *> &LangArray() const { return FLangArray; }
    TLangDefinition *CurrentLang() const { return FCurrentLang; }
    TLangDefinition *TemplateLang() const { return FTemplateLang; }
    // The first definition of that name, compared without regard to case.
    TLangDefinition *GetLangDefinition(const QString &AName) const;
    // An empty name makes the first language current, a known one that language; an unknown
    // name changes nothing. Answers the current language afterwards.
    TLangDefinition *SetCurrentLang(const QString &ALangName);
    // Every language name in registry order; the template language's three blanks come last.
    QStringList GetLangNames() const;
    // Native types and functions of the current language, by its case rule; null when none.
    const TNativeDataType *GetNativeDataType(const QString &AName) const;
    const TNativeFunction *GetNativeFunction(const QString &AName) const;
    // Binds every file-defined language to the highlighter named by its definition; tells the
    // settings whether the current language has one.
    void SetHLighters(const std::function<QObject *(const QString &AName)> &AFindHighlighter);
    void SetLangHiglighterAttributes() const;
    // The current language's operation of a hook slot, or the template language's when that
    // slot is empty (include lang/LangDefinition.h to use it).
    template<typename THook>
    const THook &CurrentHook(THook TLangHooks::*ASlot) const;
    // The start-up step after the registry exists (codegen/LangRegistry.cpp): the built-in
    // generators attach their hooks, then the language stored in the settings becomes current.
    static void AttachLangGenerators();

    // Process-wide objects in their order: settings, translations, this object
    // (codegen/LangRegistry.cpp). False when the program cannot go on (no translation labels at
    // all).
    static bool InitProcessObjects(const QStringList &AArguments);
    static void FreeProcessObjects();
    // After the last window was created: the window texts of the translation file.
    static bool LoadWindowLabels();

    static IDialogService &Dialogs();
    // Installs another dialog service (tests install a scripted one); null restores Qt's.
    static void SetDialogService(std::unique_ptr<IDialogService> AService);

    static void ShowErrorBox(const QString &AErrorMsg, TError AError);
    static void ShowErrorBox(const QString &AKey, const QVariantList &AArgs, TError AError);
    static void ShowWarningBox(const QString &AWarnMsg);
    static void ShowWarningBox(const QString &AKey, const QVariantList &AArgs);
    static int ShowQuestionBox(const QString &AMsg, int AFlags);
    static int ShowQuestionBox(const QString &AKey, const QVariantList &AArgs, int AFlags);
    // Translation key of the caption of an error box; empty for errNone.
    static QString ErrorCaptionKey(TError AError);

    static bool IsNOkColor(TColor AColor) { return AColor == clRed || AColor == clOlive; }
    static QChar DecimalSeparator();
    static void SetDecimalSeparator(QChar ASeparator);

    static QString ReplaceXMLIndents(const QString &ALine);
    static TCheckBoxState DecodeCheckBoxState(const QString &AState);
    static int EncodeFontStyle(const QFont &AFont);
    static void DecodeFontStyle(int AValue, QFont &AFont);
    static int FindText(const QString &ASubstr, const QString &AText, int idx, bool ACaseSens);
    // Identifier comparison under the current language's case rule.
    static bool SameStrings(const QString &AStr1, const QString &AStr2);
    // True for a control that currently lies on a window.
    static bool IsValidControl(const QObject *AObject);
    // Ends the open project's life and resets every window (project/Infrastructure_Project.cpp).
    static void Reset();
    // Later siblings of an explorer node that stand for parts of the same object move one
    // part up when the node goes.
    static void DecrementNodeSiblingOffsets(class QTreeWidgetItem *ANode);
    // The whole program of the open project in the current language
    // (codegen/Template_Generator.cpp). With AQuiet a program that cannot be made shows no error
    // box (a check in the background).
    static TOutputLines GenerateProgram(bool AQuiet = false);

    // Statement validation (project/Validation.cpp). Parse(AEdit) checks the trimmed text of an
    // edit (a line edit or a memo) with the edit as the parsed edit for the length of the call;
    // Parse(AText) asks the current language's Parse hook, valid when it has none.
    static bool Parse(QObject *AEdit, TYYMode AParserMode);
    static bool Parse(const QString &AText, TYYMode AParserMode);
    // The message of the last rejected statement; empty when the language has no parser.
    static QString GetParserErrMsg();
    // The edit being checked; when none is set, the active edit becomes the parsed edit.
    static QObject *GetParsedEdit();
    // The main window's focused control when it is an edit inside another control.
    static QObject *GetActiveEdit();
    // The block whose direct child the parsed edit is; none otherwise. While a lookup block is
    // set (the code editor's hints), it stands in for the parsed block.
    static TBlock *GetParsedBlock();
    static void SetLookupBlock(TBlock *ABlock);
    // The header of the user function whose body holds ABlock; none for the main program.
    static TUserFunctionHeader *GetFunctionHeader(const TBlock *ABlock);
    // 1 valid, -6 malformed, -8 a keyword of the current language.
    static int ValidateId(const QString &AId);
    // Like ValidateId; the language's constant-name characters may stand in a constant's name.
    static int ValidateConstId(const QString &AId);
    // One dimension of a declared size, checked by the Pascal checker whatever the current
    // language is.
    static bool ParseVarSize(const QString &ASize);
    // -1 for an invalid size, 0 for "1", else the number of dimensions; and their texts.
    static int GetDimensionCount(const QString &AText);
    static QStringList GetDimensions(const QString &AText);
    // Points the statement edits, the declaration checks and the identifier lookups at the
    // entry points above; part of the start-up step after the registry exists.
    static void InstallValidation();

    // The link between statements and the code editor (editor/EditorLink.cpp).
    // The code row of AEdit's statement in AObject's code, filled from ATemplate (or the
    // object's block template, or "%s1").
    static TChangeLine GetChangeLine(QObject *AObject, QObject *AEdit,
                                     const QString &ATemplate = QString());
    // The caret of a one-line edit (line 0) or of a memo.
    static TCaretXY GetCaretPos(QObject *AEdit);
    // The code editor is visible and updates itself automatically.
    static bool ShouldUpdateEditor();
    // Refreshes the code editor for AObject when it should update; marks the project changed.
    static void UpdateCodeEditor(QObject *AObject = nullptr);
    static QObject *GetLibObject();
    // Starts a command line in a terminal window (or detached) in ADir, from its words, without
    // a shell; false when it could not start.
    static bool CreateDOSProcess(const QString &ACommand, const QString &ADir);
    // The same from words already split: the first is the program, every other one argument.
    static bool CreateDOSProcess(const QStringList &AWords, const QString &ADir);

    // The program's four-part version ("1.2.3.4").
    static QString AppVersion();
    static int CompareWithAppVersion(const QString &AVersion);
    static int CompareVersions(const QString &AVersion, const QString &AAppVersion);

private:
    void CreateLangRegistry();
    void DestroyLangRegistry();

    QList<TLangDefinition *> FLangArray;
    TLangDefinition *FTemplateLang = nullptr;
    TLangDefinition *FCurrentLang = nullptr;

public:
    // Helpers of the type selectors (project/DataTypeCombo.cpp).
    // The widest item text in the combo box's font plus 28; 0 without a combo box.
    static int GetComboMaxWidth(const class QComboBox *ACombo);
    // Fills a data-type selector: "none" first when its tag is -5, the native types, then the
    // named user data types whose tab index is below ASkipIndex, each with its pointer type.
    static void PopulateDataTypeCombo(class QComboBox *AcbType, int ASkipIndex = 100);
    // What PopulateDataTypeCombo offers, and filling a selector with it: selectors that offer
    // the same (the fields of one data type) take one list.
    static QStringList DataTypeComboItems(int ASkipIndex, bool ANoType);
    // Selectors that offer the same list share one item model: a thousand selectors of a
    // thousand types hold one list rather than a million items. Only FillDataTypeCombo changes
    // what a type selector offers.
    static void FillDataTypeCombo(class QComboBox *AcbType, const QStringList &AItems);
    // While one lives, the data types are known to stay as they are: DataTypeComboItems builds
    // each list once and gives it to every selector that asks (reading or refreshing a thousand
    // functions then names each type once, not once per selector). They may nest.
    class TDataTypeItemsHold
    {
    public:
        TDataTypeItemsHold();
        ~TDataTypeItemsHold();
        TDataTypeItemsHold(const TDataTypeItemsHold &) = delete;
        TDataTypeItemsHold &operator=(const TDataTypeItemsHold &) = delete;
    };
    // Adds what the selectors offer for one user data type: its name and its pointer type.
    static void AppendDataTypeItems(QStringList &AItems, const class TUserDataType *ADataType);
    // The shared export dialog: saves AExport as XML or as a picture (GraphicExport.cpp).
    static TError ExportToFile(IExportable *AExport);
    // Printing of a picture over one or several pages (Printing.cpp).
    static bool IsPrinter();
    // A printer from the current printer source.
    static std::unique_ptr<QPrinter> CreatePrinter();
    // Without an installed printer the pages go into a PDF file (ADocName.pdf in the home
    // folder until the print dialog names another), rather than nowhere.
    static void PrintToPdfWithoutPrinter(QPrinter &APrinter, const QString &ADocName);
    // ATitle heads every printed page (the project's name).
    static void PrintBitmap(const QImage &ABitmap, const QString &ATitle = QString());
    // Replaces how printers are found and made (tests print into PDF files); empty functions
    // bring back the installed printers.
    static void SetPrinterSource(std::function<bool()> AIsPrinter,
                                 std::function<std::unique_ptr<QPrinter>()> ANewPrinter);
    // Text width in a control's font, and sizes scaled to the screen (ScreenMetrics.cpp).
    static int GetTextWidth(const QString &AText, const QWidget *AControl);
    static int Scaled(const QWidget *AWinControl, int on96);
    static int Scaled(int on96, int APixelsPerInch);
};

// The infrastructure object of the process.
extern TInfra *GInfra;
