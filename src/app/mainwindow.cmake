# The main window and the area manager.
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp ${CMAKE_CURRENT_LIST_DIR}/MainWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/AreaManager.cpp ${CMAKE_CURRENT_LIST_DIR}/AreaManager.h
  ${CMAKE_CURRENT_LIST_DIR}/SectionNavigation.cpp ${CMAKE_CURRENT_LIST_DIR}/SectionNavigation.h
  ${CMAKE_CURRENT_LIST_DIR}/OwnedQPointer.h
)
