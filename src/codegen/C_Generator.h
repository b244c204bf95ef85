#pragma once

#include "services/Types.h"

#include <QString>

class TLangDefinition;

// The built-in generator of the language "ANSI C": fills the hook slots its language refines.
namespace CGenerator {

// Attaches the hooks to the definition named "ANSI C"; nothing when there is none.
void Attach();

// One "#include" line per library of the project: "<name.h>", or the name as written when it
// is in double quotes.
void LibSectionGenerator(TOutputLines &ALines);
void CompleteLibSection(TOutputLines &ALibraries, const TOutputLines &ACode);
// The data types of the template generator, a blank line around a definition of several lines.
void UserDataTypesSectionGenerator(TOutputLines &ALines);
// The functions of the template generator after a prototype of each of them.
void UserFunctionsSectionGenerator(TOutputLines &ALines, bool ASkipBodyGen);
// Only the main flowchart; nothing without one.
void MainFunctionSectionGenerator(TOutputLines &ALines, int ADepth);
int GetConstantType(const QString &AValue, QString &AGenericType);
bool IsPointerType(const QString &ATypeName);
QString GetOriginalType(const QString &ATypeName);

} // namespace CGenerator
