# The block right of the input strips: DAW return, master with the reverb, the
# mix tabs with their frame and mix copy, and the headphone source buttons.
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/OutputTabGroup.cpp ${CMAKE_CURRENT_LIST_DIR}/OutputTabGroup.h
  ${CMAKE_CURRENT_LIST_DIR}/TabPage.cpp ${CMAKE_CURRENT_LIST_DIR}/TabPage.h
  ${CMAKE_CURRENT_LIST_DIR}/OutputUnit.cpp ${CMAKE_CURRENT_LIST_DIR}/OutputUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/HeadPhoneUnit.cpp ${CMAKE_CURRENT_LIST_DIR}/HeadPhoneUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/DawUnit.cpp ${CMAKE_CURRENT_LIST_DIR}/DawUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/MasterUnit.cpp ${CMAKE_CURRENT_LIST_DIR}/MasterUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/DawMasterArea.cpp ${CMAKE_CURRENT_LIST_DIR}/DawMasterArea.h
)
