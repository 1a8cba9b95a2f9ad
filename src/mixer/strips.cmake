# The mixer surface: meters, strips, pair units, send and phantom modules,
# mixer, scroll and meter areas.
target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MeterScale.cpp ${CMAKE_CURRENT_LIST_DIR}/MeterScale.h
  ${CMAKE_CURRENT_LIST_DIR}/MeterReading.cpp ${CMAKE_CURRENT_LIST_DIR}/MeterReading.h
)
set(kx_strips_sources
  BaseStrip.cpp BaseStrip.h
  ChStripBase.cpp ChStripBase.h
  ChStrip.cpp ChStrip.h
  ChUnit.cpp ChUnit.h
  MeterController.cpp MeterController.h
  MeterArea.cpp MeterArea.h
  MixerArea.cpp MixerArea.h
  P48VModule.cpp P48VModule.h
  ScrollArea.cpp ScrollArea.h
  ScrollBarArea.cpp ScrollBarArea.h
  SendModule.cpp SendModule.h
)
list(TRANSFORM kx_strips_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
target_sources(kxgui PRIVATE ${kx_strips_sources})
