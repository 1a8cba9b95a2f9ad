# The scene file and the scene memory's part of the settings file (no widgets);
# what the files ask of the user goes through SceneFileUi.
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SceneXmlReader.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneXmlReader.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneXmlWriter.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneXmlWriter.h
  ${CMAKE_CURRENT_LIST_DIR}/XmlSafeText.cpp ${CMAKE_CURRENT_LIST_DIR}/XmlSafeText.h
  ${CMAKE_CURRENT_LIST_DIR}/XmlAttributeBound.cpp ${CMAKE_CURRENT_LIST_DIR}/XmlAttributeBound.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneFileUi.h ${CMAKE_CURRENT_LIST_DIR}/SettingValues.h
  ${CMAKE_CURRENT_LIST_DIR}/DevSettings.cpp ${CMAKE_CURRENT_LIST_DIR}/DevSettings.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsDocument.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsDocument.h
)
