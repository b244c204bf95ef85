/*
 * Turns the stored preferences into typed fields and back through one table that pairs each store
 * key with a member pointer. Load and Save walk the same table, so a new row is read and written
 * without further code; shape colours and print margins have their own steps. The constructor
 * picks the store and the two data folders first and calls Load last, because Load reads the store
 * and looks up translations. ReadValue and WriteValue bypass the fields and work on the store
 * directly, and Save or Flush then has the store write its file.
 */
#include "services/Settings.h"

#include "services/Infrastructure.h"
#include "services/IniStore.h"
#include "services/Translations.h"

#include <QGuiApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

#include <variant>

TSettings *GSettings = nullptr;

namespace {

// Must equal the literal default section of ReadValue and WriteValue in the header. Load looks
// here for existing keys, and with another name it would take every user for a new one.
const QString SettingsSection = QStringLiteral("Settings");
// Used alone, this is a relative path and depends on the current folder.
const QString DefinitionsFolderName = QStringLiteral("LanguageDefinitions");
// Where an installed program's definitions lie, from its bin folder's parent (the prefix).
const QString InstalledDefinitionsFolder = QStringLiteral("share/tessaline/LanguageDefinitions");

using TBoolField = bool TSettings::*;
using TIntField = int TSettings::*;
using TTextField = QString TSettings::*;

} // namespace

// One row of the key table: the store key and the field it fills. The field's initial value is the
// default on first read.
struct TSettingsKeys
{
    const char *Key;
    // Colours use the int alternative. A fourth type would need its own branch in Load, whose last
    // branch treats whatever is neither bool nor int as text.
    std::variant<TBoolField, TIntField, TTextField> Field;

    // A member of this struct rather than a free function, because TSettings befriends the struct
    // and the rows name private fields.
    static const TSettingsKeys *Table(size_t &ACount);
};

namespace {

// The order is that of the indexes into FShapeColors, which GetShapeColor takes from TColorShape.
// Swapping two names would swap those colours in existing stores.
const char *const ShapeKeys[ColorShapeCount] = {"EllipseColor", "InOutColor",    "DiamondColor",
                                                "RectColor",    "RoadSignColor", "RoutineColor",
                                                "FoldColor"};

// Numbers are tried first, then the two words in any case; "0" is false, "2" and "-1" are true,
// and "yes" gives ADefault.
bool ToBool(const QVariant &AValue, bool ADefault)
{
    // An invalid variant is how ReadValue, called without a default, reports a missing key.
    if (!AValue.isValid())
        return ADefault;
    const QString text = AValue.toString().trimmed();
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return ADefault;
}

// Base 0 follows the C prefixes, so "0x1F" reads as 31 and "010" as 8.
int ToInt(const QVariant &AValue, int ADefault)
{
    if (!AValue.isValid())
        return ADefault;
    bool isNumber = false;
    // Colours are stored signed, but a value written as unsigned must read back the same.
    const qlonglong number = AValue.toString().trimmed().toLongLong(&isNumber, 0);
    // The accepted range joins that of signed and unsigned 32-bit numbers; anything outside gives
    // the default instead of being cut to 32 bits.
    if (!isNumber || number < INT32_MIN || number > UINT32_MAX)
        return ADefault;
    // 4278190080 (0xFF000000) becomes -16777216, the same 32 bits as a signed number, while -1
    // passes through quint32 and comes back as -1.
    return static_cast<int>(static_cast<quint32>(number));
}

// Only a missing key gives the default. A key stored with empty text stays empty, which Load
// relies on for LocalizationScript.
QString ToText(const QVariant &AValue, const QString &ADefault)
{
    if (!AValue.isValid())
        return ADefault;
    // An unquoted value with commas in a hand-edited INI file reads as a list.
    if (AValue.typeId() == QMetaType::QStringList)
        return AValue.toStringList().join(QLatin1String(", "));
    return AValue.toString();
}

} // namespace

