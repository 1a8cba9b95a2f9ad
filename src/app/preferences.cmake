target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MySettings.cpp ${CMAKE_CURRENT_LIST_DIR}/MySettings.h
  ${CMAKE_CURRENT_LIST_DIR}/PreferenceKeys.h
  ${CMAKE_CURRENT_LIST_DIR}/FamilySettings.cpp ${CMAKE_CURRENT_LIST_DIR}/FamilySettings.h
  ${CMAKE_CURRENT_LIST_DIR}/AppFolders.cpp ${CMAKE_CURRENT_LIST_DIR}/AppFolders.h
  ${CMAKE_CURRENT_LIST_DIR}/AtomicFileWriter.cpp ${CMAKE_CURRENT_LIST_DIR}/AtomicFileWriter.h
)
