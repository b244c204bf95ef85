#pragma once

#include "services/Types.h"

class TLangDefinition;
class TUserFunction;
class TVarDeclareList;

// The built-in generator of the language "TIBASIC": fills the hook slots its language refines.
// Its programs take the program-block form of the TI-68k calculators: "name()", "Prgm" ...
// "EndPrgm", each function "Define f(a,b)=Func" ... "EndFunc", variables on "Local" lines.
namespace TiBasicGenerator {

// Attaches the hooks to the definition named "TIBASIC"; nothing when there is none.
void Attach();

// The project name with "()" when there is one, then "Prgm".
void ProgramHeaderSectionGenerator(TOutputLines &ALines);
// One "Local" line naming every variable of the list; nothing for an empty or absent list.
void VarSectionGenerator(TOutputLines &ALines, TVarDeclareList *AVarList);
// "Define name(params)=Func" (or "=Prgm"), its locals and body, "EndFunc" (or "EndPrgm").
void UserFunctionGenerator(TOutputLines &ALines, TUserFunction *AFunction, bool ASkipBodyGen);
void UserFunctionsSectionGenerator(TOutputLines &ALines, bool ASkipBodyGen);
// The main statements one level deeper than ADeep, then "EndPrgm".
void MainFunctionSectionGenerator(TOutputLines &ALines, int ADeep);

} // namespace TiBasicGenerator
