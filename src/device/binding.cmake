# Binding controls to device parameters, the driver observers and the custom
# events. The binding and the observers need no widgets; the controls do.
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NotificationTypes.h ${CMAKE_CURRENT_LIST_DIR}/CustomEventTypes.h
  ${CMAKE_CURRENT_LIST_DIR}/ParamChangeEvent.h ${CMAKE_CURRENT_LIST_DIR}/MeterEvent.h
  ${CMAKE_CURRENT_LIST_DIR}/StatusObserverEvent.h ${CMAKE_CURRENT_LIST_DIR}/FxEvent.h
  ${CMAKE_CURRENT_LIST_DIR}/UncountedObserver.h ${CMAKE_CURRENT_LIST_DIR}/ReportObserver.h
  ${CMAKE_CURRENT_LIST_DIR}/FxMemObserver.cpp ${CMAKE_CURRENT_LIST_DIR}/FxMemObserver.h
  ${CMAKE_CURRENT_LIST_DIR}/StatusObserver.cpp ${CMAKE_CURRENT_LIST_DIR}/StatusObserver.h
  ${CMAKE_CURRENT_LIST_DIR}/FirmVersionReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/FirmVersionObserver.cpp ${CMAKE_CURRENT_LIST_DIR}/FirmVersionObserver.h
  ${CMAKE_CURRENT_LIST_DIR}/MeterReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/MeterObserver.cpp ${CMAKE_CURRENT_LIST_DIR}/MeterObserver.h
  ${CMAKE_CURRENT_LIST_DIR}/ParamBinding.cpp ${CMAKE_CURRENT_LIST_DIR}/ParamBinding.h
  ${CMAKE_CURRENT_LIST_DIR}/MemObserver.cpp ${CMAKE_CURRENT_LIST_DIR}/MemObserver.h
  ${CMAKE_CURRENT_LIST_DIR}/NotificationController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NotificationController.h
)
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AbstractController.cpp ${CMAKE_CURRENT_LIST_DIR}/AbstractController.h
)
