list(APPEND TESSALINE_CORE_SOURCES
  ui/Base_Form.h ui/Base_Form.cpp
  ui/Main_Form.h ui/Main_Form.cpp
  ui/Forms.h ui/Forms.cpp
  ui/InsertCursors.h ui/InsertCursors.cpp
  ui/Toolbox_Form.h ui/Toolbox_Form.cpp
  ui/ShapePicture.h ui/ShapePicture.cpp
  ui/Settings_Form.h ui/Settings_Form.cpp
  ui/Explorer_Form.h ui/Explorer_Form.cpp
  ui/Navigator_Form.h ui/Navigator_Form.cpp
)
