# The application-wide style and palette that match the skin.
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SkinLook.cpp ${CMAKE_CURRENT_LIST_DIR}/SkinLook.h
)
