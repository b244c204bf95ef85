/*
 * Walks the widgets and actions under a window and gathers the texts they hold, each with a label
 * saying where it was found, so that tests can check translation. VisibleTexts passes the window,
 * its child widgets and its actions through one TCollector, whose Add filters out what needs no
 * translating. WriteMarkedTranslation writes a language file in which every value starts with a
 * marker. Once a window shows that language, TextsWithout lists the texts that lack the marker and
 * TextsWith those that carry it, both as one printable string.
 */
#include "ui/VisibleTexts.h"

#include "support/TestSupport.h"

#include "services/IniText.h"
#include "services/LocalizationManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidgetAction>

namespace {

// Names that read the same in every language.
bool IsName(const QString &AText)
{
    // The whole text must match, case included: "Java" is left out, but "Java code" would still be
    // collected.
    static const QStringList names{QStringLiteral("Tessaline"), QStringLiteral("Pascal"),
                                   QStringLiteral("ANSI C"),    QStringLiteral("Java"),
                                   QStringLiteral("Python 3"),  QStringLiteral("TIBASIC")};
    return names.contains(AText);
}

// Keeps the texts in the order they are added and does not merge duplicates, so a menu title
// reached both as a widget and through its action can appear twice.
class TCollector
{
public:
    // ARequired: a control that shows nothing without its text (a button, a menu item).
    void Add(const QObject *AComponent, const QString &AWhat, QString AText, bool ARequired = false)
    {
        // Mnemonic marks go first, so "&Open" is compared and stored as "Open". A marker
        // containing an ampersand could therefore never be found again in the collected texts.
        AText.remove(QLatin1Char('&'));
        AText = AText.trimmed();
        if (AText.isEmpty() && ARequired)
            AText = QStringLiteral("<empty>");
        // A window caption names the program, the file and whether it changed.
        if (AText.startsWith(QLatin1String("Tessaline")) &&
            (AText.size() == 9 || AText[9] == QLatin1Char('*') ||
             AText.mid(9, 3) == QLatin1String(" - ")))
            return;
        if (!AText.contains(QRegularExpression(QStringLiteral("\\p{L}"))) || IsName(AText))
            return;
        // An unnamed control is located by its class and its parent's name: a plain QLabel in
        // "panel" gives "panel/QLabel.Caption".
        QString name = AComponent->objectName();
        if (name.isEmpty()) {
            name = QString::fromLatin1(AComponent->metaObject()->className());
            if (const QObject *parent = AComponent->parent())
                name = parent->objectName() + QLatin1Char('/') + name;
        }
        FTexts.append({name + QLatin1Char('.') + AWhat, AText});
    }
    void AddHints(const QWidget *AWidget)
    {
        Add(AWidget, QStringLiteral("ToolTip"), AWidget->toolTip());
        Add(AWidget, QStringLiteral("StatusTip"), AWidget->statusTip());
    }
    QList<TVisibleText> FTexts;
};

// Qt's own parts of a control (the line edit inside a combo box, a scroll bar) have names
// beginning with "qt_".
bool IsQtPart(const QObject *AObject)
{
    return AObject->objectName().startsWith(QLatin1String("qt_"));
}

void CollectWidget(TCollector &AOut, QWidget *AWidget)
{
    if (AWidget->isWindow())
        AOut.Add(AWidget, QStringLiteral("Caption"), AWidget->windowTitle());
    // A list of data types shows the chosen type as its hint.
    if (!qobject_cast<QComboBox *>(AWidget))
        AOut.AddHints(AWidget);
    if (auto *menu = qobject_cast<QMenu *>(AWidget)) {
        AOut.Add(menu, QStringLiteral("Title"), menu->title());
    } else if (auto *label = qobject_cast<QLabel *>(AWidget)) {
        // Tags would count as letters in Add: "<b>12</b>" would be kept for its "b", while its
        // plain text "12" is dropped.
        QString text = label->text();
        if (Qt::mightBeRichText(text))
            text = QTextDocumentFragment::fromHtml(text).toPlainText();
        AOut.Add(label, QStringLiteral("Caption"), text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(AWidget)) {
        // An empty caption is reported only for push buttons, check boxes and radio buttons that
        // have no tooltip either. Other buttons, such as tool buttons, may show just an icon.
        AOut.Add(button, QStringLiteral("Caption"), button->text(),
                 button->toolTip().isEmpty() &&
                     (qobject_cast<QPushButton *>(button) || qobject_cast<QCheckBox *>(button) ||
                      qobject_cast<QRadioButton *>(button)));
    } else if (auto *group = qobject_cast<QGroupBox *>(AWidget)) {
        AOut.Add(group, QStringLiteral("Caption"), group->title(), true);
    } else if (auto *edit = qobject_cast<QLineEdit *>(AWidget)) {
        AOut.Add(edit, QStringLiteral("Placeholder"), edit->placeholderText());
    } else if (auto *combo = qobject_cast<QComboBox *>(AWidget)) {
        // Only lists whose entries are texts of the program; others list names and values.
        if (combo->property("tag").toInt() == 12) {
            for (int i = 0; i < combo->count(); ++i)
                AOut.Add(combo, QString::number(i), combo->itemText(i));
        }
    } else if (auto *list = qobject_cast<QListWidget *>(AWidget)) {
        // A list without a "tag" property reads as 0 here and is skipped.
        if (list->property("tag").toInt() == 12) {
            for (int i = 0; i < list->count(); ++i)
                AOut.Add(list, QString::number(i), list->item(i)->text());
        }
    } else if (auto *tabs = qobject_cast<QTabBar *>(AWidget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            AOut.Add(tabs, QString::number(i), tabs->tabText(i));
            AOut.Add(tabs, QString::number(i) + QStringLiteral(".Hint"), tabs->tabToolTip(i));
        }
    } else if (auto *pages = qobject_cast<QTabWidget *>(AWidget)) {
        // Its tab bar is one of Qt's own parts.
        for (int i = 0; i < pages->count(); ++i)
            AOut.Add(pages, QString::number(i), pages->tabText(i));
    } else if (auto *table = qobject_cast<QTableWidget *>(AWidget)) {
        for (int i = 0; i < table->columnCount(); ++i) {
            // A column that was never given a header item returns null.
            if (QTableWidgetItem *header = table->horizontalHeaderItem(i))
                AOut.Add(table, QStringLiteral("Col") + QString::number(i), header->text());
        }
    } else if (auto *tree = qobject_cast<QTreeWidget *>(AWidget)) {
        if (!tree->isHeaderHidden()) {
            for (int i = 0; i < tree->columnCount(); ++i)
                AOut.Add(tree, QStringLiteral("Col") + QString::number(i),
                         tree->headerItem()->text(i));
        }
    } else if (auto *dock = qobject_cast<QDockWidget *>(AWidget)) {
        AOut.Add(dock, QStringLiteral("Caption"), dock->windowTitle());
    } else if (auto *bar = qobject_cast<QToolBar *>(AWidget)) {
        AOut.Add(bar, QStringLiteral("Caption"), bar->windowTitle());
    }
}

void CollectAction(TCollector &AOut, QAction *AAction)
{
    // A popup menu's own action has no text: nothing shows it.
    const auto *menu = qobject_cast<QMenu *>(AAction->parent());
    // Separators and widget actions are skipped because Add would otherwise report their missing
    // text as "<empty>".
    if (AAction->isSeparator() || qobject_cast<QWidgetAction *>(AAction) ||
        (menu && menu->menuAction() == AAction && menu->title().isEmpty()))
        return;
    AOut.Add(AAction, QStringLiteral("Caption"), AAction->text(), true);
    // QAction falls back to its own text when no tooltip was set, so this often repeats the
    // caption.
    AOut.Add(AAction, QStringLiteral("Hint"), AAction->toolTip());
    AOut.Add(AAction, QStringLiteral("StatusTip"), AAction->statusTip());
    if (QMenu *submenu = AAction->menu())
        AOut.Add(submenu, QStringLiteral("Title"), submenu->title());
}

} // namespace

// Nothing here tests whether a widget is shown, so hidden pages and closed panels are collected
// too. The window is handled separately because findChildren returns only descendants.
QList<TVisibleText> VisibleTexts(QWidget *AWindow)
{
    TCollector out;
    CollectWidget(out, AWindow);
    const QList<QWidget *> widgets = AWindow->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // Checks the widget and each parent below the window: one "qt_" name on the way up
        // excludes everything beneath it.
        bool own = true;
        for (const QObject *part = widget; part && part != AWindow; part = part->parent())
            own = own && !IsQtPart(part);
        if (own)
            CollectWidget(out, widget);
    }
    const QList<QAction *> actions = AWindow->findChildren<QAction *>();
    for (QAction *action : actions) {
        // Only the action's own name is tested here, not those of its parents.
        if (!IsQtPart(action))
            CollectAction(out, action);
    }
    return out.FTexts;
}

