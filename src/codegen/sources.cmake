list(APPEND TESSALINE_CORE_SOURCES
  codegen/LangDefinition.h
)
