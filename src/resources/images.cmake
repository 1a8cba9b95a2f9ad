# The interface pictures (":/images/..."): drawn at build time by kx460-imagegen
# (tools/imagegen) from its picture table and compiled into kxgui's resources. kxgui is
# static, so the resources go into an object library that every program and test linking
# kxgui takes in whole, which also runs the resource registration at start-up.

set(kx_picture_table ${CMAKE_SOURCE_DIR}/tools/imagegen/pictures.table)
set(kx_picture_dir ${CMAKE_CURRENT_BINARY_DIR}/images)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kx_picture_table})

file(STRINGS ${kx_picture_table} kx_picture_lines REGEX "^[a-z0-9_]+\\.png[ \t]*\\|")
set(kx_pictures)
set(kx_pictures_2x)
foreach(line IN LISTS kx_picture_lines)
  string(REGEX MATCH "^[a-z0-9_]+\\.png" kx_picture_name "${line}")
  list(APPEND kx_pictures ${kx_picture_dir}/${kx_picture_name})
  string(REGEX REPLACE "\\.png$" "@2x.png" kx_picture_twin "${kx_picture_name}")
  list(APPEND kx_pictures_2x ${kx_picture_dir}/${kx_picture_twin})
endforeach()

add_custom_command(
  OUTPUT ${kx_pictures}
  COMMAND kx460-imagegen --table ${kx_picture_table} --out ${kx_picture_dir}
  DEPENDS kx460-imagegen ${kx_picture_table}
  COMMENT "Drawing the interface pictures"
  VERBATIM)
# The sharp twins for screens with a device pixel ratio of 2 ("name@2x.png"),
# which SkinPixmaps picks where the screen asks for them.
add_custom_command(
  OUTPUT ${kx_pictures_2x}
  COMMAND kx460-imagegen --table ${kx_picture_table} --out ${kx_picture_dir} --scale 2
  DEPENDS kx460-imagegen ${kx_picture_table}
  COMMENT "Drawing the interface pictures at twice the size"
  VERBATIM)
add_custom_target(kx460_pictures DEPENDS ${kx_pictures} ${kx_pictures_2x})

qt_add_resources(kxgui "images"
  PREFIX "/images"
  BASE ${kx_picture_dir}
  FILES ${kx_pictures} ${kx_pictures_2x}
  OUTPUT_TARGETS kx_picture_resource_targets)
if(kx_picture_resource_targets)
  add_dependencies(${kx_picture_resource_targets} kx460_pictures)
endif()
add_dependencies(kxgui kx460_pictures)
