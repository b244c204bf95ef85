list(APPEND TESSALINE_CORE_SOURCES
  services/Types.h services/Types.cpp
  services/Examples.h services/Examples.cpp
  services/Colors.h services/Colors.cpp
  services/Interfaces.h
  services/Base_Form.h services/Base_Form.cpp
  services/IniText.h services/IniText.cpp
  services/IniStore.h services/IniStore.cpp
  services/Settings.h services/Settings.cpp
  services/SettingsFormValues.h
  services/LocalizationManager.h services/LocalizationManager.cpp
  services/Translations.h services/Translations.cpp
  services/DialogService.h services/QtDialogService.cpp
  services/UnattendedDialogService.h services/UnattendedDialogService.cpp
  services/Infrastructure.h services/Infrastructure.cpp
  services/TreeNodeWithFriend.h services/TreeNodeWithFriend.cpp
  services/GraphicExport.h services/GraphicExport.cpp
  services/BandedPicture.h services/BandedPicture.cpp
  services/PngStream.h services/PngStream.cpp
  services/PaintRecorder.h services/PaintRecorder.cpp
  services/Printing.h services/Printing.cpp
  services/SafeSave.h services/SafeSave.cpp
  services/ScreenMetrics.cpp
  services/WindowGeometry.h services/WindowGeometry.cpp
  services/ProgramInfo.h services/ProgramInfo.cpp
  services/ByteDelta.h services/ByteDelta.cpp
)

# PNG pictures are checksummed with zlib.
find_package(ZLIB REQUIRED)
list(APPEND TESSALINE_CORE_LIBRARIES ZLIB::ZLIB)
