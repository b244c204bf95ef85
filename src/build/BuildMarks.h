#pragma once

#include "build/CompilerMessages.h"

#include <QList>
#include <QPointer>
#include <QString>

class QObject;
class TBlock;
class TStatement;

// Compiler messages shown on the model objects whose code they are about: the statement of a
// block takes the error or warning colour and the message as its hint, so that it counts with
// the statement errors. The marks go at the next build, and when the statement is edited (its
// check runs again).
class TBuildMarks final
{
public:
    TBuildMarks() = default;
    TBuildMarks(const TBuildMarks &) = delete;
    TBuildMarks &operator=(const TBuildMarks &) = delete;
    ~TBuildMarks();

    // Marks AObject with AMessage; false when the object has no statement to carry it. With
    // AKeepOwnVerdict a statement its own check shows as wrong keeps that verdict.
    bool Mark(QObject *AObject, const TCompilerMessage &AMessage, bool AKeepOwnVerdict = false);
    // Gives every marked statement its own check's verdict back.
    void Clear();
    int Count() const { return static_cast<int>(FMarked.size()); }

    // The statement that shows messages about AObject: the object itself when it is one, else
    // the statement of a block; none for other objects.
    static TStatement *StatementOf(QObject *AObject);
    // The block of AObject: the object itself, or the block a statement is in; else none.
    static TBlock *BlockOf(QObject *AObject);
    // Names the place of AObject for a reader of a message: function, page and block, e.g.
    // "main / mainPage / Instr 12 «i := x»".
    static QString PathOf(QObject *AObject);

private:
    QList<QPointer<TStatement>> FMarked;
};
