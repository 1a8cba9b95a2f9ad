# The effect assignments: channel-strip effect units and the reverb editor.
# They reach the editor windows through EffectEditorHost, so they need no
# widgets and live beside the setup state that creates them.
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EffectEditor.h ${CMAKE_CURRENT_LIST_DIR}/EffectEditorHost.h
  ${CMAKE_CURRENT_LIST_DIR}/EditorHandle.h
  ${CMAKE_CURRENT_LIST_DIR}/EffectManager.cpp ${CMAKE_CURRENT_LIST_DIR}/EffectManager.h
  ${CMAKE_CURRENT_LIST_DIR}/MasterEffectManager.cpp ${CMAKE_CURRENT_LIST_DIR}/MasterEffectManager.h
)
