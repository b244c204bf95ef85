/*
 * Turns the sections of a translation file into look-up texts and widget captions. Sections whose
 * names end in "Form" belong to windows; the lines of the others fill one table of messages that
 * the string getters read. Window lines are applied at once to the existing windows of that name
 * and also kept, so that LocalizeWindow can serve windows made later. A full load has a fixed
 * order: messages, then a language-change event to the windows, then the window sections.
 */
#include "services/LocalizationManager.h"

#include "services/Base_Form.h"
#include "services/DialogService.h"
#include "services/Infrastructure.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTranslator>
#include <QWidget>

Ti18Manager *i18Manager = nullptr;

// The resources live in a static library, so they are registered by hand before first use.
static void InitResources()
{
    // The static initializer runs once, however often the function is called. The function stands
    // outside the anonymous namespace because Q_INIT_RESOURCE must not be used inside a namespace.
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)done;
}

namespace {

bool IsWindowSection(const QString &AName)
{
    return AName.endsWith(QLatin1String("Form"), Qt::CaseInsensitive);
}

// The first matching type wins, so the order counts: a menu is itself a top-level widget and would
// get a window title if that test came first. An object of no listed type gets a "text" property,
// a dynamic one if its class declares none.
void SetCaption(QObject *AComponent, const QString &AValue)
{
    if (auto *action = qobject_cast<QAction *>(AComponent))
        action->setText(AValue);
    else if (auto *menu = qobject_cast<QMenu *>(AComponent))
        menu->setTitle(AValue);
    else if (auto *button = qobject_cast<QAbstractButton *>(AComponent))
        button->setText(AValue);
    else if (auto *label = qobject_cast<QLabel *>(AComponent))
        label->setText(AValue);
    else if (auto *group = qobject_cast<QGroupBox *>(AComponent))
        group->setTitle(AValue);
    else if (auto *edit = qobject_cast<QLineEdit *>(AComponent))
        edit->setText(AValue);
    else if (auto *widget = qobject_cast<QWidget *>(AComponent); widget && widget->isWindow())
        widget->setWindowTitle(AValue);
    else
        AComponent->setProperty("text", AValue);
}

void SetHint(QObject *AComponent, const QString &AValue)
{
    if (auto *action = qobject_cast<QAction *>(AComponent)) {
        action->setToolTip(AValue);
        action->setStatusTip(AValue);
    } else if (auto *widget = qobject_cast<QWidget *>(AComponent)) {
        widget->setToolTip(AValue);
        widget->setStatusTip(AValue);
    }
}

// AIndex counts from zero, so "2" names the third item. A text that is no number, a negative
// number or an index past the end changes nothing.
void SetItemText(QObject *AComponent, const QString &AIndex, const QString &AValue)
{
    bool isNumber = false;
    const int index = AIndex.toInt(&isNumber);
    if (!isNumber || index < 0)
        return;
    if (auto *combo = qobject_cast<QComboBox *>(AComponent)) {
        if (index < combo->count())
            combo->setItemText(index, AValue);
    } else if (auto *list = qobject_cast<QListWidget *>(AComponent)) {
        if (index < list->count())
            list->item(index)->setText(AValue);
    } else if (auto *tabs = qobject_cast<QTabBar *>(AComponent)) {
        if (index < tabs->count())
            tabs->setTabText(index, AValue);
    }
}

QList<QWidget *> WindowsNamed(const QString &AName)
{
    QList<QWidget *> result;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == AName)
            result.append(window);
    }
    // Windows docked as panes of the main window take their texts too.
    for (TBaseForm *form : TBaseForm::GetBaseForms()) {
        // A form that is a window was found by the loop above; taking it again would apply its
        // texts twice.
        if (!form->isWindow() && form->objectName() == AName)
            result.append(form);
    }
    return result;
}

} // namespace

