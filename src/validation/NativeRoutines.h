#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The standard routines of a language as the statement checker knows them: each one's
// argument kinds and result, read from the "signature" of the native function entries of the
// definition file. A signature lists overloads separated by "|"; each is the argument kinds
// separated by commas, a colon, and the result:
//   "number: real", ": real | integer: integer", "var ordinal, integer?:", "strchar, strchar...:
//   string"
// An argument kind is "integer", "real", "number" (integer or real), "ordinal" (integer, char,
// boolean or an enumeration), "char", "string" (a string or a char), "boolean", "text",
// "sized" (a string or an array), "dynamic" (a string or an array without a size), "pointer",
// "value" (any single value the compiler can turn into a variant: no array, record, pointer or
// file), "intarray", "realarray", "numarray" (an open array of integers, real numbers, either: an
// array of one dimension or a single value), "type" (a type name), "ordtype" (the name of an
// ordinal type) or "any"; "var " before it asks for a variable, "?" after it makes it optional,
// "..." after the last one lets it repeat. The result is a type name, "same" (the type of the first
// argument), or nothing for a procedure.
struct TRoutineArg
{
    QString Kind;
    bool IsVar = false;
    bool Optional = false;
    bool Repeats = false;
};

struct TRoutineOverload
{
    QList<TRoutineArg> Args;
    // Type name, "same", or empty for a procedure.
    QString Result;
    int MinArgs() const;
    // -1 when the last argument repeats.
    int MaxArgs() const;
};

struct TRoutine
{
    // As the definition spells it.
    QString Name;
    QList<TRoutineOverload> Overloads;
};

// Parses one signature; an empty or malformed text gives no overloads.
QList<TRoutineOverload> ParseRoutineSignature(const QString &ASignature);

// The routines of one language by lower-case name.
using TRoutineTable = QHash<QString, TRoutine>;

// The signature of a standard Pascal routine by name (any letter case), for definition files
// written before signatures existed; empty for a name it does not know.
QString StandardRoutineSignature(const QString &AName);
