list(APPEND TESSALINE_CORE_SOURCES
  project/Project.h project/Project.cpp project/ProjectXML.cpp
  project/UserFunction.h project/UserFunction.cpp
)
list(APPEND TESSALINE_CORE_SOURCES
  project/XMLValues.h project/XMLValues.cpp
  project/XMLProcessor.h project/XMLProcessor.cpp
)
