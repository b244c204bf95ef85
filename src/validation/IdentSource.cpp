/*
 * Holds the one installed source and counts every installation, even of the same or a null source.
 */
#include "validation/IdentSource.h"

namespace {

IIdentSource *GSource = nullptr;
int GGeneration = 0;

} // namespace

IIdentSource *GetIdentSource()
{
    return GSource;
}

void SetIdentSource(IIdentSource *ASource)
{
    GSource = ASource;
    ++GGeneration;
}

int IdentSourceGeneration()
{
    return GGeneration;
}
