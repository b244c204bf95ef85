// The parts of TInfra that follow the current language's rules, and the language registry:
// every definition of the running program and the current one.
#include "services/Infrastructure.h"

#include "lang/LangDefinition.h"
#include "lang/XMLFileReader.h"
#include "services/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

bool TInfra::SameStrings(const QString &AStr1, const QString &AStr2)
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (lang && lang->CaseSensitiveSyntax)
        return AStr1 == AStr2;
    // Letter case of ASCII letters only, as identifiers are compared.
    if (AStr1.size() != AStr2.size())
        return false;
    for (qsizetype i = 0; i < AStr1.size(); ++i) {
        QChar a = AStr1[i];
        QChar b = AStr2[i];
        if (a.unicode() < 128)
            a = a.toLower();
        if (b.unicode() < 128)
            b = b.toLower();
        if (a != b)
            return false;
    }
    return true;
}

namespace {

// Native types and functions are found by the current language's case rule.
template<typename TItem>
const TItem *FindByName(const std::vector<TItem> &AItems, const QString &AName, bool ACaseSensitive)
{
    const Qt::CaseSensitivity sensitivity =
        ACaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const TItem &item : AItems) {
        if (item.Name.compare(AName, sensitivity) == 0)
            return &item;
    }
    return nullptr;
}

} // namespace

TInfra::TInfra()
{
    CreateLangRegistry();
}

TInfra::~TInfra()
{
    DestroyLangRegistry();
}

void TInfra::CreateLangRegistry()
{
    const QString folder = GSettings ? GSettings->LanguageDefinitionsDir() : QString();
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        const QStringList files =
            dir.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System,
                          QDir::Name | QDir::IgnoreCase);
        for (const QString &file : files) {
            const QFileInfo info(dir.filePath(file));
            // A FIFO or a link to a device named like a definition would block start-up.
            if (!info.isFile())
                continue;
            const QString path = info.absoluteFilePath();
            auto lang = std::make_unique<TLangDefinition>();
            const auto import = [&lang](const QDomElement &ARoot, TImportMode AImportMode) {
                return lang->ImportFromXML(ARoot, AImportMode);
            };
            // A definition that is dropped saves its compiler data when it is freed: it takes the
            // stored values first, so that the settings stay as they are.
            const auto drop = [&lang] {
                lang->LoadCompilerData();
                lang.reset();
            };
            // A file that fails has shown its error box; the next one is read all the same.
            if (ImportXMLFile(import, impAll, path, true).isEmpty()) {
                drop();
                continue;
            }
            // The first definition of a name serves every look-up; a later one stays listed but
            // can never be chosen by name.
            if (const TLangDefinition *earlier = GetLangDefinition(lang->Name()))
                ShowWarningBox(QStringLiteral("LangDuplicate"), {path, earlier->Name()});
            lang->DefFile = path;
            lang->LoadCompilerData();
            FLangArray.append(lang.release());
        }
    }
    FTemplateLang = new TLangDefinition;
    FLangArray.append(FTemplateLang);
    FCurrentLang = FLangArray.first();
}

void TInfra::DestroyLangRegistry()
{
    // Each definition saves its compiler data on the way, the last one first: of two definitions
    // of one name, the one that served (the first) writes last and so keeps its data.
    for (auto lang = FLangArray.crbegin(); lang != FLangArray.crend(); ++lang)
        delete *lang;
    FLangArray.clear();
    FTemplateLang = nullptr;
    FCurrentLang = nullptr;
}

TLangDefinition *TInfra::GetLangDefinition(const QString &AName) const
{
    for (TLangDefinition *lang : FLangArray) {
        if (lang->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return lang;
    }
    return nullptr;
}

TLangDefinition *TInfra::SetCurrentLang(const QString &ALangName)
{
    if (ALangName.isEmpty())
        FCurrentLang = FLangArray.first();
    else if (TLangDefinition *lang = GetLangDefinition(ALangName))
        FCurrentLang = lang;
    return FCurrentLang;
}

QStringList TInfra::GetLangNames() const
{
    QStringList names;
    for (const TLangDefinition *lang : FLangArray)
        names.append(lang->Name());
    return names;
}

const TNativeDataType *TInfra::GetNativeDataType(const QString &AName) const
{
    return FindByName(FCurrentLang->NativeDataTypes, AName, FCurrentLang->CaseSensitiveSyntax);
}

const TNativeFunction *TInfra::GetNativeFunction(const QString &AName) const
{
    return FindByName(FCurrentLang->NativeFunctions, AName, FCurrentLang->CaseSensitiveSyntax);
}

void TInfra::SetHLighters(const std::function<QObject *(const QString &AName)> &AFindHighlighter)
{
    for (TLangDefinition *lang : FLangArray) {
        if (lang == FTemplateLang || !AFindHighlighter)
            continue;
        if (QObject *highlighter = AFindHighlighter(lang->HighLighterVarName))
            lang->HighLighter = highlighter;
    }
    if (GSettings)
        GSettings->UpdateForHLighter(FCurrentLang->HighLighter != nullptr);
}

void TInfra::SetLangHiglighterAttributes() const
{
    for (const TLangDefinition *lang : FLangArray) {
        if (lang->Hooks.SetHLighterAttrs)
            lang->Hooks.SetHLighterAttrs();
    }
}
