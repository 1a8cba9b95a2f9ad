# Moving the frameless windows by their background (by hand or through the compositor).
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WindowDrag.cpp ${CMAKE_CURRENT_LIST_DIR}/WindowDrag.h
)
