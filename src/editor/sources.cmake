list(APPEND TESSALINE_CORE_SOURCES
  editor/RowObjects.h editor/RowObjects.cpp
  editor/FoldRegions.h editor/FoldRegions.cpp
  editor/CodeFolding.h editor/CodeFolding.cpp
  editor/Bookmarks.h editor/Bookmarks.cpp
  editor/MatchHighlighter.h editor/MatchHighlighter.cpp
  editor/EditorText.h editor/EditorText.cpp
  editor/EditorKeys.h editor/EditorKeys.cpp
  editor/EditorExport.h editor/EditorExport.cpp
  editor/EditorLink.cpp
  editor/Editor_Form.h editor/Editor_Form.cpp
  editor/Editor_Commands.cpp
  editor/Find_Dialog.h editor/Find_Dialog.cpp
  editor/GoTo_Form.h editor/GoTo_Form.cpp
  editor/Help_Form.h editor/Help_Form.cpp
)
