# kx_public_headers(TARGET target PREFIX prefix HEADERS header ...)
# Makes the named headers of the current folder the public headers of
# `target`, included as "prefix/Header.h": each is linked into
# <build>/include/<target>/<prefix>/, and that folder's root is the only
# include folder the target gives its users. A library therefore sees the
# headers of the libraries it links and nothing else of the tree; a header
# left out of the list cannot be included from another folder.
function(kx_public_headers)
  cmake_parse_arguments(H "" "TARGET;PREFIX" "HEADERS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${H_TARGET})
  set(dir ${root}/${H_PREFIX})
  # Links of headers since removed from the list must not linger.
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  list(FILTER H_HEADERS INCLUDE REGEX "\\.h$")
  foreach(header IN LISTS H_HEADERS)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${dir}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${H_TARGET} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${H_TARGET} INTERFACE ${root})
  else()
    target_include_directories(${H_TARGET} PUBLIC ${root})
  endif()
endfunction()

# kx_library_sources(TARGET target PREFIX prefix SOURCES file ...)
# Adds the files of the current folder to `target` and makes its headers the
# target's public headers under "prefix/" (kx_public_headers).
function(kx_library_sources)
  cmake_parse_arguments(S "" "TARGET;PREFIX" "SOURCES" ${ARGN})
  target_sources(${S_TARGET} PRIVATE ${S_SOURCES})
  kx_public_headers(TARGET ${S_TARGET} PREFIX ${S_PREFIX} HEADERS ${S_SOURCES})
endfunction()
