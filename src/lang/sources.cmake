list(APPEND TESSALINE_CORE_SOURCES
  lang/CodeLines.h lang/CodeLines.cpp
  lang/LangDefinition.h lang/LangDefinition.cpp
  lang/Settings_Lang.cpp
  lang/Infrastructure_Lang.cpp
  lang/XMLNode.h lang/XMLValues.h lang/XMLValues.cpp
  lang/XMLFileReader.h lang/XMLFileReader.cpp
  lang/Highlighters.h lang/Highlighters.cpp
)
