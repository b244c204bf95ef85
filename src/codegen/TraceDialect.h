#pragma once

#include "services/Types.h"

#include <QList>
#include <QString>

#include <memory>

class TLangDefinition;
class TMainBlock;
class TUserFunctionHeader;
class TVarDeclareList;

namespace TraceCode {

// A routine of the project: the main program (no header) or a user function with a body.
struct TRoutine
{
    QString Name;
    TMainBlock *Body = nullptr;
    const TUserFunctionHeader *Header = nullptr;
    int Index = 0;
};

// How one language writes trace points into its generated lines.
class TDialect
{
public:
    virtual ~TDialect() = default;
    // First changes to the generated program, before any trace point goes in.
    virtual void Prepare(TOutputLines &, const QList<TRoutine> &) const {}
    // Lines the program needs before anything else (the code that writes records).
    virtual void AddPrologue(TOutputLines &ALines, const QList<TRoutine> &ARoutines,
                             TVarDeclareList *AGlobals) const = 0;
    // Lines the program needs after everything else.
    virtual void AddEpilogue(TOutputLines &) const {}
    // Last changes to the whole traced program (the frames of routines, say).
    virtual void Finish(TOutputLines &, const QList<TRoutine> &) const {}
    // A statement that records the step of block AId in ARoutine.
    virtual QString Step(const TRoutine &ARoutine, int AId) const = 0;
    // AStep followed by what writes out the records kept so far, on one line: the step of an
    // input block, so that whoever follows the run sees where the program waits. A dialect
    // that keeps no records back leaves the step as it is.
    virtual QString WithRecordsWritten(const QString &AStep) const { return AStep; }
    // The statement that opens ARoutine's frame, before its first block.
    virtual QString Entry(const TRoutine &ARoutine, int AId) const = 0;
    // ALine, the line of a loop condition (a while block's first line, a repeat block's last),
    // with the step of AId recorded each time the condition is evaluated; empty when the
    // condition is not on that line, and then Step goes on a line of its own before it.
    virtual QString WrapCondition(const QString &ALine, const TRoutine &ARoutine,
                                  int AId) const = 0;
    // Whether ALine, a line of a for block, opens the loop's body (its step goes after it).
    virtual bool OpensBody(const QString &ALine) const = 0;
};

const TDialect *PythonDialect();
const TDialect *CDialect();
const TDialect *JavaDialect();
const TDialect *PascalDialect();
// The trace points a language definition describes with its trace templates; none when it has
// no TraceStep.
std::unique_ptr<TDialect> TemplateDialect(const TLangDefinition &ALang);

} // namespace TraceCode
