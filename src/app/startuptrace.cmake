# The start-up trace that bench/startup reads (KX460_STARTUP_TRACE).
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProcessClock.cpp ${CMAKE_CURRENT_LIST_DIR}/ProcessClock.h
)
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StartupTrace.cpp ${CMAKE_CURRENT_LIST_DIR}/StartupTrace.h
)
