target_sources(kxcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SceneNameChannel.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneNameChannel.h
  ${CMAKE_CURRENT_LIST_DIR}/InstanceLock.cpp ${CMAKE_CURRENT_LIST_DIR}/InstanceLock.h
  ${CMAKE_CURRENT_LIST_DIR}/PrivateLocalServer.cpp ${CMAKE_CURRENT_LIST_DIR}/PrivateLocalServer.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneNameSender.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneNameSender.h
  ${CMAKE_CURRENT_LIST_DIR}/JapaneseTranslators.cpp ${CMAKE_CURRENT_LIST_DIR}/JapaneseTranslators.h
)
target_sources(kxgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SceneNameReceiver.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneNameReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneNameConnection.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneNameConnection.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneNameLogText.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneNameLogText.h
  ${CMAKE_CURRENT_LIST_DIR}/HandOverServer.cpp ${CMAKE_CURRENT_LIST_DIR}/HandOverServer.h
  ${CMAKE_CURRENT_LIST_DIR}/FirstWindowRaiser.cpp ${CMAKE_CURRENT_LIST_DIR}/FirstWindowRaiser.h
  ${CMAKE_CURRENT_LIST_DIR}/StartUp.cpp ${CMAKE_CURRENT_LIST_DIR}/StartUp.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramEntry.h
  ${CMAKE_CURRENT_LIST_DIR}/TerminationSignals.cpp ${CMAKE_CURRENT_LIST_DIR}/TerminationSignals.h
)
target_link_libraries(kxgui PUBLIC xcb)

# The toolkit's Japanese catalogue (standard buttons and dialogs). Qt 6's
# qt_ja.qm only names other catalogues, so the base one is embedded under that
# name.
find_file(KX_QTBASE_JA_QM qtbase_ja.qm
          PATHS /usr/share/qt6/translations ${QT6_INSTALL_PREFIX}/translations NO_DEFAULT_PATH)
if(KX_QTBASE_JA_QM)
  set_source_files_properties(${KX_QTBASE_JA_QM} PROPERTIES QT_RESOURCE_ALIAS qt_ja.qm)
  qt_add_resources(kxgui kx_qt_translations PREFIX "/" FILES ${KX_QTBASE_JA_QM})
else()
  message(WARNING "qtbase_ja.qm not found (Debian package qt6-translations-l10n): "
                  "no Japanese toolkit texts")
endif()
