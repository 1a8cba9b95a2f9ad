# The widgets every area shares: the area base with window dragging, the mask,
# the message box, and the five shared fonts.
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BaseArea.cpp ${CMAKE_CURRENT_LIST_DIR}/BaseArea.h
  ${CMAKE_CURRENT_LIST_DIR}/MaskWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/MaskWidget.h
  ${CMAKE_CURRENT_LIST_DIR}/MyMessageBox.cpp ${CMAKE_CURRENT_LIST_DIR}/MyMessageBox.h
  ${CMAKE_CURRENT_LIST_DIR}/SharedFonts.cpp ${CMAKE_CURRENT_LIST_DIR}/SharedFonts.h
)
