# The right-click menus that offer the strips' modifier gestures as entries.
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GestureMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/GestureMenu.h
)
