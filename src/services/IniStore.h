#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// The settings store in memory: "Section/Key" values read once from an INI file (or the
// per-user store, an INI file on this platform) and written back whole through the safe-save
// layer, so that a full disk never empties the file the way an interrupted rewrite would.
class TIniStore final
{
public:
    // Reads the INI file AFileName at once (a missing one is an empty store).
    explicit TIniStore(const QString &AFileName);
    ~TIniStore();

    QVariant Value(const QString &AKey, const QVariant &ADefault = QVariant()) const;
    void SetValue(const QString &AKey, const QVariant &AValue);
    // Every key of ASection goes.
    void RemoveSection(const QString &ASection);
    // The keys of ASection without the section.
    QStringList SectionKeys(const QString &ASection) const;
    QString FileName() const { return FFileName; }
    // Writes the values when any changed since they were read or last written: empty on
    // success (or with nothing to write), else the system's reason; the old file stays then.
    QString Save();

private:
    QString FFileName;
    QMap<QString, QVariant> FValues;
    bool FChanged = false;
};

// The INI text of AValues ("Section/Key" → value) in the form QSettings reads back: one
// "[Section]" per section, keys and section names escaped as it escapes them, strings quoted
// and escaped where it would, string lists joined by ", ".
QByteArray IniText(const QMap<QString, QVariant> &AValues);
