#include "codegen/TiBasic68k_Generator.h"

#include "codegen/LangDefinition.h"
#include "services/Infrastructure.h"

namespace TiBasicGenerator {

void Attach()
{
    TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(QStringLiteral("TIBASIC")) : nullptr;
    if (!lang)
        return;
}

} // namespace TiBasicGenerator
