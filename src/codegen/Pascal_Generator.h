#pragma once

#include "services/Types.h"

#include <QString>

class TLangDefinition;
class TVarDeclareList;

// The built-in generator of the language "Pascal": fills the hook slots its language refines.
namespace PascalGenerator {

// Attaches the hooks to the definition named "Pascal"; nothing when there is none.
void Attach();

// Set by the statement checker when a statement calls random: the main section then starts
// with "Randomize;".
// Cleared before each generation.
void SetRandomUsed(bool AUsed);
bool IsRandomUsed();

// Also reads which standard routines live in a unit (the math unit of floor): the uses clause
// names each unit the generated code calls, after the project's own libraries.
void BeforeProgramGenerator();
void LibSectionGenerator(TOutputLines &ALines);
// The template's functions section, read for the units it calls.
void UserFunctionsSectionGenerator(TOutputLines &ALines, bool ASkipBodyGen);
// The template header, then "program <name>;" or, without a main flowchart, the unit heading.
void ProgramHeaderSectionGenerator(TOutputLines &ALines);
// "var" and the variables, type by type: arrays and initialised ones on lines of their own,
// the plain ones of a type grouped on one line.
void VarSectionGenerator(TOutputLines &ALines, TVarDeclareList *AVarList);
// The main flowchart; a unit gets its implementation part here instead.
void MainFunctionSectionGenerator(TOutputLines &ALines, int ADepth);
// A project without a main flowchart is a unit: its interface holds only function headers.
bool SkipFuncBodyGen();
int GetConstantType(const QString &AValue, QString &AGenericType);
bool IsPointerType(const QString &ATypeName);
QString GetOriginalType(const QString &ATypeName);
// A string place also takes a char value.
bool AreTypesCompatible(int AType1, int AType2);
// Checks a statement with the language's parser; notes a call of random.
bool Parse(const QString &AText, TYYMode AParserMode);

} // namespace PascalGenerator
