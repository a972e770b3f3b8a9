# The codecs: CSV both ways, exact decimals and money, dates in UTC and in the
# machine's zone, the platforms' report dates, and the exports' ZIP files.
set(GAVELRY_CODECS_TEST_DIR "${CMAKE_CURRENT_LIST_DIR}")
add_executable(gavelry_codecs_tests
  "${GAVELRY_CODECS_TEST_DIR}/csv_test.cpp"
  "${GAVELRY_CODECS_TEST_DIR}/date_time_test.cpp"
  "${GAVELRY_CODECS_TEST_DIR}/money_test.cpp"
  "${GAVELRY_CODECS_TEST_DIR}/report_dates_test.cpp"
  "${GAVELRY_CODECS_TEST_DIR}/zip_archive_test.cpp")
# libzip (Debian's libzip-dev), another reader, reads the ZIP files back;
# zlib checks their CRCs on its own.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(ZLIB REQUIRED)
target_link_libraries(gavelry_codecs_tests PRIVATE gavelry_codecs PkgConfig::LIBZIP ZLIB::ZLIB GTest::gtest_main)
gavelry_discover_tests(gavelry_codecs_tests DISCOVERY_TIMEOUT 60)

# The same ZIP files read by another reader, Python's zipfile.
add_executable(gavelry_zip_archive_tool "${GAVELRY_CODECS_TEST_DIR}/zip_archive_tool.cpp")
target_link_libraries(gavelry_zip_archive_tool PRIVATE gavelry_codecs)
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND NOT GAVELRY_SANITIZE)
  add_test(NAME zip_archive_python
           COMMAND Python3::Interpreter "${GAVELRY_CODECS_TEST_DIR}/zip_archive_check.py"
                   $<TARGET_FILE:gavelry_zip_archive_tool>)
endif()
