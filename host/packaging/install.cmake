# Installation and the Debian package: the desktop binary with its menu entry
# and icons where a Linux desktop looks for them, and gavelry-server; the
# package's own documents come from metadata.cmake.

include(GNUInstallDirs)

install(TARGETS gavelry-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET gavelry)
  install(TARGETS gavelry RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A private module, found from the program's folder (app/window_store.hpp).
  install(TARGETS gavelry_store_module LIBRARY DESTINATION ${GAVELRY_MODULE_DIR})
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
include(packaging/metadata.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gavelry)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Norvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "auction lot manager for resellers on several platforms")
# One string: CPack joins several with ";". Its lines become the Description's
# extended lines, so each stays under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "\
Manage the auction lots you sell on Whatnot, eBay, HiBid, Proxibid, Pellora
and other platforms: a dashboard, the lots with their photos, the bids, a
schedule, analytics and settings in one desktop window. Gavelry writes each
platform's bulk listing file, reads their sales reports back, and keeps the
lots in an SQLite file with daily backups or in a shared PostgreSQL database.
gavelry-server serves the same pages to a browser on 127.0.0.1.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Gavelry developers <dev@gavelry.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Library dependencies come from the binaries themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Whatever the umask of the build, the directories are 0755.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
