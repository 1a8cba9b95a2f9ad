# The tool area: the main window's title and command bar.
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ToolArea.cpp ${CMAKE_CURRENT_LIST_DIR}/ToolArea.h
  ${CMAKE_CURRENT_LIST_DIR}/DocumentLauncher.cpp ${CMAKE_CURRENT_LIST_DIR}/DocumentLauncher.h
)
