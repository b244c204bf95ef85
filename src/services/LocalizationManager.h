#pragma once

#include "services/IniText.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;
class QWidget;

// A window that takes the lines of its section of a translation file after the generic step
// has set the texts of its components.
class ILocalizable
{
public:
    virtual ~ILocalizable() = default;
    virtual void Localize(const TIniLines &AList) = 0;
};

// Loads translation files, keeps the run-time texts and answers look-ups by key.
class Ti18Manager final
{
public:
    Ti18Manager() = default;

    QString GetString(const QString &AKey) const;
    QString GetFormattedString(const QString &AKey, const QVariantList &AArgs) const;
    QString GetJoinedString(const QString &AJoiner, const QStringList &AKeys) const;

    int LoadDynamicLabels(const QString &AFileName, bool AClearRepository);
    int LoadStaticLabels(const QString &AFileName);
    int LoadAllLabels(const QString &AFileName);
    // Loads the built-in English file from the program's resources.
    int LoadDefaultLabels();

    bool Contains(const QString &AKey) const { return FRepository.contains(AKey); }
    qsizetype Count() const { return FRepository.size(); }

    // Resource path of the built-in English file.
    static inline const QString DefaultFile = QStringLiteral(":/DEFAULT_LOCALIZATION_FILE");

    // Sets the text of one component the way a window-text key asks (AProperty may be empty).
    static void ApplyWindowText(QObject *AComponent, const QString &AProperty,
                                const QString &AValue);
    // The window-text step for each line ("name" or "name.Property") that names a component
    // found under ARoot.
    static void ApplyComponentTexts(QObject *ARoot, const TIniLines &ALines);

    // Applies the texts of the last loaded file to a window made after the loading (one that
    // lives only while it is used); false when the file has no section for it.
    bool LocalizeWindow(QWidget *AWindow) const;

private:
    // The generic window-text step for each line, then the window's own Localize.
    static void ApplySection(QWidget *AWindow, const TIniLines &ALines);

    int LoadDynamicSections(const QList<TIniSection> &ASections, bool AClearRepository);
    int LoadStaticSections(const QList<TIniSection> &ASections);
    int LoadAllSections(const QList<TIniSection> &ASections);

    QHash<QString, QString> FRepository;
    // The window sections of the last window-text load, by window name.
    QHash<QString, TIniLines> FWindowSections;
};

// Fills printf-style placeholders ("%s", "%d", "%f", "%%") of a text in order.
QString FormatText(const QString &AFormat, const QVariantList &AArgs);

// The translation manager of the process.
extern Ti18Manager *i18Manager;
