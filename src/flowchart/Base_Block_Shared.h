#pragma once

class TLangDefinition;

// Small helpers that the files of TBlock and TGroupBlock share.
namespace BlockShared {

const TLangDefinition *CurrentLang();
void SetChangedProject();

} // namespace BlockShared
