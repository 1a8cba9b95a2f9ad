target_sources(kxcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EffectParamIds.h)
