# A second start's activation token, handed to the first instance beside the scene
# path, a first start's own token, and the Wayland request that brings the window
# forward with them (on Qt's own
# connection, so Qt's native interface and the generated protocol code are needed).
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ActivationTokenChannel.cpp ${CMAKE_CURRENT_LIST_DIR}/ActivationTokenChannel.h
  ${CMAKE_CURRENT_LIST_DIR}/ActivationTokenSender.cpp ${CMAKE_CURRENT_LIST_DIR}/ActivationTokenSender.h
)
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ActivationTokenReceiver.cpp ${CMAKE_CURRENT_LIST_DIR}/ActivationTokenReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/WaylandActivation.cpp ${CMAKE_CURRENT_LIST_DIR}/WaylandActivation.h
  ${CMAKE_CURRENT_LIST_DIR}/LaunchTokenActivation.cpp ${CMAKE_CURRENT_LIST_DIR}/LaunchTokenActivation.h
)
target_link_libraries(kxgui PRIVATE Qt6::GuiPrivate kx460waylandprotocols)
