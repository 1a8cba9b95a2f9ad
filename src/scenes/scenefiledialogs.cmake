# The file dialogs and message boxes of the scene files (widgets).
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SceneFileDialogs.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneFileDialogs.h
)