const TSettingsKeys *TSettingsKeys::Table(size_t &ACount)
{
    // Built on the first call and kept until the process ends, so callers may hold the pointer.
    // The strings are the stored format and need not match the field names (HighlightColor fills
    // FSelectColor); renaming one would lose the value users have stored under it.
    static const TSettingsKeys table[] = {
        {"FontColor", &TSettings::FFontColor},
        {"HighlightColor", &TSettings::FSelectColor},
        {"PenColor", &TSettings::FPenColor},
        {"DesktopColor", &TSettings::FDesktopColor},
        {"NavigatorAlphaValue", &TSettings::FNavigatorAlphaValue},
        {"NavigatorAlphaVisible", &TSettings::FNavigatorAlphaVisible},
        {"ExplorerAutoNav", &TSettings::FExplorerAutoNav},
        {"EnableDBuffering", &TSettings::FEnableDBuffering},
        {"ParseInput", &TSettings::FParseInput},
        {"ParseOutput", &TSettings::FParseOutput},
        {"ParseReturn", &TSettings::FParseReturn},
        {"ParseAssign", &TSettings::FParseAssign},
        {"ParseMulAssign", &TSettings::FParseMultiAssign},
        {"ParseCondition", &TSettings::FParseCondition},
        {"ParseRoutineCall", &TSettings::FParseRoutineCall},
        {"ParseFor", &TSettings::FParseFor},
        {"ParseCase", &TSettings::FParseCase},
        {"ConfirmRemove", &TSettings::FConfirmRemove},
        {"PrintMultiPages", &TSettings::FPrintMultPages},
        {"PrintMultiPagesHorz", &TSettings::FPrintMultPagesHorz},
        {"EditorShowGutter", &TSettings::FEditorShowGutter},
        {"EditorIndentGuides", &TSettings::FEditorIndentGuides},
        {"EditorShowRichtext", &TSettings::FEditorShowRichText},
        {"EditorCodeFolding", &TSettings::FEditorCodeFolding},
        {"EditorScrollbars", &TSettings::FEditorShowScrollbars},
        {"ShowStatusBar", &TSettings::FEditorShowStatusBar},
        {"AutoSelectCodeBlock", &TSettings::FEditorAutoSelectBlock},
        {"AutoUpdateCode", &TSettings::FEditorAutoUpdate},
        {"EditorBkgColor", &TSettings::FEditorBkgColor},
        {"EditorFontColor", &TSettings::FEditorFontColor},
        {"EditorStringColor", &TSettings::FEditorStringColor},
        {"EditorKeywordColor", &TSettings::FEditorKeywordColor},
        {"EditorNumberColor", &TSettings::FEditorNumberColor},
        {"EditorCommentColor", &TSettings::FEditorCommentColor},
        {"EditorDocumentColor", &TSettings::FEditorDocumentColor},
        {"EditorActiveLineColor", &TSettings::FEditorALineColor},
        {"EditorSelectColor", &TSettings::FEditorSelectColor},
        {"EditorGutterColor", &TSettings::FEditorGutterColor},
        {"EditorIdentColor", &TSettings::FEditorIdentColor},
        {"EditorRightEdgeColor", &TSettings::FEditorRightEdgeColor},
        {"EditorRightEdgeColumn", &TSettings::FEditorRightEdgeColumn},
        {"EditorFontSize", &TSettings::FEditorFontSize},
        {"IndentLength", &TSettings::FIndentLength},
        {"IndentChar", &TSettings::FIndentChar},
        {"UndoMemoryLimitMB", &TSettings::FUndoMemoryLimitMB},
        {"ShowFuncLabels", &TSettings::FShowFuncLabels},
        {"ShowBlockLabels", &TSettings::FShowBlockLabels},
        {"ValidateConsts", &TSettings::FValidateDeclaration},
        {"FlowchartFontName", &TSettings::FFlowchartFontName},
        {"FlowchartFontSize", &TSettings::FFlowchartFontSize},
        {"LocalizationScript", &TSettings::FTranslateFile},
        {"CurrentLanguageName", &TSettings::FCurrentLangName},
        {"FileSizeLimitMB", &TSettings::FFileSizeLimitMB},
    };
    ACount = std::size(table);
    return table;
}

