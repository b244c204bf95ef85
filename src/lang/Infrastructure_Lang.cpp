// The parts of TInfra that follow the current language's rules.
#include "services/Infrastructure.h"

#include "lang/LangDefinition.h"

bool TInfra::SameStrings(const QString &AStr1, const QString &AStr2)
{
    const TLangDefinition *lang = GInfra ? GInfra->CurrentLang() : nullptr;
    if (lang && lang->CaseSensitiveSyntax)
        return AStr1 == AStr2;
    // Letter case of ASCII letters only, as identifiers are compared.
    if (AStr1.size() != AStr2.size())
        return false;
    for (qsizetype i = 0; i < AStr1.size(); ++i) {
        QChar a = AStr1[i];
        QChar b = AStr2[i];
        if (a.unicode() < 128)
            a = a.toLower();
        if (b.unicode() < 128)
            b = b.toLower();
        if (a != b)
            return false;
    }
    return true;
}
