#pragma once

#include "services/Types.h"

#include <QList>
#include <QString>

struct TLibraryEntry;
class TConstDeclareList;
class TLangDefinition;
class TUserDataType;
class TUserFunction;
class TUserFunctionHeader;
class TVarDeclareList;

// The template generator: builds each section of a program from the current language's
// templates. It fills the hook slots of the template language, so every language whose own
// generator leaves a slot empty is served by it.
namespace TemplateGenerator {

void Install(TLangDefinition &ATemplateLang);

void ProgramGenerator(TOutputLines &ALines);
void ProgramHeaderSectionGenerator(TOutputLines &ALines);
void LibSectionGenerator(TOutputLines &ALines);
// The library section of these libraries (the project's list, or more).
void LibSection(TOutputLines &ALines, const QList<TLibraryEntry> &ALibraries);
void ConstSectionGenerator(TOutputLines &ALines, TConstDeclareList *AConstList);
void VarSectionGenerator(TOutputLines &ALines, TVarDeclareList *AVarList);
void UserDataTypesSectionGenerator(TOutputLines &ALines);
void UserDataTypeGenerator(TOutputLines &ALines, TUserDataType *ADataType);
void UserFunctionsSectionGenerator(TOutputLines &ALines, bool ASkipBodyGen);
void UserFunctionGenerator(TOutputLines &ALines, TUserFunction *AFunction, bool ASkipBodyGen);
void MainFunctionSectionGenerator(TOutputLines &ALines, int ADeep);
// The header of a user function as a declaration begins, without its description: the text a
// prototype or a forward declaration is made of; empty without a header.
QString FunctionSignature(TUserFunction *AFunction);

// The description hooks (Template_Descriptions.cpp).
QString GetUserFuncDesc(TUserFunctionHeader *AHeader, bool AFullParams, bool AIncludeDesc);
QString GetUserFuncHeaderDesc(TUserFunctionHeader *AHeader);
QString GetUserTypeDesc(TUserDataType *ADataType);
QString GetMainProgramDesc();
// The project's name as an identifier of the current language, for the code that names the
// program (a program, unit or class name); the project keeps its own name everywhere else.
QString GetProgramName();
QString GetPointerTypeName(const QString &AValue);
// The first native type of the literal's kind (a whole or real number, a quoted text, true or
// false as the language writes them), 0 for a whole number in a language without an integer
// type, -2 for anything else; no generic type text.
int GetConstantType(const QString &AValue, QString &AGenericType);

} // namespace TemplateGenerator
