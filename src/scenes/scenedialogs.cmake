# The scene store and import dialogs (widgets).
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SkinnedDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/SkinnedDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneStoreDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneStoreDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportSceneDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/ImportSceneDlg.h
)
