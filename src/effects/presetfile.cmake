# The effect preset file and its streams: plain C++, no Qt, so that the
# effect plug-ins, the fuzz harness and its sanitizer builds take the same
# sources. kxcore adds the atomic save, which uses the program's file writer.
set(kx_presetfile_sources
  ${CMAKE_CURRENT_LIST_DIR}/FUID.cpp ${CMAKE_CURRENT_LIST_DIR}/FUID.h
  ${CMAKE_CURRENT_LIST_DIR}/FUnknown.h ${CMAKE_CURRENT_LIST_DIR}/IBStream.h
  ${CMAKE_CURRENT_LIST_DIR}/InterfaceIds.cpp ${CMAKE_CURRENT_LIST_DIR}/IStateComponent.h ${CMAKE_CURRENT_LIST_DIR}/StreamRelease.h
  ${CMAKE_CURRENT_LIST_DIR}/CountedStream.cpp ${CMAKE_CURRENT_LIST_DIR}/CountedStream.h
  ${CMAKE_CURRENT_LIST_DIR}/FileStream.cpp ${CMAKE_CURRENT_LIST_DIR}/FileStream.h
  ${CMAKE_CURRENT_LIST_DIR}/ReadOnlyBStream.cpp ${CMAKE_CURRENT_LIST_DIR}/ReadOnlyBStream.h
  ${CMAKE_CURRENT_LIST_DIR}/MemoryStream.cpp ${CMAKE_CURRENT_LIST_DIR}/MemoryStream.h
  ${CMAKE_CURRENT_LIST_DIR}/PresetFile.cpp ${CMAKE_CURRENT_LIST_DIR}/PresetFile.h)
set(KX_PRESETFILE_SOURCES ${kx_presetfile_sources} CACHE INTERNAL "preset file sources")
add_library(kxpresetfile STATIC ${kx_presetfile_sources})
# Hidden: a plug-in that links it keeps its copy to itself.
set_target_properties(kxpresetfile PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
                      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(kxpresetfile PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(kxcore PUBLIC kxpresetfile)
target_sources(kxcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PresetFileSave.cpp)
