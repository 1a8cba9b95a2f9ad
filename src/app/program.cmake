# The editor program. It lands in build/bin beside the driver component and the
# "fx" plug-in folder, as in an installed tree.
add_executable(ctrldesk-kx460 ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(ctrldesk-kx460 PRIVATE kxgui)
