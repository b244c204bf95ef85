#pragma once

#include "services/Types.h"

#include <QString>

class TLangDefinition;
class TUserDataType;
class TVarDeclareList;

// The built-in generator of the language "Java": fills the hook slots its language refines.
// It writes the imports itself, inferring them from the types used and from the values written
// as initial and constant values, types constant values by their Java form, and writes records
// as classes with getters and setters, enumerations as enums and variables in Java form.
namespace JavaGenerator {

// Attaches the hooks to the definition named "Java"; nothing when there is none.
void Attach();

// The operations of the hook slots.
// The template generator's program, without the class's scanner when no statement reads.
void ProgramGenerator(TOutputLines &ALines);
void LibSectionGenerator(TOutputLines &ALines);
void VarSectionGenerator(TOutputLines &ALines, TVarDeclareList *AVarList);
void UserDataTypeGenerator(TOutputLines &ALines, TUserDataType *ADataType);
void UserDataTypesSectionGenerator(TOutputLines &ALines);
// The type id of a constant value, -2 when the value is not recognised; AGenericType receives
// the generic argument text ("Integer", "String, Integer") when the rule gives one.
int GetConstantType(const QString &AValue, QString &AGenericType);

} // namespace JavaGenerator
