# kx_add_test(NAME name SOURCES ... LIBS ... [GUI] [XVFB] [LABELS ...] [TIMEOUT s])
# One executable per test file, registered with CTest. Every test gets private
# runtime, config, data and home folders so that tests never see each other's
# locks, sockets or settings, nor the user's.
#
# A test of the editor's libraries (kxcore and what is built on it) links the
# shared test support of tests/support (kxtestsupport: the in-process device,
# the recording decorator, the report log, the scripted file dialogs) without
# naming it; tests/support is added before the other test folders.
#
# Each test carries one of the labels (besides any given): e2e for the real
# programs on an X display (XVFB), gui for widgets (GUI, or linking the widget
# libraries), unit for the rest; `ctest -L unit` runs the quick ones.
function(kx_add_test)
  cmake_parse_arguments(T "GUI;XVFB" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  if(TARGET kxtestsupport)
    foreach(lib kxcore kxgui kxupdatecore kxremote)
      if(lib IN_LIST T_LIBS)
        target_link_libraries(${T_NAME} PRIVATE kxtestsupport)
        break()
      endif()
    endforeach()
  endif()
  add_test(NAME ${T_NAME}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh $<TARGET_FILE:${T_NAME}>)
  set(env "KX460_BIN_DIR=${CMAKE_BINARY_DIR}/bin" "KX460_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(T_XVFB)
    list(APPEND env "KX460_NEEDS_X=1")
  elseif(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  list(APPEND env ${T_ENV})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(T_XVFB)
    set(kind e2e)
  elseif(T_GUI OR "kxgui" IN_LIST T_LIBS OR "Qt6::Widgets" IN_LIST T_LIBS OR "Qt6::Gui" IN_LIST T_LIBS)
    set(kind gui)
  else()
    set(kind unit)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT}
                       LABELS "${kind};${T_LABELS}")
  if(T_XVFB)
    # The end-to-end tests drive real programs with real time-outs: run them
    # one at a time so a loaded machine does not starve them.
    set_tests_properties(${T_NAME} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
