#include "codegen/Pascal_Generator.h"

#include "codegen/LangDefinition.h"
#include "services/Infrastructure.h"

namespace PascalGenerator {

void Attach()
{
    TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(QStringLiteral("Pascal")) : nullptr;
    if (!lang)
        return;
}

} // namespace PascalGenerator
