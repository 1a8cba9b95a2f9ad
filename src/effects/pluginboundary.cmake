# The effect plug-in boundary and the loader of the "fx" folder (no widgets:
# the views are the plug-ins').
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EffectHost.h ${CMAKE_CURRENT_LIST_DIR}/IKXEffect.h
  ${CMAKE_CURRENT_LIST_DIR}/IKXEffectChFx.h ${CMAKE_CURRENT_LIST_DIR}/IKXEffectOrbZ.h
  ${CMAKE_CURRENT_LIST_DIR}/LoadedEffectPlugin.cpp ${CMAKE_CURRENT_LIST_DIR}/LoadedEffectPlugin.h
  ${CMAKE_CURRENT_LIST_DIR}/EffectPluginLoader.cpp ${CMAKE_CURRENT_LIST_DIR}/EffectPluginLoader.h
  ${CMAKE_CURRENT_LIST_DIR}/EffectPluginGuard.cpp ${CMAKE_CURRENT_LIST_DIR}/EffectPluginGuard.h
)

# Where presets are listed from; the installed tree's data folder as seen from
# the program's folder.
file(RELATIVE_PATH kx_datadir_from_appdir /kx-root/${KX_INSTALL_APPDIR} /kx-root/${CMAKE_INSTALL_DATADIR})
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PresetListing.cpp ${CMAKE_CURRENT_LIST_DIR}/PresetListing.h
  ${CMAKE_CURRENT_LIST_DIR}/ReverbTypeNames.h)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/PresetListing.cpp TARGET_DIRECTORY kxcore PROPERTIES
  COMPILE_DEFINITIONS KX_DATADIR_FROM_APPDIR="${kx_datadir_from_appdir}")