// Knows no widths or precisions: in "%5d" the "%" meets no known letter and the text stays as
// written. "%x" gives the integer in hex. Surplus arguments are ignored, and a placeholder without
// an argument vanishes. "%d of %d, 50%%" with 2 and 7 gives "2 of 7, 50%".
QString FormatText(const QString &AFormat, const QVariantList &AArgs)
{
    QString result;
    result.reserve(AFormat.size() + 16);
    qsizetype argument = 0;
    for (qsizetype i = 0; i < AFormat.size(); ++i) {
        const QChar c = AFormat[i];
        if (c != QLatin1Char('%') || i + 1 >= AFormat.size()) {
            result += c;
            continue;
        }
        const QChar kind = AFormat[i + 1];
        if (kind == QLatin1Char('%')) {
            result += c;
            ++i;
        } else if (kind == QLatin1Char('s') || kind == QLatin1Char('d') ||
                   kind == QLatin1Char('f') || kind == QLatin1Char('x')) {
            if (argument < AArgs.size()) {
                const QVariant &value = AArgs[argument++];
                result += kind == QLatin1Char('x') ? QString::number(value.toLongLong(), 16)
                                                   : value.toString();
            }
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

// An unknown key comes back as its own text, so a missing translation shows as the key; Contains
// tells the two cases apart.
QString Ti18Manager::GetString(const QString &AKey) const
{
    const auto found = FRepository.constFind(AKey);
    return found == FRepository.constEnd() ? AKey : *found;
}

QString Ti18Manager::GetFormattedString(const QString &AKey, const QVariantList &AArgs) const
{
    return FormatText(GetString(AKey), AArgs);
}

QString Ti18Manager::GetJoinedString(const QString &AJoiner, const QStringList &AKeys) const
{
    QStringList texts;
    texts.reserve(AKeys.size());
    for (const QString &key : AKeys)
        texts.append(GetString(key));
    return texts.join(AJoiner);
}

namespace {

// Qt's own dialogs and controls (the file and colour dialogs, the edit fields' context menus)
// speak the language the translation file names under "QtTranslation", when Qt's translations
// for it are installed.
void ApplyQtTranslation(const QString &ALanguage)
{
    static QTranslator *installed = nullptr;
    static QString installedLanguage;
    // Without an application object nothing is recorded, so a later call can still install the
    // same language.
    if (!QCoreApplication::instance() || ALanguage == installedLanguage)
        return;
    // Recorded before the loading: a language without installed translations is not searched for
    // again until another one was asked for.
    installedLanguage = ALanguage;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (ALanguage.isEmpty())
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(ALanguage), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        installed = translator;
    } else {
        delete translator;
    }
}

} // namespace

// Section names are dropped: all messages share one table, and a key that comes twice keeps its
// last text. The result counts lines, so such a key counts twice.
int Ti18Manager::LoadDynamicSections(const QList<TIniSection> &ASections, bool AClearRepository)
{
    // An empty list leaves the table alone, even when clearing was asked for.
    if (ASections.isEmpty())
        return 0;
    if (AClearRepository)
        FRepository.clear();
    int count = 0;
    for (const TIniSection &section : ASections) {
        if (IsWindowSection(section.Name))
            continue;
        for (const TIniLine &line : section.Lines)
            FRepository.insert(line.first, line.second);
        count += static_cast<int>(section.Lines.size());
    }
    // When the table holds no such key the language is empty, which takes a translator installed
    // earlier out again.
    ApplyQtTranslation(FRepository.value(QStringLiteral("QtTranslation")));
    return count;
}

// The result counts the lines of sections that found an existing window, once per section however
// many windows share the name. Lines merely kept for later windows are not counted.
int Ti18Manager::LoadStaticSections(const QList<TIniSection> &ASections)
{
    int count = 0;
    FWindowSections.clear();
    for (const TIniSection &section : ASections) {
        if (IsWindowSection(section.Name))
            FWindowSections.insert(section.Name, section.Lines);
        // Tried for message sections too: one named like an existing window is applied to it, but
        // not kept for later windows.
        const QList<QWidget *> windows = WindowsNamed(section.Name);
        if (windows.isEmpty())
            continue;
        for (QWidget *window : windows)
            ApplySection(window, section.Lines);
        count += static_cast<int>(section.Lines.size());
    }
    return count;
}

// "btnOk.Hint" parts at the first dot into component and property; a plain "btnOk" passes an empty
// property, which leaves the choice to the component's tag. The search covers the descendants of
// ARoot at any depth, not ARoot itself, and names it does not find are skipped.
void Ti18Manager::ApplyComponentTexts(QObject *ARoot, const TIniLines &ALines)
{
    for (const TIniLine &line : ALines) {
        const qsizetype dot = line.first.indexOf(QLatin1Char('.'));
        const QString name = dot < 0 ? line.first : line.first.left(dot);
        const QString property = dot < 0 ? QString() : line.first.mid(dot + 1);
        if (QObject *component = ARoot->findChild<QObject *>(name))
            ApplyWindowText(component, property, line.second);
    }
}

// Localize runs last, so what the window sets itself wins over the generic texts.
void Ti18Manager::ApplySection(QWidget *AWindow, const TIniLines &ALines)
{
    ApplyComponentTexts(AWindow, ALines);
    if (auto *localizable = dynamic_cast<ILocalizable *>(AWindow))
        localizable->Localize(ALines);
}

bool Ti18Manager::LocalizeWindow(QWidget *AWindow) const
{
    const auto section = FWindowSections.constFind(AWindow->objectName());
    if (section == FWindowSections.constEnd())
        return false;
    ApplySection(AWindow, *section);
    return true;
}

int Ti18Manager::LoadAllSections(const QList<TIniSection> &ASections)
{
    // LoadDynamicSections does not touch the table on an empty list, so the clearing has to happen
    // here. An empty list then leaves no messages, and GetString answers with the keys.
    FRepository.clear();
    // Messages first: windows look some up while they localize themselves.
    const int messages = LoadDynamicSections(ASections, false);
    // Controls that show messages of the repository (the declaration lists, the tabs of the
    // tool windows) take them again; Qt passes the event on to every child. The window
    // sections come after, so that they win over what Qt's own controls set on this event.
    if (messages > 0) {
        // sendEvent delivers before it returns. The event can therefore live on the stack, and its
        // handlers are done before the window sections are applied.
        QEvent languageChange(QEvent::LanguageChange);
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows)
            QCoreApplication::sendEvent(window, &languageChange);
    }
    return LoadStaticSections(ASections) + messages;
}

int Ti18Manager::LoadDynamicLabels(const QString &AFileName, bool AClearRepository)
{
    QList<TIniSection> sections;
    if (!ReadIniFile(AFileName, sections))
        return 0;
    return LoadDynamicSections(sections, AClearRepository);
}

int Ti18Manager::LoadStaticLabels(const QString &AFileName)
{
    QList<TIniSection> sections;
    if (!ReadIniFile(AFileName, sections))
        return 0;
    return LoadStaticSections(sections);
}

int Ti18Manager::LoadAllLabels(const QString &AFileName)
{
    QList<TIniSection> sections;
    // The result is not tested: LoadAllSections runs in either case and drops the former texts.
    ReadIniFile(AFileName, sections);
    return LoadAllSections(sections);
}

int Ti18Manager::LoadDefaultLabels()
{
    // Read straight from the resource: no copy of it is ever written to a shared folder.
    InitResources();
    QList<TIniSection> sections;
    const bool read = ReadIniFile(DefaultFile, sections);
    const int count = LoadAllSections(sections);
    if (count == 0) {
        const QString message =
            read ? QStringLiteral("Failed to load translation labels.")
                 : QStringLiteral("Could not read the built-in translation file ") + DefaultFile;
        TInfra::Dialogs().MessageBox(message, QStringLiteral("IO Error"),
                                     TMsgFlags::Ok | TMsgFlags::IconError);
    }
    return count;
}

// A known property name decides first. Any other, the empty one included, leaves the choice to the
// "tag" property; a component without a tag yields 0 and takes the caption. With tag 12 the
// property is an item index, so "cbMode.1" sets the second item.
void Ti18Manager::ApplyWindowText(QObject *AComponent, const QString &AProperty,
                                  const QString &AValue)
{
    if (AProperty == QLatin1String("Caption")) {
        SetCaption(AComponent, AValue);
    } else if (AProperty == QLatin1String("Text")) {
        if (auto *edit = qobject_cast<QLineEdit *>(AComponent))
            edit->setText(AValue);
        else
            SetCaption(AComponent, AValue);
    } else if (AProperty == QLatin1String("Hint")) {
        SetHint(AComponent, AValue);
    } else if (AProperty == QLatin1String("Filter")) {
        AComponent->setProperty("Filter", AValue);
    } else {
        switch (AComponent->property("tag").toInt()) {
        case 3:
            AComponent->setProperty("Filter", AValue);
            break;
        case 5:
        case 9:
            SetHint(AComponent, AValue);
            break;
        case 12:
            SetItemText(AComponent, AProperty, AValue);
            break;
        default: // menu items (tag 2) and everything else take the caption
            SetCaption(AComponent, AValue);
            break;
        }
    }
}
