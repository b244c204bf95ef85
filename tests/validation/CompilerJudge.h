#pragma once

#include "services/Types.h"

#include <QList>
#include <QString>
#include <QStringList>

// One statement of the agreement corpus: the mode it is checked in, where it stands, its text.
struct TCorpusEntry
{
    TYYMode Mode = yymUndefined;
    // Where the statement stands: "main", "loop" (inside a while loop), "fn:NAME" (in the body
    // of user function NAME), "for:VAR" (a bound of a loop over VAR), "case:VAR" (a value of a
    // case over VAR), "label:VALUE" (the label a case selector is tried with). Comma-separated.
    QStringList Context;
    QString Text;
    // The checker refuses it on purpose although the compiler takes it.
    bool Strict = false;
    // File and line, for messages.
    QString Where;

    QString ContextValue(const QString &AKey) const;
    bool Has(const QString &AKey) const { return Context.contains(AKey); }
};

// Reads a corpus file: "MODE | CONTEXT | STATEMENT [| strict]" per line; "#" starts a comment
// line. Modes: assign, condition, input, output, for, call, case, value, return, size.
QList<TCorpusEntry> ReadCorpus(const QString &APath, QString &AError);

// The Free Pascal compiler as the judge of statements: each one is placed in a small program
// that declares what the validation fixture declares, and compiled in a private folder.
class TCompilerJudge
{
public:
    // The compiler found on the search path; empty when none is installed.
    static QString FindCompiler();

    explicit TCompilerJudge(QString ACompiler);
    // Whether the compiler accepts each statement, in order. Statements are compiled together,
    // the ones not yet refused again until a compilation passes. False on a failure to run.
    bool Judge(const QList<TCorpusEntry> &AEntries, QList<bool> &AVerdicts, QString &AError);
    // The program for the statements at AIndexes, the first line of each one's routine, and
    // the line after the last routine.
    static QString Program(const QList<TCorpusEntry> &AEntries, const QList<int> &AIndexes,
                           QList<int> &AFirstLines);
    int Compilations() const { return FCompilations; }

private:
    QString FCompiler;
    int FCompilations = 0;
};
