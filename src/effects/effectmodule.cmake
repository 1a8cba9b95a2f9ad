# The effect bay of every input strip.
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EffectModule.cpp ${CMAKE_CURRENT_LIST_DIR}/EffectModule.h
)
