#include "codegen/Python_Generator.h"

#include "codegen/LangDefinition.h"
#include "services/Infrastructure.h"

namespace PythonGenerator {

void Attach()
{
    TLangDefinition *lang =
        GInfra ? GInfra->GetLangDefinition(QStringLiteral("Python 3")) : nullptr;
    if (!lang)
        return;
}

} // namespace PythonGenerator
