# The program's Japanese catalogue (":/tr_ja.qm"): translations/ctrldesk_ja.ts,
# compiled by lrelease at build time and embedded in kxgui's resources. kxgui is
# static, so the resource goes into an object library that every program and
# test linking kxgui takes in whole.
#
# `cmake --build <build> --target kx460_update_translations` rescans src/ and
# plugins/ with lupdate and adds new texts to the .ts file, unfinished, for
# translating. Entries whose code is not (yet) in the tree are kept, marked
# vanished, and come back when the text appears in the sources.

set(kx_program_catalogue ${CMAKE_CURRENT_LIST_DIR}/translations/ctrldesk_ja.ts)

if(TARGET Qt6::lrelease)
  qt_add_lrelease(kxgui
    TS_FILES ${kx_program_catalogue}
    QM_FILES_OUTPUT_VARIABLE kx_program_qm_files
    OPTIONS -silent)
  set_source_files_properties(${kx_program_qm_files} PROPERTIES QT_RESOURCE_ALIAS tr_ja.qm)
  qt_add_resources(kxgui kx_program_translations
    PREFIX "/"
    FILES ${kx_program_qm_files}
    OUTPUT_TARGETS kx_program_translation_targets)
  if(kx_program_translation_targets)
    add_dependencies(${kx_program_translation_targets} kxgui_lrelease)
  endif()
else()
  message(WARNING "Qt Linguist tools not found (Debian packages qt6-l10n-tools, qt6-tools-dev): "
                  "the program has no Japanese catalogue")
endif()

if(TARGET Qt6::lupdate)
  add_custom_target(kx460_update_translations
    COMMAND Qt6::lupdate -locations none -extensions cpp,h
            ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/plugins -ts ${kx_program_catalogue}
    COMMENT "Scanning the sources for translatable texts"
    VERBATIM)
endif()
