target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StripMenuLook.cpp ${CMAKE_CURRENT_LIST_DIR}/StripMenuLook.h
)
