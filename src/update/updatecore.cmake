# The widget-free half of the online update: the update document, versions,
# archive extraction, signature checks and transfers. Tests and fuzz
# harnesses link it without widgets.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KX_CURL REQUIRED IMPORTED_TARGET GLOBAL libcurl)
pkg_check_modules(KX_MINIZIP REQUIRED IMPORTED_TARGET GLOBAL minizip)
pkg_check_modules(KX_SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)

add_library(kxupdatecore STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveEntry.cpp ${CMAKE_CURRENT_LIST_DIR}/ArchiveEntry.h
  ${CMAKE_CURRENT_LIST_DIR}/CurlTransfer.cpp ${CMAKE_CURRENT_LIST_DIR}/CurlTransfer.h
  ${CMAKE_CURRENT_LIST_DIR}/Decompress.cpp ${CMAKE_CURRENT_LIST_DIR}/Decompress.h
  ${CMAKE_CURRENT_LIST_DIR}/DecompressThread.cpp ${CMAKE_CURRENT_LIST_DIR}/DecompressThread.h
  ${CMAKE_CURRENT_LIST_DIR}/DownloadedItem.h
  ${CMAKE_CURRENT_LIST_DIR}/FreeSpace.cpp ${CMAKE_CURRENT_LIST_DIR}/FreeSpace.h
  ${CMAKE_CURRENT_LIST_DIR}/HostCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/HostCheck.h
  ${CMAKE_CURRENT_LIST_DIR}/InstalledVersions.cpp ${CMAKE_CURRENT_LIST_DIR}/InstalledVersions.h
  ${CMAKE_CURRENT_LIST_DIR}/PackageFlags.h
  ${CMAKE_CURRENT_LIST_DIR}/PackageRecord.h
  ${CMAKE_CURRENT_LIST_DIR}/SignatureCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/SignatureCheck.h
  ${CMAKE_CURRENT_LIST_DIR}/UpdateAction.h
  ${CMAKE_CURRENT_LIST_DIR}/UpdateInfoParser.cpp ${CMAKE_CURRENT_LIST_DIR}/UpdateInfoParser.h
  ${CMAKE_CURRENT_LIST_DIR}/UpdatePackage.h
  ${CMAKE_CURRENT_LIST_DIR}/UpdateSettings.cpp ${CMAKE_CURRENT_LIST_DIR}/UpdateSettings.h
  ${CMAKE_CURRENT_LIST_DIR}/VersionText.cpp ${CMAKE_CURRENT_LIST_DIR}/VersionText.h
)
target_link_libraries(kxupdatecore PUBLIC kxcore PRIVATE PkgConfig::KX_CURL PkgConfig::KX_MINIZIP
                      PkgConfig::KX_SODIUM)
target_link_libraries(kxgui PUBLIC kxupdatecore)
