list(APPEND TESSALINE_CORE_SOURCES
  project/Project.h project/Project.cpp
  project/UserFunction.h project/UserFunction.cpp
)
