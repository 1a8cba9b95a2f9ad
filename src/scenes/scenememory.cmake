# The scene memory: twenty scenes of the whole mixer, store, recall, import
# staging (no widgets).
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SceneEntry.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneEntry.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneMemory.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneMemory.h
)
