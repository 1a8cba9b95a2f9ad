# The manual inside the editor: its window, its text pane and the chapters,
# read from the same Markdown files that the PDF is typeset from
# (docs/manual/<language>/*.md), with the screenshots they show and the
# labelled pictures kx460-manualgen draws (tools/manualgen).
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HelpViewer.cpp ${CMAKE_CURRENT_LIST_DIR}/HelpViewer.h
  ${CMAKE_CURRENT_LIST_DIR}/ManualBrowser.cpp ${CMAKE_CURRENT_LIST_DIR}/ManualBrowser.h
  ${CMAKE_CURRENT_LIST_DIR}/ManualChapters.cpp ${CMAKE_CURRENT_LIST_DIR}/ManualChapters.h
)

set(kx_docs ${PROJECT_SOURCE_DIR}/docs)
file(GLOB kx_manual_texts CONFIGURE_DEPENDS ${kx_docs}/manual/en/*.md ${kx_docs}/manual/ja/*.md)
# The screenshots the chapters name ("../../screenshots/NAME.png").
set(kx_manual_shots)
foreach(chapter IN LISTS kx_manual_texts)
  file(STRINGS ${chapter} kx_lines REGEX "screenshots/")
  foreach(line IN LISTS kx_lines)
    string(REGEX MATCHALL "screenshots/[A-Za-z0-9_.@-]+\\.png" kx_found "${line}")
    foreach(shot IN LISTS kx_found)
      # One not taken yet is missing from the window (tst_helpviewer says so).
      if(EXISTS ${kx_docs}/${shot})
        list(APPEND kx_manual_shots ${kx_docs}/${shot})
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES kx_manual_shots)
qt_add_resources(kxgui "manual"
  PREFIX "/"
  BASE ${kx_docs}
  FILES ${kx_manual_texts} ${kx_manual_shots})

set(kx_manual_strip ${CMAKE_BINARY_DIR}/manual-pictures/strip-labelled.png)
set_source_files_properties(${kx_manual_strip} PROPERTIES GENERATED TRUE)
qt_add_resources(kxgui "manual_pictures"
  PREFIX "/manual/pictures"
  BASE ${CMAKE_BINARY_DIR}/manual-pictures
  FILES ${kx_manual_strip}
  OUTPUT_TARGETS kx_manual_picture_targets)
if(kx_manual_picture_targets)
  add_dependencies(${kx_manual_picture_targets} kx460_manual_pictures)
endif()
add_dependencies(kxgui kx460_manual_pictures)