// Arguments without either prefix are skipped, and when an option is repeated the last one wins.
TCommandLine TSettings::ParseCommandLine(const QStringList &AArguments)
{
    static const QString settingsPrefix = QStringLiteral("-settingsFile=");
    static const QString definitionsPrefix = QStringLiteral("-langDefinitionsDir=");
    TCommandLine result;
    for (const QString &argument : AArguments) {
        if (argument.startsWith(settingsPrefix, Qt::CaseInsensitive)) {
            // The path is made absolute now, so a later change of the current folder cannot move
            // the store. An empty path stays empty, which makes the constructor choose the
            // per-user store.
            const QString path = argument.mid(settingsPrefix.size());
            result.SettingsFile = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
        } else if (argument.startsWith(definitionsPrefix, Qt::CaseInsensitive)) {
            result.LanguageDefinitionsDir = argument.mid(definitionsPrefix.size());
        }
    }
    return result;
}

// A candidate is taken only if it is an existing folder, except the last resort: the bare relative
// name is returned even when nothing is there, so callers cannot count on the result existing.
QString TSettings::DefaultDefinitionsFolder(const QString &AProgramDir)
{
    // An installed program keeps its definitions in the shared data folder of its prefix.
    if (!AProgramDir.isEmpty()) {
        // With AProgramDir "/usr/bin" this gives "/usr/share/tessaline/LanguageDefinitions".
        // cleanPath resolves the ".." in the text alone, without following links.
        const QString installed =
            QDir::cleanPath(AProgramDir + QLatin1String("/../") + InstalledDefinitionsFolder);
        if (QFileInfo(installed).isDir())
            return installed;
    }
    if (QFileInfo(DefinitionsFolderName).isDir() || AProgramDir.isEmpty())
        return DefinitionsFolderName;
    // Started from elsewhere than the build folder: the definitions copied beside the program.
    const QString besideProgram = AProgramDir + QLatin1Char('/') + DefinitionsFolderName;
    return QFileInfo(besideProgram).isDir() ? besideProgram : DefinitionsFolderName;
}

TSettings::TSettings(const QStringList &AArguments)
{
    // The program's own name is never an option.
    const TCommandLine commandLine = ParseCommandLine(AArguments.mid(1));
    // The store is read once; it is written by the safe-save layer, never rewritten in place.
    // On this platform the per-user store is an INI file as well.
    FSettingsFile = std::make_unique<TIniStore>(
        commandLine.SettingsFile.isEmpty()
            ? QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessaline"),
                        QStringLiteral("Tessaline"))
                  .fileName()
            : commandLine.SettingsFile);

    FLanguageDefinitionsDir = commandLine.LanguageDefinitionsDir;
    if (FLanguageDefinitionsDir.isEmpty() || !QFileInfo(FLanguageDefinitionsDir).isDir()) {
        // applicationDirPath needs an application object. Without one the empty string limits the
        // search to the current folder.
        const QString programDir =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        FLanguageDefinitionsDir = DefaultDefinitionsFolder(programDir);
    }
    // The trailing slash lets a file name be appended directly.
    if (!FLanguageDefinitionsDir.endsWith(QLatin1Char('/')))
        FLanguageDefinitionsDir += QLatin1Char('/');
    FTranslationsDir = DefaultTranslationsFolder(
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());

    // Must stay last: it needs the open store and FTranslationsDir.
    Load();
}

// Defined here because the header only forward-declares TIniStore, and unique_ptr needs the
// complete type to delete it. It does not call Save, so that must happen before.
TSettings::~TSettings() = default;

// Section and key are joined by a slash, as in "Settings/FontColor".
QVariant TSettings::ReadValue(const QString &AKey, const QVariant &ADefault,
                              const QString &ASection) const
{
    return FSettingsFile->Value(ASection + QLatin1Char('/') + AKey, ADefault);
}

