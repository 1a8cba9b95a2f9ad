target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IgnoreMouseWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/IgnoreMouseWidget.h
)
