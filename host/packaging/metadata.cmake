# What the package says of itself: the AppStream metainfo, the manual pages,
# the copyright file and the changelog, each where Debian and the software
# centres look for it. Included by install.cmake.

set(GAVELRY_SCREENSHOT_URL "https://gavelry.example.com/screenshots/dashboard.png" CACHE STRING
    "The https address of the dashboard screenshot that software centres show")
if(NOT GAVELRY_SCREENSHOT_URL MATCHES "^https://[^/ <>&\"']+/[^ <>&\"']*$")
  message(FATAL_ERROR "GAVELRY_SCREENSHOT_URL must be an https address, got '${GAVELRY_SCREENSHOT_URL}'")
endif()

# The changelog's newest entry is the release: it must name PROJECT_VERSION,
# and its date is the release date of the metainfo.
set(GAVELRY_CHANGELOG "${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${GAVELRY_CHANGELOG}")
file(STRINGS "${GAVELRY_CHANGELOG}" changelog_lines)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^gavelry \\(([^)]+)\\) ")
  message(FATAL_ERROR "${GAVELRY_CHANGELOG} does not start with a 'gavelry (VERSION)' entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${GAVELRY_CHANGELOG} starts with version ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
list(FILTER changelog_lines INCLUDE REGEX "^ -- ")
list(GET changelog_lines 0 changelog_trailer)
if(NOT changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "the newest entry of ${GAVELRY_CHANGELOG} has no date: '${changelog_trailer}'")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
if(month EQUAL 0)
  message(FATAL_ERROR "the newest entry of ${GAVELRY_CHANGELOG} has no month: '${changelog_trailer}'")
endif()
string(LENGTH "${day}" day_digits)
if(day_digits EQUAL 1)
  set(day "0${day}")
endif()
if(month LESS 10)
  set(month "0${month}")
endif()
set(GAVELRY_RELEASE_DATE "${year}-${month}-${day}")

set(GAVELRY_METAINFO "${CMAKE_CURRENT_BINARY_DIR}/packaging/com.norvane.gavelry.metainfo.xml")
configure_file(packaging/com.norvane.gavelry.metainfo.xml.in "${GAVELRY_METAINFO}" @ONLY)

# Compressed as Debian wants them: gzip -9, without a name or a time inside.
set(gzipped)
function(gavelry_gzip source output)
  add_custom_command(OUTPUT "${output}"
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" gzip "${source}" "${output}"
    DEPENDS "${source}"
    COMMENT "Compressing ${source}"
    VERBATIM)
  set(gzipped ${gzipped} "${output}" PARENT_SCOPE)
endfunction()

set(GAVELRY_MAN_PAGES gavelry-server)
if(TARGET gavelry)
  list(APPEND GAVELRY_MAN_PAGES gavelry)
endif()
# The manual pages name the version and the release date.
foreach(page IN LISTS GAVELRY_MAN_PAGES)
  configure_file(packaging/${page}.1.in "${CMAKE_CURRENT_BINARY_DIR}/packaging/${page}.1" @ONLY)
  gavelry_gzip("${CMAKE_CURRENT_BINARY_DIR}/packaging/${page}.1" "${CMAKE_CURRENT_BINARY_DIR}/packaging/${page}.1.gz")
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/packaging/${page}.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# A native package's changelog is changelog.gz.
gavelry_gzip("${GAVELRY_CHANGELOG}" "${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz")
add_custom_target(gavelry_package_files ALL DEPENDS ${gzipped})

set(GAVELRY_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/gavelry)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright" "${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION ${GAVELRY_PACKAGE_DOC_DIR})
if(TARGET gavelry)
  install(FILES "${GAVELRY_METAINFO}" DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
endif()
