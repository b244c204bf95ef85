list(APPEND TESSALINE_CORE_SOURCES
  ui/Base_Form.h ui/Base_Form.cpp
  ui/Main_Form.h ui/Main_Form.cpp
  ui/Forms.h ui/Forms.cpp
)
