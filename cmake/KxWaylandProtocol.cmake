# kx_wayland_protocol(TARGET name XML file BASENAME base)
# A static library of wayland-scanner's client code for one protocol description:
# <base>-client.h (on the library's include path) and <base>.c.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WaylandClient REQUIRED IMPORTED_TARGET wayland-client)
find_program(KX_WAYLAND_SCANNER wayland-scanner REQUIRED)

function(kx_wayland_protocol)
  cmake_parse_arguments(P "" "TARGET;XML;BASENAME" "" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${P_TARGET})
  add_custom_command(
    OUTPUT ${dir}/${P_BASENAME}-client.h ${dir}/${P_BASENAME}.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${KX_WAYLAND_SCANNER} client-header ${P_XML} ${dir}/${P_BASENAME}-client.h
    COMMAND ${KX_WAYLAND_SCANNER} private-code ${P_XML} ${dir}/${P_BASENAME}.c
    DEPENDS ${P_XML}
    VERBATIM)
  add_library(${P_TARGET} STATIC ${dir}/${P_BASENAME}-client.h ${dir}/${P_BASENAME}.c)
  # Generated code: its header counts as a system header, so the project's
  # warnings (C casts in its inline functions) do not reach into it.
  target_include_directories(${P_TARGET} SYSTEM PUBLIC ${dir})
  target_link_libraries(${P_TARGET} PUBLIC PkgConfig::WaylandClient)
endfunction()
