list(APPEND TESSALINE_CORE_SOURCES
  ui/Main_Form.h ui/Main_Form.cpp
  ui/Main_Form_Project.cpp ui/Main_Form_Convert.cpp ui/Main_Form_Export.cpp ui/Main_Form_Start.cpp
  ui/StartPanel.h ui/StartPanel.cpp ui/Main_Form_PageMenu.cpp ui/Main_Form_Commands.cpp
  ui/Main_Form_Tabs.cpp ui/Main_Form_Edits.cpp ui/Main_Form_Build.cpp ui/Main_Form_Windows.cpp
  ui/Main_Form_Undo.cpp
  ui/Main_Form_Docks.cpp ui/Main_Form_Trace.cpp
  ui/TracePane.h ui/TracePane.cpp ui/TraceMarker.h ui/TraceMarker.cpp
  ui/ConvertFindings_Form.h ui/ConvertFindings_Form.cpp
  ui/MainToolbar.h ui/Main_Form_Toolbar.cpp
  ui/StatusPanels.h ui/StatusPanels.cpp
  ui/History.h ui/History.cpp
  ui/About_Form.h ui/About_Form.cpp
  ui/MemoEditor_Form.h ui/MemoEditor_Form.cpp
  ui/Application.h ui/Application.cpp
  ui/Forms.h ui/Forms.cpp
  ui/SettingsFromForm.cpp
  ui/InsertCursors.h ui/InsertCursors.cpp
  ui/Toolbox_Form.h ui/Toolbox_Form.cpp
  ui/ShapePicture.h ui/ShapePicture.cpp
  ui/Settings_Form.h ui/Settings_Form.cpp
  ui/Explorer_Form.h ui/Explorer_Form.cpp
  ui/Navigator_Form.h ui/Navigator_Form.cpp
  ui/PageControl_Form.h ui/PageControl_Form.cpp
  ui/Functions_Form.h ui/Functions_Form.cpp
  ui/DataTypes_Form.h ui/DataTypes_Form.cpp
  ui/Declarations_Form.h ui/Declarations_Form.cpp
  ui/SelectImport_Form.h ui/SelectImport_Form.cpp
  ui/LiveCheckHost.h ui/LiveCheckHost.cpp
  ui/UndoHistory.h ui/UndoHistory.cpp ui/UndoBlockSteps.h ui/UndoBlockSteps.cpp
)
# Our own toolbar icons from the source tree when neither an installed nor a built copy is found
# (the tests run from their own folders).
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Main_Form_Toolbar.cpp PROPERTIES
  COMPILE_DEFINITIONS TESSALINE_ICONS_SOURCE_DIR="${PROJECT_SOURCE_DIR}/data/icons")
