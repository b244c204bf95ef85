list(APPEND TESSALINE_CORE_SOURCES
  codegen/LangRegistry.cpp
  codegen/Template_Generator.h codegen/Template_Generator.cpp
  codegen/Template_Descriptions.cpp
  codegen/CalledLibraries.h codegen/CalledLibraries.cpp
  codegen/Pascal_Generator.h codegen/Pascal_Generator.cpp
  codegen/C_Generator.h codegen/C_Generator.cpp
  codegen/Java_Generator.h codegen/Java_Generator.cpp
  codegen/Python_Generator.h codegen/Python_Generator.cpp
  codegen/TraceCode.h codegen/TraceCode.cpp codegen/TraceDialect.h
  codegen/TracePython.cpp codegen/TraceC.cpp codegen/TraceJava.cpp
  codegen/TracePascal.cpp codegen/TraceTemplate.cpp codegen/TraceTypes.h codegen/TraceTypes.cpp
  codegen/TiBasic68k_Generator.h codegen/TiBasic68k_Generator.cpp
  codegen/ProjectConvert.h codegen/ProjectConvert.cpp
)
