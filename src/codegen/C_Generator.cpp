#include "codegen/C_Generator.h"

#include "codegen/LangDefinition.h"
#include "services/Infrastructure.h"

namespace CGenerator {

void Attach()
{
    TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(QStringLiteral("ANSI C")) : nullptr;
    if (!lang)
        return;
}

} // namespace CGenerator
