#include "codegen/Java_Generator.h"

#include "codegen/LangDefinition.h"
#include "services/Infrastructure.h"

namespace JavaGenerator {

void Attach()
{
    TLangDefinition *lang = GInfra ? GInfra->GetLangDefinition(QStringLiteral("Java")) : nullptr;
    if (!lang)
        return;
}

} // namespace JavaGenerator
