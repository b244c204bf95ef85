list(APPEND TESSALINE_CORE_SOURCES
  codegen/CodeLines.h codegen/CodeLines.cpp
  codegen/LangDefinition.h codegen/LangDefinition.cpp
  codegen/LangRegistry.cpp
  codegen/Template_Generator.h codegen/Template_Generator.cpp
  codegen/XMLFileReader.h codegen/XMLFileReader.cpp
)
