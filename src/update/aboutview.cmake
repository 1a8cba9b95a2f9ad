# The about view and its hidden acknowledgements.
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AboutView.cpp ${CMAKE_CURRENT_LIST_DIR}/AboutView.h
  ${CMAKE_CURRENT_LIST_DIR}/EasterEgg.cpp ${CMAKE_CURRENT_LIST_DIR}/EasterEgg.h
)