// Changes the store but not the fields. A value written here under a key of the table is
// overwritten by the next Save, which writes what the field holds.
void TSettings::WriteValue(const QString &AKey, const QVariant &AValue, const QString &ASection)
{
    // Booleans are stored as 1 and 0 in both stores.
    const QVariant stored =
        AValue.typeId() == QMetaType::Bool ? QVariant(AValue.toBool() ? 1 : 0) : AValue;
    FSettingsFile->SetValue(ASection + QLatin1Char('/') + AKey, stored);
}

void TSettings::RemoveSection(const QString &ASection)
{
    FSettingsFile->RemoveSection(ASection);
}

QStringList TSettings::SectionKeys(const QString &ASection) const
{
    return FSettingsFile->SectionKeys(ASection);
}

// Unlike Save, this does not copy the fields into the store first.
QString TSettings::Flush()
{
    return FSettingsFile->Save();
}

QString TSettings::SettingsFileName() const
{
    return FSettingsFile->FileName();
}

// Each table field's current value serves as its default, so on a second call a missing key keeps
// what the field holds then, not its initial value.
void TSettings::Load()
{
    // A new user (a store without any setting yet) starts in Pascal, the language with a
    // statement checker, with every check on, so a wrong statement shows from the first one,
    // and with the code beside the flowchart following each edit. A store that holds settings
    // reads as it always did.
    if (SectionKeys(SettingsSection).isEmpty()) {
        // These have to be set before the table is read: with no keys stored, the loop below keeps
        // them as defaults.
        SetAllParse(true);
        FCurrentLangName = NewUserLangName;
        FEditorAutoUpdate = true;
        // The flowchart's text as large as the desktop's, within the sizes the menus offer.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            // pointSize is -1 for a font sized in pixels; the field then keeps its own default.
            // Otherwise 14 becomes 12 and 6 becomes 8.
            const int systemSize = QGuiApplication::font().pointSize();
            if (systemSize > 0)
                FFlowchartFontSize = qBound(8, systemSize, 12);
        }
    }
    size_t count = 0;
    const TSettingsKeys *table = TSettingsKeys::Table(count);
    for (size_t i = 0; i < count; ++i) {
        const QVariant stored = ReadValue(QString::fromLatin1(table[i].Key));
        std::visit(
            [&](auto field) {
                // A reference, so the assignment reaches the object. The constexpr branches let
                // each field type compile only the conversion that fits it.
                auto &value = this->*field;
                using TValue = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<TValue, bool>)
                    value = ToBool(stored, value);
                else if constexpr (std::is_same_v<TValue, int>)
                    value = ToInt(stored, value);
                else
                    value = ToText(stored, value);
            },
            table[i].Field);
    }
    for (int shape = 0; shape < ColorShapeCount; ++shape)
        FShapeColors[shape] =
            ToInt(ReadValue(QString::fromLatin1(ShapeKeys[shape])), FShapeColors[shape]);

    // The store holds margins in from each edge, the rectangle holds positions from 0 to 100: a
    // right margin of 5 becomes Right = 95. Save reverses this.
    FPrintRect.Left = ToInt(ReadValue(QStringLiteral("PrintMarginLeft")), 5);
    FPrintRect.Top = ToInt(ReadValue(QStringLiteral("PrintMarginTop")), 5);
    FPrintRect.Right = 100 - ToInt(ReadValue(QStringLiteral("PrintMarginRight")), 5);
    FPrintRect.Bottom = 100 - ToInt(ReadValue(QStringLiteral("PrintMarginBottom")), 5);

    // A stored size outside the range falls back to 8 rather than to the nearest bound, so a
    // stored 14 gives 8.
    if (FFlowchartFontSize < 8 || FFlowchartFontSize > 12)
        FFlowchartFontSize = 8;
    if (FFileSizeLimitMB < 1)
        FFileSizeLimitMB = DefaultFileSizeLimitMB;
    // Tests whether the key is stored, not whether it has text: a stored empty value is kept and
    // no translation is looked up for the locale.
    if (!ReadValue(QStringLiteral("LocalizationScript")).isValid()) {
        // A first start speaks the language of the locale when a translation for it ships.
        FTranslateFile = TranslationForLocale(QLocale(), FTranslationsDir);
    } else if (!FTranslateFile.isEmpty() && !QFileInfo::exists(FTranslateFile)) {
        // A shipped translation stays chosen when the program moved to another folder.
        const QString shipped = FindShippedTranslation(FTranslateFile)
                                    ? FTranslationsDir + QFileInfo(FTranslateFile).fileName()
                                    : QString();
        FTranslateFile = QFileInfo::exists(shipped) ? shipped : QString();
    }
    if (TInfra::IsNOkColor(FFontColor))
        FFontColor = clGreen;
    // FIndentSpaces is derived and not stored, so it has to follow the length just read.
    RebuildIndentSpaces();
}

