target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DriverTypes.h ${CMAKE_CURRENT_LIST_DIR}/DriverExports.h
  ${CMAKE_CURRENT_LIST_DIR}/IMemoryApi.h ${CMAKE_CURRENT_LIST_DIR}/IDeviceApi.h
  ${CMAKE_CURRENT_LIST_DIR}/IMemObserver.h ${CMAKE_CURRENT_LIST_DIR}/IStatusObserver.h
  ${CMAKE_CURRENT_LIST_DIR}/IMeterObserver.h
  ${CMAKE_CURRENT_LIST_DIR}/TaskMemory.cpp ${CMAKE_CURRENT_LIST_DIR}/TaskMemory.h
  ${CMAKE_CURRENT_LIST_DIR}/TaskBuffer.h ${CMAKE_CURRENT_LIST_DIR}/DriverRef.h
)
