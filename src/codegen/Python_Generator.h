#pragma once

#include "lang/CodeLines.h"

#include <QStringList>

class TUserDataType;

// The built-in generator of the language "Python 3". Every section of a Python program comes
// from the template generator; this one gives the Python highlighter its colours, the plain
// starting values of declarations and the "pass" of a body that would stay empty.
namespace PythonGenerator {

// Attaches the hooks to the definition named "Python 3"; nothing when there is none.
void Attach();

// Gives the Python highlighter of the "Python 3" definition the editor colours of the
// settings; nothing when the definition has no highlighter or one of another syntax.
void SetHLighterAttrs();

// The value a declaration starts with, as a reader would write it: the initial value when it is a
// literal of the type ("5", "2.5", "'a'", "True"), else the type's own conversion of it
// ("int(n)"); without one the type's plain value ("0", "0.0", "''", "False", "[]", "Point()").
// Dimensions make nested lists of that value: "[0] * 20", "[[0] * 4 for _ in range(3)]".
QString GetDeclarationValue(const QString &ATypeName, const QString &AInitValue,
                            const QStringList &ADimensions);

// A record as the template writes it, its empty bodies filled; an enumeration as an
// enum.IntEnum class whose values count from 0.
void UserDataTypeGenerator(TOutputLines &ALines, TUserDataType *ADataType);
// The classes of the data types and the functions, each after two blank lines, and two blank
// lines after the last one.
void UserDataTypesSectionGenerator(TOutputLines &ALines);
void UserFunctionsSectionGenerator(TOutputLines &ALines, bool ASkipBodyGen);

// The library section: the libraries of the project, and the module of the program's way of
// ending ("import sys" for "sys.exit()") when the main flowchart returns early.
void LibSectionGenerator(TOutputLines &ALines);
void CompleteLibSection(TOutputLines &ALibraries, const TOutputLines &ACode);

// Adds a "pass" line after every line from AFromLine on that opens a body (if, elif, else,
// while, for, def, class, ...) when no deeper indented line follows it.
void FillEmptyBodies(TOutputLines &ALines, int AFromLine);

} // namespace PythonGenerator
