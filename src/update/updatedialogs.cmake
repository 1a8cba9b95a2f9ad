# The online update's widgets and steps: the check, the downloader and its
# shared progress dialog, the update dialog, the unpack and install steps.
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConfirmUpdate.cpp ${CMAKE_CURRENT_LIST_DIR}/ConfirmUpdate.h
  ${CMAKE_CURRENT_LIST_DIR}/ConfirmUpdateDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/ConfirmUpdateDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/Downloader.cpp ${CMAKE_CURRENT_LIST_DIR}/Downloader.h
  ${CMAKE_CURRENT_LIST_DIR}/DownloadPrg.cpp ${CMAKE_CURRENT_LIST_DIR}/DownloadPrg.h
  ${CMAKE_CURRENT_LIST_DIR}/FirmUpdater.cpp ${CMAKE_CURRENT_LIST_DIR}/FirmUpdater.h
  ${CMAKE_CURRENT_LIST_DIR}/ItemDelegate.cpp ${CMAKE_CURRENT_LIST_DIR}/ItemDelegate.h
  ${CMAKE_CURRENT_LIST_DIR}/Launcher.cpp ${CMAKE_CURRENT_LIST_DIR}/Launcher.h
  ${CMAKE_CURRENT_LIST_DIR}/MyTableWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/MyTableWidget.h
  ${CMAKE_CURRENT_LIST_DIR}/ShowPDF.cpp ${CMAKE_CURRENT_LIST_DIR}/ShowPDF.h
  ${CMAKE_CURRENT_LIST_DIR}/ToolsUpdater.cpp ${CMAKE_CURRENT_LIST_DIR}/ToolsUpdater.h
  ${CMAKE_CURRENT_LIST_DIR}/UnzipAction.cpp ${CMAKE_CURRENT_LIST_DIR}/UnzipAction.h
  ${CMAKE_CURRENT_LIST_DIR}/UpdateMessages.cpp ${CMAKE_CURRENT_LIST_DIR}/UpdateMessages.h
)
