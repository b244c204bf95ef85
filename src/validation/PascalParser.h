#pragma once

#include "lang/LangDefinition.h"
#include "services/Types.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class TParseContext;
class TStmtTree;

// The statement checker of the Pascal language: parses one statement text in one mode against
// the installed identifier source and answers valid or invalid, leaving the message of a
// rejected statement. Owns its scanner; two checkers never share state.
class TPascalParser final : public TLangParser
{
public:
    TPascalParser();
    ~TPascalParser() override;
    TPascalParser(const TPascalParser &) = delete;
    TPascalParser &operator=(const TPascalParser &) = delete;

    // Parse this text in this mode: true when the statement is valid.
    bool Parse(const QString &AText, TYYMode AMode);
    // The same check, and on success the statement's tree with the types the check worked
    // out; ATree is cleared first.
    bool Parse(const QString &AText, TYYMode AMode, TStmtTree &ATree);
    // After a rejected parse: the message of the failed check, or the mode's generic text.
    QString GetErrMsg() const;
    TYYMode Mode() const;

    // Set when a checked statement called "random"; stays set until cleared.
    bool IsRandomUsed() const { return FRandomUsed; }
    void ClearRandomUsed() { FRandomUsed = false; }

    // The statement text as the scanner reads it: one byte per character, every character
    // outside Latin-1 (and every embedded NUL) as a NUL byte, which is always illegal.
    static QByteArray ToSingleByte(const QString &AText);

    // One token of a scanned text, for diagnostics: its grammar name ("T_IDENT", "'('"), its
    // text where it carries one, and its integer value.
    struct TToken
    {
        QString Name;
        QString Text;
        int Value = 0;
    };
    static QList<TToken> Scan(const QString &AText);

private:
    bool FRandomUsed = false;
    std::unique_ptr<TParseContext> FContext;
    void *FScanner = nullptr;
    // A check asked for while this one parses (a lookup that checks an array size) runs in a
    // checker of its own, so that it never touches the state of the parse in progress.
    bool FParsing = false;
    std::unique_ptr<TPascalParser> FNested;
    bool ParseHere(const QString &AText, TYYMode AMode);
};
