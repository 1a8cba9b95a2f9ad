target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ParamId.h
  ${CMAKE_CURRENT_LIST_DIR}/MixerParamMap.cpp ${CMAKE_CURRENT_LIST_DIR}/MixerParamMap.h
)
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ParameterNames.cpp ${CMAKE_CURRENT_LIST_DIR}/ParameterNames.h
)
