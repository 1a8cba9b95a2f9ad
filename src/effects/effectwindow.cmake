# The effect editor window and the host that opens it for the assignments.
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EffectPlugin.cpp ${CMAKE_CURRENT_LIST_DIR}/EffectPlugin.h
  ${CMAKE_CURRENT_LIST_DIR}/EffectWindow.cpp ${CMAKE_CURRENT_LIST_DIR}/EffectWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/EffectWindowHost.cpp ${CMAKE_CURRENT_LIST_DIR}/EffectWindowHost.h
  ${CMAKE_CURRENT_LIST_DIR}/PresetSelector.cpp ${CMAKE_CURRENT_LIST_DIR}/PresetSelector.h
  ${CMAKE_CURRENT_LIST_DIR}/EffectPluginPreloader.cpp ${CMAKE_CURRENT_LIST_DIR}/EffectPluginPreloader.h
)