// Copies every table field, shape colour and margin into the store before writing it. Afterwards
// the Settings section has keys, so the new-user defaults in Load no longer apply.
QString TSettings::Save()
{
    size_t count = 0;
    const TSettingsKeys *table = TSettingsKeys::Table(count);
    for (size_t i = 0; i < count; ++i) {
        std::visit([&](auto field) { WriteValue(QString::fromLatin1(table[i].Key), this->*field); },
                   table[i].Field);
    }
    for (int shape = 0; shape < ColorShapeCount; ++shape)
        WriteValue(QString::fromLatin1(ShapeKeys[shape]), FShapeColors[shape]);
    WriteValue(QStringLiteral("PrintMarginLeft"), FPrintRect.Left);
    WriteValue(QStringLiteral("PrintMarginTop"), FPrintRect.Top);
    WriteValue(QStringLiteral("PrintMarginRight"), 100 - FPrintRect.Right);
    WriteValue(QStringLiteral("PrintMarginBottom"), 100 - FPrintRect.Bottom);
    return FSettingsFile->Save();
}

// Works one way only: gaining a highlighter does not turn rich text back on, and the next Save
// stores the switched-off value.
void TSettings::UpdateForHLighter(bool AHasHighlighter)
{
    if (!AHasHighlighter)
        FEditorShowRichText = false;
}

// With an indent length of 2, three levels give six spaces; zero or a negative count gives an
// empty string.
QString TSettings::IndentString(int ATimes) const
{
    return ATimes > 0 ? FIndentSpaces.repeated(ATimes) : QString();
}

bool TSettings::ExecuteParse(TYYMode AParserMode) const
{
    switch (AParserMode) {
    case yymCondition:
        return FParseCondition;
    case yymAssign:
        return FParseAssign;
    case yymInput:
        return FParseInput;
    case yymOutput:
        return FParseOutput;
    case yymFor:
        return FParseFor;
    case yymFuncCall:
        return FParseRoutineCall;
    // Both modes share one setting, so they are switched on and off together.
    case yymCase:
    case yymCaseValue:
        return FParseCase;
    case yymReturn:
        return FParseReturn;
    // No setting belongs to these modes, so they answer false. Without a default label the
    // compiler can warn when a new mode is not handled.
    case yymUndefined:
    case yymVarSize:
        break;
    }
    return false;
}

// Sets the nine parse flags only; FValidateDeclaration is separate and stays as it is.
void TSettings::SetAllParse(bool AValue)
{
    FParseInput = FParseOutput = FParseAssign = FParseMultiAssign = FParseCondition =
        FParseRoutineCall = FParseFor = FParseReturn = FParseCase = AValue;
}

// Must run after each change of FIndentLength, or IndentString keeps using the old width. A
// negative length counts as 0.
void TSettings::RebuildIndentSpaces()
{
    FIndentSpaces = QString(qMax(FIndentLength, 0), QLatin1Char(' '));
}
