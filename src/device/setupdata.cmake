target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SetupData.cpp ${CMAKE_CURRENT_LIST_DIR}/SetupData.h
)
