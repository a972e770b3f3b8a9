# Installation and the Debian package: the desktop binary with its menu entry
# and icons where a Linux desktop looks for them, and gavelry-server.

include(GNUInstallDirs)

install(TARGETS gavelry-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET gavelry)
  install(TARGETS gavelry RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/packaging/com.norvane.gavelry.desktop"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # The bundle icons under the application's identifier, in the hicolor theme.
  foreach(icon IN ITEMS "32x32.png:32x32" "128x128.png:128x128" "128x128@2x.png:256x256")
    string(REPLACE ":" ";" parts "${icon}")
    list(GET parts 0 file)
    list(GET parts 1 size)
    install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/icons/${file}"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
            RENAME com.norvane.gavelry.png)
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gavelry)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Norvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gavelry - Auction Lot Management")
set(CPACK_PACKAGE_DESCRIPTION
    "Manage the auction lots you sell on Whatnot, HiBid, Proxibid, Pellora and other platforms: "
    "dashboard, lots, bids, schedule, analytics and settings in one desktop window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Gavelry developers <dev@gavelry.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Library dependencies come from the binaries themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
