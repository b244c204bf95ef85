list(APPEND TESSALINE_CORE_SOURCES
  codegen/LangDefinition.h codegen/LangDefinition.cpp
  codegen/LangRegistry.cpp
  codegen/XMLFileReader.h codegen/XMLFileReader.cpp
)
