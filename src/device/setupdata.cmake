target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SetupData.cpp ${CMAKE_CURRENT_LIST_DIR}/SetupData.h
  ${CMAKE_CURRENT_LIST_DIR}/LogCategories.cpp ${CMAKE_CURRENT_LIST_DIR}/LogCategories.h
)
