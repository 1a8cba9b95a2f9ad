# The warnings the project's own code is built with. Qt's and the system's
# headers come in as system include folders and stay quiet; generated code
# (moc, rcc, wayland-scanner) is held to the same set and is clean under it.
#
# KX460_WERROR makes every warning an error. scripts/build.sh (developer
# builds, and CI through scripts/test.sh) turns it on; a plain CMake configure,
# as a packager or a user on another compiler runs it, leaves it off, so a
# warning a newer compiler finds does not stop their build.
option(KX460_WERROR "Treat compiler warnings as errors" OFF)

add_compile_options(
  -Wall -Wextra -Wshadow
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
  $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)
if(KX460_WERROR)
  add_compile_options(-Werror)
endif()
