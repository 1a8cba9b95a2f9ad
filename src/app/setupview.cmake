# The setup view: device-wide settings page, its routing item tables, the
# knob blockers, the control panel launcher and the scene-file drop test that
# the area manager and the setup and about views share.
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SetupView.cpp ${CMAKE_CURRENT_LIST_DIR}/SetupView.h
  ${CMAKE_CURRENT_LIST_DIR}/KnobBlocker.cpp ${CMAKE_CURRENT_LIST_DIR}/KnobBlocker.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneFileDrop.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneFileDrop.h
)
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/OutputRoutingItems.cpp ${CMAKE_CURRENT_LIST_DIR}/OutputRoutingItems.h
  ${CMAKE_CURRENT_LIST_DIR}/ControlPanelLauncher.cpp ${CMAKE_CURRENT_LIST_DIR}/ControlPanelLauncher.h
)