// With the marker "@", a line "Open=Open file" becomes "Open=@Open file"; keys and section names
// stay unchanged so that lookups still work. If the default file can't be read, ASSERT_TRUE fails
// the test and returns before anything is written, but the caller carries on.
void WriteMarkedTranslation(const QString &APath, const QString &AMarker)
{
    QList<TIniSection> sections;
    ASSERT_TRUE(ReadIniFile(Ti18Manager::DefaultFile, sections));
    QString text;
    for (const TIniSection &section : sections) {
        text += QLatin1Char('[') + section.Name + QStringLiteral("]\n");
        for (const TIniLine &line : section.Lines)
            text += line.first + QLatin1Char('=') + AMarker + line.second + QLatin1Char('\n');
    }
    WriteTextFile(APath, text);
}

namespace {

// Gives one "where: text" line per match and an empty string when there is none, so a test can
// compare with empty and a failure prints the offending controls.
QString Listed(QWidget *AWindow, const QString &AMarker, bool AWithMarker)
{
    QString result;
    const QList<TVisibleText> texts = VisibleTexts(AWindow);
    for (const TVisibleText &text : texts) {
        if (text.Text.contains(AMarker) == AWithMarker)
            result += text.Where + QStringLiteral(": ") + text.Text + QLatin1Char('\n');
    }
    return result;
}

} // namespace

// With the marked translation active, what remains here did not come from the language file, or is
// a required text that is empty.
QString TextsWithout(QWidget *AWindow, const QString &AMarker)
{
    return Listed(AWindow, AMarker, false);
}

// The opposite check: after switching away from the marked translation, any text listed here still
// holds its old value.
QString TextsWith(QWidget *AWindow, const QString &AMarker)
{
    return Listed(AWindow, AMarker, true);
}
