# Mute and solo across the four output mixes (no widgets).
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MuteSolo.cpp ${CMAKE_CURRENT_LIST_DIR}/MuteSolo.h
)
