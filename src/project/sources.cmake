list(APPEND TESSALINE_CORE_SOURCES
  project/Project.h project/Project.cpp project/ProjectXML.cpp project/Project_Tree.cpp
  project/DeclareChecks.h project/DeclareChecks.cpp
  project/ProjectCheck.h project/ProjectCheck.cpp
  project/ProjectIdentSource.h project/ProjectIdentSource.cpp
  project/SizeEdit.h project/SizeEdit.cpp
  project/DeclareList.h project/DeclareList.cpp
  project/Element.h project/Element.cpp
  project/TabComponent.h project/TabComponent.cpp
  project/UserFunction.h project/UserFunction.cpp
  project/UserDataType.h project/UserDataType.cpp
  project/TabStrip.h project/TabStrip.cpp
  project/TabHost.h project/TabHost.cpp project/DeclarationsHost.h
  project/Validation.cpp project/DataTypeCombo.cpp project/Infrastructure_Project.cpp
)
