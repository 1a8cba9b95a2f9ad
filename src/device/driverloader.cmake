target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DriverLoader.cpp ${CMAKE_CURRENT_LIST_DIR}/DriverLoader.h
)
