list(APPEND TESSALINE_CORE_SOURCES
  lang/CodeLines.h lang/CodeLines.cpp
  lang/LangDefinition.h lang/LangDefinition.cpp
  lang/Settings_Lang.cpp
  lang/Infrastructure_Lang.cpp
  lang/XMLNode.h lang/XMLValues.h lang/XMLValues.cpp
  lang/XMLFileReader.h lang/XMLFileReader.cpp
  lang/Highlighters.h lang/Highlighters.cpp
)

# The code editor component: QScintilla for Qt 6 (Debian libqscintilla2-qt6-dev). Its
# highlighters are named by the language definitions; the code editor above builds on it.
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h
  PATHS /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6 ${Qt6_DIR}/../../../include/qt6
  PATH_SUFFIXES qt6 REQUIRED)
list(APPEND TESSALINE_CORE_LIBRARIES ${QSCINTILLA_LIBRARY})
list(APPEND TESSALINE_CORE_INCLUDE_DIRS ${QSCINTILLA_INCLUDE_DIR})
