# Statement validation: the identifier and type services, and the statement checker whose
# scanner and parser are generated into the build folder at build time.
find_package(BISON 3.5 REQUIRED)
find_package(FLEX 2.6 REQUIRED)

set(TESSALINE_VALIDATION_GENERATED ${CMAKE_CURRENT_BINARY_DIR}/validation)
file(MAKE_DIRECTORY ${TESSALINE_VALIDATION_GENERATED})

BISON_TARGET(PascalParser
  ${CMAKE_CURRENT_SOURCE_DIR}/validation/PASCAL_PARSER.y
  ${TESSALINE_VALIDATION_GENERATED}/PASCAL_PARSER.cpp
  DEFINES_FILE ${TESSALINE_VALIDATION_GENERATED}/PASCAL_PARSER.h
  COMPILE_FLAGS "-Wall")
FLEX_TARGET(PascalLexer
  ${CMAKE_CURRENT_SOURCE_DIR}/validation/LexFile.l
  ${TESSALINE_VALIDATION_GENERATED}/LexFile.cpp)
ADD_FLEX_BISON_DEPENDENCY(PascalLexer PascalParser)

# Generated code is not ours to warn about.
set_source_files_properties(${BISON_PascalParser_OUTPUTS} ${FLEX_PascalLexer_OUTPUTS}
  PROPERTIES COMPILE_OPTIONS "-w;-Wno-error" SKIP_AUTOMOC ON SKIP_AUTOUIC ON)

list(APPEND TESSALINE_CORE_SOURCES
  validation/IdentSource.h validation/IdentSource.cpp
  validation/SizeSyntax.h validation/SizeSyntax.cpp
  validation/ParserHelper.h validation/ParserHelper.cpp
  validation/ParseContext.h validation/ParseContext.cpp
  validation/ParseContext_Shared.h validation/ParseContext_Designators.cpp
  validation/NativeRoutines.h validation/NativeRoutines.cpp validation/TeachingRules.h
  validation/PascalParser.h validation/PascalParser.cpp validation/StatementTree.h
  validation/StatementTranslator.h validation/StatementTranslator.cpp
  validation/StatementTranslator_Output.cpp validation/StatementTranslator_Shared.h
  validation/MemoryIdentSource.h validation/MemoryIdentSource.cpp
  validation/LexFile.l validation/PASCAL_PARSER.y
  ${BISON_PascalParser_OUTPUTS}
  ${FLEX_PascalLexer_OUTPUTS}
)
